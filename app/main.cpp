// Orvane Config Builder: start-up.
#include "app/CommandLine.h"
#include "app/SessionSettings.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = HandleCommandLine(argc, argv))
        return *status;
    QApplication application(argc, argv);
    SetUpApplication();
    const SessionSettings settings; // outlives the window and its save dialog
    MainWindow window;
    window.show();
    return QApplication::exec();
}
