#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::test {

// What the save dialog showed when it came up.
struct SeenDialog {
    bool shown = false;
    QString title;
    QString proposedName; // the text of its file-name field
    QString directory;
    QStringList nameFilters;
    QString defaultSuffix;
    bool confirmsOverwrite = true;

    QString ProposedPath() const { return directory + QLatin1Char('/') + proposedName; }
};

// Waits for the next modal save dialog and answers it as a user would: types `fileName` into
// its file-name field and presses Enter, or presses Escape when there is no file name.
void AnswerNextSaveDialog(std::optional<QString> fileName, SeenDialog* seen = nullptr);

// What the error box showed.
struct SeenBox {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Waits for the next modal message box, records it and presses its OK button.
void AnswerNextMessageBox(SeenBox* seen);

} // namespace orvane::test
