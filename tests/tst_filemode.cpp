// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// --mode as install -m reads it: octal, or chmod's symbolic clauses applied to no bits.
#include "app/FileMode.h"

#include <QtTest>

using orvane::ParseMode;

// Runs mode strings through ParseMode and checks the permission bits it returns, or that it
// refuses the text. Qt Test calls the data function first, then runs the check once per row, so a
// new case needs only a new row.
class TestFileMode : public QObject {
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
};

void TestFileMode::modes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode"); // -1: refused
    QTest::newRow("octal") << "640" << 0640;
    QTest::newRow("a leading zero") << "0640" << 0640;
    QTest::newRow("two leading zeros") << "00640" << 0640;
    QTest::newRow("one digit") << "4" << 04;
    QTest::newRow("set-user-ID") << "4755" << 04755;
    QTest::newRow("every bit") << "07777" << 07777;
    // All digits are octal, but the value exceeds 07777, the highest mode accepted.
    QTest::newRow("past every bit") << "17777" << -1;
    QTest::newRow("not octal") << "0648" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("owner and group") << "u=rw,g=r" << 0640;
    QTest::newRow("everyone reads") << "a=r" << 0444;
    QTest::newRow("no class is every class") << "=r" << 0444;
    QTest::newRow("two classes, others none") << "ug=rw,o=" << 0660;
    QTest::newRow("a class copied") << "u=rwx,g=u" << 0770;
    // Clauses apply left to right: 0777 first, then go-w takes away 0022, leaving 0755.
    QTest::newRow("added and taken") << "a=rwx,go-w" << 0755;
    QTest::newRow("set-user-ID of the owner") << "u=rwxs,go=rx" << 04755;
    QTest::newRow("set-group-ID of the group") << "u=rwx,g=rxs" << 02750;
    QTest::newRow("sticky for all") << "a=rwx,+t" << 01777;
    QTest::newRow("sticky is the others'") << "u=rw,u+t" << 0600;
    QTest::newRow("X without an x") << "a=r,a+X" << 0444;
    // The first clause sets 0100, so X finds an execute bit and adds x for every class: 0111.
    QTest::newRow("X with an x") << "u=x,a+X" << 0111;
    QTest::newRow("= clears the class") << "u=rwx,u=r" << 0400;
    // Zero is a valid result here, distinct from the refusal marked by -1.
    QTest::newRow("an operation alone adds nothing") << "u+" << 0;
    QTest::newRow("unknown letter") << "u=rwq" << -1;
    QTest::newRow("no operation") << "rw" << -1;
    QTest::newRow("a class alone") << "u" << -1;
    QTest::newRow("a comma at the end") << "u=rw," << -1;
    QTest::newRow("digits after letters") << "u=640" << -1;
}

void TestFileMode::modes() {
    QFETCH(QString, text);
    QFETCH(int, mode);
    const std::optional<unsigned> parsed = ParseMode(text.toStdString());
    // A refusal must give an empty optional; for accepted text the fallback 0xffff lies above
    // 07777, so an unexpected refusal cannot match an expected mode.
    if (mode < 0)
        QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(0), 8)));
    else
        QCOMPARE(parsed.value_or(0xffffu), unsigned(mode));
}

QTEST_GUILESS_MAIN(TestFileMode)
#include "tst_filemode.moc"
