// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/DecoratedPanel.h"

#include "ui/FilledLines.h"
#include "ui/GradientSeparator.h"

#include <QPaintEvent>
#include <QPainter>

namespace orvane {

namespace {

// Keeps grooves, separators and shadowed texts in one list in the order of the Add calls and
// replays that list at each paint event, over the white background set up by the constructor.
template <typename... Visitors> struct Overloaded : Visitors... { using Visitors::operator()...; };
template <typename... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

} // namespace

DecoratedPanel::DecoratedPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // The white reaches the screen only with the automatic fill below, since a child widget
    // otherwise lets its parent's background show through.
    setPalette(white);
    setAutoFillBackground(true);
}

void DecoratedPanel::AddGroove(const QRect& rect) {
    decorations_.emplace_back(Groove{rect});
}

void DecoratedPanel::AddSeparator(Qt::Orientation orientation, const QRect& rect) {
    decorations_.emplace_back(Separator{orientation, rect});
}

void DecoratedPanel::AddShadowText(const QString& text, const QFont& font, const QColor& colour,
                                   const QColor& shadow, const QRect& rect) {
    // The list entry points into texts_, a std::list whose elements stay put as it grows, so
    // earlier pointers survive later calls; a vector could move the texts and leave them dangling.
    decorations_.emplace_back(&texts_.emplace_back(text, font, colour, shadow, rect));
}

void DecoratedPanel::paintEvent(QPaintEvent* event) {
    // The frame is drawn first, so a decoration that reaches the edge lies over it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QPalette& colours = palette();
    const int colourDepth = depth();
    for (const Decoration& decoration : Decorations()) {
        // Each kind needs a handler here: a new alternative in Decoration without one does not
        // compile.
        std::visit(Overloaded{
                       [&](const Groove& groove) {
                           if (dirty.intersects(groove.rect))
                               PaintGroove(painter, groove.rect, colours);
                       },
                       [&](const Separator& separator) {
                           if (dirty.intersects(separator.rect))
                               PaintGradientSeparator(painter, separator.rect,
                                                      separator.orientation, colours, colourDepth);
                       },
                       [&](const ShadowText* text) {
                           if (dirty.intersects(text->Rect()))
                               text->Paint(painter);
                       },
                   },
                   decoration);
    }
}

} // namespace orvane
