// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <qdrawutil.h>

namespace orvane {

// One-pixel lines on an unscaled painter drawn as filled rectangles: the same pixels as the
// aliased one-pixel pen, which strokes a line pixel by pixel and so made the window's few frames
// cost as much to draw as its texts. A scaled painter (a dense display) keeps the pen, whose
// lines then do not cover whole scaled pixels.
inline bool PaintsWholePixels(const QPainter& painter) {
    return painter.deviceTransform().type() <= QTransform::TxTranslate;
}

// drawRect(rect.adjusted(0, 0, -1, -1)) with a one-pixel pen of `colour`.
inline void PaintOutline(QPainter& painter, const QRect& rect, const QColor& colour) {
    if (!PaintsWholePixels(painter)) {
        painter.save();
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
        return;
    }
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    painter.fillRect(x, y, w, 1, colour);
    painter.fillRect(x, y + h - 1, w, 1, colour);
    painter.fillRect(x, y + 1, 1, h - 2, colour);
    painter.fillRect(x + w - 1, y + 1, 1, h - 2, colour);
}

// qDrawShadeRect(&painter, rect, palette, true, 1, 0): a sunken groove, a dark outline one pixel
// up and left of a light one.
inline void PaintGroove(QPainter& painter, const QRect& rect, const QPalette& palette) {
    if (!PaintsWholePixels(painter)) {
        qDrawShadeRect(&painter, rect, palette, true, 1, 0);
        return;
    }
    const QColor light = palette.light().color();
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    PaintOutline(painter, QRect(x, y, w - 1, h - 1), palette.dark().color());
    painter.fillRect(x + 1, y + 1, w - 3, 1, light);
    painter.fillRect(x + 1, y + 2, 1, h - 4, light);
    painter.fillRect(x, y + h - 1, w, 1, light);
    painter.fillRect(x + w - 1, y, 1, h - 1, light);
}

} // namespace orvane
