#pragma once

#include "ConfigFields.h"
#include "TextBuffer.h"

#include <string>
#include <string_view>

namespace orvane {

// Puts a backslash before every backslash, double quote and dollar sign, so that PHP reads the
// value back byte for byte from between double quotes. Works on bytes: PHP does too.
std::string EscapePhpString(std::string_view value);

// Replaces the content of `buffer` with the 50 lines of config.php for `values`.
void BuildConfigText(const ConfigValues& values, TextBuffer& buffer);

} // namespace orvane
