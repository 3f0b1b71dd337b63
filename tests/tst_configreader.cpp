// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Reading a config.php back: its eight values from their assignment lines, and a refusal naming
// the line for anything that PHP might read otherwise. PHP's own reading of the same files is in
// tst_phproundtrip.
#include "config/ConfigReader.h"
#include "config/ConfigText.h"
#include "tests/FieldFacts.h"

#include <QtTest>

#include <string>

using namespace orvane;

// Checks ReadConfigText() against text from BuildConfigText(), so the two must agree on layout and
// escaping. The first test writes awkward values and reads them back. The other two mostly change
// the start-up file in one place through Edited(), then expect either the start-up values or a
// ConfigFormatError with an exact message. Qt Test runs each _data slot first and then its test
// once for each row. A change to the file's layout or to the reader's messages therefore needs
// matching changes here.
class TestConfigReader : public QObject {
    Q_OBJECT

private slots:
    void everyShapeOfValueReadsBack_data();
    void everyShapeOfValueReadsBack();
    void handEditedCommentsAreAccepted_data();
    void handEditedCommentsAreAccepted();
    void uncertainValuesAreRefused_data();
    void uncertainValuesAreRefused();
};

namespace {

// The start-up file as the tool writes it, with `from` replaced by `to` once.
std::string Edited(std::string_view from, std::string_view to) {
    std::string text = BuildConfigText(StartupValues());
    const std::size_t at = text.find(from);
    // Without this stop, a changed layout would leave the file unedited, and the rows that expect
    // acceptance would pass without testing their edit.
    if (at == std::string::npos)
        qFatal("the start-up file lacks %s", std::string(from).c_str());
    return text.replace(at, from.size(), to);
}

} // namespace

void TestConfigReader::everyShapeOfValueReadsBack_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("spaces") << QByteArray("  in the middle and at both ends  ");
    // The last backslash is written as two, right before the closing quote. The reader has to take
    // backslashes in pairs to see that this quote ends the value.
    QTest::newRow("backslashes") << QByteArray("\\ \\\\ a\\b \\");
    QTest::newRow("quotes") << QByteArray("\"quoted\" \"");
    QTest::newRow("dollars") << QByteArray("$x ${y} {$z} $");
    // The file then holds this text twice on the $dbhost line, first after an escaped quote and
    // then after the real one, so the reader must not end the value at the first.
    QTest::newRow("the text after a value") << QByteArray("x\";   // You database host;");
    // An assignment inside a value must not count as setting $dbhost again.
    QTest::newRow("an assignment") << QByteArray("$dbhost     = \"evil\";");
    // The literal is split because a hex escape takes every hex digit that follows: "\x9Fe" would
    // be one escape, not a byte and an "e".
    QTest::newRow("non-ASCII") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x82\xAC \xF0\x9F\x98\x80");
    QTest::newRow("a tab and control bytes") << QByteArray("a\tb\x01\x7F");
    // The longest that fits: escaped, every dollar takes two bytes.
    QTest::newRow("the longest line") << QByteArray(30000, '$');
}

void TestConfigReader::everyShapeOfValueReadsBack() {
    QFETCH(QByteArray, value);
    // One field at a time holds the value, since two of the longest would pass the size limit. All
    // fields are compared, so a value that spills into another field shows up.
    for (const FieldFacts& facts : kFieldFacts) {
        ConfigValues values = StartupValues();
        values[facts.field] = value.toStdString();
        const ConfigValues read = ReadConfigText(BuildConfigText(values), "config.php");
        for (Field field : kAllFields)
            QCOMPARE(read[field], values[field]);
    }
}

void TestConfigReader::handEditedCommentsAreAccepted_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("an instruction reworded") << QByteArray::fromStdString(Edited(
        "Leave ov_ as table prefix for default.", "Keep ov_ unless the site shares its database."));
    QTest::newRow("a comment added")
        << QByteArray::fromStdString(Edited("?>", "// set up by hand on 2026-12-18\r\n?>"));
    QTest::newRow("the banner gone") << QByteArray::fromStdString(Edited(
        "// +--------------------------------------+\r\n// |     Orvane", "// |     Orvane"));
    QByteArray lineFeeds = QByteArray::fromStdString(BuildConfigText(StartupValues()));
    QTest::newRow("line feeds alone") << lineFeeds.replace("\r\n", "\n");
    QTest::newRow("no line end at the end")
        << QByteArray::fromStdString(Edited("\r\n\r\n?>\r\n", "\r\n\r\n?>"));
}

