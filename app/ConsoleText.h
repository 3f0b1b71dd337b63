// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

#include <cstdio>
#include <string_view>

namespace orvane {

// Writes text to standard output or standard error (`stream`): in the locale's encoding, or on
// a Windows console as the console's own wide text, so that any path or value reads right.
void PrintText(std::FILE* stream, const QString& text);

// The same, except that on Windows text that goes to a file or pipe rather than a console is
// UTF-8, not the ANSI code page, so that a name outside that code page reads right there.
void PrintUtf8Text(std::FILE* stream, const QString& text);

// Writes `bytes` to `stream` exactly as they are (no line-end translation on Windows) and
// flushes it; false, with errno set, when they could not all be written.
[[nodiscard]] bool WriteBytes(std::FILE* stream, std::string_view bytes);

} // namespace orvane
