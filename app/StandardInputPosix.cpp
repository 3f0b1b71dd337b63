// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/StandardInput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace orvane {

namespace {

constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Signals that stop the tool at the prompt (Ctrl+Z, or reading or writing from the background).
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Signal handlers are plain functions: the terminal's settings to restore and the prompt to show
// again live here while a prompt hides what is typed.
int terminal = STDIN_FILENO;
struct termios terminalBeforePrompt {};
struct termios terminalHidden {};
std::string promptBytes;

// What was typed of the hidden line is dropped, as getpass does: left queued, the shell would
// show it on its command line.
void RestoreTerminalAndResend(int number) {
    ::tcsetattr(terminal, TCSAFLUSH, &terminalBeforePrompt);
    ::signal(number, SIG_DFL);
    ::raise(number);
}

// As getpass does: the terminal is put back before the tool stops, so that the shell echoes
// again, and hidden again once the tool goes on, with the prompt shown anew (stopping dropped
// what was typed of the line).
void StopAtPrompt(int number) {
    const int savedErrno = errno;
    ::tcsetattr(terminal, TCSANOW, &terminalBeforePrompt);
    struct sigaction current {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    ::sigaction(number, &stop, &current);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, number);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(number); // stops here until continued
    ::sigaction(number, &current, nullptr);
    ::tcsetattr(terminal, TCSANOW, &terminalHidden);
    [[maybe_unused]] const ssize_t written =
        ::write(terminal, promptBytes.data(), promptBytes.size());
    errno = savedErrno;
}

[[noreturn]] void ThrowInputError(int code) {
    // A closed standard input was given a write-only stand-in at start-up (see
    // KeepStandardStreamsOpen), which cannot be read.
    if (code == EBADF)
        throw std::runtime_error("Cannot read standard input: it is closed");
    throw std::runtime_error(std::string("Cannot read standard input: ") + std::strerror(code));
}

// Echo off for as long as it lives; the signals that end the tool put the echo back first.
class HiddenInput {
public:
    HiddenInput(int fd, std::string prompt) {
        terminal = fd;
        if (::tcgetattr(terminal, &terminalBeforePrompt) != 0)
            ThrowInputError(errno);
        terminalHidden = terminalBeforePrompt;
        terminalHidden.c_lflag &= ~tcflag_t(ECHO);
        promptBytes = std::move(prompt);
        Catch(kPromptSignals, RestoreTerminalAndResend, 0, previousEnding_);
        // Restarted: the line is read on once the tool goes on.
        Catch(kStopSignals, StopAtPrompt, SA_RESTART, previousStop_);
        ::tcsetattr(terminal, TCSANOW, &terminalHidden);
    }
    ~HiddenInput() {
        ::tcsetattr(terminal, TCSANOW, &terminalBeforePrompt);
        Restore(kPromptSignals, previousEnding_);
        Restore(kStopSignals, previousStop_);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    template <std::size_t N>
    static void Catch(const int (&numbers)[N], void (*handler)(int), int flags,
                      struct sigaction (&previous)[N]) {
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < N; ++i) {
            ::sigaction(numbers[i], &action, &previous[i]);
            if (previous[i].sa_handler == SIG_IGN) // ignored by whoever started the tool
                ::sigaction(numbers[i], &previous[i], nullptr);
        }
    }
    template <std::size_t N>
    static void Restore(const int (&numbers)[N], const struct sigaction (&previous)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            ::sigaction(numbers[i], &previous[i], nullptr);
    }

    struct sigaction previousEnding_[std::size(kPromptSignals)]{};
    struct sigaction previousStop_[std::size(kStopSignals)]{};
};

} // namespace

void KeepStandardStreamsOpen() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The next descriptor opened takes the lowest free number, this one. Standard input
        // gets one that cannot be read and standard output one that cannot be written, so that
        // the tool still says it was closed rather than reading nothing or writing nowhere.
        const int opened =
            ::open("/dev/null", (fd == STDOUT_FILENO ? O_RDONLY : O_WRONLY) | O_NOCTTY);
        if (opened >= 0 && opened != fd)
            ::close(opened); // a lower one was taken meanwhile: nothing to do
    }
}

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

namespace {

std::optional<char> ReadByte(int fd) {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1)
            return byte;
        if (n == 0)
            return std::nullopt;
        if (errno != EINTR)
            ThrowInputError(errno);
    }
}

void WriteAll(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a prompt that cannot be shown is not worth failing for
        at += static_cast<std::size_t>(n);
    }
}

// The controlling terminal, as getpass uses it: the prompt is seen there even when standard error
// goes elsewhere.
class ControllingTerminal {
public:
    ControllingTerminal() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~ControllingTerminal() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ControllingTerminal(const ControllingTerminal&) = delete;
    ControllingTerminal& operator=(const ControllingTerminal&) = delete;
    // Where there is none (the session has no terminal), standard input and error stand in.
    int Input() const { return fd_ >= 0 ? fd_ : STDIN_FILENO; }
    int Output() const { return fd_ >= 0 ? fd_ : STDERR_FILENO; }

private:
    int fd_;
};

} // namespace

std::optional<char> ReadInputByte() {
    return ReadByte(STDIN_FILENO);
}

std::string ReadHiddenLine(std::string_view prompt) {
    std::fflush(stderr);
    const ControllingTerminal tty;
    const std::string promptText(prompt);
    std::optional<std::string> line;
    {
        // Echo off before the prompt shows: whatever is typed once it is seen stays unseen.
        const HiddenInput hidden(tty.Input(), promptText);
        WriteAll(tty.Output(), promptText);
        line = ReadLine([&tty] { return ReadByte(tty.Input()); });
    }
    WriteAll(tty.Output(), "\n");
    return line.value_or(std::string());
}

} // namespace orvane
