// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QFont>

namespace orvane {

// The window's text height in pixels: Tahoma 8 points at 96 dpi.
inline constexpr int kWindowFontPixels = 11;

// The window's face, Tahoma, at a height in pixels. Where the system lacks Tahoma, the
// Tahoma-compatible files that Debian's fonts-wine ships are loaded for this process; where
// those are missing too, the default sans-serif face stands in.
QFont TahomaFont(int pixelSize, bool bold = false, bool italic = false);

} // namespace orvane
