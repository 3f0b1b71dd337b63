// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/WideText.h"

#include "config/TextEncoding.h"

#include <windows.h>

namespace orvane {

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    // Without MB_ERR_INVALID_CHARS a malformed sequence becomes U+FFFD and the conversion goes on.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    // A zero length makes the call below fail, which would turn empty text into the unreadable
    // mark.
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(),
                                           int(text.size()), nullptr, 0, nullptr, nullptr);
    // One bad unit costs the whole text: "A" followed by a lone D800 yields just the mark, with no
    // "A" in front.
    if (size <= 0) // a lone surrogate
        return std::string(kUnreadableMark);
    std::string bytes(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()),
                          bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace orvane
