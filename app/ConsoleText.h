// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <cstdio>
#include <string_view>

namespace orvane {

// Writes UTF-8 text to standard output or standard error (`stream`): as it is on POSIX; on
// Windows on a console as the console's own wide text, so that any path or value reads right,
// and elsewhere in the ANSI code page.
void PrintText(std::FILE* stream, std::string_view text);

// The same, except that on Windows text that goes to a file or pipe rather than a console stays
// UTF-8, so that a name outside the ANSI code page reads right there.
void PrintUtf8Text(std::FILE* stream, std::string_view text);

// Writes `bytes` to `stream` exactly as they are (no line-end translation on Windows) and
// flushes it; false, with errno set, when they could not all be written.
[[nodiscard]] bool WriteBytes(std::FILE* stream, std::string_view bytes);

} // namespace orvane
