// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/window/EndingSignals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvane {

#ifdef Q_OS_UNIX

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler is a plain function: the pipe's write end lives here.
int signalPipeWriteEnd = -1;

void WriteSignalNumber(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: when the pipe is full, the loop is already woken.
    [[maybe_unused]] const ssize_t written = write(signalPipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

EndingSignals::EndingSignals() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipeWriteEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        unsigned char byte = 0;
        while (read(pipe_[0], &byte, 1) == 1) {
            if (received_ == 0)
                received_ = byte;
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kEndingSignals) {
        struct sigaction previous {};
        sigaction(number, &action, &previous);
        // A signal ignored by whoever started the tool (nohup) stays ignored.
        if (previous.sa_handler == SIG_IGN)
            sigaction(number, &previous, nullptr);
    }
}

EndingSignals::~EndingSignals() {
    if (pipe_[1] < 0)
        return;
    for (const int number : kEndingSignals) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == WriteSignalNumber)
            std::signal(number, SIG_DFL);
    }
    signalPipeWriteEnd = -1;
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
}

void EndingSignals::ResendReceived() const {
    if (received_ == 0)
        return;
    std::signal(received_, SIG_DFL);
    std::raise(received_);
}

#else

EndingSignals::EndingSignals() = default;
EndingSignals::~EndingSignals() = default;
void EndingSignals::ResendReceived() const {}

#endif

} // namespace orvane
