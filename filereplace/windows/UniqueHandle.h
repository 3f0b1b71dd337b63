// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/SystemError.h"

#include <system_error>
#include <utility>
#include <windows.h>

namespace orvane::filereplace::windows {

// A handle that is closed when this object goes. Either value by which Win32 calls say "no
// handle", INVALID_HANDLE_VALUE (CreateFileW) or null (OpenProcessToken, DuplicateHandle), holds
// none.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { static_cast<void>(Close()); }

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // A failure means that the last buffered bytes may be lost.
    [[nodiscard]] std::error_code Close() {
        const bool closed = !Valid() || ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? std::error_code() : LastError();
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace orvane::filereplace::windows
