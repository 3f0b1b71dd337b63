// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "tests/ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

namespace orvane::test {
namespace {

// Plays the user for modal widgets from a short timer, which keeps firing in the modal's own event
// loop while the test waits in the call that opened it. Poll offers the active modal to the answer
// function until that has once returned true. The two factories supply such functions for Qt's
// file dialog and for message boxes; they write to the caller's struct, which must outlive the
// ModalAnswer.
constexpr int kPollMs = 5;

} // namespace

// The timer's lambda holds this, which works because the object can be neither copied nor moved;
// the factories return one that is built in place.
ModalAnswer::ModalAnswer(std::function<bool(QWidget*)> answer, int patienceMs)
    : answer_(std::move(answer)), patienceMs_(patienceMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(kPollMs);
}

void ModalAnswer::Poll() {
    ++looks_;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        modalUp_.invalidate();
        return;
    }
    // After the one answer, a later modal is not offered any more and can only run out of
    // patience.
    if (!answered_ && answer_(modal)) {
        answered_ = true;
        modalUp_.invalidate();
        return;
    }
    // The clock starts at the first look that finds a modal unanswered, and is not tied to one
    // widget: a second modal that replaces the first between two looks inherits its time. After a
    // close it starts afresh, so a modal that ignores close() is told again.
    if (!modalUp_.isValid())
        modalUp_.start();
    else if (modalUp_.elapsed() > patienceMs_) {
        failure_ =
            QStringLiteral("a modal %1 titled \"%2\" stayed up unanswered; closed it")
                .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
        modal->close();
        modalUp_.invalidate();
    }
}

ModalAnswer AnswerNextSaveDialog(const std::optional<QString>& fileName, SeenDialog* seen) {
    return ModalAnswer([fileName, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameEdit == nullptr)
            return false; // not Qt's own dialog: nothing to type into
        if (seen != nullptr) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->proposedName = nameEdit->text();
            seen->directory = dialog->directory().absolutePath();
            seen->nameFilters = dialog->nameFilters();
            seen->defaultSuffix = dialog->defaultSuffix();
            seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        }
        if (!fileName) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        }
        // insert() replaces the selection; without selectAll() the proposed name would remain
        // beside the new one.
        nameEdit->setFocus();
        nameEdit->selectAll();
        nameEdit->insert(*fileName);
        QTest::keyClick(nameEdit, Qt::Key_Return);
        return true;
    });
}

ModalAnswer AnswerNextMessageBox(SeenBox* seen) {
    return ModalAnswer([seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr || box->button(QMessageBox::Ok) == nullptr)
            return false;
        // Recorded before the click, which ends the box. seen must not be null here, unlike for
        // the save dialog.
        seen->shown = true;
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen->buttons << button->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
}

} // namespace orvane::test
