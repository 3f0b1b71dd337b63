// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/FileSystem.h"

#include "filereplace/KernelFileSystems.h"
#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/SystemError.h"

#ifdef __linux__
#include <sys/statfs.h>
#endif

namespace orvane::filereplace::posix {
namespace {

#ifdef __linux__
// File systems that write every changed block somewhere new (btrfs, bcachefs, ZFS).
constexpr unsigned kCopyOnWrite[] = {0x9123683e, 0xca451a4e, 0x2fc12fc1};

// Metadata and the file system's own bookkeeping need room too.
constexpr off_t kSpareRoom = off_t(1) << 20;
#endif

} // namespace

// Asks through the descriptor, so the answer concerns the file already open, whatever its name
// leads to by now. Outside Linux it succeeds unchecked.
std::error_code RequireNoKernelFileSystem(int fd) {
#ifdef __linux__
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) != 0)
        return LastError();
    const auto magic = static_cast<unsigned>(fileSystem.f_type);
    // The magic number itself becomes the error value, so the reason carries which file system it
    // was.
    if (IsKernelFileSystem(magic))
        return {static_cast<int>(magic), KernelFileSystemCategory()};
#else
    (void)fd;
#endif
    return {};
}

std::error_code RequireRoomToRewrite(int fd, off_t oldSize, off_t newSize) {
#ifdef __linux__
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) != 0)
        return LastError();
    // f_type may be signed; as unsigned, a magic with its top bit set, such as 0x9123683e, still
    // matches the table.
    const auto magic = static_cast<unsigned>(fileSystem.f_type);
    bool copyOnWrite = false;
    for (const unsigned kind : kCopyOnWrite)
        copyOnWrite = copyOnWrite || kind == magic;
    if (!copyOnWrite)
        return {};
    // f_bavail leaves out blocks reserved for the superuser. Widening before multiplying keeps the
    // product from overflowing narrower fields.
    const auto available = static_cast<unsigned long long>(fileSystem.f_bavail) *
                           static_cast<unsigned long long>(fileSystem.f_bsize);
    // From 4096 to 8192 bytes this needs 4096 + 8192 + 1048576 = 1060864: with 4096-byte blocks,
    // 259 available pass and 258 give ENOSPC.
    const auto needed = static_cast<unsigned long long>(oldSize) +
                        static_cast<unsigned long long>(newSize) +
                        static_cast<unsigned long long>(kSpareRoom);
    if (available < needed)
        return SystemError(ENOSPC);
#else
    (void)fd;
    (void)oldSize;
    (void)newSize;
#endif
    return {};
}

} // namespace orvane::filereplace::posix
