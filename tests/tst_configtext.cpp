// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The text of config.php: the exact bytes, escaping, and conversion of typed text.
#include "config/ConfigText.h"
#include "config/TextEncoding.h"
#include "tests/FieldFacts.h"
#include "tests/TestSupport.h"

#include <QtTest>

using namespace orvane;

namespace {

// The file's lines without their CR LF ends; a line end of another kind stays in its line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size())
        lines.push_back(text.substr(start)); // an unended last line
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(orvane::Field)

class TestConfigText : public QObject {
    Q_OBJECT

private slots:
    void startupValuesGiveTheReferenceFile();
    void fieldDescriptions();
    void creditLines();
    void fileShape_data();
    void fileShape();
    void escaping_data();
    void escaping();
    void valuesLandInTheirAssignments();
    void encodingKeepsEveryCharacter();
    void encodingRefusesWhatItCannotStore_data();
    void encodingRefusesWhatItCannotStore();
};

void TestConfigText::startupValuesGiveTheReferenceFile() {
    const std::optional<QByteArray> reference = test::ReferenceFile("startup-config.php");
    QVERIFY(reference.has_value());
    QCOMPARE(QByteArray::fromStdString(BuildConfigText(StartupValues())), *reference);
}

// Each field's caption, start-up text and secrecy, which the window, the prompts and --help show.
void TestConfigText::fieldDescriptions() {
    QCOMPARE(kAllFields.size(), std::size(kFieldFacts));
    for (std::size_t i = 0; i < kAllFields.size(); ++i) {
        const FieldFacts& facts = kFieldFacts[i];
        QCOMPARE(kAllFields[i], facts.field);
        QCOMPARE(Caption(facts.field), std::string_view(facts.caption));
        QCOMPARE(StartupText(facts.field), std::string_view(facts.startupText));
        QCOMPARE(IsSecret(facts.field), facts.masked);
    }
}

// Lines 3 to 5: "// |", five spaces, the credit, spaces up to 38 characters, "|". The first
// credit is also the window's.
void TestConfigText::creditLines() {
    const std::vector<std::string> lines = LinesOf(BuildConfigText(StartupValues()));
    const std::array<std::string, 3> credits{"Orvane (c) 2005-2026 Orvane Team",
                                             "https://www.orvane.example",
                                             "Written by the Orvane developers"};
    QCOMPARE(std::string(kProductCredit), credits[0]);
    for (std::size_t i = 0; i < credits.size(); ++i) {
        std::string field = "     " + credits[i];
        field.resize(38, ' ');
        QCOMPARE(lines.at(2 + i), "// |" + field + "|");
        QCOMPARE(lines.at(2 + i).size(), std::size_t(43));
    }
}

void TestConfigText::fileShape_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("all empty") << QByteArray();
    QTest::newRow("start-up") << QByteArray("localhost");
    QTest::newRow("escapes") << QByteArray(R"(a"b$c\d)");
    QTest::newRow("one megabyte") << QByteArray(1 << 20, 'x');
}

// Whatever the values, the file is 50 lines with CR LF ends and closes with "?>".
void TestConfigText::fileShape() {
    QFETCH(QByteArray, value);
    ConfigValues values;
    values.Fill(value.toStdString());
    const std::string text = BuildConfigText(values);
    const std::vector<std::string> lines = LinesOf(text);

    QCOMPARE(lines.size(), std::size_t(50));
    std::size_t expectedSize = 0;
    for (const auto& line : lines)
        expectedSize += line.size() + 2;
    QCOMPARE(text.size(), expectedSize);
    QCOMPARE(std::count(text.begin(), text.end(), '\n'), 50);
    std::size_t crlf = 0;
    for (auto pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2))
        ++crlf;
    QCOMPARE(crlf, std::size_t(50));
    QVERIFY(text.ends_with("\r\n?>\r\n"));
    QVERIFY(!text.starts_with("\xEF\xBB\xBF"));
}

void TestConfigText::escaping_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("plain") << QByteArray("orvanedb") << QByteArray("orvanedb");
    QTest::newRow("dollar") << QByteArray("a$b") << QByteArray("a\\$b");
    QTest::newRow("double quote") << QByteArray("say \"hi\"") << QByteArray("say \\\"hi\\\"");
    QTest::newRow("backslash") << QByteArray("C:\\db") << QByteArray("C:\\\\db");
    QTest::newRow("backslash n") << QByteArray("\\n") << QByteArray("\\\\n");
    QTest::newRow("interpolation") << QByteArray("{$x}") << QByteArray("{\\$x}");
    QTest::newRow("all three") << QByteArray("\\\"$") << QByteArray("\\\\\\\"\\$");
    QTest::newRow("single quote kept") << QByteArray("it's") << QByteArray("it's");
    QTest::newRow("spaces kept") << QByteArray("  pw  ") << QByteArray("  pw  ");
    QTest::newRow("closing tag") << QByteArray("?>") << QByteArray("?>");
    QTest::newRow("comment end") << QByteArray("*/") << QByteArray("*/");
    QTest::newRow("utf-8") << QByteArray("p\xC3\xA4ss\xE2\x82\xAC")
                           << QByteArray("p\xC3\xA4ss\xE2\x82\xAC");
    QTest::newRow("nul") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
    // In multi-byte code pages 0x5C may be a trail byte; PHP reads bytes, so it is escaped too.
    QTest::newRow("trail byte") << QByteArray("\x95\x5C") << QByteArray("\x95\x5C\x5C");
}

