// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/posix/UniqueFd.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace orvane::filereplace::posix {

// The file that a replacement writes, found as the kernel would find it for this user: the
// folder that holds its final name (opened, so that every later step works on that same
// folder), the name in it, and what is there now.
struct Target {
    UniqueFd folder;  // O_PATH descriptor of the folder
    std::string name; // the final name within the folder, never a symbolic link
    bool exists = false;
    struct stat status {}; // of the existing file (lstat), when exists
    // The name is one of the kernel's own links to an open file (/proc/PID/fd/N), which only the
    // kernel can follow: the file is reached through it and rewritten where it is.
    bool throughKernelLink = false;

    // Set when ResolveTarget refused a link of another user: that link as the path reached it,
    // and its owner.
    std::string foreignLink{};
    uid_t foreignLinkOwner = 0;

    // The flag that opens the name itself rather than what a link leads to.
    int NoFollow() const { return throughKernelLink ? 0 : O_NOFOLLOW; }
    int AtNoFollow() const { return throughKernelLink ? 0 : AT_SYMLINK_NOFOLLOW; }
};

// Follows symbolic links from `path` (relative ones from the current folder) as the kernel would,
// but only links that belong to this user or to the superuser: another user's link, on any name
// of the path, is refused (Refusal::ForeignLink, the link named in foreignLink), so that a user
// who may write a folder on the way cannot steer the save to a file of their choosing. In a
// sticky, world-writable folder an existing file is replaced only if it belongs to this user or
// to the folder's owner, as the kernel's protected-regular rule has it. The kernel's own links
// (/proc/PID/root, /proc/PID/fd/N) are followed by the kernel. A path ending in "/." or "/.."
// names a folder, as it does to the kernel. Fails with EACCES for a file that may not be used,
// ELOOP for a loop, or the system's reason for a name that cannot be looked up. With
// FinalLink::Keep a link at the final name is the target itself (exists, with the link's own
// status) and is not followed.
enum class FinalLink { Follow, Keep };
[[nodiscard]] std::error_code ResolveTarget(const std::string& path, Target& target,
                                            FinalLink finalLink = FinalLink::Follow);

// Fails with a Refusal unless `status` is a regular file's: a device, a named pipe or a socket is
// never opened for writing, so nothing can block or be sent there.
[[nodiscard]] std::error_code RequireRegularFile(const struct stat& status);

// Fails when this user may not write the existing file: a file that its owner made read-only is
// not replaced behind their back.
[[nodiscard]] std::error_code RequireWritable(const Target& target);

} // namespace orvane::filereplace::posix
