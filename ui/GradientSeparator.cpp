// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/GradientSeparator.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

namespace orvane {

void PaintGradientSeparator(QPainter& painter, const QRect& rect, Qt::Orientation orientation,
                            const QPalette& palette, int depth) {
    // The system's colours themselves, not their inactive shades: a separator looks the same
    // whether or not the window has the focus (Windows greys the inactive highlight).
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    constexpr int kFullColourDepth = 24;
    if (depth < kFullColourDepth) {
        painter.fillRect(rect, highlight);
        return;
    }
    const QPointF start = rect.topLeft();
    const QPointF end = start + (orientation == Qt::Horizontal ? QPointF(rect.width(), 0)
                                                               : QPointF(0, rect.height()));
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0.0, face);
    gradient.setColorAt(0.5, highlight);
    gradient.setColorAt(1.0, face);
    painter.fillRect(rect, gradient);
}

} // namespace orvane
