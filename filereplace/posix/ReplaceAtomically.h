// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/Target.h"
#include "filereplace/posix/TemporaryFile.h"

#include <optional>
#include <string_view>

namespace orvane::filereplace::posix {

// Creates the missing target with `bytes`: the text is written and synced in a temporary file,
// which then takes the target's name, so that the name never shows a partial file. New files get
// mode 0640 less the umask (the text holds passwords), or the `rights` asked for. Nothing is left
// behind on failure.
[[nodiscard]] std::optional<Failure> CreateAtomically(const Target& target, std::string_view bytes,
                                                      const Rights& rights);

// Whether a new file renamed over the existing one can be the same file to everyone who uses it
// (see ReplacementCanKeepIdentity), and the folder lets a temporary name go again.
bool CanReplaceAtomically(const Target& target);

// Replaces the existing regular file with `bytes` in one rename: `temporary`, opened in the
// target's folder and already given the old file's identity (CarryIdentity) and then `rights`, is
// written, synced and renamed over it, and the folder is synced. The old file is left as it was
// on every failure before the rename.
[[nodiscard]] std::optional<Failure> ReplaceAtomically(const Target& target,
                                                       TemporaryFile& temporary,
                                                       std::string_view bytes,
                                                       const Rights& rights);

} // namespace orvane::filereplace::posix
