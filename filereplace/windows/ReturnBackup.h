// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/TemporaryFile.h"

namespace orvane::filereplace::windows {

// For when ReplaceFileW reported that the old file is under the backup name and the new one could
// not take its place: moves the backup back to `target`, never over a file that took the name
// meanwhile. The failure says which happened: ERROR_UNABLE_TO_MOVE_REPLACEMENT when the old file
// is back as it was, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 when it is still under the backup name,
// which is then made read-only: a file to keep, which the user may have to put back.
[[nodiscard]] Failure ReturnBackup(TemporaryFile& backup, const std::wstring& target);

} // namespace orvane::filereplace::windows
