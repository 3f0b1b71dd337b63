// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/UniqueHandle.h"

namespace orvane::filereplace::windows {

// Writes `bytes` over the file open as `file` (for reading and writing, and locked whole), for a
// file that must stay the same file, such as one with other hard links. At every moment the file
// holds its old bytes, the new ones, or bytes that start with `inertStart` (see Replace); on
// failure the old bytes are put back as far as the disk allows. A file larger than
// kLargestRewrite is refused untouched with Refusal::TooLarge.
[[nodiscard]] std::optional<Failure> RewriteInPlace(HANDLE file, std::string_view bytes,
                                                    std::string_view inertStart);

} // namespace orvane::filereplace::windows
