// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ConsoleText.h"

#ifdef _WIN32
#include "config/WideText.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace orvane {

namespace {

// Writes text to a C stream, choosing the encoding by where the stream leads. On Windows a console
// gets wide text directly, while a file or pipe gets the ANSI code page, or the bytes unchanged
// when `utf8` is set; elsewhere the bytes always go out unchanged. The first flush keeps the
// order, since the console call bypasses the stream's buffer.
void Print(std::FILE* stream, std::string_view text, [[maybe_unused]] bool utf8) {
    std::fflush(stream);
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    const std::wstring wide = WideFromUtf8(text);
    // Succeeds only for a console handle, which is how a file or pipe is told apart.
    if (::GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    if (!utf8) {
        // What the code page lacks becomes its default character, as in every console program.
        const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0,
                                               nullptr, nullptr);
        // Empty text or a failed conversion gives size 0, and nothing is written.
        std::string bytes(std::size_t(size > 0 ? size : 0), '\0');
        if (size > 0)
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), bytes.data(), size,
                                  nullptr, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::fflush(stream);
        return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

void PrintText(std::FILE* stream, std::string_view text) {
    Print(stream, text, false);
}

void PrintUtf8Text(std::FILE* stream, std::string_view text) {
    Print(stream, text, true);
}

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
#ifdef _WIN32
    ::_setmode(::_fileno(stream), _O_BINARY);
#endif
    // The flush counts too: buffered bytes may fail, as on a full disk, only when they leave the
    // buffer.
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
           std::fflush(stream) == 0;
}

} // namespace orvane
