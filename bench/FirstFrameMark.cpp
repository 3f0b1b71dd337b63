// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "bench/FirstFrameMark.h"

#include "ui/AfterFirstFrame.h"

#include <QFile>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// A plain request and its reply on Qt's own connection: once the reply is here, the X server
// has handled every request sent before it, the frame's image included. Unlike
// QGuiApplication::sync() it runs no events, so no deferred work slips into the measurement.
void RoundTripToTheXServer() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        std::fputs("first-frame mark: not on X11\n", stderr);
        std::_Exit(2);
    }
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// A field in kB from /proc/self/status or /proc/self/smaps_rollup ("VmHWM:  1234 kB").
long ProcField(const char* file, const QByteArray& name) {
    QFile proc{QLatin1String(file)};
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : proc.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void ReportFirstFrame() {
    RoundTripToTheXServer();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long privateKb = ProcField("/proc/self/smaps_rollup", "Private_Clean") +
                           ProcField("/proc/self/smaps_rollup", "Private_Dirty");
    std::printf("first-frame monotonic_ns=%lld peak_rss_kb=%ld private_kb=%ld\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()),
                ProcField("/proc/self/status", "VmHWM"), privateKb);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

void MarkFirstFrame(QWidget* window) {
    AfterFirstFrame(window, ReportFirstFrame);
}
