// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ConsoleText.h"
#include "app/StandardInput.h"
#include "config/TextEncoding.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler is a plain function: the terminal's settings to restore live here while a
// prompt hides what is typed.
struct termios terminalBeforePrompt {};

void RestoreTerminalAndResend(int number) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalBeforePrompt);
    ::signal(number, SIG_DFL);
    ::raise(number);
}

[[noreturn]] void ThrowInputError(int code) {
    throw std::runtime_error(std::string("Cannot read standard input: ") + std::strerror(code));
}

// Echo off for as long as it lives; the signals that end the tool put the echo back first.
class HiddenInput {
public:
    HiddenInput() {
        if (::tcgetattr(STDIN_FILENO, &terminalBeforePrompt) != 0)
            ThrowInputError(errno);
        struct sigaction action {};
        action.sa_handler = RestoreTerminalAndResend;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kPromptSignals); ++i) {
            ::sigaction(kPromptSignals[i], &action, &previous_[i]);
            if (previous_[i].sa_handler == SIG_IGN) // ignored by whoever started the tool
                ::sigaction(kPromptSignals[i], &previous_[i], nullptr);
        }
        struct termios hidden = terminalBeforePrompt;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    ~HiddenInput() {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalBeforePrompt);
        for (std::size_t i = 0; i < std::size(kPromptSignals); ++i)
            ::sigaction(kPromptSignals[i], &previous_[i], nullptr);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    struct sigaction previous_[std::size(kPromptSignals)]{};
};

} // namespace

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

std::optional<char> ReadInputByte() {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 1)
            return byte;
        if (n == 0)
            return std::nullopt;
        if (errno != EINTR)
            ThrowInputError(errno);
    }
}

QString ReadHiddenLine(const QString& prompt) {
    std::optional<std::string> line;
    {
        // Echo off before the prompt shows: whatever is typed once it is seen stays unseen.
        const HiddenInput hidden;
        PrintText(stderr, prompt);
        line = ReadInputLine();
    }
    PrintText(stderr, QStringLiteral("\n"));
    return orvane::DecodeSystemText(line.value_or(std::string()));
}
