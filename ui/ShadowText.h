// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QTextLayout>

class QPainter;

namespace orvane {

// One line of text with a shadow: drawn first in the shadow colour 2 pixels right and 2 pixels
// down, then in its own colour at its place, both clipped to its rectangle. The text is shaped
// once, when it is made, and both drawings use that one layout.
class ShadowText {
public:
    ShadowText(const QString& text, const QFont& font, const QColor& colour, const QColor& shadow,
               const QRect& rect);
    ShadowText(const ShadowText&) = delete;
    ShadowText& operator=(const ShadowText&) = delete;

    QString Text() const { return layout_.text(); }
    QFont Font() const { return layout_.font(); }
    const QRect& Rect() const { return rect_; }
    void Paint(QPainter& painter) const;

private:
    QTextLayout layout_;
    QColor colour_;
    QColor shadow_;
    QRect rect_;
};

} // namespace orvane
