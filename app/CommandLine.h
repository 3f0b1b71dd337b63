// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <optional>

// Handles the command line before any GUI object exists, so that --help and --version work
// without a display and a missing display gives one clear line instead of a toolkit abort.
// Returns an exit status when the process must end without showing the window (--help,
// --version, a refused argument, no display); std::nullopt to go on.
std::optional<int> HandleCommandLine(int argc, char* argv[]);
