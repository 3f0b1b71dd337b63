// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

namespace orvane {

// The application object's identity (the title shown in the task bar and error boxes, and the
// desktop entry that the window belongs to) and how the main window is announced to screen
// readers. Call once, after QApplication is made and before the main window is.
void SetUpApplication();

} // namespace orvane
