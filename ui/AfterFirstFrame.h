// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <functional>

class QWidget;

namespace orvane {

// Runs `work` once, on the turn of the event loop after `window` was first painted (its frame
// has then been handed to the window system): for work that the first frame does not need.
// Of several calls for one window, the one made last runs first.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

} // namespace orvane