void TestConfigText::escaping() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, written);
    QCOMPARE(QByteArray::fromStdString(EscapePhpString(typed.toStdString())), written);
}

// Each value goes between the quotes of its own assignment, escaped, with the layout around it.
// Building depends on the values alone: the start-up values give the typed-in reference file
// again after other values were built.
void TestConfigText::valuesLandInTheirAssignments() {
    const std::optional<QByteArray> reference = test::ReferenceFile("startup-config.php");
    QVERIFY(reference.has_value());
    const std::string startup = reference->toStdString();

    ConfigValues values;
    int n = 0;
    for (const FieldFacts& facts : kFieldFacts)
        values[facts.field] = " v" + std::to_string(n++) + "$ ";
    const std::vector<std::string> lines = LinesOf(BuildConfigText(values));
    QCOMPARE(lines.size(), std::size_t(50));
    const std::array<std::pair<int, std::string>, kFieldCount> expected{{
        {38, R"($dbhost     = " v0\$ ";   // You database host;)"},
        {39, R"($dbname     = " v1\$ "; // Your database name;)"},
        {40, R"($dbusername = " v2\$ ";            // Your database username;)"},
        {41, R"($dbpassword = " v3\$ ";            // Your database password (safe);)"},
        {43, R"($adminusername = " v4\$ ";    // Admin Panel username (read above))"},
        {44, R"($adminpassword = " v5\$ ";    // Admin Panel password (read above))"},
        {46, R"($addmemberpwrd = " v6\$ "; // Add Member Page password (read above))"},
        {48, R"($tblprefix  = " v7\$ ";         //Table prefix.)"},
    }};
    for (const auto& [lineNumber, text] : expected)
        QCOMPARE(lines.at(std::size_t(lineNumber - 1)), text);
    for (int blank : {42, 45, 47, 49})
        QVERIFY(lines.at(std::size_t(blank - 1)).empty());

    // One value changed among the start-up ones changes its own line alone.
    ConfigValues changed = StartupValues();
    changed[Field::Host] = "db.example";
    std::vector<std::string> expectedLines = LinesOf(startup);
    expectedLines.at(37) = R"($dbhost     = "db.example";   // You database host;)";
    const std::vector<std::string> changedLines = LinesOf(BuildConfigText(changed));
    QCOMPARE(changedLines.size(), std::size_t(50));
    QCOMPARE(changedLines.size(), expectedLines.size());
    for (std::size_t i = 0; i < changedLines.size(); ++i)
        QCOMPARE(changedLines[i], expectedLines[i]);
    QCOMPARE(QByteArray::fromStdString(BuildConfigText(StartupValues())), *reference);
}

void TestConfigText::encodingKeepsEveryCharacter() {
#ifdef Q_OS_WIN
    // Windows stores the ANSI code page: Windows-1252 where the tests run.
    const std::string typed = "  P\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC\\\"$ ";
    const std::string stored = "  P\xE4ssw\xF6rd \x80\\\"$ ";
    const std::string suffix = " \xFC\x80";
#else
    // A byte-order mark, a noncharacter and the last code point are characters like any other.
    const std::string typed = "\xEF\xBB\xBF  P\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC\\\"$ "
                              "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF "
                              "\xF4\x8F\xBF\xBF";
    const std::string& stored = typed;
    const std::string suffix = " \xC3\xBC\xE2\x82\xAC";
#endif
    QCOMPARE(EncodeValue(typed, "Admin Password"), stored);

    FieldMap<std::string> texts;
    for (const FieldFacts& facts : kFieldFacts)
        texts[facts.field] = std::string(facts.variable) + " \xC3\xBC\xE2\x82\xAC"; // " ü€"
    const ConfigValues values = EncodeConfigValues(texts);
    for (const FieldFacts& facts : kFieldFacts)
        QCOMPARE(values[facts.field], std::string(facts.variable) + suffix);
}

// Text that is not UTF-8 is refused, and the message names the field by its caption.
void TestConfigText::encodingRefusesWhatItCannotStore_data() {
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("value");
    const std::pair<const char*, QByteArray> values[] = {
        {"lone surrogate", "ok\xED\xA0\x80ok"},
        {"overlong slash", "ok\xC0\xAFok"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"cut short", "ok\xE2\x82"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"lone continuation byte", "\x80ok"},
        {"byte FF", "ok\xFF"},
        {"Latin-1", "P\xE4ssw\xF6rd"},
    };
    for (const FieldFacts& facts : kFieldFacts) {
        for (const auto& [name, value] : values) {
            QTest::addRow("%s, %s", facts.caption, name)
                << facts.field << QString::fromLatin1(facts.caption) << value;
        }
    }
}

void TestConfigText::encodingRefusesWhatItCannotStore() {
    QFETCH(Field, field);
    QFETCH(QString, caption);
    QFETCH(QByteArray, value);
    FieldMap<std::string> texts;
    texts[field] = value.toStdString();
    try {
        EncodeConfigValues(texts);
        QFAIL("a character that cannot be stored was accepted");
    } catch (const EncodingError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("The value of \"%1\" holds a character that this system's text "
                                "encoding cannot store, so the file was not saved")
                     .arg(caption));
    }
}

QTEST_GUILESS_MAIN(TestConfigText)
#include "tst_configtext.moc"
