// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

class QWidget;

// Once the first frame of `window` has reached the X server, prints one line to standard output
// ("first-frame monotonic_ns=... peak_rss_kb=... private_kb=...") and ends the process at once:
// one run of a start-up benchmark is exactly its start-up. Call it after everything else that
// waits for the first frame has been registered, so that it runs before that work.
void MarkFirstFrame(QWidget* window);
