// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/window/OpenDisplay.h"

#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane {

namespace {

struct HeldLine {
    QtMsgType type;
    const char* category; // a logging category's name, which lives as long as the process
    QString text;
};

// A message handler is a plain function: what it needs lives here while the display opens.
struct OpeningState {
    QtMessageHandler passOn = nullptr;
    QList<HeldLine> held; // in the order they came
};
OpeningState* opening = nullptr;

// The plugin's own reasons ("could not connect to display :1"), or else the plugin loader's.
QString FailureReason(const QList<HeldLine>& held) {
    QStringList reasons;
    QStringList loading;
    for (const HeldLine& line : held) {
        (std::strcmp(line.category, "qt.qpa.plugin") == 0 ? loading : reasons)
            .append(line.text.trimmed());
    }
    return (reasons.isEmpty() ? loading : reasons).join(QStringLiteral("; "));
}

[[noreturn]] void ReportNoDisplay(const QList<HeldLine>& held) {
    const QString reason = FailureReason(held);
    QString line =
        QCoreApplication::applicationName() + QStringLiteral(": cannot open the display");
    if (!reason.isEmpty())
        line += QStringLiteral(" (") + reason + QLatin1Char(')');
    std::fprintf(stderr, "%s\n", qPrintable(line));
    // Inside the application object's constructor: end without running destructors.
    std::_Exit(1);
}

// Until the application object exists, every line comes from Qt's start-up.
void HoldLines(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        ReportNoDisplay(opening->held);
    opening->held.append({type, context.category ? context.category : "default", text});
}

} // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char* argv[], bool quiet) {
    OpeningState state;
    opening = &state;
    state.passOn = qInstallMessageHandler(HoldLines);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(state.passOn);
    opening = nullptr;
    for (const HeldLine& line : quiet ? QList<HeldLine>() : state.held)
        state.passOn(line.type, QMessageLogContext(nullptr, 0, nullptr, line.category), line.text);
    return application;
}

} // namespace orvane
