#pragma once

#include "config/posix/UniqueFd.h"

#include <string>
#include <sys/stat.h>

namespace orvane::posix {

// The file that a save writes, found as the kernel would find it for this user: the folder
// that holds its final name (opened, so that every later step works on that same folder), the
// name in it, and what is there now.
struct SaveTarget {
    UniqueFd folder;        // O_PATH descriptor of the folder
    std::string folderPath; // the folder as a path, for the calls that take only paths
    std::string name;       // the final name within the folder, never a symbolic link
    bool exists = false;
    struct stat status {}; // of the existing file (lstat), when exists

    std::string Path() const { return folderPath + '/' + name; }
};

// Follows symbolic links from `absolutePath` the way the kernel's protected-symlinks and
// protected-regular rules do, whether or not the machine enables them: in a sticky,
// world-writable folder a link is followed, and an existing file replaced, only if it belongs to
// this user or to the folder's owner. Throws SaveFailure (before writing) with the system's
// error code: EACCES for a link or file that may not be used, ELOOP for a loop.
SaveTarget ResolveSaveTarget(const std::string& absolutePath);

// Throws SaveFailure (before writing) unless `status` is a regular file's: a device, a named
// pipe or a socket is never opened for writing, so nothing can block or be sent there.
void RequireRegularFile(const struct stat& status);

// Throws SaveFailure (before writing) when this user may not write the existing file: a file
// that its owner made read-only is not replaced behind their back.
void RequireWritable(const SaveTarget& target);

} // namespace orvane::posix
