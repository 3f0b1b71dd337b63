#pragma once

#include <QWidget>

// A band or line shaded along its length from the button-face colour at both ends to the
// highlight colour in the middle; on a display without full colour, the highlight colour alone.
class GradientSeparator : public QWidget {
    Q_OBJECT

public:
    GradientSeparator(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
};
