// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QClipboard>
#include <QColor>
#include <QLineEdit>

namespace orvane {

// A single-line entry field with a flat one-pixel frame in the hot-light colour, whose
// background turns to its focus colour while it has the keyboard focus; its text is then drawn
// in a fixed dark colour, readable on that fixed light colour under any system palette. It takes
// text of any length, but never a line break: pasted or dropped text is cut at its first CR or
// LF before it is inserted, so that the insertion is one step of the field's undo history.
class FlatEdit : public QLineEdit {
    Q_OBJECT

public:
    FlatEdit(const QColor& focusColour, bool masked, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteFirstLine(QClipboard::Mode mode);
    void StartUndoStep();

    QColor focusColour_;
};

} // namespace orvane
