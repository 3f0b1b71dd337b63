// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/StartWindow.h"

#include "app/ConsoleText.h"
#include "app/ProgramName.h"
#include "config/SystemErrorText.h"

#include <cerrno>
#include <string>

#ifdef _WIN32
#include "config/WideText.h"

#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace orvane {

namespace {

#ifdef _WIN32
constexpr std::string_view kWindowProgram = "orvane-config.exe";
#else
constexpr std::string_view kWindowProgram = ORVANE_WINDOW_PROGRAM;
#endif

int ReportMissing(int code) {
    std::string message = std::string(kProgramName) + ": cannot start the window (" +
                          std::string(kWindowProgram) + ": " + SystemErrorText(code) + ")";
#ifndef _WIN32
    if (code == ENOENT)
        message = std::string(kProgramName) +
                  ": the window is not installed; it comes with the package " ORVANE_WINDOW_PACKAGE
                  " (--write needs no window)";
#endif
    PrintText(stderr, message + "\n");
    return 1;
}

} // namespace

#ifdef _WIN32

int StartWindow(int, char*[]) {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (length == 0)
            return ReportMissing(int(::GetLastError()));
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    const std::wstring program =
        self.substr(0, self.find_last_of(L"\\/") + 1) + WideFromUtf8(kWindowProgram);
    // The same command line, so that the window program reads the same arguments; the standard
    // handles go with it, for what it has to say on this console.
    std::wstring commandLine = ::GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &process))
        return ReportMissing(int(::GetLastError()));
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    return int(status);
}

#else

int StartWindow([[maybe_unused]] int argc, char* argv[]) {
    // Beside this program wherever it lies (the build folder, /usr/bin, a folder of the user's).
    std::string self(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    std::string program(kWindowProgram);
    if (length > 0 && std::size_t(length) < self.size()) {
        self.resize(std::size_t(length));
        program = self.substr(0, self.rfind('/') + 1) + program.substr(program.rfind('/') + 1);
    }
    ::execv(program.c_str(), argv);
    return ReportMissing(errno);
}

#endif

} // namespace orvane
