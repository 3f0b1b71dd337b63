// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// PHP itself reads generated files back: it must print nothing and see every value byte for byte.
#include "config/ConfigReader.h"
#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"
#include "tests/FieldFacts.h"
#include "tests/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace orvane;

class TestPhpRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void hostileValues_data();
    void hostileValues();
    void seededRandomValues();
    void valueStartingWithByteOrderMarkReachesPhp();

private:
    // Writes one file per set of values and has PHP read them all back in a single run; then the
    // tool reads each file back, and writing what it read gives the same bytes again.
    void CheckWithPhp(const std::vector<ConfigValues>& sets);
    QTemporaryDir dir_;
};

void TestPhpRoundTrip::CheckWithPhp(const std::vector<ConfigValues>& sets) {
    QVERIFY(dir_.isValid());
    QStringList files;
    QByteArray expected;
    for (std::size_t n = 0; n < sets.size(); ++n) {
        const QString path = dir_.filePath(QStringLiteral("config-%1.php").arg(n));
        SaveConfigFile(path.toStdString(), BuildConfigText(sets[n]));
        files << path;
        for (const FieldFacts& facts : kFieldFacts) // read-config.php prints them in this order
            expected += test::Hex(sets[n][facts.field]) + '\n';
    }
    const auto php = test::ReadConfigsWithPhp(files);
    QCOMPARE(php.err, QByteArray());
    QCOMPARE(php.exitCode, 0);
    const QList<QByteArray> got = php.out.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (got[i] != want[i])
            QFAIL(
                qPrintable(QStringLiteral("file %1, variable %2: PHP read %3 for %4")
                               .arg(i / qsizetype(kFieldCount))
                               .arg(QLatin1String(kFieldFacts[i % qsizetype(kFieldCount)].variable))
                               .arg(QString::fromLatin1(got[i].left(80)))
                               .arg(QString::fromLatin1(want[i].left(80)))));
    }
    for (std::size_t n = 0; n < sets.size(); ++n) {
        const std::optional<QByteArray> bytes = test::ReadFileBytes(files[qsizetype(n)]);
        QVERIFY(bytes);
        if (std::size_t(bytes->size()) > kLargestConfigFile)
            continue; // refused unread, as no file of the tool's own is so large
        const ConfigValues read = ReadConfigText(bytes->toStdString(), "config.php");
        for (Field field : kAllFields)
            QCOMPARE(read[field], sets[n][field]);
        QCOMPARE(QByteArray::fromStdString(BuildConfigText(read)), *bytes);
    }
}

void TestPhpRoundTrip::hostileValues_data() {
    QTest::addColumn<QByteArray>("value");
    QByteArray allBytes;
    for (int b = 1; b <= 0xFF; ++b) {
        if (b != '\r' && b != '\n')
            allBytes += char(b);
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("quotes") << QByteArray(R"(" ' "")");
    QTest::newRow("dollar") << QByteArray("$dbhost$");
    QTest::newRow("interpolation") << QByteArray("{$x} ${y} $z[0] $a->b");
    QTest::newRow("backslash n") << QByteArray(R"(\n\t\x41\u{41}\)");
    QTest::newRow("trailing backslash") << QByteArray("pw\\");
    QTest::newRow("closing tag") << QByteArray("?> <?php echo 1; ?>");
    QTest::newRow("comment end") << QByteArray("*/ // /* #");
    QTest::newRow("nul") << QByteArray("a\0b\0", 4);
    QTest::newRow("every byte but CR and LF") << allBytes;
    QTest::newRow("spaces") << QByteArray("  both ends  ");
    QTest::newRow("utf-8 from typed text")
        << QByteArray::fromStdString(EncodeValue("Grüße € 日本 😀", "Database Password"));
    QTest::newRow("one megabyte") << QByteArray(1 << 20, '$').append(allBytes);
}

void TestPhpRoundTrip::hostileValues() {
    QFETCH(QByteArray, value);
    // Each value in every field, and the start-up values around it in a second file.
    ConfigValues everywhere;
    everywhere.Fill(value.toStdString());
    ConfigValues one = StartupValues();
    one[Field::Password] = value.toStdString();
    CheckWithPhp({everywhere, one});
}

// Thousands of random values, biased towards the characters that matter to PHP.
void TestPhpRoundTrip::seededRandomValues() {
    std::mt19937 random(20261216);
    const std::string special = "\\\"$'{}?>*/ \t\x7F\xFF";
    std::uniform_int_distribution<int> length(0, 48), byte(0, 255), pick(0, 3);
    std::vector<ConfigValues> sets(500);
    for (auto& set : sets) {
        for (Field field : kAllFields) {
            std::string& value = set[field];
            const int n = length(random);
            for (int i = 0; i < n; ++i) {
                char c = pick(random) == 0 ? special[std::size_t(byte(random)) % special.size()]
                                           : char(byte(random));
                if (c == '\r' || c == '\n')
                    c = '\\';
                value += c;
            }
        }
    }
    CheckWithPhp(sets);
}

// U+FEFF is an ordinary character inside a password; UTF-8 stores it as EF BB BF, and PHP reads
// it back as the value's first bytes.
void TestPhpRoundTrip::valueStartingWithByteOrderMarkReachesPhp() {
    const std::string typed = "\xEF\xBB\xBFpw";
    std::string value;
    try {
        value = EncodeValue(typed, "Database Password");
    } catch (const EncodingError& error) {
        QFAIL(error.what());
    }
    QCOMPARE(QByteArray::fromStdString(value), QByteArray("\xEF\xBB\xBFpw"));
    ConfigValues values = StartupValues();
    values[Field::Password] = value;
    CheckWithPhp({values});
}

QTEST_GUILESS_MAIN(TestPhpRoundTrip)
#include "tst_phproundtrip.moc"
