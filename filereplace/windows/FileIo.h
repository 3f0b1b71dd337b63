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
// Reads the whole file from its start, if it holds at most `largest` bytes; a larger one fails
// with Refusal::TooLarge, having read none of it.
[[nodiscard]] std::error_code ReadAll(HANDLE file, std::vector<char>& bytes, std::size_t largest);
[[nodiscard]] std::error_code SetSize(HANDLE file, LONGLONG size);
[[nodiscard]] std::error_code Flush(HANDLE file);

} // namespace orvane::filereplace::windows
