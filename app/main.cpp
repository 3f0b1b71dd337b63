// Orvane Config Builder: start-up.
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setDesktopFileName(QStringLiteral("orvane-config"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane-config.png")));

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
