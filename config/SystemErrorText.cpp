// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/SystemErrorText.h"

#ifdef _WIN32
#include "config/WideText.h"

#include <windows.h>
#else
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <vector>
#endif

namespace orvane {
namespace {

#ifdef _WIN32
std::string UntrimmedText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr)
        text = Utf8FromWide(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    if (text.empty())
        text = "System error " + std::to_string(DWORD(code));
    return text;
}
#else
// Latin-1 read as UTF-8: every byte is a character.
std::string FromLatin1(const char* text) {
    std::string utf8;
    for (const char* at = text; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x80) {
            utf8 += char(byte);
        } else {
            utf8 += char(0xC0 | (byte >> 6));
            utf8 += char(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// Text from the C library comes in the locale's encoding, which need not be UTF-8.
std::string FromLocaleText(const char* text) {
    const char* codeset = ::nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0)
        return text;
    const iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return FromLatin1(text);
    std::string in(text);
    std::vector<char> out(in.size() * 4 + 4);
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    ::iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1))
        return FromLatin1(text);
    return {out.data(), out.size() - outLeft};
}

// strerror() speaks the user's language.
std::string UntrimmedText(int code) {
    return FromLocaleText(std::strerror(code));
}
#endif

// A control character (C0, DEL or C1) that ends `text`, as its number of UTF-8 bytes; 0 if none.
std::size_t FinalControlLength(const std::string& text) {
    const auto last = static_cast<unsigned char>(text.back());
    if (last < 0x20 || last == 0x7F)
        return 1;
    if (text.size() >= 2 && static_cast<unsigned char>(text[text.size() - 2]) == 0xC2 &&
        last >= 0x80 && last <= 0x9F)
        return 2;
    return 0;
}

} // namespace

std::string SystemErrorText(int code) {
    return TrimSystemText(UntrimmedText(code));
}

std::string TrimSystemText(std::string text) {
    while (!text.empty()) {
        if (text.back() == ' ' || text.back() == '.') {
            text.pop_back();
            continue;
        }
        const std::size_t control = FinalControlLength(text);
        if (control == 0)
            break;
        text.resize(text.size() - control);
    }
    return text;
}

} // namespace orvane
