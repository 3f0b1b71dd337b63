// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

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
