// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/ReplaceAtomically.h"

#include "filereplace/posix/FileIdentity.h"
#include "filereplace/posix/FileIo.h"
#include "filereplace/posix/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace orvane::filereplace::posix {
namespace {

// A renamed or linked name lasts a power loss only once its folder is synced too. Some file
// systems refuse to sync a folder; there the rename is as durable as they make it.
std::error_code SyncFolder(const Target& target, int file) {
    UniqueFd folder(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef __linux__
    // A folder this user may not read cannot be opened to sync it; syncing its whole file
    // system through the file just written reaches the new name too.
    if (!folder.Valid())
        return ::syncfs(file) == 0 ? std::error_code() : LastError();
#else
    (void)file;
    if (!folder.Valid())
        return {};
#endif
    if (::fsync(folder.Get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP &&
        errno != EBADF)
        return LastError();
    return {};
}

// An append-only folder takes new names but never lets one go: a temporary file could be
// neither renamed nor removed there.
bool FolderKeepsEveryName(const Target& target) {
#if defined(__linux__) && defined(STATX_ATTR_APPEND)
    // statx needs no read permission on the folder; the ioctl below does.
    struct statx attributes {};
    constexpr auto kKept = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    if (::statx(target.folder.Get(), "", AT_EMPTY_PATH, 0, &attributes) == 0 &&
        (attributes.stx_attributes_mask & kKept) == kKept)
        return (attributes.stx_attributes & kKept) != 0;
#endif
#ifdef FS_IOC_GETFLAGS
    UniqueFd folder(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    if (folder.Valid() && ::ioctl(folder.Get(), FS_IOC_GETFLAGS, &flags) == 0)
        return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
    (void)target;
#endif
    return false;
}

enum class Existing { Missing, Replaced };

// The end that both share: the complete, synced file takes the target's name, and the folder is
// synced so that the name lasts.
std::optional<Failure> Publish(const Target& target, TemporaryFile& temporary, Existing existing) {
    const std::error_code named = existing == Existing::Missing ? temporary.LinkAs(target.name)
                                                                : temporary.RenameOver(target.name);
    if (named)
        return Failure::Writing(named);
    if (const std::error_code error = SyncFolder(target, temporary.Fd()))
        return Failure::Writing(error);
    return std::nullopt;
}

// Writes the text, gives the file its final group and mode (writing clears set-ID bits), and
// syncs both, all before the file takes a name that others may use. Rights that the kernel would
// not give are a refusal: the target has not changed.
std::optional<Failure> Complete(int fd, std::string_view bytes, std::optional<unsigned> group,
                                mode_t mode) {
    if (const std::error_code error = WriteAllAt(fd, bytes, 0))
        return Failure::Writing(error);
    if (const std::error_code error = GiveRights(fd, group, mode))
        return Failure::Before(error);
    if (::fsync(fd) != 0)
        return Failure::Writing(LastError());
    return std::nullopt;
}

} // namespace

std::optional<Failure> CreateAtomically(const Target& target, std::string_view bytes,
                                        const Rights& rights) {
    TemporaryFile temporary(target.folder.Get());
    if (const std::error_code error = temporary.Open(kNewFileMode))
        return Failure::Before(error);
    const auto mode = static_cast<mode_t>(rights.mode.value_or(temporary.CreatedMode()));
    if (std::optional<Failure> failure = Complete(temporary.Fd(), bytes, rights.group, mode))
        return failure;
    return Publish(target, temporary, Existing::Missing);
}

bool CanReplaceAtomically(const Target& target) {
    return ReplacementCanKeepIdentity(target) && !FolderKeepsEveryName(target);
}

std::optional<Failure> ReplaceAtomically(const Target& target, TemporaryFile& temporary,
                                         std::string_view bytes, const Rights& rights) {
    const auto mode = static_cast<mode_t>(rights.mode.value_or(target.status.st_mode & 07777));
    if (std::optional<Failure> failure = Complete(temporary.Fd(), bytes, rights.group, mode))
        return failure;
    return Publish(target, temporary, Existing::Replaced);
}

} // namespace orvane::filereplace::posix
