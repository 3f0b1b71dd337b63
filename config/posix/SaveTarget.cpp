#include "SaveTarget.h"

#include "SaveFailure.h"

#include <cerrno>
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

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.rfind('/');
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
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

SaveTarget ResolveSaveTarget(const std::string& absolutePath) {
    std::string path = absolutePath;
    for (int links = 0;; ++links) {
        SaveTarget target;
        SplitPath(path, target.folderPath, target.name);
        if (target.name.empty() || target.name == "." || target.name == "..")
            throw SaveFailure::Before(EISDIR);
        target.folder.Reset(::open(target.folderPath.c_str(), kFolderFlags));
        if (!target.folder.valid())
            throw SaveFailure::Before(errno);
        if (::fstatat(target.folder.get(), target.name.c_str(), &target.status,
                      AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                throw SaveFailure::Before(errno);
            return target; // a new file
        }
        if (!S_ISLNK(target.status.st_mode)) {
            // A file planted by another user would keep its owner, and with it the passwords.
            if (S_ISREG(target.status.st_mode) && !MayUse(target.folder.get(), target.status))
                throw SaveFailure::Before(EACCES);
            target.exists = true;
            return target;
        }
        if (links == kMaxLinks)
            throw SaveFailure::Before(ELOOP);
        if (!MayUse(target.folder.get(), target.status))
            throw SaveFailure::Before(EACCES);
        const std::string destination = ReadLink(target.folder.get(), target.name, target.status);
        if (destination.empty())
            throw SaveFailure::Before(ENOENT);
        if (destination.front() == '/')
            path = destination;
        else
            path =
                (target.folderPath == "/" ? std::string() : target.folderPath) + '/' + destination;
    }
}

void RequireRegularFile(const SaveTarget& target) {
    if (!target.exists)
        return;
    const mode_t type = target.status.st_mode & S_IFMT;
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

} // namespace orvane::posix

namespace orvane::posix {

void RequireWritable(const SaveTarget& target) {
    if (target.exists &&
        ::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
        throw SaveFailure::Before(errno);
}

} // namespace orvane::posix