void TestConfigReader::handEditedCommentsAreAccepted() {
    QFETCH(QByteArray, text);
    const ConfigValues read = ReadConfigText(text.toStdString(), "config.php");
    // The expected texts come from the table of facts, not from StartupValues(), which built the
    // file.
    for (const FieldFacts& facts : kFieldFacts)
        QCOMPARE(QByteArray::fromStdString(read[facts.field]), QByteArray(facts.startupText));
}

void TestConfigReader::uncertainValuesAreRefused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QString start = QStringLiteral("Cannot read \"/site/config.php\". ");
    QTest::newRow("an assignment missing")
        << QByteArray::fromStdString(
               Edited("$dbname     = \"orvanedb\"; // Your database name;\r\n", ""))
        << start + "It has no line that sets $dbname, so it is not a config.php of this tool";
    QTest::newRow("an assignment made again")
        << QByteArray::fromStdString(Edited("?>", "$dbhost = \"elsewhere\";\r\n?>"))
        << start + "Line 50: $dbhost is set again (first on line 38), so PHP would read the "
                   "later value";
    QTest::newRow("made again, indented")
        << QByteArray::fromStdString(Edited("?>", "  \t$tblprefix=\"x_\";\r\n?>"))
        << start + "Line 50: $tblprefix is set again (first on line 48), so PHP would read the "
                   "later value";
    QTest::newRow("written otherwise")
        << QByteArray::fromStdString(Edited("$dbname     = ", "$dbname = "))
        << start + "Line 39: $dbname is not set as this tool writes it: '$dbname     = \"' must "
                   "begin the line";
    QTest::newRow("an unescaped quote")
        << QByteArray::fromStdString(Edited("= \"root\";", "= \"ro\"ot\";"))
        << start + "Line 40: the value of $dbusername holds a \" or $ without a backslash, or a "
                   "backslash before another character, so PHP may read another value";
    QTest::newRow("an unescaped dollar")
        << QByteArray::fromStdString(Edited("= \"admin\";", "= \"$admin\";"))
        << start + "Line 43: the value of $adminusername holds a \" or $ without a backslash, "
                   "or a backslash before another character, so PHP may read another value";
    // The file gets a backslash and an "n", which PHP reads as a line feed in double quotes. The
    // tool writes a backslash itself as two.
    QTest::newRow("another escape")
        << QByteArray::fromStdString(Edited("= \"ov_\";", "= \"ov\\n\";"))
        << start + "Line 48: the value of $tblprefix holds a \" or $ without a backslash, or a "
                   "backslash before another character, so PHP may read another value";
    // The backslash escapes the closing quote, so PHP would carry the string on into the next
    // line.
    QTest::newRow("a backslash before the closing quote")
        << QByteArray::fromStdString(Edited("= \"localhost\";", "= \"localhost\\\";"))
        << start + "Line 38: the value of $dbhost holds a \" or $ without a backslash, or a "
                   "backslash before another character, so PHP may read another value";
    // Comments on other lines may change, but the text after a value must match exactly, even
    // where PHP would see only a longer comment.
    QTest::newRow("other text after the quote")
        << QByteArray::fromStdString(
               Edited("// Your database password (safe);", "// Your database password (safe); ."))
        << start + "Line 41: after the value of $dbpassword comes other text than this tool "
                   "writes ('\";            // Your database password (safe);')";
    // The slashes alone fill 64 KiB, so the rest of the file takes it over the limit. They form a
    // PHP comment, which leaves size as the only reason to refuse.
    QTest::newRow("larger than 64 KiB")
        << QByteArray::fromStdString(Edited("?>", std::string(65536, '/') + "\r\n?>"))
        << start + "It is larger than 64 KiB, which no configuration file of this tool is";
    // All eight assignments are missing, and the message names the one that comes first in the
    // file.
    QTest::newRow("another PHP file")
        << QByteArray("<?php\necho 'hello';\n")
        << start + "It has no line that sets $dbhost, so it is not a config.php of this tool";
}

void TestConfigReader::uncertainValuesAreRefused() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        // The path must be the one in the expected messages, which are compared whole.
        ReadConfigText(text.toStdString(), "/site/config.php");
        QFAIL("the file was read");
    } catch (const ConfigFormatError& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

// Runs without a GUI, so no display is needed. The include below brings in moc's output, which a
// Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestConfigReader)
#include "tst_configreader.moc"
