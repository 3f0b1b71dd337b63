// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/Target.h"

#include <system_error>

namespace orvane::filereplace::posix {

// Whether a new file put in the existing one's place can be made the same file to everyone
// who uses it: one name only (no hard link, no bind mount of it elsewhere), an owner and group
// this process may give, and not a file mounted over its name. If not, the file must be
// rewritten where it is. The new file carries the attributes this process can list: trusted.*
// shows only to the administrator of the machine, so another user's save cannot keep them.
bool ReplacementCanKeepIdentity(const Target& target);

// Gives the new, still empty file open as `fd` the existing target's owner, group, inode flags
// and project, extended attributes (ACLs included; not the old content's hashes security.ima and
// security.evm) and mode bits exactly (set-group-ID and sticky too). Fails when any of them
// cannot be carried over.
[[nodiscard]] std::error_code CarryIdentity(int fd, const Target& target);

// Gives the file open as `fd` the group and mode of `rights`, where they are set; fails when the
// kernel would not give them.
[[nodiscard]] std::error_code GiveRights(int fd, const Rights& rights);

// Writing clears set-user-ID and set-group-ID unless the process is privileged; sets `mode` again
// on the file just written, and fails if the kernel would not keep it.
[[nodiscard]] std::error_code KeepModeAfterWriting(int fd, mode_t mode);

} // namespace orvane::filereplace::posix
