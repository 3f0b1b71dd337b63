// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <Qt>

class QPainter;
class QPalette;
class QRect;

namespace orvane {

// Fills `rect` with a band or line shaded along its length from the button-face colour at both
// ends to the highlight colour in the middle; on a display of less than full colour (`depth`
// bits per pixel), with the highlight colour alone.
void PaintGradientSeparator(QPainter& painter, const QRect& rect, Qt::Orientation orientation,
                            const QPalette& palette, int depth);

} // namespace orvane
