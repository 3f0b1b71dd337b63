#include "FlatEdit.h"

#include <QPainter>
#include <QValidator>

#include <limits>

namespace {

// Keeps a field on one line: text that arrives with a line break (a paste, a drop, setText) is
// cut at its first CR or LF. Text typed before and after the insertion is kept.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& cursor) const override {
        static const QRegularExpression kLineBreak(QStringLiteral("[\\r\\n]"));
        const qsizetype cut = input.indexOf(kLineBreak);
        if (cut < 0)
            return Acceptable;
        // The field held no line break before, so the inserted text ends at the cursor.
        const qsizetype end = cursor > cut ? cursor : cut;
        input.remove(cut, end - cut);
        input.remove(kLineBreak);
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
