#pragma once

#include "config/ConfigFields.h"
#include "config/TextBuffer.h"

#include <string>
#include <string_view>

namespace orvane {

// The product's name, years and maker, as the file's banner and the window credit it. The other
// credit texts of the banner live with the file's text.
inline constexpr std::string_view kProductCredit = "Orvane (c) 2005-2026 Orvane Team";

// Puts a backslash before every backslash, double quote and dollar sign, so that PHP reads the
// value back byte for byte from between double quotes. Works on bytes: PHP does too.
std::string EscapePhpString(std::string_view value);

// Replaces the content of `buffer` with the 50 lines of config.php for `values`.
void BuildConfigText(const ConfigValues& values, TextBuffer& buffer);

} // namespace orvane
