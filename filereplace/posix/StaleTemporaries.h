// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <sys/stat.h>

namespace orvane::filereplace::posix {

// Removes what killed saves left in the folder open as `folder`: files under a temporary's name
// that no running save holds locked and that either carry a temporary's mark (see TemporaryFile)
// and belong to this user, or are the `target` file itself under a second name. Returns whether
// it removed any. Best effort: a folder that cannot be read is left as it is.
bool RemoveStaleTemporaries(int folder, const struct stat* target = nullptr);

} // namespace orvane::filereplace::posix
