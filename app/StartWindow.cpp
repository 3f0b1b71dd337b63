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
#include "filereplace/windows/UniqueHandle.h"

#include <array>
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
#ifdef _WIN32
    if (code == ERROR_FILE_NOT_FOUND)
        message = std::string(kProgramName) +
                  ": cannot start the window: " + std::string(kWindowProgram) +
                  " is not beside this program; both come in the same zip (--write needs no "
                  "window)";
#else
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

namespace {

// The window while this program waits for it, for the console's ending events.
HANDLE window = nullptr;

// Ctrl+C, Ctrl+Break and closing the console end the window with this program, as they would
// end a console program that showed the window itself; the window has no console of its own.
BOOL WINAPI EndWindowToo(DWORD event) {
    if (window != nullptr)
        ::TerminateProcess(window, event == CTRL_CLOSE_EVENT ? 1 : STATUS_CONTROL_C_EXIT);
    return FALSE; // and this program ends as usual
}

using filereplace::windows::UniqueHandle;

// An inheritable copy of a standard handle, so that the window writes where this program does;
// none for a handle that is not there.
UniqueHandle Inheritable(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return UniqueHandle(nullptr);
    return UniqueHandle(copy);
}

} // namespace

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
    std::array<UniqueHandle, 3> copies{Inheritable(STD_INPUT_HANDLE),
                                       Inheritable(STD_OUTPUT_HANDLE),
                                       Inheritable(STD_ERROR_HANDLE)};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = copies[0].Get();
    startup.hStdOutput = copies[1].Get();
    startup.hStdError = copies[2].Get();
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, 0, nullptr, nullptr, &startup, &process);
    const DWORD error = ::GetLastError();
    // The window has its own copies now.
    for (UniqueHandle& copy : copies)
        static_cast<void>(copy.Close());
    if (!started)
        return ReportMissing(int(error));
    static_cast<void>(UniqueHandle(process.hThread).Close()); // only the process is waited for
    window = process.hProcess;
    ::SetConsoleCtrlHandler(EndWindowToo, TRUE);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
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
