#pragma once

#include "config/posix/SaveTarget.h"

#include <string_view>

namespace orvane::posix {

// Creates the missing target with `bytes`: the text is written and synced in a file that has
// no name yet (or a hidden temporary one), which is then given the target's name, so that the
// name never shows a partial file. New files get mode 0640 less the umask: the text holds
// passwords. Throws SaveFailure; nothing is left behind on failure.
void CreateAtomically(const SaveTarget& target, std::string_view bytes);

// Replaces the existing regular file with `bytes` in one rename: a temporary file in the same
// folder is given the old file's identity, written, synced and renamed over it, and the folder
// is synced. Returns false, having changed nothing, when the folder takes no new file; the
// caller then rewrites the file in place. Throws SaveFailure; the old file is left as it was
// on every failure before the rename, and no temporary file is left behind.
bool ReplaceAtomically(const SaveTarget& target, std::string_view bytes);

} // namespace orvane::posix
