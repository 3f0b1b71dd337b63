// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Orvane Config Builder's command line: --write, --help and --version without Qt or a display;
// anything else goes to the window program.
#include "app/CommandLine.h"
#include "app/StandardInput.h"
#include "app/StartWindow.h"

#include <clocale>
#include <string>
#include <vector>

#ifdef _WIN32
#include "config/WideText.h"

#include <windows.h>
#endif

namespace {

// The program's name as it was started, then its arguments: UTF-8 on Windows (from its wide
// command line, which the ANSI argv could not hold whole), their bytes on POSIX.
std::vector<std::string> CommandLine([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
    std::vector<std::string> words;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i)
        words.push_back(orvane::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
#else
    words.assign(argv, argv + argc);
#endif
    if (words.empty())
        words.emplace_back("orvane-config");
    return words;
}

} // namespace

int main(int argc, char* argv[]) {
#ifndef _WIN32
    orvane::KeepStandardStreamsOpen();
#endif
    // The system's error texts in the user's language.
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> words = CommandLine(argc, argv);
    if (const std::optional<int> status = orvane::AnswerCommandLine(
            words.front(), std::vector<std::string>(words.begin() + 1, words.end())))
        return *status;
    return orvane::StartWindow(argc, argv);
}
