// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// A file is not a config.php that this tool can read for sure; what() names the file and, where
// there is one, the line.
class ConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest file that is read as a config.php: the tool writes about 1.6 KB.
inline constexpr std::size_t kLargestConfigFile = 64 * 1024;

// The eight values of a config.php's text, as stored (the system's 8-bit encoding), read from its
// eight assignment lines: each recognised by the exact text before and after its value that the
// tool writes, the value's escapes undone. Other lines may differ (people edit the comments).
// Throws ConfigFormatError, naming `shownPath` and the line, for anything whose value PHP might
// read otherwise: an assignment missing, written otherwise or made twice, an unescaped `"` or `$`
// or another escape in a value, other text after the closing quote.
ConfigValues ReadConfigText(std::string_view text, std::string_view shownPath);

} // namespace orvane
