// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/Target.h"

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/statfs.h>
#endif

namespace orvane::filereplace::posix {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The names of a path, in order; empty names and "." say nothing, except a "." at the end, which
// makes the name before it a folder that must exist.
void AppendNames(const std::string& path, std::deque<std::string>& names, bool inFront) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        std::string name = path.substr(at, slash - at);
        const bool final = slash == path.size() && (!inFront || names.empty());
        if (!name.empty() && (name != "." || final))
            found.push_back(std::move(name));
        at = slash + 1;
    }
    if (inFront)
        names.insert(names.begin(), found.begin(), found.end());
    else
        names.insert(names.end(), found.begin(), found.end());
}

// Moves `folder` to a newly opened folder.
std::error_code Enter(UniqueFd& folder, int opened) {
    if (opened < 0)
        return LastError();
    folder.Reset(opened);
    return {};
}

// Links in the process file system are the kernel's own: their text does not say where they lead.
bool IsKernelLink(int folder) {
#ifdef PROC_SUPER_MAGIC
    struct statfs fileSystem {};
    return ::fstatfs(folder, &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
#else
    (void)folder;
    return false;
#endif
}

// A sticky folder that everyone may write to (/tmp) is where other users plant files. What they
// own there is used only if it is this user's or the folder owner's, as the kernel's
// protected-regular rule has it. Fails with EACCES for a file that may not be used.
std::error_code RequireUsableFile(int folder, const struct stat& entry) {
    struct stat folderStatus {};
    if (::fstat(folder, &folderStatus) != 0)
        return LastError();
    const bool shared = (folderStatus.st_mode & S_ISVTX) && (folderStatus.st_mode & S_IWOTH);
    if (!shared || entry.st_uid == ::geteuid() || entry.st_uid == folderStatus.st_uid)
        return {};
    return SystemError(EACCES);
}

// A link decides where the save goes: only this user's own and the superuser's are followed.
// Anyone else who may write a folder on the way (the web server's user in a site's folder)
// could otherwise send the passwords, or the superuser's save, to a file of their choosing.
bool MayFollow(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// A path as text, one name added at a time, to name a refused link in a message.
std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::error_code ReadLink(int folder, const std::string& name, const struct stat& link,
                         std::string& destination) {
    std::vector<char> buffer(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 255) + 1);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return LastError();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            destination.assign(buffer.data(), static_cast<std::size_t>(length));
            return {};
        }
        buffer.resize(buffer.size() * 2); // the link changed since lstat
    }
}

} // namespace

// Walks the path one name at a time from the root (or the current folder, for a relative path),
// as the kernel does, so that the rule for links applies to every link on the way, folders
// included, and every step works on the folder just opened rather than on a path that could
// change meanwhile.
std::error_code ResolveTarget(const std::string& path, Target& target, FinalLink finalLink) {
    if (path.empty())
        return SystemError(ENOENT);
    std::deque<std::string> names;
    AppendNames(path, names, false);
    if (names.empty() || path.back() == '/')
        return SystemError(EISDIR);
    UniqueFd folder;
    if (const std::error_code error =
            Enter(folder, ::open(path.front() == '/' ? "/" : ".", kFolderFlags)))
        return error;
    std::string folderText = path.front() == '/' ? "/" : ""; // the folder as the path reached it
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        const bool last = names.empty();
        if (name == "." || name == "..") {
            // "name/." and "name/.." as the last step name a folder, never a file to write.
            if (name == "..") {
                if (const std::error_code error =
                        Enter(folder, ::openat(folder.Get(), "..", kFolderFlags)))
                    return error;
                folderText = Joined(folderText, name);
            }
            if (last)
                return SystemError(EISDIR);
            continue;
        }
        struct stat status {};
        if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last)
                return LastError();
            target = {std::move(folder), name, false, {}, false}; // a new file
            return {};
        }
        if (S_ISLNK(status.st_mode) && last && finalLink == FinalLink::Keep) {
            target = {std::move(folder), name, true, status, false};
            return {};
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > kMaxLinks)
                return SystemError(ELOOP);
            if (!MayFollow(status)) {
                target.foreignLink = Joined(folderText, name);
                target.foreignLinkOwner = status.st_uid;
                return Refusal::ForeignLink;
            }
            if (IsKernelLink(folder.Get())) {
                // /proc/PID/root, /proc/PID/cwd and /proc/PID/fd/N lead into another process's
                // view of the files, which no text can name: the kernel follows them itself.
                if (last) {
                    if (::fstatat(folder.Get(), name.c_str(), &status, 0) != 0)
                        return LastError();
                    target = {std::move(folder), name, true, status, true};
                    return {};
                }
                if (const std::error_code error =
                        Enter(folder, ::openat(folder.Get(), name.c_str(), kFolderFlags)))
                    return error;
                folderText = Joined(folderText, name);
                continue;
            }
            std::string destination;
            if (const std::error_code error = ReadLink(folder.Get(), name, status, destination))
                return error;
            if (destination.empty())
                return SystemError(ENOENT);
            const bool endsInFolder = destination.back() == '/';
            AppendNames(destination, names, true);
            if (destination.front() == '/') {
                if (const std::error_code error = Enter(folder, ::open("/", kFolderFlags)))
                    return error;
                folderText = "/";
            }
            if (names.empty() || (last && endsInFolder))
                return SystemError(EISDIR);
            continue;
        }
        if (last) {
            // A file planted by another user would keep its owner, and with it the passwords.
            if (S_ISREG(status.st_mode)) {
                if (const std::error_code error = RequireUsableFile(folder.Get(), status))
                    return error;
            }
            target = {std::move(folder), name, true, status, false};
            return {};
        }
        if (!S_ISDIR(status.st_mode))
            return SystemError(ENOTDIR);
        if (const std::error_code error =
                Enter(folder, ::openat(folder.Get(), name.c_str(), kFolderFlags | O_NOFOLLOW)))
            return error;
        folderText = Joined(folderText, name);
    }
    return SystemError(EISDIR);
}

std::error_code RequireRegularFile(const struct stat& status) {
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFDIR:
        return SystemError(EISDIR);
    case S_IFCHR:
    case S_IFBLK:
        return Refusal::Device;
    case S_IFIFO:
        return Refusal::NamedPipe;
    case S_IFSOCK:
        return Refusal::Socket;
    default:
        return Refusal::SpecialFile;
    }
}

std::error_code RequireWritable(const Target& target) {
    if (::faccessat(target.folder.Get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return LastError();
    return {};
}

} // namespace orvane::filereplace::posix
