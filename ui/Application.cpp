#include "ui/Application.h"

#include "ui/ApplicationTitle.h"

#include <QApplication>

void SetUpApplication() {
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setDesktopFileName(QStringLiteral("example.orvane.ConfigBuilder"));
}
