// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/TextEncoding.h"

#ifdef _WIN32
#include "config/WideText.h"

#include <windows.h>
#endif

namespace orvane {

// Each pass judges one whole character: the lead byte sets its length and the range of its second
// byte, then the bytes after it are checked.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80; // the range of the second byte, narrower after some leads
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong forms, so they are refused below, as is a
        // continuation byte without a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong
            if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        // A character cut off at the end is refused before its missing bytes are read: E2 82
        // leaves two bytes where three are needed.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // The narrowed range holds for the second byte only. ED A0 80, a surrogate, fails here
            // because A0 is above 9F.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

namespace {

[[noreturn]] void ThrowUnstorable(std::string_view caption) {
    throw EncodingError("The value of \"" + std::string(caption) +
                        "\" holds a character that this system's text encoding cannot store, so "
                        "the file was not saved");
}

} // namespace

#ifdef _WIN32

std::string EncodeValue(std::string_view text, std::string_view caption) {
    if (!IsUtf8(text))
        ThrowUnstorable(caption);
    // When the code page is UTF-8 the text is already in stored form, and the conversion below
    // would fail: Windows accepts neither its flag nor a substitution pointer for UTF-8.
    if (::GetACP() == CP_UTF8)
        return std::string(text);
    const std::wstring wide = WideFromUtf8(text);
    // An empty value is valid and stored as empty; further down its size of 0 would count as a
    // failure.
    if (wide.empty())
        return {};
    BOOL substituted = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           int(wide.size()), nullptr, 0, nullptr, &substituted);
    std::string bytes(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()),
                              bytes.data(), size, nullptr, &substituted);
    // Some code pages map a character they lack to a look-alike without reporting it; reading
    // the bytes back shows that too.
    if (size <= 0 || substituted || DecodeSystemText(bytes) != text)
        ThrowUnstorable(caption);
    return bytes;
}

std::string DecodeSystemText(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const UINT codePage = ::GetACP();
    const int size = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                           int(bytes.size()), nullptr, 0);
    // The original bytes stay in front of the mark, which makes IsUtf8 fail for the whole string,
    // so EncodeValue throws.
    if (size <= 0)
        return std::string(bytes) + std::string(kUnreadableMark);
    std::wstring wide(std::size_t(size), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                          wide.data(), size);
    return Utf8FromWide(wide);
}

#else

// UTF-8 is the file's encoding here, whatever the locale says, as the desktop's is.
std::string EncodeValue(std::string_view text, std::string_view caption) {
    if (!IsUtf8(text))
        ThrowUnstorable(caption);
    return std::string(text);
}

// Nothing is marked here: bytes that are not UTF-8 pass through unchanged, and EncodeValue refuses
// them.
std::string DecodeSystemText(std::string_view bytes) {
    return std::string(bytes);
}

#endif

ConfigValues EncodeConfigValues(const FieldMap<std::string>& texts) {
    ConfigValues values;
    // The first field that cannot be stored ends the loop with EncodingError, so a caller never
    // gets a partly encoded set.
    for (Field field : kAllFields)
        values[field] = EncodeValue(texts[field], Caption(field));
    return values;
}

} // namespace orvane
