// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace orvane::filereplace::windows {

// True when Windows takes the last name of `path` for a device (CON, PRN, AUX, NUL, COM0-9,
// LPT0-9 and the superscript COM and LPT numbers), whatever its case and extension and with
// trailing dots and spaces, or when `path` is in the device namespace (\\.\ or \\?\GLOBALROOT).
bool NamesDevice(std::wstring_view path);

// Sets `extended` to `path` made absolute and clean (separators, "." and "..", trailing dots and
// spaces) the way Windows reads it, then written with the \\?\ prefix, which lifts the MAX_PATH
// limit; or says why it cannot be made absolute.
[[nodiscard]] std::error_code ExtendedPath(const std::wstring& path, std::wstring& extended);

// The folder part of an absolute path, with its final separator.
std::wstring FolderOf(const std::wstring& path);

} // namespace orvane::filereplace::windows
