// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/FileIo.h"

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/SystemError.h"

#include <cerrno>
#include <unistd.h>

namespace orvane::filereplace::posix {

// Both loops carry their own offset through pwrite and pread, so the descriptor's file position is
// neither used nor moved, and a call cut off by EINTR is simply repeated for the same range.
std::error_code WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        // No progress and no errno to report: without this the loop could spin forever.
        if (written == 0)
            return SystemError(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return {};
}

std::error_code ReadAll(int fd, std::vector<char>& bytes, std::size_t largest) {
    bytes.clear();
    char block[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, block, sizeof block, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (got == 0)
            return {};
        bytes.insert(bytes.end(), block, block + got);
        offset += got;
        // Checked after appending, so exactly `largest` bytes pass, and on TooLarge `bytes` still
        // holds what was read.
        if (bytes.size() > largest)
            return make_error_code(Refusal::TooLarge);
    }
}

void Scrub(std::vector<char>& bytes) {
    // Volatile keeps the compiler from dropping these stores as dead before clear().
    volatile char* at = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        at[i] = 0;
    bytes.clear();
}

} // namespace orvane::filereplace::posix
