// Saving on Windows: creating and replacing config.php in one step, keeping what the old file had,
// and the system's own text for each failure, with the old file left as it was.
#include "config/SaveConfigFile.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <windows.h>

using namespace orvane;

namespace {

const std::string kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";
const QByteArray kOld = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";

QString ErrorOf(const QString& path, std::string_view bytes = kText) {
    try {
        SaveConfigFile(path, bytes);
    } catch (const SaveError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

DWORD AttributesOf(const QString& path) {
    return ::GetFileAttributesW(Wide(path).c_str());
}

// Keeps a file open the way another program may, sharing it with no one.
class HeldOpen {
public:
    explicit HeldOpen(const QString& path)
        : handle_(::CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool open() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

using Setup = std::function<QString(const QString& dir)>; // makes the case, returns the path

// The system's texts differ between Windows and Wine, which the tests also run under.
bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The reason as Windows words it, or as Wine does.
QString Reason(const char* windows, const char* wine) {
    return QString::fromLatin1(UnderWine() ? wine : windows);
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestFileReplaceWindows : public QObject {
    Q_OBJECT

private slots:
    void createsTheFile();
    void replacesTheFileKeepingItsAttributes();
    void longestNameIsReplaced();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void heldOpenFileIsNotTouched();
    void fullDiskKeepsTheOldFile();
};

void TestFileReplaceWindows::createsTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    SaveConfigFile(path, kText);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplaceWindows::replacesTheFileKeepingItsAttributes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    QVERIFY(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    SaveConfigFile(path, kText);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QVERIFY(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

// The temporary names must fit beside a name of the file system's full length (255).
void TestFileReplaceWindows::longestNameIsReplaced() {
    if (!UnderWine())
        QSKIP("the whole path exceeds MAX_PATH; Windows takes it only with long paths enabled");
    QTemporaryDir dir;
    const QString name = QString(250, 'n') + ".php";
    const QString path = dir.filePath(name);
    QVERIFY(test::WriteFileBytes(path, kOld));
    QCOMPARE(ErrorOf(path), QStringLiteral("no error"));
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{name});
}

void TestFileReplaceWindows::failureKeepsTheOldFile_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder")
        << Setup([](const QString& dir) { return dir + "/missing/config.php"; })
        << Reason("The system cannot find the path specified", "Path not found");
    QTest::newRow("read-only file") << Setup([](const QString& dir) {
        const QString path = dir + "/config.php";
        if (!test::WriteFileBytes(path, kOld))
            return QString();
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY);
        return path;
    }) << Reason("Access is denied", "Access denied");
    QTest::newRow("a folder of that name") << Setup([](const QString& dir) {
        QDir(dir).mkdir("config.php");
        return dir + "/config.php";
    }) << Reason("Access is denied", "Access denied");
    QTest::newRow("invalid name")
        << Setup([](const QString& dir) { return dir + "/con<fig>.php"; })
        << Reason("The filename, directory name, or volume label syntax is incorrect",
                  "Invalid name");
}

void TestFileReplaceWindows::failureKeepsTheOldFile() {
    QFETCH(Setup, setup);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = setup(dir.path());
    const QStringList before = test::FolderEntries(dir.path());
    const QString expected =
        QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
    QCOMPARE(ErrorOf(path), expected);
    QCOMPARE(test::FolderEntries(dir.path()), before);
    if (QFileInfo(path).isFile()) {
        QCOMPARE(test::ReadFileBytes(path), kOld);
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

void TestFileReplaceWindows::heldOpenFileIsNotTouched() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    {
        HeldOpen other(path);
        QVERIFY(other.open());
        QCOMPARE(ErrorOf(path),
                 QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(QDir::toNativeSeparators(path),
                          Reason("The process cannot access the file because it is being used "
                                 "by another process",
                                 "Sharing violation")));
    }
    QCOMPARE(test::ReadFileBytes(path), kOld);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

// scripts/test-windows names a folder on a small file system in ORVANE_SMALL_DISK.
void TestFileReplaceWindows::fullDiskKeepsTheOldFile() {
    const QString small = qEnvironmentVariable("ORVANE_SMALL_DISK");
    if (small.isEmpty())
        QSKIP("ORVANE_SMALL_DISK names no small file system");
    QTemporaryDir dir(small + "/full-XXXXXX");
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    const std::string tooBig(8 << 20, 'x');
    QCOMPARE(ErrorOf(path, tooBig), QStringLiteral("Stream write error"));
    QCOMPARE(test::ReadFileBytes(path), kOld);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

QTEST_GUILESS_MAIN(TestFileReplaceWindows)
#include "tst_filereplacewindows.moc"
