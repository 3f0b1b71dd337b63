// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QCommandLineOption>
#include <QList>

// The options that Qt itself takes from the command line of a widgets program on this
// platform (the application objects and the X11 plugin), so that the command line can be
// answered before the display is opened and still pass them on to Qt.
QList<QCommandLineOption> QtOwnOptions();
