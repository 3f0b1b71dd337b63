// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <system_error>
#include <windows.h>

namespace orvane::filereplace::windows {

// Fails with ERROR_ACCESS_DENIED for the existing file open as `file`, in `folder`, when another
// user, not an administrator, owns it in a folder where others may add files, and does not own
// the folder: they may have planted it to read what is saved there (see MayUseFile). This user's
// own file costs one look at its owner.
[[nodiscard]] std::error_code RequireUsableFile(HANDLE file, const std::wstring& folder);

} // namespace orvane::filereplace::windows
