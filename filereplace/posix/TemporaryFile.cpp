#include "filereplace/posix/TemporaryFile.h"

#include "filereplace/posix/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace orvane::filereplace::posix {
namespace {

std::string TemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string name = ".ov-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick(random)];
    return name + ".tmp";
}

// Names are picked at random; one already taken is passed over.
constexpr int kNameAttempts = 100;

} // namespace

std::error_code TemporaryFile::Open(mode_t mode) {
#ifdef O_TMPFILE
    fd_.Reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd_.valid())
        return {};
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return LastError();
#endif
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName();
        fd_.Reset(::openat(folder_, name.c_str(),
                           O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd_.valid()) {
            name_ = name;
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return SystemError(EEXIST);
}

std::error_code TemporaryFile::LinkUnnamed(const std::string& name) {
    // Linking through /proc needs no privilege; AT_EMPTY_PATH is the way without /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    if (errno != ENOENT)
        return LastError();
#ifdef AT_EMPTY_PATH
    if (::linkat(fd_.get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)
        return {};
#endif
    return LastError();
}

std::error_code TemporaryFile::GiveName() {
    if (!name_.empty())
        return {};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName();
        const std::error_code error = LinkUnnamed(name);
        if (!error) {
            name_ = name;
            return {};
        }
        if (error != std::errc::file_exists)
            return error;
    }
    return SystemError(EEXIST);
}

std::error_code TemporaryFile::LinkAs(const std::string& name) {
    if (name_.empty())
        return LinkUnnamed(name);
    if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0)
        return LastError();
    name_.clear();
    return {};
}

std::error_code TemporaryFile::RenameOver(const std::string& name) {
    if (const std::error_code error = GiveName())
        return error;
    if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0)
        return LastError();
    name_.clear();
    return {};
}

// Where the name cannot be removed (the folder forbids it), the passwords in the file are at
// least wiped. An unnamed file goes with its descriptor.
void TemporaryFile::Discard() {
    if (name_.empty() || ::unlinkat(folder_, name_.c_str(), 0) == 0)
        return;
    if (::ftruncate(fd_.get(), 0) == 0)
        ::fsync(fd_.get());
}

} // namespace orvane::filereplace::posix
