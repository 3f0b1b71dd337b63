// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <cerrno>
#include <system_error>

namespace orvane::filereplace::posix {

// Every step here reports a failure by returning it, never by throwing: an empty
// std::error_code means the step did its work. The system's own reasons are errno values.
inline std::error_code SystemError(int code) {
    return {code, std::system_category()};
}

// The reason of the system call that just failed.
inline std::error_code LastError() {
    return SystemError(errno);
}

} // namespace orvane::filereplace::posix
