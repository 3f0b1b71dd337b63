// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <system_error>
#include <windows.h>

namespace orvane::filereplace::windows {

// Every step here reports a failure by returning it, never by throwing: an empty
// std::error_code means the step did its work. The system's own reasons are Win32 error codes.
inline std::error_code SystemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

// The reason of the call that just failed.
inline std::error_code LastError() {
    return SystemError(::GetLastError());
}

// Whether `error` is the Win32 error `code`.
inline bool Is(const std::error_code& error, DWORD code) {
    return error.category() == std::system_category() && DWORD(error.value()) == code;
}

} // namespace orvane::filereplace::windows
