// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QSocketNotifier>

#include <memory>

namespace orvane {

// SIGTERM, SIGHUP and SIGINT end the tool as closing the window does. The signal handler only
// writes the signal's number into a pipe; the event loop, woken by it, quits, so the window
// and the private settings folder are cleaned up as usual. Make after the application object.
class EndingSignals {
public:
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // If a signal made the loop quit, ends the process by that signal's default action, so
    // that its parent sees how it ended. Call once everything is cleaned up.
    void ResendReceived() const;

private:
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;
};

} // namespace orvane
