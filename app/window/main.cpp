// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Orvane Config Builder's window program: start-up.
#include "app/StandardInput.h"
#include "app/window/EndingSignals.h"
#include "app/window/OpenDisplay.h"
#include "app/window/WindowCommandLine.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orvane {
namespace {

// Where no session bus runs (none named in the environment, none at $XDG_RUNTIME_DIR/bus), D-Bus
// would start one of its own on the X display (dbus-launch), which writes into the home folder
// and outlives the tool. Called before Qt starts, Qt then finds no bus instead. A running
// session bus is left for Qt to use (screen readers reach the window through it).
void KeepToRunningSessionBus() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus")))
        return;
    // An address that names no transport: connecting fails at once, and nothing is launched.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The desktop's own save dialog (GTK's, through Qt's GTK theme) keeps its settings in dconf,
    // which needs that bus and warns on every change without it; in memory they need none.
    if (qEnvironmentVariableIsEmpty("GSETTINGS_BACKEND"))
        qputenv("GSETTINGS_BACKEND", "memory");
#endif
}

// Started by the console program in a console, the window program answers there too: a program
// of the GUI subsystem is given that console's handles, but is not attached to it, and a console
// handle serves only a process that is.
void AttachToTheStartersConsole() {
#ifdef Q_OS_WIN
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        if (::GetFileType(::GetStdHandle(which)) == FILE_TYPE_CHAR) {
            ::AttachConsole(ATTACH_PARENT_PROCESS);
            return;
        }
    }
#endif
}

// With `file`, its values fill the fields once the window is up; a file that cannot be read
// shows the error box over the window.
int RunWindow(const QString& file) {
    // The tool keeps nothing between runs, yet Qt's file dialog reads and writes its history and
    // last folder in the user's Qt settings. Qt's settings of every scope live in a private
    // folder meanwhile, removed at the end; it outlasts the window and its save dialog, which
    // writes when it is destroyed.
    const QTemporaryDir settingsFolder;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settingsFolder.path());
    }
    MainWindow window;
    window.show();
    if (!file.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, &file] { window.OpenConfigFile(file); }, Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace
} // namespace orvane

int main(int argc, char* argv[]) {
#ifndef Q_OS_WIN
    orvane::KeepStandardStreamsOpen();
#endif
    orvane::AttachToTheStartersConsole();
    QCoreApplication::setApplicationName(QStringLiteral("orvane-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    orvane::KeepToRunningSessionBus();
    // A question is answered without a display; Qt's options still reach Qt.
    const bool question = orvane::OnlyAsksQuestions(argc, argv);
#ifndef Q_OS_WIN
    if (question)
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    const std::unique_ptr<QApplication> application = orvane::OpenDisplay(argc, argv, question);
    QString file;
    if (const std::optional<int> status = orvane::AnswerWindowCommandLine(file))
        return *status;
    orvane::SetUpApplication();
    const orvane::EndingSignals endingSignals; // before the private folder exists
    const int status = orvane::RunWindow(file);
    endingSignals.ResendReceived();
    return status;
}
