// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/posix/StaleTemporaries.h"

#include "filereplace/posix/TemporaryFile.h"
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

bool RemoveIfStale(int folder, const std::string& name, const struct stat* target) {
    UniqueFd fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // A temporary's name on the target itself is what a create killed between naming the file and
    // letting its temporary name go left, whoever saved it and whatever read it since (reading
    // takes the mark away).
    const bool secondNameOfTarget =
        target != nullptr && status.st_dev == target->st_dev && status.st_ino == target->st_ino;
    if (!secondNameOfTarget && (status.st_uid != ::geteuid() || !TemporaryFile::IsMarked(status)))
        return false;
    // A save that is still running holds its temporary locked.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // A leftover with more names is a killed save's complete file, already under its final
    // name too: only the temporary name goes.
    struct stat named {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == status.st_dev && named.st_ino == status.st_ino &&
           ::unlinkat(folder, name.c_str(), 0) == 0;
}

} // namespace

bool RemoveStaleTemporaries(int folder, const struct stat* target) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return false;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return false;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(entries)) {
        if (TemporaryFile::IsTemporaryName(entry->d_name))
            found.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    bool removed = false;
    for (const std::string& name : found)
        removed = RemoveIfStale(folder, name, target) || removed;
    return removed;
}

} // namespace orvane::filereplace::posix
