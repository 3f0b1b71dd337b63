// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/ReturnBackup.h"

#include "filereplace/windows/SystemError.h"

namespace orvane::filereplace::windows {

Failure ReturnBackup(TemporaryFile& backup, const std::wstring& target) {
    const std::wstring old = backup.Name();
    backup.Release(); // it holds the old file now, whatever happens
    if (::MoveFileExW(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return Failure::Writing(SystemError(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
    const DWORD attributes = ::GetFileAttributesW(old.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(old.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
    return Failure::Writing(SystemError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2));
}

} // namespace orvane::filereplace::windows
