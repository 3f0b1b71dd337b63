// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/FlatEdit.h"

#include "ui/FilledLines.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <memory>

namespace orvane {

namespace {

// The text's colour while the field has the focus, readable on any focus colour the window uses.
constexpr QRgb kFocusedText = 0x000000;

bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// `text` up to its first line break.
QString FirstLine(const QString& text) {
    return text.first(std::find_if(text.cbegin(), text.cend(), IsLineBreak) - text.cbegin());
}

// The last guard for text that reaches the field by other ways (setText, an input method): it
// cuts inserted text at its first line break. Rewriting the text here costs the field its undo
// history, which is why pastes and drops are cut before they are inserted.
class SingleLineValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& cursor) const override {
        const auto first = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
        if (first == input.cend())
            return Acceptable;
        // The field held no line break before, so the inserted text ends at the cursor.
        const qsizetype cut = first - input.cbegin();
        input.remove(cut, std::max<qsizetype>(cursor, cut) - cut);
        input.removeIf(IsLineBreak);
        cursor = int(cut);
        return Acceptable;
    }
};

} // namespace

FlatEdit::FlatEdit(const QColor& focusColour, bool masked, QWidget* parent)
    : QLineEdit(parent), focusColour_(focusColour) {
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new SingleLineValidator(this));
    if (masked)
        setEchoMode(QLineEdit::Password);
}

void FlatEdit::focusInEvent(QFocusEvent* event) {
    QPalette focused = palette();
    focused.setColor(QPalette::Base, focusColour_);
    focused.setColor(QPalette::Text, QColor::fromRgb(kFocusedText));
    setPalette(focused);
    QLineEdit::focusInEvent(event);
}

void FlatEdit::focusOutEvent(QFocusEvent* event) {
    setPalette(QPalette()); // back to the inherited window colour and text colour
    QLineEdit::focusOutEvent(event);
}

void FlatEdit::paintEvent(QPaintEvent* event) {
    // The field fills its own background instead of having Qt fill it (autoFillBackground):
    // a field that Qt knows to be opaque is cut out of the panel beneath it, which then paints
    // through a clip of many rectangles.
    {
        QPainter background(this);
        background.fillRect(rect(), palette().brush(backgroundRole()));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    PaintOutline(painter, rect(), palette().color(QPalette::Link));
}

void FlatEdit::PasteFirstLine(QClipboard::Mode mode) {
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    if (isReadOnly() || (line.isEmpty() && !hasSelectedText()))
        return;
    // Like Qt's own paste: a step of its own in the undo history.
    StartUndoStep();
    insert(line);
    StartUndoStep();
}

void FlatEdit::StartUndoStep() {
    // QLineEdit starts a new undo step whenever its cursor moves: step away and back, keeping
    // the selection.
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    const int away = cursor > 0 ? cursor - 1 : cursor + 1;
    if (away > text().size())
        return; // an empty field: no earlier typing to keep apart
    setCursorPosition(away);
    if (length == 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}

void FlatEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        PasteFirstLine(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FlatEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFirstLine(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FlatEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        QObject::disconnect(paste, &QAction::triggered, this, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { PasteFirstLine(QClipboard::Clipboard); });
    }
    menu->exec(event->globalPos());
}

void FlatEdit::dropEvent(QDropEvent* event) {
    const QMimeData* dropped = event->mimeData();
    if (dropped == nullptr || !dropped->hasText() ||
        std::none_of(dropped->text().cbegin(), dropped->text().cend(), IsLineBreak)) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData firstLine;
    firstLine.setText(FirstLine(dropped->text()));
    QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                   event->modifiers());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

} // namespace orvane

#include "FlatEdit.moc"
