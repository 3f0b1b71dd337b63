// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/RewriteInPlace.h"

#include "filereplace/posix/FileIdentity.h"
#include "filereplace/posix/FileIo.h"
#include "filereplace/posix/FileSystem.h"
#include "filereplace/posix/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::filereplace::posix {
namespace {

// Two saves of one file take turns; the lock goes with the descriptor, even when a save is
// killed.
std::error_code LockForRewriting(int fd) {
#ifdef F_OFD_SETLKW
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLKW, &whole) == 0)
            return {};
        if (errno != EINTR)
            break;
    }
    if (errno != EINVAL && errno != ENOLCK)
        return LastError();
#endif
    // The file system keeps no record locks (or the system has no descriptor-owned ones).
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return {};
        if (errno != EINTR)
            return LastError();
    }
    return {};
}

// Claims the blocks that the new text needs past the old end without changing the file's size
// or bytes.
std::error_code ReserveSpace(int fd, off_t size) {
#ifdef __linux__
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return LastError();
#else
    (void)fd;
    (void)size;
#endif
    return {};
}

std::error_code Sync(int fd) {
    return ::fsync(fd) == 0 ? std::error_code() : LastError();
}

// Makes `text` the file's whole content. With an inert start, which comes first and synced, the
// rest is written behind it and the file cut to length and synced, and the text's own start
// goes over the inert one last: a reader never finds old bytes after new ones.
std::error_code WriteWholeText(int fd, std::string_view text, std::string_view inertStart) {
    const auto size = static_cast<off_t>(text.size());
    if (inertStart.empty() || inertStart.size() > text.size()) {
        if (const std::error_code error = WriteAllAt(fd, text, 0))
            return error;
        if (::ftruncate(fd, size) != 0)
            return LastError();
        return Sync(fd);
    }
    const auto startSize = static_cast<off_t>(inertStart.size());
    if (const std::error_code error = WriteAllAt(fd, inertStart, 0))
        return error;
    if (const std::error_code error = Sync(fd))
        return error;
    if (const std::error_code error = WriteAllAt(fd, text.substr(inertStart.size()), startSize))
        return error;
    if (::ftruncate(fd, size) != 0)
        return LastError();
    if (const std::error_code error = Sync(fd))
        return error;
    if (const std::error_code error = WriteAllAt(fd, text.substr(0, inertStart.size()), 0))
        return error;
    return Sync(fd);
}

} // namespace

std::optional<Failure> RewriteInPlace(const Target& target, std::string_view bytes,
                                      std::string_view inertStart) {
    // O_NONBLOCK: should the name have become a named pipe meanwhile, opening must not wait.
    UniqueFd fd(::openat(target.folder.get(), target.name.c_str(),
                         O_RDWR | target.NoFollow() | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return Failure::Before(LastError());
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return Failure::Before(LastError());
    if (const std::error_code error = RequireRegularFile(status))
        return Failure::Before(error);
    if (const std::error_code error = RequireOrdinaryFileSystem(fd.get()))
        return Failure::Before(error);
    if (const std::error_code error = LockForRewriting(fd.get()))
        return Failure::Before(error);

    std::vector<char> old;
    if (const std::error_code error = ReadAll(fd.get(), old))
        return Failure::Before(error);
    const std::string_view oldText(old.data(), old.size());
    std::error_code error = RequireRoomToRewrite(fd.get(), static_cast<off_t>(old.size()),
                                                 static_cast<off_t>(bytes.size()));
    if (error) {
        Scrub(old);
        return Failure::Before(error);
    }
    error = ReserveSpace(fd.get(), static_cast<off_t>(bytes.size()));
    if (!error) {
        error = WriteWholeText(fd.get(), bytes, inertStart);
        if (error) // best effort: the write that failed is what is reported
            (void)WriteWholeText(fd.get(), oldText, inertStart);
    }
    Scrub(old);
    if (error)
        return Failure::Writing(error);
    // Writing cleared set-user-ID and set-group-ID; they are the file's own.
    (void)KeepModeAfterWriting(fd.get(), status.st_mode & 07777);
    return std::nullopt;
}

} // namespace orvane::filereplace::posix
