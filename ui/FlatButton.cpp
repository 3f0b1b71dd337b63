// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/FlatButton.h"

#include "ui/FilledLines.h"

#include <QKeyEvent>
#include <QPainter>

namespace orvane {

// Paints the whole button itself from its pressed, hover, focus and enabled states, and turns
// Enter into a click.
FlatButton::FlatButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Repaints the button when the pointer enters or leaves, which the hover frame relies on.
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

QColor FlatButton::HotFrameColour() {
    return QColor::fromRgb(kHotTrack).darker(110);
}

QColor FlatButton::FocusFrameColour() {
    const QColor highlight = QColor::fromRgb(kHighlight);
    return QColor::fromHsl(highlight.hslHue(), highlight.hslSaturation(), 210);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor face = QColor::fromRgb(kFace);
    if (isDown())
        face = face.darker(108);
    painter.fillRect(rect(), face);
    PaintOutline(painter, rect(), palette().color(QPalette::Shadow));

    const bool hot = isEnabled() && underMouse();
    if (hot || hasFocus()) {
        // Hover wins over focus when both apply.
        QPen frame(hot ? HotFrameColour() : FocusFrameColour());
        frame.setWidth(2);
        frame.setJoinStyle(Qt::MiterJoin);
        painter.setPen(frame);
        // The two-pixel pen is centred two pixels in, so it covers pixels 1 and 2 and leaves the
        // outline at 0 visible.
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }

    painter.setPen(QColor::fromRgb(isEnabled() ? kCaption : kDisabledCaption));
    painter.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter,
                     text());
}

void FlatButton::keyPressEvent(QKeyEvent* event) {
    // With auto-default off, QPushButton ignores Enter unless it is the default button. The
    // keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter still goes to
    // the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace orvane
