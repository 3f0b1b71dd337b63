#include "FlatEdit.h"

#include <QPainter>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// Keeps a field on one line: text that arrives with a line break (a paste, a drop, setText) is
// cut at its first CR or LF. Text typed before and after the insertion is kept.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& cursor) const override {
        const auto isLineBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
        const auto first = std::find_if(input.cbegin(), input.cend(), isLineBreak);
        if (first == input.cend())
            return Acceptable;
        // The field held no line break before, so the inserted text ends at the cursor.
        const qsizetype cut = first - input.cbegin();
        input.remove(cut, std::max<qsizetype>(cursor, cut) - cut);
        input.removeIf(isLineBreak);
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
    setAutoFillBackground(true);
}

void FlatEdit::focusInEvent(QFocusEvent* event) {
    QPalette focused = palette();
    focused.setColor(QPalette::Base, focusColour_);
    setPalette(focused);
    QLineEdit::focusInEvent(event);
}

void FlatEdit::focusOutEvent(QFocusEvent* event) {
    setPalette(QPalette()); // back to the inherited window colour
    QLineEdit::focusOutEvent(event);
}

void FlatEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Link));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
