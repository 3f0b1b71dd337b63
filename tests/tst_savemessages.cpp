// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The tool's messages for a save that failed: the path shown made absolute, the system's text
// trimmed and in the user's language and encoding, and the final period that the error box adds.
#include "config/SaveConfigFile.h"
#include "config/SystemErrorText.h"
#include "tests/PosixTestSupport.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

// kText is what each test tries to save and kOld is what a file held beforehand. They differ only
// in the quoted value, so a comparison with kOld shows whether a failed save altered the file.
const QByteArray kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";
const QByteArray kOld = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";

} // namespace

// Qt Test runs each slot that has a _data partner once per row of that partner's table, and the
// others once. The trimming and period tests pass plain strings through one function. The rest
// provoke a real failure in a temporary folder and compare the whole message with what
// CannotCreate builds.
class TestSaveMessages : public QObject {
    Q_OBJECT

private slots:
    void relativePathIsShownAbsolute();
    void systemTextIsTrimmed_data();
    void systemTextIsTrimmed();
    void systemTextInANonUtf8Locale();
    void nameThatCannotBeWrittenIsRefused_data();
    void nameThatCannotBeWrittenIsRefused();
    void periodRule_data();
    void periodRule();
};

void TestSaveMessages::relativePathIsShownAbsolute() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The working directory belongs to the whole process, so it must be put back even when a
    // failed check returns early. Declared after dir, the guard runs first, and the process has
    // left the folder before it is removed.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    // The folder "nowhere" does not exist, which makes the save fail. The expected path is
    // canonical because the temporary folder may be reached through a symbolic link, which the
    // current directory would show resolved.
    QCOMPARE(SaveMessage("nowhere/config.php", kText),
             CannotCreate(QFileInfo(dir.path()).canonicalFilePath() + "/nowhere/config.php",
                          "No such file or directory"));
}

void TestSaveMessages::systemTextIsTrimmed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("Windows style") << "Access is denied.\r\n"
                                   << "Access is denied";
    // Spaces and periods alternate here, so one pass for each kind would not do: the space, the
    // period and the next space must all go to leave "x".
    QTest::newRow("spaces and periods mixed") << "x . "
                                              << "x";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only periods") << "..."
                                  << "";
    QTest::newRow("control characters") << QStringLiteral("Disk full\t\x01\x7f") << "Disk full";
    // In UTF-8 this character is two bytes, C2 85, and both must go; removing only the last would
    // leave a broken sequence.
    QTest::newRow("C1 control character") << QStringLiteral("Disk full\u0085") << "Disk full";
    // Trimming stops at the final letter, so the control character further in stays.
    QTest::newRow("letter after the controls")
        << QStringLiteral("Disk \u0085full\u00E9") << QStringLiteral("Disk \u0085full\u00E9");
    QTest::newRow("inner periods kept") << "e.g. no file"
                                        << "e.g. no file";
    QTest::newRow("nothing to trim") << "Permission denied"
                                     << "Permission denied";
}

void TestSaveMessages::systemTextIsTrimmed() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(QString::fromStdString(TrimSystemText(text.toStdString())), trimmed);
}

// The system's text comes in the user's language and that locale's encoding; the box must show
// it right even where that encoding is not UTF-8.
void TestSaveMessages::systemTextInANonUtf8Locale() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    // Read-only mode makes the write fail, but it would not stop root; hence the child below runs
    // as "nobody".
    QVERIFY(::chmod(NativePath(path).constData(), 0444) == 0);
    QVERIFY(OpenToAll(dir.path()));
    const ChildRun run = RunInChild(
        [&] {
            ::unsetenv("LANGUAGE");
            // gettext prefers LANGUAGE to the locale, so it is cleared first. The locale is set in
            // the child alone, which leaves the other tests' messages as they were.
            if (std::setlocale(LC_ALL, "fr_FR.ISO-8859-1") == nullptr)
                return QStringList{"no locale fr_FR.ISO-8859-1"};
            return QStringList{SaveMessage(path, kText)};
        },
        "nobody");
    // Checked before the lines are read, since a child that failed has no meaningful output.
    ORVANE_VERIFY_CHILD(run);
    // scripts/setup generates the locale; elsewhere (a package build) it may be missing.
    if (run.lines == QStringList{"no locale fr_FR.ISO-8859-1"}) {
        // A missing locale fails the run under CI, where a skip could go unnoticed.
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("the locale fr_FR.ISO-8859-1 is not generated");
        QSKIP("the locale fr_FR.ISO-8859-1 is not generated");
    }
    // In ISO-8859-1 the é is the single byte E9, which is not valid UTF-8 here, so this matches
    // only if the text was converted from the locale's encoding.
    QCOMPARE(run.lines, QStringList{CannotCreate(path, QStringLiteral("Permission non accordée"))});
    ORVANE_COMPARE_FILE(path, kOld);
}

