// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/ApplicationIcon.h"

#include <QString>

QIcon ApplicationIcon() {
    QIcon icon(QStringLiteral(":/orvane-config.png"));
    for (const int size : {16, 22, 24, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/example.orvane.ConfigBuilder.png").arg(size),
                     QSize(size, size));
    return icon;
}
