// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <chrono>

#ifndef _WIN32
#include <csignal>
#endif

namespace orvane {

// While it lives, SIGTERM, SIGHUP and SIGINT do not end the process: a save that has begun to
// change the file runs to its end, so that it is never left half-written, and its temporary file
// is removed. A wait for another program (Wait) ends at once when one arrives, having changed
// nothing. When it goes, the process ends by the signal that arrived, so that its parent sees how
// it ended. (Windows has no such signals: there it does nothing.)
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    // Waits about `step` for another program to let go of the file; false when an ending signal
    // came first, and the save is to give up.
    bool Wait(std::chrono::milliseconds step);

private:
    int received_ = 0;
#ifndef _WIN32
    sigset_t previousMask_{};
#endif
};

} // namespace orvane
