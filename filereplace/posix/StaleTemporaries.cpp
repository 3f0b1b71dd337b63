// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/StaleTemporaries.h"

#include "filereplace/posix/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::filereplace::posix {
namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void RemoveIfStale(int folder, const std::string& name) {
    UniqueFd fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_nlink != 1)
        return;
    // A save that is still running holds its temporary locked.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == status.st_dev && named.st_ino == status.st_ino)
        ::unlinkat(folder, name.c_str(), 0);
}

} // namespace

bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kStart = ".ov-";
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kLetters = 8;
    if (name.size() != kStart.size() + kLetters + kEnd.size() ||
        name.substr(0, kStart.size()) != kStart || name.substr(name.size() - kEnd.size()) != kEnd)
        return false;
    for (const char c : name.substr(kStart.size(), kLetters)) {
        if (!IsLetterOrDigit(c))
            return false;
    }
    return true;
}

void RemoveStaleTemporaries(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(entries)) {
        if (IsTemporaryName(entry->d_name))
            found.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& name : found)
        RemoveIfStale(folder, name);
}

} // namespace orvane::filereplace::posix
