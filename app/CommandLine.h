// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <optional>

namespace orvane {

// Answers the command line before the display is opened, so that --help, --version and a
// refused argument need no display. Qt's own options (-platform, -style, -display, ...) are
// accepted and left in argv for the application object. Returns the exit status when the
// process must end here; std::nullopt to go on and open the window.
std::optional<int> AnswerCommandLine(int& argc, char* argv[]);

} // namespace orvane
