// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Saving on Windows: creating and replacing config.php in one step, keeping what the old file had
// (its other hard links too), following a symbolic link, never taking a name that exists, leaving
// no temporary files behind, and the system's own text for each failure, with the old file left as
// it was.
#include "config/SaveConfigFile.h"
#include "filereplace/windows/FileIo.h"
#include "filereplace/windows/ReturnBackup.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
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

// The file's identity and its number of names, or nothing when it cannot be opened.
struct FileIdentity {
    DWORD volume, indexHigh, indexLow, links;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const QString& path) {
    const HANDLE handle = ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                        information.nFileIndexLow, information.nNumberOfLinks};
}

// Wine's own function, from a Windows name to the Unix one; null on Windows.
using UnixNameFunction = char*(__cdecl*)(const wchar_t*);
UnixNameFunction WineUnixName() {
    return reinterpret_cast<UnixNameFunction>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

QString UnixPath(const QString& path) {
    char* name = WineUnixName()(Wide(path).c_str());
    const QString text = name ? QString::fromUtf8(name) : QString();
    ::HeapFree(::GetProcessHeap(), 0, name);
    return text;
}

// Starts a program of the Unix side under Wine, which runs it detached: its end is seen in what
// it changes. `program` is a Unix path, such as /bin/ln.
bool StartUnixProgram(const QString& program, const QStringList& arguments) {
    std::wstring command = Wide(program);
    for (const QString& argument : arguments)
        command += L" \"" + argument.toStdWString() + L"\"";
    const std::wstring executable = L"Z:" + Wide(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

bool WaitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A temporary folder that may hold symbolic links. Under Wine a link is one of the Unix side,
// which Wine's Windows functions follow even to delete it, so the folder is removed from the
// Unix side.
class LinkFolder {
public:
    LinkFolder() {
        if (WineUnixName() != nullptr)
            dir_.setAutoRemove(false);
    }
    ~LinkFolder() {
        if (dir_.autoRemove())
            return;
        const QString path = dir_.path();
        if (StartUnixProgram("/bin/rm", {"-rf", UnixPath(path)}))
            WaitFor([&path] { return !QFileInfo::exists(path); });
    }
    LinkFolder(const LinkFolder&) = delete;
    LinkFolder& operator=(const LinkFolder&) = delete;
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A symbolic link at `link` naming the existing file `target`. Windows makes one only with the
// privilege or in developer mode; Wine pretends to make one and makes nothing, so there the
// system's own ln makes it on the Unix side, which Wine shows to Windows programs as the file
// it names. Returns false when neither can.
bool MakeSymbolicLink(const QString& target, const QString& link) {
    if (::CreateSymbolicLinkW(Wide(link).c_str(), Wide(target).c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        ::GetFileAttributesW(Wide(link).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    if (WineUnixName() == nullptr ||
        !StartUnixProgram("/bin/ln", {"-s", UnixPath(target), UnixPath(link)}))
        return false;
    const QString folder = QFileInfo(link).absolutePath();
    const QString name = QFileInfo(link).fileName();
    return WaitFor([&] { return test::FolderEntries(folder).contains(name); });
}

// The id of a process that has ended.
DWORD EndedProcessId() {
    QProcess process;
    process.start("cmd.exe", {"/c", "exit"});
    if (!process.waitForStarted())
        return 0;
    const DWORD id = DWORD(process.processId());
    process.waitForFinished();
    return id;
}

// A new folder on the small file system that scripts/test-windows names in ORVANE_SMALL_DISK;
// null when there is none.
std::unique_ptr<QTemporaryDir> SmallDiskFolder(const char* name) {
    const QString small = qEnvironmentVariable("ORVANE_SMALL_DISK");
    if (small.isEmpty())
        return nullptr;
    return std::make_unique<QTemporaryDir>(small + "/" + name + "-XXXXXX");
}

QString CannotCreate(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), reason);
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
    void hardLinkedFileIsRewrittenInPlace_data();
    void hardLinkedFileIsRewrittenInPlace();
    void symbolicLinkIsFollowed();
    void nameThatExistsIsNotTaken();
    void newFileOnlyTakesAFreeName_data();
    void newFileOnlyTakesAFreeName();
    void deviceNamesAreRefused_data();
    void deviceNamesAreRefused();
    void namesLikeDevicesAreSaved_data();
    void namesLikeDevicesAreSaved();
    void longPathIsSaved();
    void leftoversOfEndedSavesAreRemoved();
    void backupIsReturnedOrKept_data();
    void backupIsReturnedOrKept();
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

void TestFileReplaceWindows::fullDiskKeepsTheOldFile() {
    const std::unique_ptr<QTemporaryDir> small = SmallDiskFolder("full");
    if (!small)
        QSKIP("ORVANE_SMALL_DISK names no small file system");
    const QTemporaryDir& dir = *small;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    const std::string tooBig(8 << 20, 'x');
    QCOMPARE(ErrorOf(path, tooBig), QStringLiteral("Stream write error"));
    QCOMPARE(test::ReadFileBytes(path), kOld);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplaceWindows::hardLinkedFileIsRewrittenInPlace_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("the new text in place") << false;
    QTest::newRow("the old text kept on a full disk") << true;
}

// Another name of the file would keep the old text if a new file took this one's place; a failed
// rewrite puts the old text back.
void TestFileReplaceWindows::hardLinkedFileIsRewrittenInPlace() {
    QFETCH(bool, fullDisk);
    const std::unique_ptr<QTemporaryDir> folder =
        fullDisk ? SmallDiskFolder("links") : std::make_unique<QTemporaryDir>();
    if (!folder)
        QSKIP("ORVANE_SMALL_DISK names no small file system");
    const QTemporaryDir& dir = *folder;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config.php");
    const QString other = dir.filePath("other.php");
    const QByteArray old = kOld + QByteArray(4096, '#'); // longer than the new text
    QVERIFY(test::WriteFileBytes(path, old));
    QVERIFY(::CreateHardLinkW(Wide(other).c_str(), Wide(path).c_str(), nullptr));
    const std::optional<FileIdentity> before = IdentityOf(path);
    QVERIFY(before.has_value());
    QCOMPARE(before->links, DWORD(2));

    const std::string bytes = fullDisk ? std::string(8 << 20, 'x') : kText;
    QCOMPARE(ErrorOf(path, bytes),
             fullDisk ? QStringLiteral("Stream write error") : QStringLiteral("no error"));
    const QByteArray expected = fullDisk ? old : QByteArray::fromStdString(kText);
    ORVANE_COMPARE_FILE(path, expected);
    ORVANE_COMPARE_FILE(other, expected);
    QCOMPARE(IdentityOf(path), before);
    QCOMPARE(IdentityOf(other), before);
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{"config.php", "other.php"}));
}

// The file that the link names gets the new text, in its own folder; the link stays a link.
void TestFileReplaceWindows::symbolicLinkIsFollowed() {
    LinkFolder dir;
    QVERIFY(QDir(dir.path()).mkdir("site"));
    const QString target = dir.filePath("site/config.php");
    const QString link = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(target, kOld));
    if (!MakeSymbolicLink(target, link))
        QSKIP("this system makes no symbolic links for this user");
    QCOMPARE(ErrorOf(link), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(target, QByteArray::fromStdString(kText));
    ORVANE_COMPARE_FILE(link, QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.filePath("site")), QStringList{"config.php"});
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{"config.php", "site"}));
    QVERIFY(IdentityOf(link) == IdentityOf(target));
}

// A name taken by something that does not open as a file, here a link naming nothing, stands for
// a file made after the save looked: the new file does not take it.
void TestFileReplaceWindows::nameThatExistsIsNotTaken() {
    LinkFolder dir;
    const QString link = dir.filePath("config.php");
    const QString missing = dir.filePath("missing.php");
    QVERIFY(test::WriteFileBytes(missing, kOld));
    if (!MakeSymbolicLink(missing, link))
        QSKIP("this system makes no symbolic links for this user");
    QVERIFY(QFile::remove(missing));
    QCOMPARE(ErrorOf(link), CannotCreate(link, Reason("Cannot create a file when that file "
                                                      "already exists",
                                                      "File already exists")));
    QVERIFY(!QFileInfo::exists(missing));
    // Still the link: it shows the file once that is there again.
    QVERIFY(test::WriteFileBytes(missing, kOld));
    ORVANE_COMPARE_FILE(link, kOld);
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{"config.php", "missing.php"}));
}

