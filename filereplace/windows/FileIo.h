// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/UniqueHandle.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvane::filereplace::windows {

// Each returns false with GetLastError() saying why.
bool WriteAllAt(HANDLE file, std::string_view bytes, LONGLONG offset);
// ERROR_FILE_TOO_LARGE for a file of more than `largest` bytes, none of which is read.
bool ReadAll(HANDLE file, std::vector<char>& bytes, std::size_t largest);
bool SetSize(HANDLE file, LONGLONG size);

} // namespace orvane::filereplace::windows
