// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace orvane::test {

// Answers the next modal widget of one kind, as a user would, for as long as it lives: make one
// right before the action that opens the modal, and check Answered() after it. It never outlives
// its test case, so it cannot answer the next case's modal. A modal that stays up (an answer
// that did not take, or a modal of another kind) is closed after a while and reported in
// Failure(), so that a regression fails the case instead of hanging the program.
class ModalAnswer {
public:
    // `answer` returns false for a modal widget that it does not handle; such a modal is closed
    // after `patienceMs`.
    explicit ModalAnswer(std::function<bool(QWidget*)> answer, int patienceMs = 10000);
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return answered_; }
    const QString& Failure() const { return failure_; }
    // How many times it has looked for a modal so far.
    int Looks() const { return looks_; }

private:
    void Poll();

    std::function<bool(QWidget*)> answer_;
    QTimer timer_;
    QElapsedTimer modalUp_;
    int patienceMs_;
    bool answered_ = false;
    int looks_ = 0;
    QString failure_;
};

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

// The next modal save dialog: types `fileName` into its file-name field and presses Enter, or
// presses Escape when there is no file name.
[[nodiscard]] ModalAnswer AnswerNextSaveDialog(const std::optional<QString>& fileName,
                                               SeenDialog* seen = nullptr);

// What the error box showed.
struct SeenBox {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// The next modal message box: records it and presses its OK button.
[[nodiscard]] ModalAnswer AnswerNextMessageBox(SeenBox* seen);

} // namespace orvane::test

// The modal was answered; otherwise the case fails with what went wrong.
#define ORVANE_VERIFY_ANSWERED(answer)                                                             \
    QVERIFY2((answer).Answered(),                                                                  \
             qPrintable((answer).Failure().isEmpty() ? QStringLiteral("the modal never came up")   \
                                                     : (answer).Failure()))
