// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

namespace orvane::filereplace::windows {

// The user of this process's token, read once; null if it cannot be read.
PSID ThisUser();

// A copy of the owner of the file or link open as `handle` (with READ_CONTROL).
[[nodiscard]] std::error_code OwnerOf(HANDLE handle, std::vector<BYTE>& owner);

// The account `sid` in UTF-8 as DOMAIN\user (a name alone where it has no domain), or its SID's
// text (S-1-5-...) when it has no name.
std::string AccountName(PSID sid);

} // namespace orvane::filereplace::windows
