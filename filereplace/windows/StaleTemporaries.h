// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>

namespace orvane::filereplace::windows {

// Deletes what earlier saves left in `folder` (a path ending in a separator) when they were
// killed: temporary files of this module's pattern that belong to the current user, were made by
// a process that has ended, are not read-only (a kept backup is) and are open in no program.
// Best effort: what cannot be deleted stays.
void RemoveStaleTemporaries(const std::wstring& folder);

} // namespace orvane::filereplace::windows
