// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/ApplicationIcon.h"

#include <QString>

namespace orvane {

QIcon ApplicationIcon() {
    QIcon icon(QStringLiteral(":/orvane-config.png"));
    // The theme's sizes, as the build compiles them in, named by the application id
    // (ORVANE_ICON_SIZES and ORVANE_APP_ID in CMakeLists.txt).
    for (const int size : {ORVANE_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1x%1/" ORVANE_APP_ID ".png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace orvane
