#include "config/posix/ReplaceAtomically.h"

#include "config/posix/FileIdentity.h"
#include "config/posix/FileIo.h"
#include "config/posix/SaveFailure.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace orvane::posix {
namespace {

// A temporary file beside the target. Its name is short and independent of the target's, so
// that it fits beside a name of the file system's full length.
struct Temporary {
    UniqueFd fd;
    std::string name; // empty while the file has no name
};

std::string TemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string name = ".ov-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick(random)];
    return name + ".tmp";
}

// Returns 0 or an errno. Where the file system can, the file has no name at all until it is
// complete, so that nothing is left behind if the process dies.
int OpenTemporary(const SaveTarget& target, mode_t mode, Temporary& temporary) {
#ifdef O_TMPFILE
    temporary.fd.Reset(::openat(target.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (temporary.fd.valid())
        return 0;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName();
        temporary.fd.Reset(::openat(target.folder.get(), name.c_str(),
                                    O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
        if (temporary.fd.valid()) {
            temporary.name = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Gives the unnamed temporary file `name` in the target's folder. Returns 0 or an errno.
int LinkUnnamed(const SaveTarget& target, const Temporary& temporary, const std::string& name) {
    // Linking through /proc needs no privilege; AT_EMPTY_PATH is the way without /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd.get());
    if (::linkat(AT_FDCWD, self.c_str(), target.folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
#ifdef AT_EMPTY_PATH
    if (::linkat(temporary.fd.get(), "", target.folder.get(), name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
#endif
    return errno;
}

void NameTemporary(const SaveTarget& target, Temporary& temporary) {
    if (!temporary.name.empty())
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName();
        const int error = LinkUnnamed(target, temporary, name);
        if (error == 0) {
            temporary.name = name;
            return;
        }
        if (error != EEXIST)
            throw SaveFailure::Writing(error);
    }
    throw SaveFailure::Writing(EEXIST);
}

// Removes a temporary file that did not become the target. Where its name cannot be removed
// (the folder forbids it), the passwords in it are at least wiped.
void Discard(const SaveTarget& target, Temporary& temporary) {
    if (temporary.name.empty() || ::unlinkat(target.folder.get(), temporary.name.c_str(), 0) == 0)
        return;
    if (::ftruncate(temporary.fd.get(), 0) == 0)
        ::fsync(temporary.fd.get());
}

void WriteAndSync(int fd, std::string_view bytes) {
    if (const int error = WriteAllAt(fd, bytes, 0))
        throw SaveFailure::Writing(error);
    if (::fsync(fd) != 0)
        throw SaveFailure::Writing(errno);
}

// Writing clears set-user-ID and set-group-ID unless the process is privileged; the replacement
// must still carry the old file's mode bits exactly.
void KeepModeAfterWriting(int fd, mode_t mode) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw SaveFailure::Writing(errno);
    if ((status.st_mode & 07777) == mode)
        return;
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &status) != 0 || ::fsync(fd) != 0)
        throw SaveFailure::Writing(errno);
    if ((status.st_mode & 07777) != mode)
        throw SaveFailure::Writing(EPERM);
}

// A renamed or linked name lasts a power loss only once its folder is synced too. Some file
// systems refuse to sync a folder; there the rename is as durable as they make it.
void SyncFolder(const SaveTarget& target, int file) {
    UniqueFd folder(::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef __linux__
    // A folder this user may not read cannot be opened to sync it; syncing its whole file
    // system through the file just written reaches the new name too.
    if (!folder.valid()) {
        if (::syncfs(file) != 0)
            throw SaveFailure::Writing(errno);
        return;
    }
#else
    (void)file;
    if (!folder.valid())
        return;
#endif
    if (::fsync(folder.get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP &&
        errno != EBADF)
        throw SaveFailure::Writing(errno);
}

// An append-only folder takes new names but never lets one go: a temporary file could be
// neither renamed nor removed there.
bool FolderKeepsEveryName(const SaveTarget& target) {
#if defined(__linux__) && defined(STATX_ATTR_APPEND)
    // statx needs no read permission on the folder; the ioctl below does.
    struct statx attributes {};
    constexpr auto kKept = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    if (::statx(target.folder.get(), "", AT_EMPTY_PATH, 0, &attributes) == 0 &&
        (attributes.stx_attributes_mask & kKept) == kKept)
        return (attributes.stx_attributes & kKept) != 0;
#endif
#ifdef FS_IOC_GETFLAGS
    UniqueFd folder(::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    if (folder.valid() && ::ioctl(folder.get(), FS_IOC_GETFLAGS, &flags) == 0)
        return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
    (void)target;
#endif
    return false;
}

} // namespace

void CreateAtomically(const SaveTarget& target, std::string_view bytes) {
    Temporary temporary;
    if (const int error = OpenTemporary(target, 0640, temporary))
        throw SaveFailure::Before(error);
    try {
        WriteAndSync(temporary.fd.get(), bytes);
        if (temporary.name.empty()) {
            // linkat never replaces: a name that appeared meanwhile is not overwritten.
            if (const int error = LinkUnnamed(target, temporary, target.name))
                throw SaveFailure::Writing(error);
        } else if (::renameat(target.folder.get(), temporary.name.c_str(), target.folder.get(),
                              target.name.c_str()) != 0) {
            throw SaveFailure::Writing(errno);
        } else {
            temporary.name.clear();
        }
    } catch (...) {
        Discard(target, temporary);
        throw;
    }
    SyncFolder(target, temporary.fd.get());
}

bool ReplaceAtomically(const SaveTarget& target, std::string_view bytes) {
    if (FolderKeepsEveryName(target))
        return false;
    Temporary temporary;
    if (OpenTemporary(target, 0600, temporary) != 0)
        return false;
    try {
        CarryIdentity(temporary.fd.get(), target);
        WriteAndSync(temporary.fd.get(), bytes);
        KeepModeAfterWriting(temporary.fd.get(), target.status.st_mode & 07777);
        NameTemporary(target, temporary);
        if (::renameat(target.folder.get(), temporary.name.c_str(), target.folder.get(),
                       target.name.c_str()) != 0)
            throw SaveFailure::Writing(errno);
        temporary.name.clear();
    } catch (...) {
        Discard(target, temporary);
        throw;
    }
    SyncFolder(target, temporary.fd.get());
    return true;
}

} // namespace orvane::posix
