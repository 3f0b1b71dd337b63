// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace orvane::filereplace::posix {

// Writes all of `bytes` at `offset`, going on after short writes and interruptions.
[[nodiscard]] std::error_code WriteAllAt(int fd, std::string_view bytes, off_t offset);

// Reads the whole file from its start, if it holds at most `largest` bytes; a larger one fails
// with Refusal::TooLarge, having read no more than one block past `largest`.
[[nodiscard]] std::error_code ReadAll(int fd, std::vector<char>& bytes, std::size_t largest);

// Clears bytes that held secrets before their memory is given back.
void Scrub(std::vector<char>& bytes);

} // namespace orvane::filereplace::posix
