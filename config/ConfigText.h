// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <string>
#include <string_view>

namespace orvane {

// The product's name, years and maker, as the file's banner and the window credit it. The other
// credit texts of the banner live with the file's text.
inline constexpr std::string_view kProductCredit = "Orvane (c) 2005-2026 Orvane Team";

// Puts a backslash before every backslash, double quote and dollar sign, so that PHP reads the
// value back byte for byte from between double quotes. Works on bytes: PHP does too.
std::string EscapePhpString(std::string_view value);

// The exact bytes of config.php for `values`: its 50 lines, each ended by CR LF, the last one
// included, with nothing before or after.
std::string BuildConfigText(const ConfigValues& values);

} // namespace orvane
