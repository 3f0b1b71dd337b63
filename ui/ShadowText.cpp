// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/ShadowText.h"

#include <QPainter>

namespace orvane {

ShadowText::ShadowText(const QString& text, const QFont& font, const QColor& colour,
                       const QColor& shadow, const QRect& rect)
    : layout_(text, font), colour_(colour), shadow_(shadow), rect_(rect) {
    // No wrapping and no line width: the single line made below holds the whole text, and Paint
    // cuts off what exceeds the rectangle.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true); // keep the glyphs for every later paint
    layout_.beginLayout();
    layout_.createLine().setPosition(QPointF(0, 0));
    layout_.endLayout();
}

void ShadowText::Paint(QPainter& painter) const {
    constexpr int kShadowOffset = 2;
    painter.save();
    // Intersecting keeps any clip the caller has set; restore brings back its clip and pen.
    painter.setClipRect(rect_, Qt::IntersectClip);
    painter.setPen(shadow_);
    // The layout draws in the painter's current pen, so one layout serves both colours. For a
    // rectangle at (18, 169) the shadow starts at (20, 171).
    layout_.draw(&painter, rect_.topLeft() + QPoint(kShadowOffset, kShadowOffset));
    painter.setPen(colour_);
    layout_.draw(&painter, rect_.topLeft());
    painter.restore();
}

} // namespace orvane