void TestFileReplaceWindows::newFileOnlyTakesAFreeName_data() {
    QTest::addColumn<QString>("taker"); // what has the name already; empty: nothing
    QTest::newRow("free name") << "";
    QTest::newRow("a file") << "file";
    QTest::newRow("a read-only file") << "read-only file";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link that leads nowhere") << "dangling link";
}

// Creating never replaces: whatever has the name stays as it was, and a link is not followed.
void TestFileReplaceWindows::newFileOnlyTakesAFreeName() {
    QFETCH(QString, taker);
    LinkFolder dir;
    const QString path = dir.filePath("config.php");
    const QString elsewhere = dir.filePath("elsewhere.php");
    if (taker.endsWith("file"))
        QVERIFY(test::WriteFileBytes(path, kOld));
    if (taker == "read-only file")
        QVERIFY(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    if (taker == "folder")
        QVERIFY(QDir(dir.path()).mkdir("config.php"));
    if (taker == "dangling link") {
        QVERIFY(test::WriteFileBytes(elsewhere, kOld));
        if (!MakeSymbolicLink(elsewhere, path))
            QSKIP("this system makes no symbolic links for this user");
        QVERIFY(QFile::remove(elsewhere));
    }
    const std::optional<FileIdentity> before = IdentityOf(path);

    bool created = false;
    try {
        created = CreateConfigFile(path, kText);
    } catch (const SaveError& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(created, taker.isEmpty());
    if (created)
        ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    if (taker.endsWith("file")) {
        ORVANE_COMPARE_FILE(path, kOld);
        QCOMPARE(IdentityOf(path), before);
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    QStringList expected{"config.php"};
    if (taker == "dangling link") {
        QVERIFY(!QFileInfo::exists(elsewhere)); // not followed
        // Still the link: it shows the file once that is there again. (Wine lists no link that
        // leads nowhere.)
        QVERIFY(test::WriteFileBytes(elsewhere, kOld));
        ORVANE_COMPARE_FILE(path, kOld);
        expected << "elsewhere.php";
    }
    QCOMPARE(test::FolderEntries(dir.path()), expected);
}

void TestFileReplaceWindows::deviceNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"NUL", "nul.php", "Con.tar.gz", "PRN.php", "aux.PHP", "COM1.php", "com9 .php", "LPT1",
          "lpt0.php", "Nul.php.", "con.php . ", "COM\u00b9.php"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// Opening a device may act on it: such a name is refused before anything is opened.
void TestFileReplaceWindows::deviceNamesAreRefused() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + name;
    QCOMPARE(ErrorOf(path),
             CannotCreate(path, QStringLiteral("It is a device, not a regular file")));
    QCOMPARE(test::FolderEntries(dir.path()), QStringList());
}

void TestFileReplaceWindows::namesLikeDevicesAreSaved_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"NULL.php", "com10.php", "xcon.php", "lpt.php", "con_fig.php"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFileReplaceWindows::namesLikeDevicesAreSaved() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QCOMPARE(ErrorOf(path), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{name});
}

// Beyond MAX_PATH (260), made and then replaced.
void TestFileReplaceWindows::longPathIsSaved() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QString(120, 'a') + "/" + QString(120, 'b'));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/" + QString(60, 'c') + ".php";
    QVERIFY(QDir::toNativeSeparators(path).size() > MAX_PATH);
    QCOMPARE(ErrorOf(path, kOld.toStdString()), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, kOld);
    QCOMPARE(ErrorOf(path), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(folder), QStringList{QFileInfo(path).fileName()});
}

