#include "ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace orvane::test {
namespace {

// Polls until a modal widget of type T is up, then hands it over (or gives up after 10 s).
template <typename T> void WhenModal(std::function<void(T*)> answer) {
    auto* timer = new QTimer(qApp);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, answer] {
        T* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr && waited.elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (widget != nullptr)
            answer(widget);
    });
    timer->start(5);
}

} // namespace

void AnswerNextSaveDialog(std::optional<QString> fileName, SeenDialog* seen) {
    WhenModal<QFileDialog>([fileName, seen](QFileDialog* dialog) {
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (seen != nullptr) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->proposedName = nameEdit != nullptr ? nameEdit->text() : QString();
            seen->directory = dialog->directory().absolutePath();
            seen->nameFilters = dialog->nameFilters();
            seen->defaultSuffix = dialog->defaultSuffix();
            seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        }
        if (!fileName || nameEdit == nullptr) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        nameEdit->setFocus();
        nameEdit->selectAll();
        nameEdit->insert(*fileName);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
}

void AnswerNextMessageBox(SeenBox* seen) {
    WhenModal<QMessageBox>([seen](QMessageBox* box) {
        seen->shown = true;
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen->buttons << button->text();
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace orvane::test
