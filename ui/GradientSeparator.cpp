#include "GradientSeparator.h"

#include <QLinearGradient>
#include <QPainter>

GradientSeparator::GradientSeparator(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor highlight = palette().color(QPalette::Highlight);
    constexpr int kFullColourDepth = 24;
    if (depth() < kFullColourDepth) {
        painter.fillRect(rect(), highlight);
        return;
    }
    const QPointF end = orientation_ == Qt::Horizontal ? QPointF(width(), 0) : QPointF(0, height());
    QLinearGradient gradient(QPointF(0, 0), end);
    gradient.setColorAt(0.0, face);
    gradient.setColorAt(0.5, highlight);
    gradient.setColorAt(1.0, face);
    painter.fillRect(rect(), gradient);
}
