// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/FileIo.h"

#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/SystemError.h"

#include <algorithm>
#include <cstdint>

namespace orvane::filereplace::windows {
namespace {

std::error_code Seek(HANDLE file, LONGLONG offset) {
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ? std::error_code()
                                                                   : LastError();
}

} // namespace

// Moves the handle's own file position. A failure part way leaves the chunks before it written.
std::error_code WriteAllAt(HANDLE file, std::string_view bytes, LONGLONG offset) {
    if (const std::error_code error = Seek(file, offset))
        return error;
    while (!bytes.empty()) {
        // WriteFile counts in a DWORD, so a large buffer goes out in pieces of at most 1 GiB: 2.5
        // GiB takes chunks of 1, 1 and 0.5 GiB.
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return LastError();
        // Success without progress would otherwise repeat this loop for ever.
        if (written == 0)
            return SystemError(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
    return {};
}

std::error_code ReadAll(HANDLE file, std::vector<char>& bytes, std::size_t largest) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        return LastError();
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (std::uint64_t(size.QuadPart) > largest)
        return make_error_code(Refusal::TooLarge);
    if (const std::error_code error = Seek(file, 0))
        return error;
    bytes.resize(std::size_t(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data() + done, DWORD(bytes.size() - done), &read, nullptr))
            return LastError();
        if (read == 0)
            break; // shrunk meanwhile
        done += read;
    }
    // Cuts the zero-filled tail that a shrunken file leaves. Bytes added after the size was taken
    // are not read.
    bytes.resize(done);
    return {};
}

// SetEndOfFile cuts or extends the file at its current position, hence the seek first; the
// position stays at the new end.
std::error_code SetSize(HANDLE file, LONGLONG size) {
    if (const std::error_code error = Seek(file, size))
        return error;
    return ::SetEndOfFile(file) ? std::error_code() : LastError();
}

std::error_code Flush(HANDLE file) {
    return ::FlushFileBuffers(file) ? std::error_code() : LastError();
}

} // namespace orvane::filereplace::windows
