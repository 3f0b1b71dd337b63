// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/HeldSignals.h"

#ifndef _WIN32
#include <cerrno>
#include <ctime>
#else
#include <thread>
#endif

namespace orvane {

#ifndef _WIN32

namespace {

// The ending signals; with `ignoredToo` false, less those that whoever started the tool made it
// ignore (nohup): a blocked signal waits even when ignored, and must not end the tool then.
sigset_t EndingSignals(bool ignoredToo) {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction current {};
        if (ignoredToo ||
            (::sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN))
            sigaddset(&set, number);
    }
    return set;
}

} // namespace

// Blocked rather than caught: a blocked signal waits, and an ignored one (nohup) stays ignored.
HeldSignals::HeldSignals() {
    const sigset_t ending = EndingSignals(true);
    ::sigprocmask(SIG_BLOCK, &ending, &previousMask_);
}

// Unblocking delivers what waited meanwhile; one that a wait took is sent again.
HeldSignals::~HeldSignals() {
    ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    if (received_ != 0) {
        std::signal(received_, SIG_DFL);
        std::raise(received_);
    }
}

bool HeldSignals::Wait(std::chrono::milliseconds step) {
    const sigset_t ending = EndingSignals(false);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(step);
    const struct timespec timeout {
        static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::nanoseconds(step - seconds).count())
    };
    for (;;) {
        const int number = ::sigtimedwait(&ending, nullptr, &timeout);
        if (number > 0) {
            received_ = number;
            return false;
        }
        if (errno == EAGAIN)
            return true; // the step went by
        if (errno != EINTR)
            return true;
    }
}

#else

HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;

bool HeldSignals::Wait(std::chrono::milliseconds step) {
    std::this_thread::sleep_for(step);
    return true;
}

#endif

} // namespace orvane
