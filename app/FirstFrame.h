#pragma once

#include <functional>

class QWidget;

// Runs `work` once, on the turn of the event loop after `window` was first painted (its frame
// is then on the screen): for work that the first frame does not need.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

// For start-up benchmarks: when ORVANE_FIRST_FRAME_MARK is set, once the first frame of
// `window` has reached the window system, print one line to standard output
// ("first-frame monotonic_ns=... peak_rss_kb=... private_kb=...") and end the process at once.
// Otherwise this does nothing.
void MarkFirstFrameIfAsked(QWidget* window);
