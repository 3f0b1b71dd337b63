// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ConsoleText.h"
#include "app/StandardInput.h"

#include <stdexcept>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

HANDLE Input() {
    return ::GetStdHandle(STD_INPUT_HANDLE);
}

[[noreturn]] void ThrowInputError(DWORD code) {
    throw std::runtime_error("Cannot read standard input: system error " + std::to_string(code));
}

// Echo off for as long as it lives. Ctrl+C ends the tool at once; the console's next program
// (cmd.exe, PowerShell) sets the modes it needs again.
class HiddenInput {
public:
    HiddenInput() {
        if (!::GetConsoleMode(Input(), &before_))
            ThrowInputError(::GetLastError());
        ::SetConsoleMode(Input(), before_ & ~DWORD(ENABLE_ECHO_INPUT));
    }
    ~HiddenInput() { ::SetConsoleMode(Input(), before_); }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    DWORD before_ = 0;
};

} // namespace

bool StandardInputIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(Input(), &mode) != 0;
}

std::optional<char> ReadInputByte() {
    char byte = 0;
    DWORD read = 0;
    if (::ReadFile(Input(), &byte, 1, &read, nullptr))
        return read == 1 ? std::optional(byte) : std::nullopt;
    const DWORD error = ::GetLastError();
    if (error != ERROR_BROKEN_PIPE) // otherwise the writer closed its end
        ThrowInputError(error);
    return std::nullopt;
}

QString ReadHiddenLine(const QString& prompt) {
    QString line;
    {
        // Echo off before the prompt shows: whatever is typed once it is seen stays unseen.
        const HiddenInput hidden;
        PrintText(stderr, prompt);
        wchar_t chunk[256];
        DWORD read = 0;
        // Line input: the console hands over the line once Enter is pressed, "\r\n" included.
        while (!line.endsWith(u'\n') &&
               ::ReadConsoleW(Input(), chunk, DWORD(std::size(chunk)), &read, nullptr) && read > 0)
            line += QString::fromWCharArray(chunk, int(read));
    }
    PrintText(stderr, QStringLiteral("\n"));
    if (line.endsWith(u'\n'))
        line.chop(1);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
