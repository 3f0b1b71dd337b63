// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/Target.h"

#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace orvane::filereplace::posix {

// Whether a new file put in the existing one's place can be made the same file to everyone
// who uses it: one name only (no hard link, no bind mount of it elsewhere), an owner and group
// this process may give, and not a file mounted over its name. If not, the file must be
// rewritten where it is. The new file carries the attributes this process can list: trusted.*
// shows only to the administrator of the machine, so another user's save cannot keep them.
bool ReplacementCanKeepIdentity(const Target& target);

// Readable and writable by the owner alone: a temporary file's mode until its text is complete.
inline constexpr mode_t kOwnerOnly = 0600;

// Gives the new, still empty file open as `fd` the existing target's owner, group, inode flags
// and project, and extended attributes (ACLs included; not the old content's hashes
// security.ima and security.evm), then narrows it to kOwnerOnly again, which an ACL widens; the
// old mode comes once the text is complete. Fails when any of them cannot be carried over.
[[nodiscard]] std::error_code CarryIdentity(int fd, const Target& target);

// Fails with EPERM, before anything changes, when the kernel would not give a file of `file`'s
// owner and group the `rights` asked for: another user's file, a group this process is not in,
// or a set-group-ID bit for such a group, which the kernel would drop in silence.
[[nodiscard]] std::error_code RequireGivableRights(const struct stat& file, const Rights& rights);

// Gives the file open as `fd` `group` (where set) and then exactly `mode`, set-ID bits included,
// never wider than asked on the way: while the group changes, the mode allows only what both the
// old and the new mode allow. Fails with EPERM when the kernel would not keep them.
[[nodiscard]] std::error_code GiveRights(int fd, std::optional<unsigned> group, mode_t mode);

} // namespace orvane::filereplace::posix
