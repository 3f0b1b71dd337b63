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

// The arguments after the program's name, as UTF-8 on Windows (from its wide command line) and
// as their bytes on POSIX.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
    std::vector<std::string> arguments;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i)
        arguments.push_back(orvane::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
#endif
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
#ifndef _WIN32
    orvane::KeepStandardStreamsOpen();
#endif
    // The system's error texts in the user's language.
    std::setlocale(LC_ALL, "");
    const std::string program = argc > 0 ? argv[0] : "orvane-config";
    if (const std::optional<int> status = orvane::AnswerCommandLine(program, Arguments(argc, argv)))
        return *status;
    return orvane::StartWindow(argc, argv);
}
