// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/TemporaryFile.h"

#include "filereplace/posix/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::filereplace::posix {
namespace {

constexpr std::string_view kNameStart = ".ov-";
constexpr std::string_view kNameEnd = ".tmp";
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 8;

std::string TemporaryName() {
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
    std::string name(kNameStart);
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        name += kNameLetters[pick(random)];
    return name.append(kNameEnd);
}

// Names are picked at random; one already taken is passed over.
constexpr int kNameAttempts = 100;

// An unnamed file gets a name through /proc, which needs no privilege; without /proc only
// linkat(AT_EMPTY_PATH) can, which before Linux 6.10 takes CAP_DAC_READ_SEARCH.
bool CanBeLinked(int fd) {
    struct stat status {};
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::stat(self.c_str(), &status) == 0 || ::geteuid() == 0;
}

// The umask, which only setting it tells: set to owner-only for that moment, so that a file
// another thread makes meanwhile gets narrower rights, never wider ones.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

} // namespace

std::error_code TemporaryFile::Open(mode_t mode) {
#ifdef O_TMPFILE
    fd_.Reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd_.Valid() && CanBeLinked(fd_.Get())) {
        struct stat status {};
        if (::fstat(fd_.Get(), &status) != 0)
            return LastError();
        createdMode_ = status.st_mode & 07777;
        return {};
    }
    if (!fd_.Valid() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return LastError();
#endif
    createdMode_ = mode & ~CurrentUmask();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName();
        fd_.Reset(::openat(folder_, name.c_str(),
                           O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode & S_IRWXU));
        if (fd_.Valid()) {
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
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
    if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    if (errno != ENOENT)
        return LastError();
#ifdef AT_EMPTY_PATH
    if (::linkat(fd_.Get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)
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
    if (name_.empty()) {
        return LinkUnnamed(name);
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(folder_, name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) == 0) {
        name_.clear();
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return LastError();
#endif
    // The file system cannot rename without replacing: a second name, then the first one goes.
    if (::linkat(folder_, name_.c_str(), folder_, name.c_str(), 0) != 0)
        return LastError();
    // From here the temporary name is the saved file's too: it is never wiped. Only a save
    // killed outright at this moment leaves it, a second name of the saved file.
    ::unlinkat(folder_, name_.c_str(), 0);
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

// Closed before its name goes: a FUSE file system keeps a removed file that is still open under a
// hidden name of its own until it learns of the close. Where the name cannot be removed (the
// folder forbids it), the passwords in the file are at least wiped. An unnamed file goes with its
// descriptor.
void TemporaryFile::Discard() {
    fd_.Reset();
    if (name_.empty() || ::unlinkat(folder_, name_.c_str(), 0) == 0)
        return;
    UniqueFd named(::openat(folder_, name_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (named.Valid())
        ::fsync(named.Get());
}

} // namespace orvane::filereplace::posix
