// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/Target.h"
#include "filereplace/posix/TemporaryFile.h"

#include <optional>
#include <string_view>
#include <sys/types.h>

namespace orvane::filereplace::posix {

// New files get mode 0640 less the umask: owner reads and writes, group reads (the text holds
// passwords).
inline constexpr mode_t kNewFileMode = 0640;

// Creates the missing target with `bytes`: the text is written and synced in a temporary file,
// which then takes the target's name, so that the name never shows a partial file. The file gets
// kNewFileMode as a new file does here, or the `rights` asked for. Nothing is left behind on
// failure.
[[nodiscard]] std::optional<Failure> CreateAtomically(const Target& target, std::string_view bytes,
                                                      const Rights& rights);

// Whether a new file renamed over the existing one can be the same file to everyone who uses it
// (see ReplacementCanKeepIdentity), and the folder lets a temporary name go again.
bool CanReplaceAtomically(const Target& target);

// Replaces the existing regular file with `bytes` in one rename: `temporary`, opened owner-only
// in the target's folder and already given the old file's identity (CarryIdentity), is written,
// given the old file's mode or the `rights` asked for, synced and renamed over it, and the
// folder is synced. The old file is left as it was on every failure before the rename.
[[nodiscard]] std::optional<Failure> ReplaceAtomically(const Target& target,
                                                       TemporaryFile& temporary,
                                                       std::string_view bytes,
                                                       const Rights& rights);

} // namespace orvane::filereplace::posix
