#include "filereplace/posix/FileIdentity.h"

#include "filereplace/posix/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace orvane::filereplace::posix {
namespace {

bool InGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    }
    return false;
}

// The superuser may give any owner; anyone else only keeps their own and picks among the
// groups they belong to.
bool MayGiveOwner(const struct stat& status) {
    if (::geteuid() == 0)
        return true;
    return status.st_uid == ::geteuid() && InGroup(status.st_gid);
}

// A file bind-mounted over its name cannot be renamed over; it lives on another mount than its
// folder even when both share a device.
bool OnFoldersMount(const Target& target) {
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx file {};
    struct statx folderMount {};
    if (::statx(target.folder.get(), target.name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID,
                &file) == 0 &&
        ::statx(target.folder.get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &folderMount) == 0 &&
        (file.stx_mask & STATX_MNT_ID) && (folderMount.stx_mask & STATX_MNT_ID))
        return file.stx_mnt_id == folderMount.stx_mnt_id;
#endif
    struct stat folder {};
    return ::fstat(target.folder.get(), &folder) == 0 && folder.st_dev == target.status.st_dev;
}

#ifdef __linux__
// The attribute names that `list` (llistxattr or flistxattr bound to a file) reports.
template <typename List>
std::error_code AttributeNames(List list, std::vector<std::string>& names) {
    for (;;) {
        names.clear();
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::error_code() : LastError(); // ENOTSUP: none kept here
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got >= 0) {
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                names.emplace_back(buffer.data() + at);
                at += names.back().size() + 1;
            }
            return {};
        }
        if (errno != ERANGE) // ERANGE: an attribute was added meanwhile; ask again
            return LastError();
    }
}

std::error_code AttributeValue(const std::string& path, const char* name,
                               std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return LastError();
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return {};
        }
        if (errno != ERANGE)
            return LastError();
    }
}

// The new file must carry the old file's attributes and no others: a file made in a folder with
// a default ACL inherits that ACL, which could let in a user the old file kept out.
std::error_code CopyAttributes(int fd, const Target& target) {
    const std::string path = target.Path();
    std::vector<std::string> wanted;
    if (const std::error_code error = AttributeNames(
            [&](char* names, std::size_t size) { return ::llistxattr(path.c_str(), names, size); },
            wanted))
        return error;
    std::vector<std::string> inherited;
    if (const std::error_code error = AttributeNames(
            [&](char* names, std::size_t size) { return ::flistxattr(fd, names, size); },
            inherited))
        return error;
    for (const std::string& name : inherited) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            return LastError();
    }
    std::vector<char> value;
    for (const std::string& name : wanted) {
        if (const std::error_code error = AttributeValue(path, name.c_str(), value))
            return error;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return LastError();
    }
    return {};
}
#else
std::error_code CopyAttributes(int, const Target&) {
    return {};
}
#endif

} // namespace

bool ReplacementCanKeepIdentity(const Target& target) {
    return target.status.st_nlink == 1 && MayGiveOwner(target.status) && OnFoldersMount(target);
}

std::error_code CarryIdentity(int fd, const Target& target) {
    const struct stat& old = target.status;
    struct stat current {};
    if (::fstat(fd, &current) != 0)
        return LastError();
    if ((current.st_uid != old.st_uid || current.st_gid != old.st_gid) &&
        ::fchown(fd, current.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1),
                 current.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1)) != 0)
        return LastError();
    if (const std::error_code error = CopyAttributes(fd, target))
        return error;
    // Last: changing the owner clears set-group-ID, and an ACL sets the group bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return LastError();
    // The kernel may drop a bit without an error (set-group-ID for a group one is not in).
    if (::fstat(fd, &current) != 0)
        return LastError();
    if (current.st_uid != old.st_uid || current.st_gid != old.st_gid ||
        (current.st_mode & 07777) != (old.st_mode & 07777))
        return SystemError(EPERM);
    return {};
}

std::error_code KeepModeAfterWriting(int fd, mode_t mode) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return LastError();
    if ((status.st_mode & 07777) == mode)
        return {};
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &status) != 0 || ::fsync(fd) != 0)
        return LastError();
    if ((status.st_mode & 07777) != mode)
        return SystemError(EPERM);
    return {};
}

} // namespace orvane::filereplace::posix
