// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/UniqueHandle.h"

#include <string_view>
#include <vector>

namespace orvane::filereplace::windows {

// Each returns false with GetLastError() saying why.
bool WriteAllAt(HANDLE file, std::string_view bytes, LONGLONG offset);
bool ReadAll(HANDLE file, std::vector<char>& bytes);
bool SetSize(HANDLE file, LONGLONG size);

} // namespace orvane::filereplace::windows