// A name whose bytes are not valid in the file-name encoding reaches the tool with U+FFFD in their
// place; saved as it reads, it would go to another file beside the chosen one.
void TestSaveMessages::nameThatCannotBeWrittenIsRefused_data() {
    QTest::addColumn<QByteArray>("existingName");
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QString>("shownName"); // what cannot be shown as U+FFFD
    // E9 opens a three-byte UTF-8 sequence, but a period follows it, so the byte cannot be
    // decoded.
    QTest::newRow("undecodable byte")
        << QByteArray("caf\xe9.php") << QFile::decodeName(QByteArray("caf\xe9.php"))
        << QStringLiteral("caf\uFFFD.php");
    // Half of a surrogate pair has no UTF-8 form. No file can bear such a name, so the row creates
    // none beforehand.
    QTest::newRow("lone surrogate")
        << QByteArray() << QStringLiteral("caf") + QChar(0xd800) + QStringLiteral(".php")
        << QStringLiteral("caf\uFFFD.php");
}

void TestSaveMessages::nameThatCannotBeWrittenIsRefused() {
    QFETCH(QByteArray, existingName);
    QFETCH(QString, chosenName);
    QFETCH(QString, shownName);
    QTemporaryDir dir;
    const std::string folder = NativePath(dir.path()).toStdString();
    const std::string existing = folder + '/' + existingName.toStdString();
    if (!existingName.isEmpty()) { // by its bytes: as text, the name would change
        std::ofstream file(existing, std::ios::binary);
        file << kOld.toStdString();
        QVERIFY(file.good());
    }
    const QString path = dir.path() + QLatin1Char('/') + chosenName;
    const QString expected =
        CannotCreate(dir.path() + QLatin1Char('/') + shownName,
                     "The name holds characters that this system cannot write in a file name");
    QCOMPARE(SaveMessage(path, kText), expected);
    // Names are gathered as raw bytes, so a stray file with U+FFFD in its name would show up as an
    // extra entry.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    const std::vector<std::string> untouched =
        existingName.isEmpty() ? std::vector<std::string>{}
                               : std::vector<std::string>{existingName.toStdString()};
    QCOMPARE(names, untouched);
    if (!existingName.isEmpty()) {
        // The list of names would not reveal an overwritten file, so its content is compared too.
        std::ifstream file(existing, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(file), {}};
        QCOMPARE(QByteArray::fromStdString(content), kOld);
    }
}

void TestSaveMessages::periodRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream write error"
                            << "Stream write error.";
    QTest::newRow("period") << "Done."
                            << "Done.";
    // A closing quote or parenthesis ends the message as it is, whereas a slash, as in "a/", still
    // gets its period.
    QTest::newRow("quote") << "Cannot create file \"a\""
                           << "Cannot create file \"a\"";
    QTest::newRow("parenthesis") << "(safe)"
                                 << "(safe)";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("digit") << "error 5"
                           << "error 5.";
    // There is no last character to judge, so nothing is added.
    QTest::newRow("empty") << ""
                           << "";
    // The last letter takes two bytes in UTF-8, C3 BC; the period must follow it although neither
    // byte is an ASCII letter.
    QTest::newRow("non-ASCII letter") << "Zugriff verweigert: Datei gesperrt \u00FC"
                                      << "Zugriff verweigert: Datei gesperrt \u00FC.";
    QTest::newRow("space") << "a "
                           << "a ";
}

void TestSaveMessages::periodRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(WithFinalPeriod(message.toStdString())), shown);
}

// No widgets are used, so the program runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestSaveMessages)
#include "tst_savemessages.moc"
