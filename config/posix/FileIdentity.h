#pragma once

#include "config/posix/SaveTarget.h"

namespace orvane::posix {

// Whether a new file put in the existing one's place can be made the same file to everyone
// who uses it: one name only, an owner and group this process may give, and not a file
// mounted over its name. If not, the file must be rewritten where it is.
bool ReplacementCanKeepIdentity(const SaveTarget& target);

// Gives the file open as `fd` the existing target's owner, group, extended attributes (ACLs
// included) and mode bits exactly (set-group-ID and sticky too). Throws SaveFailure (before
// writing) when any of them cannot be carried over.
void CarryIdentity(int fd, const SaveTarget& target);

} // namespace orvane::posix
