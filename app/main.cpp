// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Orvane Config Builder: start-up.
#include "app/CommandLine.h"
#include "app/EndingSignals.h"
#include "app/OpenDisplay.h"
#include "app/SessionBus.h"
#include "app/SessionSettings.h"
#include "app/StandardInput.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

#include <QApplication>

namespace {

int RunWindow() {
    const SessionSettings settings; // outlives the window and its save dialog
    MainWindow window;
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
#ifndef Q_OS_WIN
    KeepStandardStreamsOpen();
#endif
    QCoreApplication::setApplicationName(QStringLiteral("orvane-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    KeepToRunningSessionBus();
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    const std::unique_ptr<QApplication> application = OpenDisplay(argc, argv);
    SetUpApplication();
    const EndingSignals endingSignals; // before the private folder exists
    const int status = RunWindow();
    endingSignals.ResendReceived();
    return status;
}
