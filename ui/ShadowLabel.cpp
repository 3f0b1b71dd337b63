/*
 * Paints a single line of text twice in each paint event, the shadow first so that the text lies
 * over it, and offers the same text to screen readers.
 */
#include "ShadowLabel.h"

#include <QPainter>

ShadowLabel::ShadowLabel(const QString& text, const QColor& colour, const QColor& shadow,
                         QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour), shadow_(shadow) {
    setAccessibleName(text);
}

void ShadowLabel::paintEvent(QPaintEvent*) {
    constexpr int kShadowOffset = 2;
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    QPainter painter(this);
    painter.setPen(shadow_);
    painter.drawText(rect().translated(kShadowOffset, kShadowOffset), kFlags, text_);
    painter.setPen(colour_);
    painter.drawText(rect(), kFlags, text_);
}
