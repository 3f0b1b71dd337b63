// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>

namespace orvane {

// orvane-config --read PATH: prints the eight values of the config.php at PATH on standard
// output, one "option-name=value" line each, in the order of the window's fields, with the
// names of the command line's options (database-host=..., database-password=..., ...). A value
// never holds a line feed, so every line is one value. Returns 0, or 1 when the file cannot be
// read as a config.php of this tool, with the reason on standard error.
int RunReadCommand(const std::string& path);

} // namespace orvane
