// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string_view>

namespace orvane::filereplace::posix {

// Whether `name` has the pattern of the temporary files this module makes (".ov-" then eight
// letters or digits then ".tmp").
bool IsTemporaryName(std::string_view name);

// Removes what killed saves left in the folder open as `folder`: files of the temporary pattern
// that belong to this user, have one name, and that no running save holds locked. Best effort:
// a folder that cannot be read is left as it is.
void RemoveStaleTemporaries(int folder);

} // namespace orvane::filereplace::posix
