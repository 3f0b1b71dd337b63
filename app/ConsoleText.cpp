// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ConsoleText.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace orvane {

namespace {

void Print(std::FILE* stream, const QString& text, [[maybe_unused]] bool utf8) {
    std::fflush(stream);
#ifdef Q_OS_WIN
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    if (utf8) {
        std::fputs(text.toUtf8().constData(), stream);
        std::fflush(stream);
        return;
    }
#endif
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

void PrintText(std::FILE* stream, const QString& text) {
    Print(stream, text, false);
}

void PrintUtf8Text(std::FILE* stream, const QString& text) {
    Print(stream, text, true);
}

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
#ifdef Q_OS_WIN
    ::_setmode(::_fileno(stream), _O_BINARY);
#endif
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
           std::fflush(stream) == 0;
}

} // namespace orvane
