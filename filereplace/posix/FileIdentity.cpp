// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/FileIdentity.h"

#include "filereplace/posix/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#endif

namespace orvane::filereplace::posix {
namespace {

// The superuser may give any owner; anyone else only keeps their own and picks among the
// groups they belong to.
bool MayGiveOwner(const struct stat& status) {
    if (::geteuid() == 0)
        return true;
    return status.st_uid == ::geteuid() && MayGiveGroup(status.st_gid);
}

// A file bind-mounted over its name cannot be renamed over; it lives on another mount than its
// folder even when both share a device.
bool OnFoldersMount(const Target& target) {
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx file {};
    struct statx folderMount {};
    if (::statx(target.folder.Get(), target.name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID,
                &file) == 0 &&
        ::statx(target.folder.Get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &folderMount) == 0 &&
        (file.stx_mask & STATX_MNT_ID) && (folderMount.stx_mask & STATX_MNT_ID))
        return file.stx_mnt_id == folderMount.stx_mnt_id;
#endif
    struct stat folder {};
    return ::fstat(target.folder.Get(), &folder) == 0 && folder.st_dev == target.status.st_dev;
}

#ifdef __linux__
// The existing file, opened to read its attributes and flags: for reading where this user may,
// for writing where only that is allowed (neither truncates nor changes a byte), else as a bare
// reference whose attributes are reached through /proc.
class ExistingFile {
public:
    explicit ExistingFile(const Target& target) {
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        for (const int access : {O_RDONLY, O_WRONLY}) {
            fd_.Reset(::openat(target.folder.Get(), target.name.c_str(), access | kFlags));
            if (fd_.Valid())
                break;
        }
        open_ = fd_.Valid();
        if (!open_)
            fd_.Reset(::openat(target.folder.Get(), target.name.c_str(), O_PATH | kFlags));
        struct stat status {};
        if (fd_.Valid() &&
            (::fstat(fd_.Get(), &status) != 0 || status.st_dev != target.status.st_dev ||
             status.st_ino != target.status.st_ino))
            fd_.Reset(); // the name holds another file now
        self_ = "/proc/self/fd/" + std::to_string(fd_.Get());
    }
    bool Valid() const { return fd_.Valid(); }
    // Opened for real, not as a bare reference: its inode flags can be asked for.
    bool Open() const { return open_; }
    int Fd() const { return fd_.Get(); }

    ssize_t List(char* names, std::size_t size) const {
        return open_ ? ::flistxattr(fd_.Get(), names, size)
                     : ::listxattr(self_.c_str(), names, size);
    }
    ssize_t Get(const char* name, void* value, std::size_t size) const {
        return open_ ? ::fgetxattr(fd_.Get(), name, value, size)
                     : ::getxattr(self_.c_str(), name, value, size);
    }

private:
    UniqueFd fd_;
    bool open_ = false;
    std::string self_;
};

// The attribute names that `list` (flistxattr or listxattr bound to a file) reports.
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

std::error_code AttributeValue(const ExistingFile& file, const char* name,
                               std::vector<char>& value) {
    for (;;) {
        const ssize_t size = file.Get(name, nullptr, 0);
        if (size < 0)
            return LastError();
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = file.Get(name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return {};
        }
        if (errno != ERANGE)
            return LastError();
    }
}

// Hashes and signatures of the old content, which would be false for the new text.
bool DescribesContent(const std::string& name) {
    return name == "security.ima" || name == "security.evm";
}

// The new file must carry the old file's attributes and no others: a file made in a folder with
// a default ACL inherits that ACL, which could let in a user the old file kept out.
std::error_code CopyAttributes(int fd, const ExistingFile& file) {
    std::vector<std::string> wanted;
    if (const std::error_code error = AttributeNames(
            [&](char* names, std::size_t size) { return file.List(names, size); }, wanted))
        return error;
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(), DescribesContent), wanted.end());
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
        if (const std::error_code error = AttributeValue(file, name.c_str(), value))
            return error;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return LastError();
    }
    return {};
}

// The inode flags a user sets on a file (chattr) and a new file can be given.
constexpr int kCarriedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                              FS_NOATIME_FL | FS_NOCOMP_FL | FS_NOTAIL_FL | FS_NOCOW_FL |
                              FS_PROJINHERIT_FL | FS_DAX_FL;

// A file system without inode flags answers so.
bool HasNoFlags(int error) {
    return error == ENOTTY || error == ENOTSUP || error == EINVAL || error == ENOSYS;
}

// Gives the new, still empty file the old one's inode flags (no-copy-on-write takes only on an
// empty file) and project.
std::error_code CopyFlags(int fd, const ExistingFile& file) {
    if (!file.Open())
        return SystemError(EACCES); // flags cannot be read through a bare reference
    int old = 0;
    if (::ioctl(file.Fd(), FS_IOC_GETFLAGS, &old) != 0)
        return HasNoFlags(errno) ? std::error_code() : LastError();
    int current = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &current) != 0)
        return (old & kCarriedFlags) == 0 && HasNoFlags(errno) ? std::error_code() : LastError();
    if ((current & kCarriedFlags) != (old & kCarriedFlags)) {
        int wanted = (current & ~kCarriedFlags) | (old & kCarriedFlags);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &wanted) != 0 ||
            ::ioctl(fd, FS_IOC_GETFLAGS, &current) != 0)
            return LastError();
        if ((current & kCarriedFlags) != (old & kCarriedFlags))
            return SystemError(EPERM);
    }
