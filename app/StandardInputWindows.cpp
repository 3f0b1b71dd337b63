// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ConsoleText.h"
#include "app/StandardInput.h"
#include "config/SystemErrorText.h"
#include "config/WideText.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace orvane {

namespace {

HANDLE Input() {
    return ::GetStdHandle(STD_INPUT_HANDLE);
}

[[noreturn]] void ThrowInputError(DWORD code) {
    throw std::runtime_error("Cannot read standard input: " + SystemErrorText(int(code)));
}

[[noreturn]] void ThrowLineTooLong() {
    throw std::runtime_error("Cannot read standard input: a line is longer than " +
                             std::to_string(kLongestInputLine) + " bytes");
}

// A closed standard input is no handle at all on Windows. Under Wine the Unix side's closed
// descriptor 0 is taken by the first one that Wine opens, the working folder, which Windows
// programs then see as their standard input; no standard input given on purpose is a folder.
bool IsClosed(HANDLE input) {
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return true;
    FILE_STANDARD_INFO standard{};
    return ::GetFileType(input) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandleEx(input, FileStandardInfo, &standard, sizeof standard) &&
           standard.Directory;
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

// `line` without its "\n" or "\r\n".
std::wstring WithoutLineEnd(std::wstring line) {
    if (!line.empty() && line.back() == L'\n')
        line.pop_back();
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    return line;
}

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
    if (error == ERROR_BROKEN_PIPE) // the writer closed its end
        return std::nullopt;
    // What reading a closed one reports (an invalid handle on Windows, an invalid function on
    // Wine's folder) is said as the system words a handle that is not there.
    ThrowInputError(IsClosed(Input()) ? DWORD(ERROR_INVALID_HANDLE) : error);
}

std::string ReadHiddenLine(std::string_view prompt) {
    std::wstring line;
    bool tooLong = false;
    {
        // Echo off before the prompt shows: whatever is typed once it is seen stays unseen.
        const HiddenInput hidden;
        PrintText(stderr, prompt);
        wchar_t chunk[256];
        DWORD read = 0;
        // Line input: the console hands over the line once Enter is pressed, "\r\n" included,
        // in pieces as large as the buffer. The rest of a line that is too long is read all the
        // same, so that the console's next program (cmd.exe) does not take it for a command.
        bool ended = false;
        while (!ended && ::ReadConsoleW(Input(), chunk, DWORD(std::size(chunk)), &read, nullptr) &&
               read > 0) {
            ended = chunk[read - 1] == L'\n';
            if (tooLong)
                continue;
            line.append(chunk, read);
            // Counted as the bytes of its UTF-8 form.
            if (Utf8FromWide(WithoutLineEnd(line)).size() > kLongestInputLine) {
                tooLong = true;
                std::fill(line.begin(), line.end(), L'\0'); // what was typed of a password
                line.clear();
            }
        }
    }
    PrintText(stderr, "\n");
    if (tooLong)
        ThrowLineTooLong();
    return Utf8FromWide(WithoutLineEnd(line));
}

} // namespace orvane
