// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

namespace orvane {

// The operating system's text for an error code (errno on POSIX, a Win32 error code on
// Windows), in the user's language, trimmed by TrimSystemText.
QString SystemErrorText(int code);

// An operating system's error text without the trailing spaces, control characters and periods
// that some systems end it with ("Access is denied.\r\n" -> "Access is denied").
QString TrimSystemText(QString text);

} // namespace orvane
