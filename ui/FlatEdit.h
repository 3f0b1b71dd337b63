#pragma once

#include <QColor>
#include <QLineEdit>

// A single-line entry field with a flat one-pixel frame in the hot-light colour, whose
// background turns to its focus colour while it has the keyboard focus. It takes text of any
// length, but never a line break: pasted or dropped text is cut at its first CR or LF.
class FlatEdit : public QLineEdit {
    Q_OBJECT

public:
    FlatEdit(const QColor& focusColour, bool masked, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor focusColour_;
};
