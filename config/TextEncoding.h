// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// A typed value holds a character that the file's encoding cannot store.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converts typed text to the system's 8-bit encoding (UTF-8 on Linux and macOS, the ANSI code
// page on Windows). Throws EncodingError, naming `caption`, rather than let a character turn
// into a substitute: a silently changed password would lock the user out.
std::string EncodeValue(const QString& text, std::string_view caption);

// Bytes in the system's 8-bit encoding as text, the inverse of EncodeValue for text that did not
// come from a keyboard (a command line, standard input). Bytes that are not valid text in that
// encoding leave a lone surrogate in the result, which EncodeValue then refuses, naming the
// field: such a value is never written changed.
QString DecodeSystemText(std::string_view bytes);
// The same for bytes in UTF-8, whatever the system's encoding.
QString DecodeUtf8Text(std::string_view bytes);

// The eight typed texts as the file's bytes.
ConfigValues EncodeConfigValues(const FieldMap<QString>& texts);

} // namespace orvane
