// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

namespace orvane::filereplace::posix {

// Removes what killed saves left in the folder open as `folder`: files under a temporary's name
// that carry a temporary's mark (see TemporaryFile), belong to this user, and that no running save
// holds locked. Returns whether it removed any. Best effort: a folder that cannot be read is left
// as it is.
bool RemoveStaleTemporaries(int folder);

} // namespace orvane::filereplace::posix
