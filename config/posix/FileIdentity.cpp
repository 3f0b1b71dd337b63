#include "config/posix/FileIdentity.h"

#include "config/posix/SaveFailure.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace orvane::posix {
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
bool OnFoldersMount(const SaveTarget& target) {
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
template <typename List> std::vector<char> AttributeNames(List list) {
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP)
                return {}; // the file system keeps no attributes
            throw SaveFailure::Before(errno);
        }
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = list(names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE) // ERANGE: an attribute was added meanwhile; ask again
            throw SaveFailure::Before(errno);
    }
}

std::vector<char> AttributeValue(const std::string& path, const char* name) {
    for (;;) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            throw SaveFailure::Before(errno);
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            throw SaveFailure::Before(errno);
    }
}

std::vector<std::string> Split(const std::vector<char>& names) {
    std::vector<std::string> list;
    for (std::size_t at = 0; at < names.size();) {
        list.emplace_back(names.data() + at);
        at += list.back().size() + 1;
    }
    return list;
}

// The new file must carry the old file's attributes and no others: a file made in a folder with
// a default ACL inherits that ACL, which could let in a user the old file kept out.
void CopyAttributes(int fd, const SaveTarget& target) {
    const std::string path = target.Path();
    const std::vector<std::string> wanted = Split(AttributeNames(
        [&](char* names, std::size_t size) { return ::llistxattr(path.c_str(), names, size); }));
    const std::vector<std::string> inherited = Split(AttributeNames(
        [&](char* names, std::size_t size) { return ::flistxattr(fd, names, size); }));
    for (const std::string& name : inherited) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            throw SaveFailure::Before(errno);
    }
    for (const std::string& name : wanted) {
        const std::vector<char> value = AttributeValue(path, name.c_str());
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            throw SaveFailure::Before(errno);
    }
}
#else
void CopyAttributes(int, const SaveTarget&) {}
#endif

} // namespace

bool ReplacementCanKeepIdentity(const SaveTarget& target) {
    return target.status.st_nlink == 1 && MayGiveOwner(target.status) && OnFoldersMount(target);
}

void CarryIdentity(int fd, const SaveTarget& target) {
    const struct stat& old = target.status;
    struct stat current {};
    if (::fstat(fd, &current) != 0)
        throw SaveFailure::Before(errno);
    if ((current.st_uid != old.st_uid || current.st_gid != old.st_gid) &&
        ::fchown(fd, current.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1),
                 current.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1)) != 0)
        throw SaveFailure::Before(errno);
    CopyAttributes(fd, target);
    // Last: changing the owner clears set-group-ID, and an ACL sets the group bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        throw SaveFailure::Before(errno);
    // The kernel may drop a bit without an error (set-group-ID for a group one is not in).
    if (::fstat(fd, &current) != 0)
        throw SaveFailure::Before(errno);
    if (current.st_uid != old.st_uid || current.st_gid != old.st_gid ||
        (current.st_mode & 07777) != (old.st_mode & 07777))
        throw SaveFailure::Before(EPERM);
}

} // namespace orvane::posix
