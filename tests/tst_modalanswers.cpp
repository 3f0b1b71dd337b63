// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The test helper that answers modal dialogs: it answers the modal it is made for, reports and
// closes one that nobody answers, and stops with its scope.
#include "tests/ModalAnswers.h"

#include <QApplication>
#include <QtTest>

using namespace orvane::test;

class TestModalAnswers : public QObject {
    Q_OBJECT

private slots:
    void answersAndRecordsTheMessageBox();
    void closesAndReportsAModalLeftUnanswered();
    void stopsWithItsScope();
    void failsWhenNoModalCameUp();
};

void TestModalAnswers::answersAndRecordsTheMessageBox() {
    SeenBox seen;
    const ModalAnswer answer = AnswerNextMessageBox(&seen);
    QMessageBox box(QMessageBox::Critical, "Caption", "Text", QMessageBox::Ok);
    QCOMPARE(box.exec(), int(QMessageBox::Ok));
    QVERIFY(answer.Answered());
    QVERIFY(answer.Failure().isEmpty());
    QCOMPARE(seen.caption, QStringLiteral("Caption"));
    QCOMPARE(seen.text, QStringLiteral("Text"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{"OK"});
}

void TestModalAnswers::closesAndReportsAModalLeftUnanswered() {
    const ModalAnswer wrongKind([](QWidget*) { return false; }, 50);
    QMessageBox box(QMessageBox::Information, "Nobody answers", "Text", QMessageBox::Ok);
    box.exec(); // returns because the helper closes it
    QVERIFY(!wrongKind.Answered());
    QVERIFY2(wrongKind.Failure().contains("QMessageBox") &&
                 wrongKind.Failure().contains("Nobody answers"),
             qPrintable(wrongKind.Failure()));
}

void TestModalAnswers::stopsWithItsScope() {
    int calls = 0;
    {
        const ModalAnswer expired([&calls](QWidget*) { return ++calls > 0; });
    }
    SeenBox seen;
    const ModalAnswer current = AnswerNextMessageBox(&seen);
    QMessageBox box(QMessageBox::Warning, "Later", "Text", QMessageBox::Ok);
    box.exec();
    QVERIFY(current.Answered());
    QCOMPARE(calls, 0);
}

void TestModalAnswers::failsWhenNoModalCameUp() {
    const ModalAnswer answer = AnswerNextSaveDialog(QStringLiteral("/nowhere/config.php"));
    QTRY_VERIFY(answer.Looks() >= 3); // it has looked, and found nothing to answer
    QVERIFY(!answer.Answered());
    QVERIFY(answer.Failure().isEmpty());
}

QTEST_MAIN(TestModalAnswers)
#include "tst_modalanswers.moc"
