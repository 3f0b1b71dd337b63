// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

namespace orvane {

// The application's title: the main window's caption, the task-bar label and the caption of
// every error box.
inline constexpr char kApplicationTitle[] = "Orvane - Config.php Build";

} // namespace orvane
