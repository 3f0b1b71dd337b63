// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// Text travels through the tool as UTF-8 in std::string; only the file's values and the system's
// own interfaces use the system's 8-bit encoding (UTF-8 on Linux and macOS, the ANSI code page on
// Windows).

// A typed value holds a character that the file's encoding cannot store.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsUtf8(std::string_view text);

// What a conversion puts after text it could not read: a byte that is never UTF-8, so that
// EncodeValue refuses the value, naming its field, rather than write it changed.
inline constexpr std::string_view kUnreadableMark = "\xFF";

// Converts a value (UTF-8) to the system's 8-bit encoding. Throws EncodingError, naming
// `caption`, rather than let a character turn into a substitute: a silently changed password
// would lock the user out.
std::string EncodeValue(std::string_view text, std::string_view caption);

// Bytes in the system's 8-bit encoding as UTF-8, the inverse of EncodeValue for text that did
// not come from a keyboard (a command line, standard input). Bytes that are not valid text in
// that encoding stay unreadable (kUnreadableMark), so that such a value is never written changed.
std::string DecodeSystemText(std::string_view bytes);

// The eight values (UTF-8) as the file's bytes.
ConfigValues EncodeConfigValues(const FieldMap<std::string>& texts);

} // namespace orvane
