// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QCommandLineOption>
#include <QList>

namespace orvane {

// The options that Qt itself takes from the command line of a widgets program on this
// platform (the application objects and the X11 plugin). Qt gives them out only from inside an
// application object that has opened the display, and not all of them (the widgets' and the
// X11 plugin's are missing); the command line is answered before that, so that --help-all lists
// them and an unknown option is refused without a display while Qt's own reach Qt. Hence this
// copy; tests/tst_qtoptions.cpp checks it against the Qt in use.
QList<QCommandLineOption> QtOwnOptions();

} // namespace orvane