#ifdef FS_IOC_FSGETXATTR
    struct fsxattr oldProject {};
    struct fsxattr newProject {};
    if (::ioctl(file.Fd(), FS_IOC_FSGETXATTR, &oldProject) != 0 ||
        ::ioctl(fd, FS_IOC_FSGETXATTR, &newProject) != 0)
        return HasNoFlags(errno) ? std::error_code() : LastError();
    if (oldProject.fsx_projid != newProject.fsx_projid) {
        newProject.fsx_projid = oldProject.fsx_projid;
        if (::ioctl(fd, FS_IOC_FSSETXATTR, &newProject) != 0)
            return LastError();
    }
#endif
    return {};
}

// The mount table as the kernel gives it; empty when /proc cannot be read.
std::string MountTable() {
    std::string table;
    UniqueFd fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
        return table;
    char block[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return table;
        table.append(block, static_cast<std::size_t>(got));
    }
}

// A mount table field, with the \ooo escapes of spaces and the like undone.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// A file bind-mounted onto another name (a single-file container volume) is that name's file
// too; the mount's root is then the file, not "/". Only the mount table tells.
bool IsMountedElsewhere(const Target& target) {
    const std::string table = MountTable();
    const std::string device = std::to_string(major(target.status.st_dev)) + ':' +
                               std::to_string(minor(target.status.st_dev));
    std::size_t lineStart = 0;
    while (lineStart < table.size()) {
        std::size_t lineEnd = table.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = table.size();
        // mount ID, parent ID, major:minor, root, mount point, ...
        std::vector<std::string_view> fields;
        for (std::size_t at = lineStart; at < lineEnd && fields.size() < 5;) {
            const std::size_t space = std::min(table.find(' ', at), lineEnd);
            fields.emplace_back(table.data() + at, space - at);
            at = space + 1;
        }
        const std::string_view line(table.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (fields.size() < 5 || fields[3] == "/")
            continue;
        // Only a mount of the file's own device is looked at, so that a hung network or FUSE
        // mount elsewhere never stalls a save. btrfs gives each subvolume's files a device of
        // their own, which the table does not show.
        const std::size_t typeAt = line.find(" - ");
        const bool perSubvolumeDevices =
            typeAt != std::string_view::npos && line.substr(typeAt + 3, 6) == "btrfs ";
        if (fields[2] != device && !perSubvolumeDevices)
            continue;
        struct statx mounted {};
        if (::statx(AT_FDCWD, Unescaped(fields[4]).c_str(),
                    AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_INO, &mounted) == 0 &&
            mounted.stx_ino == target.status.st_ino &&
            makedev(mounted.stx_dev_major, mounted.stx_dev_minor) == target.status.st_dev)
            return true;
    }
    return false;
}
#else
class ExistingFile {
public:
    explicit ExistingFile(const Target&) {}
    bool Valid() const { return true; }
};
std::error_code CopyAttributes(int, const ExistingFile&) {
    return {};
}
std::error_code CopyFlags(int, const ExistingFile&) {
    return {};
}
bool IsMountedElsewhere(const Target&) {
    return false;
}
#endif

} // namespace

bool ReplacementCanKeepIdentity(const Target& target) {
    if (target.status.st_nlink != 1 || !MayGiveOwner(target.status) || !OnFoldersMount(target) ||
        IsMountedElsewhere(target))
        return false;
    return ExistingFile(target).Valid();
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
    const ExistingFile file(target);
    if (!file.Valid())
        return SystemError(ESTALE);
    if (const std::error_code error = CopyFlags(fd, file))
        return error;
    if (const std::error_code error = CopyAttributes(fd, file))
        return error;
    // An ACL sets the group bits: owner-only again until the text is complete.
    if (::fchmod(fd, kOwnerOnly) != 0 || ::fstat(fd, &current) != 0)
        return LastError();
    if (current.st_uid != old.st_uid || current.st_gid != old.st_gid)
        return SystemError(EPERM);
    return {};
}

std::error_code RequireGivableRights(const struct stat& file, const Rights& rights) {
    if ((!rights.group && !rights.mode) || ::geteuid() == 0)
        return {};
    // Only the owner changes a file's group or mode, to a group they are in, and only a member
    // of the file's group keeps its set-group-ID bit (the kernel drops it without a word).
    const auto group = static_cast<unsigned>(rights.group.value_or(file.st_gid));
    if (file.st_uid != ::geteuid() || (rights.group && !MayGiveGroup(*rights.group)) ||
        (rights.mode && (*rights.mode & S_ISGID) && !MayGiveGroup(group)))
        return SystemError(EPERM);
    return {};
}

std::error_code GiveRights(int fd, std::optional<unsigned> group, mode_t mode) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return LastError();
    if (group && status.st_gid != *group) {
        // The old group's readers must not keep the new mode's rights, nor the new group's the
        // old mode's: only what both allow, and no set-ID bit, while the group changes.
        const mode_t narrowed = status.st_mode & mode & 0777;
        if ((status.st_mode & 07777) != narrowed && ::fchmod(fd, narrowed) != 0)
            return LastError();
        if (::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(*group)) != 0 ||
            ::fstat(fd, &status) != 0)
            return LastError();
    }
    // Looked at after the group changed and after writing, which clear set-ID bits.
    if ((status.st_mode & 07777) != mode && (::fchmod(fd, mode) != 0 || ::fstat(fd, &status) != 0))
        return LastError();
    // The kernel may drop a bit without an error (set-group-ID for a group one is not in).
    if ((group && status.st_gid != *group) || (status.st_mode & 07777) != mode)
        return SystemError(EPERM);
    return {};
}

} // namespace orvane::filereplace::posix

namespace orvane::filereplace {

bool MayGiveGroup(unsigned group) {
    if (::geteuid() == 0 || group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 &&
           std::find(groups.begin(), groups.begin() + got, gid_t(group)) != groups.begin() + got;
}

} // namespace orvane::filereplace
