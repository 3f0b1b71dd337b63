// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Windows' wide text (UTF-16) and the tool's UTF-8. What is not valid in one is left unreadable
// in the other (kUnreadableMark, U+FFFD), never dropped.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

} // namespace orvane
