// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "ui/ShadowText.h"

#include <QFrame>

#include <list>
#include <variant>
#include <vector>

namespace orvane {

// A white panel with the toolkit's raised edge that paints its decorations itself: grooved
// frames, gradient separators and shadowed headings and captions. They take no input, focus or
// part in the accessibility tree, so none of them needs a widget of its own. They are painted
// in the order in which they were added, under the panel's child widgets.
class DecoratedPanel : public QFrame {
    Q_OBJECT

public:
    explicit DecoratedPanel(QWidget* parent);

    void AddGroove(const QRect& rect);
    void AddSeparator(Qt::Orientation orientation, const QRect& rect);
    void AddShadowText(const QString& text, const QFont& font, const QColor& colour,
                       const QColor& shadow, const QRect& rect);

    struct Groove {
        QRect rect;
    };
    struct Separator {
        Qt::Orientation orientation;
        QRect rect;
    };
    using Decoration = std::variant<Groove, Separator, const ShadowText*>;

    // What the panel paints, in the order in which it paints it.
    const std::vector<Decoration>& Decorations() const { return decorations_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Decoration> decorations_;
    std::list<ShadowText> texts_; // a QTextLayout stays where it was made
};

} // namespace orvane
