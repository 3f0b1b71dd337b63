/*
 * Reads and writes whole buffers with pread and pwrite at offsets counted here, so the
 * descriptor's own position neither matters nor moves; a separate step overwrites a buffer with
 * zeros.
 */
#include "config/posix/FileIo.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orvane::posix {

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno: without this the loop could spin forever.
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

int ReadAll(int fd, std::vector<char>& bytes) {
    bytes.clear();
    char block[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, block, sizeof block, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        bytes.insert(bytes.end(), block, block + got);
        offset += got;
    }
}

void Scrub(std::vector<char>& bytes) {
    // volatile keeps the compiler from dropping stores to memory that is not read again.
    volatile char* at = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        at[i] = 0;
    bytes.clear();
}

} // namespace orvane::posix
