// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/Target.h"

#include <optional>
#include <string_view>

namespace orvane::filereplace::posix {

// Rewrites the existing regular file where it is, for when a replacement could not be the same
// file (more hard links, an owner this process cannot give, a file mounted over its name, a
// folder that takes no new names). Saves of one file take turns, and a lock that another program
// holds is waited for through `pause`, at most kLongestWait. A file over kLargestRewrite is
// refused. The space is secured before a byte changes, so that a full disk is found first; the
// file then goes from the old bytes through bytes that begin with `inertStart` (see Replace)
// to the new ones, and the old bytes are put back the same way if writing fails; the file is
// never removed. The `rights` asked for are given to the file before its text changes.
[[nodiscard]] std::optional<Failure> RewriteInPlace(const Target& target, std::string_view bytes,
                                                    std::string_view inertStart, const Pause& pause,
                                                    const Rights& rights);

} // namespace orvane::filereplace::posix
