// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/FileIo.h"

#include <algorithm>
#include <cstdint>

namespace orvane::filereplace::windows {
namespace {

bool Seek(HANDLE file, LONGLONG offset) {
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

} // namespace

bool WriteAllAt(HANDLE file, std::string_view bytes, LONGLONG offset) {
    if (!Seek(file, offset))
        return false;
    while (!bytes.empty()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool ReadAll(HANDLE file, std::vector<char>& bytes, std::size_t largest) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || !Seek(file, 0))
        return false;
    if (std::uint64_t(size.QuadPart) > largest) {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    bytes.resize(std::size_t(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data() + done, DWORD(bytes.size() - done), &read, nullptr))
            return false;
        if (read == 0)
            break; // shrunk meanwhile
        done += read;
    }
    bytes.resize(done);
    return true;
}

bool SetSize(HANDLE file, LONGLONG size) {
    return Seek(file, size) && ::SetEndOfFile(file);
}

} // namespace orvane::filereplace::windows
