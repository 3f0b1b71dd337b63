// Orvane Config Builder: start-up.
#include "FirstFrame.h"
#include "SessionSettings.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setDesktopFileName(QStringLiteral("orvane-config"));

    const SessionSettings settings; // outlives the window and its save dialog
    TForm1 Form1;
    // Loading an image starts Qt's image-format machinery; the window's contents come first.
    AfterFirstFrame(
        &Form1, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane-config.png"))); });
    // Registered last so that it sees the first frame first: the mark excludes the icon.
    MarkFirstFrameIfAsked(&Form1);
    Form1.show();
    return QApplication::exec();
}
