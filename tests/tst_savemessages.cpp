// The tool's messages for a save that failed: the path shown made absolute, and the system's
// text trimmed and in the user's language and encoding.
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
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QByteArray kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";
const QByteArray kOld = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";

QString Save(const QString& path) {
    try {
        SaveConfigFile(path, {kText.constData(), std::size_t(kText.size())});
    } catch (const SaveError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

QString CannotCreate(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

} // namespace

class TestSaveMessages : public QObject {
    Q_OBJECT

private slots:
    void relativePathIsShownAbsolute();
    void systemTextIsTrimmed_data();
    void systemTextIsTrimmed();
    void systemTextInANonUtf8Locale();
};

void TestSaveMessages::relativePathIsShownAbsolute() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QCOMPARE(Save("nowhere/config.php"),
             CannotCreate(QFileInfo(dir.path()).canonicalFilePath() + "/nowhere/config.php",
                          "No such file or directory"));
}

void TestSaveMessages::systemTextIsTrimmed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("Windows style") << "Access is denied.\r\n"
                                   << "Access is denied";
    QTest::newRow("spaces and periods mixed") << "x . "
                                              << "x";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only periods") << "..."
                                  << "";
    QTest::newRow("control characters") << QStringLiteral("Disk full\t\x01\x7f") << "Disk full";
    QTest::newRow("inner periods kept") << "e.g. no file"
                                        << "e.g. no file";
    QTest::newRow("nothing to trim") << "Permission denied"
                                     << "Permission denied";
}

void TestSaveMessages::systemTextIsTrimmed() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimSystemText(text), trimmed);
}

// The system's text comes in the user's language and that locale's encoding; the box must show
// it right even where that encoding is not UTF-8.
void TestSaveMessages::systemTextInANonUtf8Locale() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    QVERIFY(::chmod(NativePath(path).constData(), 0444) == 0);
    QVERIFY(OpenToAll(dir.path()));
    const ChildRun run = RunInChild(
        [&] {
            ::unsetenv("LANGUAGE");
            if (std::setlocale(LC_ALL, "fr_FR.ISO-8859-1") == nullptr)
                return QStringList{"no locale fr_FR.ISO-8859-1"};
            return QStringList{Save(path)};
        },
        "nobody");
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, QStringLiteral("Permission non accordée"))});
    ORVANE_COMPARE_FILE(path, kOld);
}

QTEST_GUILESS_MAIN(TestSaveMessages)
#include "tst_savemessages.moc"
