// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>

namespace orvane {

// The operating system's text for an error code (errno on POSIX, a Win32 error code on
// Windows), in the user's language, as UTF-8, trimmed by TrimSystemText.
std::string SystemErrorText(int code);

// An operating system's error text without the trailing spaces, control characters and periods
// that some systems end it with ("Access is denied.\r\n" -> "Access is denied").
std::string TrimSystemText(std::string text);

} // namespace orvane
