#pragma once

#include "filereplace/posix/Target.h"

#include <system_error>

namespace orvane::filereplace::posix {

// Whether a new file put in the existing one's place can be made the same file to everyone
// who uses it: one name only, an owner and group this process may give, and not a file
// mounted over its name. If not, the file must be rewritten where it is.
bool ReplacementCanKeepIdentity(const Target& target);

// Gives the file open as `fd` the existing target's owner, group, extended attributes (ACLs
// included) and mode bits exactly (set-group-ID and sticky too). Fails when any of them cannot be
// carried over.
[[nodiscard]] std::error_code CarryIdentity(int fd, const Target& target);

// Writing clears set-user-ID and set-group-ID unless the process is privileged; sets `mode` again
// on the file just written, and fails if the kernel would not keep it.
[[nodiscard]] std::error_code KeepModeAfterWriting(int fd, mode_t mode);

} // namespace orvane::filereplace::posix
