// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/ErrorBox.h"

#include "config/SaveConfigFile.h"
#include "ui/ApplicationTitle.h"

#include <QMessageBox>

namespace orvane {

// Shows the message in a critical box and returns only once the user has closed it.
void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    QString::fromStdString(WithFinalPeriod(message.toStdString())), QMessageBox::Ok,
                    parent);
    // Without this Qt guesses the format, and a message containing <b> could be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace orvane
