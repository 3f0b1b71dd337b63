// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/ErrorBox.h"

#include "ui/ApplicationTitle.h"

#include <QMessageBox>

namespace orvane {

QString WithFinalPeriod(QString message) {
    if (!message.isEmpty() && message.back() > u'.')
        message += u'.';
    return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    WithFinalPeriod(message), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace orvane
