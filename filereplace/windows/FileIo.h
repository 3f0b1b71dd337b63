// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/UniqueHandle.h"

#include <cstddef>
#include <string_view>
#include <system_error>
#include <vector>

namespace orvane::filereplace::windows {

[[nodiscard]] std::error_code WriteAllAt(HANDLE file, std::string_view bytes, LONGLONG offset);
// Refusal::TooLarge for a file of more than `largest` bytes, none of which is read.
[[nodiscard]] std::error_code ReadAll(HANDLE file, std::vector<char>& bytes, std::size_t largest);
[[nodiscard]] std::error_code SetSize(HANDLE file, LONGLONG size);
[[nodiscard]] std::error_code Flush(HANDLE file);

} // namespace orvane::filereplace::windows