// A save that was killed leaves its temporary files, named .~ov<new|old>-<process>-<number>; the
// next save into that folder removes those of ended processes, unless some program has one open
// or it is read-only (a backup kept because it could not be put back).
void TestFileReplaceWindows::leftoversOfEndedSavesAreRemoved() {
    const DWORD ended = EndedProcessId();
    QVERIFY(ended != 0);
    const QString own = QString::number(::GetCurrentProcessId());
    const QString gone = QString::number(ended);
    QTemporaryDir dir;
    const QStringList stale{".~ovnew-" + gone + "-0", ".~ovold-" + gone + "-1"};
    const QStringList kept{".~ovnew-" + own + "-0", ".~ovnew-" + gone + "-2",
                           ".~ovold-" + gone + "-3", ".~ovnew-" + gone + "-x",
                           ".~ovtmp-" + gone + "-4"};
    for (const QString& name : stale + kept)
        QVERIFY(test::WriteFileBytes(dir.filePath(name), kOld));
    HeldOpen other(dir.filePath(kept[1]));
    QVERIFY(other.open());
    QVERIFY(::SetFileAttributesW(Wide(dir.filePath(kept[2])).c_str(), FILE_ATTRIBUTE_READONLY));
    QCOMPARE(ErrorOf(dir.filePath("config.php")), QStringLiteral("no error"));
    QStringList expected = kept;
    expected << "config.php";
    expected.sort();
    QCOMPARE(test::FolderEntries(dir.path()), expected);
    ::SetFileAttributesW(Wide(dir.filePath(kept[2])).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// When the new file could not take the old one's place after the old one was moved to the backup
// name (which Wine's ReplaceFileW cannot be made to do), the backup is moved back; if a file took
// the name meanwhile, that file stays and the backup is kept, read-only, through later saves.
void TestFileReplaceWindows::backupIsReturnedOrKept_data() {
    QTest::addColumn<bool>("nameTaken");
    QTest::newRow("name free") << false;
    QTest::newRow("name taken meanwhile") << true;
}

void TestFileReplaceWindows::backupIsReturnedOrKept() {
    QFETCH(bool, nameTaken);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const QByteArray newcomer = "<?php /* another program's */ ?>";
    if (nameTaken)
        QVERIFY(test::WriteFileBytes(path, newcomer));
    filereplace::windows::TemporaryFile backup =
        filereplace::windows::TemporaryFile::In(Wide(dir.path() + "/"), L"old", false);
    QVERIFY(!backup.name().empty());
    QVERIFY(filereplace::windows::WriteAllAt(backup.handle(), kOld.toStdString(), 0));
    QVERIFY(backup.Close());
    const QString backupName = QFileInfo(QString::fromStdWString(backup.name())).fileName();

    const filereplace::Failure failure = filereplace::windows::ReturnBackup(backup, Wide(path));
    QVERIFY(failure.stage == filereplace::Failure::Stage::Writing);
    QCOMPARE(failure.reason.category(), std::system_category());
    if (!nameTaken) {
        QCOMPARE(failure.reason.value(), ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        ORVANE_COMPARE_FILE(path, kOld);
        QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
        return;
    }
    QCOMPARE(failure.reason.value(), ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    ORVANE_COMPARE_FILE(path, newcomer);
    const QString kept = dir.filePath(backupName);
    ORVANE_COMPARE_FILE(kept, kOld);
    QVERIFY(AttributesOf(kept) & FILE_ATTRIBUTE_READONLY);
    // A later save into the folder leaves it.
    QCOMPARE(ErrorOf(path), QStringLiteral("no error"));
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{backupName, "config.php"}));
    ::SetFileAttributesW(Wide(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
}

QTEST_GUILESS_MAIN(TestFileReplaceWindows)
#include "tst_filereplacewindows.moc"
