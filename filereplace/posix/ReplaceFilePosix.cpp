// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Replacing a file on Linux and other POSIX systems.
//
// The path is first walked one name at a time, as the kernel would walk it for this user, except
// that a symbolic link of another user (not this one, not the superuser) is never followed, on
// any name of the path; the kernel's own links in /proc are followed by the kernel. A name that
// holds anything but a regular file, or a file of the kernel's interfaces (/proc, /sys), is
// refused untouched, as is an append-only file, and so are rights that could not be given. Then
// one of three ways is taken:
//
// 1. Create new, when nothing has the name yet. The text is written and synced in a temporary
//    file in the folder, unnamed where the file system allows it, which then takes the name
//    without ever replacing one that appeared meanwhile.
// 2. Rename over, carrying the identity, the common way: when the name holds a file that a new
//    file can stand in for: one name only (no hard link, no bind mount of it), an owner and group
//    this process may give, not mounted over its name, in a folder that lets a name go again and
//    takes a new file. The temporary file gets the old one's owner, group, inode flags and the
//    attributes this process can list, ACLs included, is written and synced, and only then gets
//    its final group and mode and is renamed over it: a reader, and the name after a failure or
//    a power loss, finds the old text or the new, never a mix.
// 3. Rewrite in place, for every other writable regular file up to kLargestRewrite, and wherever
//    the identity could not be carried. The file keeps its inode and so every name and property.
//    Saves of the file take turns, and a lock of another program is waited for a few seconds at
//    most; the space is secured before the first byte changes; the caller's inert start is
//    written first, so that at every moment the file holds the old text, the new, or text that
//    begins inert; the old bytes and rights are put back the same way if writing fails. A reader
//    that sized its read before the save began can still find the file cut short: only a rename
//    spares it.
//
// A temporary that has a name (where the file system cannot make unnamed files) is readable and
// writable by its owner alone until the moment before it takes the target's name, so that what a
// killed save leaves behind tells nobody else the passwords. Nothing is ever deleted but the
// save's own temporary.
//
// CreateNew takes the first way only: a name that holds anything, a link included, is left
// alone.
#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/FileIdentity.h"
#include "filereplace/posix/FileSystem.h"
#include "filereplace/posix/ReplaceAtomically.h"
#include "filereplace/posix/RewriteInPlace.h"
#include "filereplace/posix/SystemError.h"
#include "filereplace/posix/Target.h"
#include "filereplace/posix/TemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::filereplace {
namespace {

using namespace posix;

// A file system of the kernel's interfaces is refused before anything is opened for writing.
std::error_code RequireNoKernelFileSystemAt(const Target& target) {
    UniqueFd file(
        ::openat(target.folder.Get(), target.name.c_str(), O_PATH | target.NoFollow() | O_CLOEXEC));
    if (!file.Valid())
        return LastError();
    return RequireNoKernelFileSystem(file.Get());
}

// An append-only file takes no new text, and no rename may replace it.
std::error_code RequireNotAppendOnly(const Target& target) {
#if defined(__linux__) && defined(STATX_ATTR_APPEND)
    struct statx status {};
    if (::statx(target.folder.Get(), target.name.c_str(), target.AtNoFollow(), 0, &status) == 0 &&
        (status.stx_attributes_mask & STATX_ATTR_APPEND) &&
        (status.stx_attributes & STATX_ATTR_APPEND))
        return SystemError(EPERM);
#else
    (void)target;
#endif
    return {};
}

// A refusal of the path as a Failure, naming the link that was not followed.
Failure Refused(const Target& target, std::error_code reason) {
    Failure failure = Failure::Before(reason);
    if (reason == Refusal::ForeignLink) {
        failure.link = target.foreignLink;
        failure.linkOwner = static_cast<unsigned>(target.foreignLinkOwner);
    }
    return failure;
}

} // namespace

std::optional<Failure> Replace(const std::filesystem::path& path, std::string_view bytes,
                               std::string_view inertStart, const Pause& pause,
                               const Rights& rights) {
    // Walked as given: "link/.." is the link's target's parent, as the kernel resolves it, and a
    // relative path starts at the current folder however deep that is.
    Target target;
    if (const std::error_code error = ResolveTarget(path.native(), target))
        return Refused(target, error);
    if (!target.exists)
        return CreateAtomically(target, bytes, rights);
    if (const std::error_code error = RequireRegularFile(target.status))
        return Failure::Before(error);
    if (const std::error_code error = RequireNoKernelFileSystemAt(target))
        return Failure::Before(error);
    if (const std::error_code error = RequireWritable(target))
        return Failure::Before(error);
    if (const std::error_code error = RequireNotAppendOnly(target))
        return Failure::Before(error);
    if (const std::error_code error = RequireGivableRights(target.status, rights))
        return Failure::Before(error);
    if (!target.throughKernelLink && CanReplaceAtomically(target)) {
        TemporaryFile temporary(target.folder.Get());
        // The folder takes no new file (read-only, no inodes left), or the new file cannot be
        // given all that the old one is: the file itself still can be rewritten.
        if (!temporary.Open(kOwnerOnly) && !CarryIdentity(temporary.Fd(), target))
            return ReplaceAtomically(target, temporary, bytes, rights);
    }
    return RewriteInPlace(target, bytes, inertStart, pause, rights);
}

std::optional<Failure> CreateNew(const std::filesystem::path& path, std::string_view bytes,
                                 const Rights& rights) {
    Target target;
    if (const std::error_code error = ResolveTarget(path.native(), target, FinalLink::Keep))
        return Refused(target, error);
    if (target.exists)
        return Failure::Before(std::make_error_code(std::errc::file_exists));
    std::optional<Failure> failure = CreateAtomically(target, bytes, rights);
    // A name taken while the text was written: the temporary file is gone, the name untouched.
    if (failure && failure->reason == std::errc::file_exists)
        return Failure::Before(std::make_error_code(std::errc::file_exists));
    return failure;
}

std::optional<Failure> ReadStart(const std::filesystem::path& path, std::size_t most,
                                 std::string& bytes) {
    Target target;
    if (const std::error_code error = ResolveTarget(path.native(), target))
        return Refused(target, error);
    if (!target.exists)
        return Failure::Before(SystemError(ENOENT));
    if (const std::error_code error = RequireRegularFile(target.status))
        return Failure::Before(error);
    // Not blocking: what is there now may have become a named pipe meanwhile.
    const UniqueFd file(::openat(target.folder.Get(), target.name.c_str(),
                                 O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | target.NoFollow()));
    if (!file.Valid())
        return Failure::Before(LastError());
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return Failure::Before(LastError());
    if (const std::error_code error = RequireRegularFile(status))
        return Failure::Before(error);
    bytes.assign(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const ssize_t read = ::read(file.Get(), bytes.data() + got, most - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return Failure::Before(LastError());
        if (read == 0)
            break;
        got += std::size_t(read);
    }
    bytes.resize(got);
    return std::nullopt;
}

} // namespace orvane::filereplace
