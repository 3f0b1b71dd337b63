// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>

namespace orvane::filereplace::windows {

// Deletes what earlier saves left in `folder` (a path ending in a separator) when they were
// killed: temporary files of this module's name pattern and mark (see TemporaryFile) that belong
// to the current user, were made by a process that has ended, are not read-only (a kept backup
// is) and are open in no program. A user's own file of such a name has no mark and stays. Best
// effort: what cannot be deleted stays.
void RemoveStaleTemporaries(const std::wstring& folder);

} // namespace orvane::filereplace::windows
