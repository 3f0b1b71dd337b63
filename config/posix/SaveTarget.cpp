#include "config/posix/SaveTarget.h"

#include "config/posix/SaveFailure.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace orvane::posix {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The names of a path, in order; empty names and "." say nothing.
void AppendNames(const std::string& path, std::deque<std::string>& names, bool inFront) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".")
            found.push_back(std::move(name));
        at = slash + 1;
    }
    if (inFront)
        names.insert(names.begin(), found.begin(), found.end());
    else
        names.insert(names.end(), found.begin(), found.end());
}

// Moves `folder` to a newly opened folder; a folder that cannot be opened ends the save.
void Enter(UniqueFd& folder, int opened) {
    if (opened < 0)
        throw SaveFailure::Before(errno);
    folder.Reset(opened);
}

std::string Joined(const std::vector<std::string>& folders) {
    std::string path;
    for (const std::string& folder : folders)
        path += '/' + folder;
    return path.empty() ? std::string("/") : path;
}

// A sticky folder that everyone may write to (/tmp) is where other users plant links and files.
// What they own there is used only if it is this user's or the folder owner's, as the kernel's
// protected-symlinks and protected-regular rules have it.
bool MayUse(int folder, const struct stat& entry) {
    struct stat folderStatus {};
    if (::fstat(folder, &folderStatus) != 0)
        throw SaveFailure::Before(errno);
    const bool shared = (folderStatus.st_mode & S_ISVTX) && (folderStatus.st_mode & S_IWOTH);
    return !shared || entry.st_uid == ::geteuid() || entry.st_uid == folderStatus.st_uid;
}

std::string ReadLink(int folder, const std::string& name, const struct stat& link) {
    std::vector<char> buffer(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 255) + 1);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            throw SaveFailure::Before(errno);
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2); // the link changed since lstat
    }
}

} // namespace

// Walks the path one name at a time from the root, as the kernel does, so that the rule for
// links applies to every link on the way, folders included, and every step works on the folder
// just opened rather than on a path that could change meanwhile.
SaveTarget ResolveSaveTarget(const std::string& absolutePath) {
    std::deque<std::string> names;
    AppendNames(absolutePath, names, false);
    if (names.empty() || names.back() == ".." || absolutePath.back() == '/')
        throw SaveFailure::Before(EISDIR);
    UniqueFd folder;
    Enter(folder, ::open("/", kFolderFlags));
    std::vector<std::string> folders; // the folder's own path, links resolved
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        const bool last = names.empty();
        if (name == "..") {
            Enter(folder, ::openat(folder.get(), "..", kFolderFlags));
            if (!folders.empty())
                folders.pop_back();
            continue;
        }
        struct stat status {};
        if (::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last)
                throw SaveFailure::Before(errno);
            return {std::move(folder), Joined(folders), name, false, {}}; // a new file
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > kMaxLinks)
                throw SaveFailure::Before(ELOOP);
            if (!MayUse(folder.get(), status))
                throw SaveFailure::Before(EACCES);
            const std::string destination = ReadLink(folder.get(), name, status);
            if (destination.empty())
                throw SaveFailure::Before(ENOENT);
            const bool endsInFolder = destination.back() == '/';
            AppendNames(destination, names, true);
            if (destination.front() == '/') {
                Enter(folder, ::open("/", kFolderFlags));
                folders.clear();
            }
            if (names.empty() || (last && (endsInFolder || names.back() == "..")))
                throw SaveFailure::Before(EISDIR);
            continue;
        }
        if (last) {
            // A file planted by another user would keep its owner, and with it the passwords.
            if (S_ISREG(status.st_mode) && !MayUse(folder.get(), status))
                throw SaveFailure::Before(EACCES);
            return {std::move(folder), Joined(folders), name, true, status};
        }
        if (!S_ISDIR(status.st_mode))
            throw SaveFailure::Before(ENOTDIR);
        Enter(folder, ::openat(folder.get(), name.c_str(), kFolderFlags | O_NOFOLLOW));
        folders.push_back(name);
    }
    throw SaveFailure::Before(EISDIR);
}

void RequireRegularFile(const struct stat& status) {
    const mode_t type = status.st_mode & S_IFMT;
    if (type == S_IFREG)
        return;
    if (type == S_IFDIR)
        throw SaveFailure::Before(EISDIR);
    QString what = QStringLiteral("special file");
    if (type == S_IFCHR || type == S_IFBLK)
        what = QStringLiteral("device");
    else if (type == S_IFIFO)
        what = QStringLiteral("named pipe");
    else if (type == S_IFSOCK)
        what = QStringLiteral("socket");
    throw SaveFailure{SaveFailure::Stage::BeforeWriting, 0,
                      QStringLiteral("It is a %1, not a regular file").arg(what)};
}

void RequireWritable(const SaveTarget& target) {
    if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
        throw SaveFailure::Before(errno);
}

} // namespace orvane::posix
