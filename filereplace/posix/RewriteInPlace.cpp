// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/RewriteInPlace.h"

#include "filereplace/RewriteOrder.h"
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

// One attempt at both kinds of lock a program may hold on the file: a record lock (fcntl, OFD)
// and a whole-file flock. Returns EAGAIN while another program holds either.
std::error_code TryLock(int fd) {
#ifdef F_OFD_SETLK
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        if (errno == EAGAIN || errno == EACCES || errno == EINTR)
            return SystemError(EAGAIN);
        // EINVAL, ENOLCK: the file system keeps no record locks.
        if (errno != EINVAL && errno != ENOLCK)
            return LastError();
    }
#endif
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK || errno == EINTR)
            return SystemError(EAGAIN);
        if (errno != ENOLCK && errno != EOPNOTSUPP)
            return LastError();
    }
    return {};
}

// Two saves of one file take turns, and a program that holds the file locked (a reader, a file
// server) is waited for; the lock goes with the descriptor, even when a save is killed. A lock
// kept longer than kLongestWait is not waited out: the save fails before any change.
std::error_code LockForRewriting(int fd, const Pause& pause) {
    Patience patience(pause);
    for (;;) {
        const std::error_code error = TryLock(fd);
        if (error != std::errc::resource_unavailable_try_again)
            return error;
        if (const std::error_code givenUp = patience.Wait())
            return givenUp;
    }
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

// The file's own calls, for the rewrite's order.
RewritableFile Rewritable(int fd) {
    return {
        [fd](std::string_view bytes, std::uint64_t offset) {
            return WriteAllAt(fd, bytes, static_cast<off_t>(offset));
        },
        [fd](std::uint64_t size) {
            return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? std::error_code() : LastError();
        },
        [fd] { return ::fsync(fd) == 0 ? std::error_code() : LastError(); },
    };
}

// The old bytes, kept to be put back if writing fails; a file too large for that is refused.
std::error_code ReadOldText(int fd, const struct stat& status, std::vector<char>& old) {
    if (static_cast<unsigned long long>(status.st_size) > kLargestRewrite)
        return make_error_code(Refusal::TooLarge);
    // One that grew since `status` is refused by ReadAll.
    return ReadAll(fd, old, kLargestRewrite);
}

} // namespace

std::optional<Failure> RewriteInPlace(const Target& target, std::string_view bytes,
                                      std::string_view inertStart, const Pause& pause,
                                      const Rights& rights) {
    // O_NONBLOCK: should the name have become a named pipe meanwhile, opening must not wait.
    UniqueFd fd(::openat(target.folder.Get(), target.name.c_str(),
                         O_RDWR | target.NoFollow() | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return Failure::Before(LastError());
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return Failure::Before(LastError());
    if (const std::error_code error = RequireRegularFile(status))
        return Failure::Before(error);
    if (const std::error_code error = RequireNoKernelFileSystem(fd.Get()))
        return Failure::Before(error);
    if (const std::error_code error = RequireGivableRights(status, rights))
        return Failure::Before(error);
    if (const std::error_code error = LockForRewriting(fd.Get(), pause))
        return Failure::Before(error);

    std::vector<char> old;
    if (const std::error_code error = ReadOldText(fd.Get(), status, old)) {
        Scrub(old);
        return Failure::Before(error);
    }
    const std::string_view oldText(old.data(), old.size());
    const auto oldMode = static_cast<mode_t>(status.st_mode & 07777);
    const auto mode = static_cast<mode_t>(rights.mode.value_or(oldMode));
    const bool newRights = rights.group || rights.mode;
    std::error_code error = RequireRoomToRewrite(fd.Get(), static_cast<off_t>(old.size()),
                                                 static_cast<off_t>(bytes.size()));
    if (!error && newRights)
        error = GiveRights(fd.Get(), rights.group, mode);
    if (error) {
        // Rights half given (the kernel kept one and not the other) are taken back.
        if (newRights)
            (void)GiveRights(fd.Get(), status.st_gid, oldMode);
        Scrub(old);
        return Failure::Before(error);
    }
    std::optional<Failure> failure;
    if (const std::error_code reserve = ReserveSpace(fd.Get(), static_cast<off_t>(bytes.size())))
        failure = Failure::Writing(reserve);
    else
        failure = RewriteText(Rewritable(fd.Get()), bytes, oldText, inertStart);
    Scrub(old);
    if (failure) {
        // The old rights with the old text: a failed save widens nothing. Narrowed first, so
        // that the old group never holds the asked mode's rights.
        if (newRights)
            (void)GiveRights(fd.Get(), status.st_gid, oldMode);
        return failure;
    }
    // Writing cleared set-user-ID and set-group-ID; they are the file's own, or asked for, and
    // RequireGivableRights found that this process may give them.
    struct stat written {};
    if (::fstat(fd.Get(), &written) == 0 && (written.st_mode & 07777) != mode &&
        !GiveRights(fd.Get(), std::nullopt, mode))
        ::fsync(fd.Get());
    return std::nullopt;
}

} // namespace orvane::filereplace::posix
