// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Answers the command line: --write, --help, --version and every refusal of the tool's own
// options, without Qt and without a display. `program` is how the tool was started (for the
// usage line); `arguments` follow it, as UTF-8 text (native bytes on POSIX). Returns the exit
// status when the process must end here; std::nullopt when the window is to open, given the
// arguments as they are: none, one config.php to open, or options that only the window program
// knows (Qt's own), which it takes or refuses.
std::optional<int> AnswerCommandLine(std::string_view program,
                                     const std::vector<std::string>& arguments);

} // namespace orvane
