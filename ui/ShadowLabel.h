#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Text drawn twice on a transparent background: first in the shadow colour, 2 pixels right and
// 2 pixels down, then in its own colour at its place.
class ShadowLabel : public QWidget {
    Q_OBJECT

public:
    ShadowLabel(const QString& text, const QColor& colour, const QColor& shadow, QWidget* parent);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor colour_;
    QColor shadow_;
};
