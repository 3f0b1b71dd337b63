// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Saving on Windows: creating and replacing config.php in one step, keeping what the old file had
// (its other hard links and its DACL too), giving a new file its folder's rights, following this
// user's links and refusing another user's link or planted file, never taking a name that exists,
// waiting a bounded time for a program that holds the file, leaving no temporary files behind and
// never removing anything else, temporary files that only their owner can use, and the system's
// own text for each failure, with the old file left as it was.
#include "config/SaveConfigFile.h"
#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/FileIo.h"
#include "filereplace/windows/ReturnBackup.h"
#include "filereplace/windows/UniqueHandle.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <aclapi.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <sddl.h>
#include <thread>
#include <vector>
#include <windows.h>

using namespace orvane;
using filereplace::windows::UniqueHandle;

namespace {

const std::string kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";
const QByteArray kOld = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";

std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

DWORD AttributesOf(const QString& path) {
    return ::GetFileAttributesW(Wide(path).c_str());
}

// How another program may hold a file open.
enum class Holding {
    Exclusively,     // sharing it with no one: a virus scanner, say
    SharingRead,     // sharing reading only, as most programs that read a file do
    SharingAll,      // sharing reading, writing and deletion: a viewer, an editor
    LockingItsStart, // sharing all, but with its first byte locked
};

// Keeps a file open the way another program may, sharing it with no one unless told.
class HeldOpen {
public:
    explicit HeldOpen(const QString& path, Holding holding = Holding::Exclusively) {
        DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        if (holding == Holding::Exclusively)
            share = 0;
        if (holding == Holding::SharingRead)
            share = FILE_SHARE_READ;
        handle_ = UniqueHandle(::CreateFileW(Wide(path).c_str(), GENERIC_READ, share, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        OVERLAPPED start{};
        if (holding == Holding::LockingItsStart && IsOpen() &&
            !::LockFileEx(handle_.Get(), LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
            Release();
    }
    bool IsOpen() const { return handle_.Valid(); }
    // Lets go of the file, as the other program closing it; its locks go with it.
    void Release() { static_cast<void>(handle_.Close()); }

private:
    UniqueHandle handle_;
};

// A save's pause between attempts that counts its calls and, at the first, runs `first` (the
// other program letting go, say). It does not wait: the other program has let go by then.
struct CountedPause {
    int calls = 0;
    std::function<void()> first;

    filereplace::Pause Hook() {
        return [this](std::chrono::milliseconds) {
            if (calls++ == 0 && first)
                first();
            return true;
        };
    }
};

// A file that Windows names, with other hard links or not, under another program's hold.
void AddHeldFileColumns() {
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<Holding>("holding");
}

// A config.php of kOld bytes in `dir`, with a second name other.php when `hardLinked`.
bool MakeOldFile(const QTemporaryDir& dir, bool hardLinked) {
    const QString path = dir.filePath("config.php");
    return test::WriteFileBytes(path, kOld) &&
           (!hardLinked || ::CreateHardLinkW(Wide(dir.filePath("other.php")).c_str(),
                                             Wide(path).c_str(), nullptr));
}

QStringList OldFileNames(bool hardLinked) {
    return hardLinked ? QStringList{"config.php", "other.php"} : QStringList{"config.php"};
}

// The path of the folder `folder` in another form of GetFinalPathNameByHandleW:
// VOLUME_NAME_NT (\Device\HarddiskVolume1\...), VOLUME_NAME_GUID (\\?\Volume{...}\...).
QString FolderPathAs(const QString& folder, DWORD form) {
    const UniqueHandle handle(::CreateFileW(Wide(folder).c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                            nullptr));
    if (!handle.Valid())
        return {};
    wchar_t path[4096];
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle.Get(), path, DWORD(std::size(path)), form);
    return length == 0 || length >= std::size(path) ? QString()
                                                    : QString::fromWCharArray(path, int(length));
}

// A last-access time of 1970-01-01 00:00:00.2718281 UTC, in 100 ns since 1601-01-01: the one that
// earlier versions gave their temporary files, and removed them by.
constexpr ULONGLONG kEarlierMark = 116444736002718281ULL;

bool SetLastAccess(const QString& path, ULONGLONG time) {
    const UniqueHandle handle(::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const FILETIME access{DWORD(time), DWORD(time >> 32)};
    return handle.Valid() && ::SetFileTime(handle.Get(), nullptr, &access, nullptr);
}

using Setup = std::function<QString(const QString& dir)>; // makes the case, returns the path

// The SID of the user that the tests run as, in the system's text form.
QString UserSid() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened))
        return {};
    const UniqueHandle token(opened);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    wchar_t* text = nullptr;
    const bool known =
        size != 0 && ::GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
    QString sid = known ? QString::fromWCharArray(text) : QString();
    ::LocalFree(text);
    return sid;
}

// The DACL of the file at `path` in the system's text form (SDDL), or why it cannot be read.
QString DaclText(const QString& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (const DWORD error =
            ::GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &descriptor))
        return QStringLiteral("unreadable: error %1").arg(error);
    wchar_t* text = nullptr;
    const bool converted = ::ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
    QString sddl = converted ? QString::fromWCharArray(text) : QStringLiteral("unconvertible");
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return sddl;
}

// Sets the DACL of the file at `path` as written, ACEs and protection.
bool SetDacl(const QString& path, const QString& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            sddl.toStdWString().c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    const bool set =
        ::SetFileSecurityW(Wide(path).c_str(), DACL_SECURITY_INFORMATION, descriptor) != 0;
    ::LocalFree(descriptor);
    return set;
}

// The DACL of a file that only the user may use, as WithoutAutoInherited shows it. Wine keeps a
// file's rights as its Unix permission bits and shows them with an ACE for the local system first
// and no protection, whatever DACL the file was made with.
QString OwnerOnlyDacl() {
    return QString(test::UnderWine() ? "D:(A;;FA;;;SY)(A;;FA;;;%1)" : "D:P(A;;FA;;;%1)")
        .arg(UserSid());
}

// A DACL's text less the flag that it takes part in inheritance (AI), which Windows may add and
// which says nothing of who may use the file.
QString WithoutAutoInherited(QString sddl) {
    const qsizetype aces = sddl.indexOf('(');
    if (sddl.startsWith("D:") && aces > 0)
        sddl.replace(2, aces - 2, sddl.mid(2, aces - 2).remove("AI"));
    return sddl;
}

// The reason as Windows words it, or as Wine does: their texts for system errors differ.
QString Reason(const char* windows, const char* wine) {
    return QString::fromLatin1(test::UnderWine() ? wine : windows);
}

// The file's identity and its number of names, or nothing when it cannot be opened.
struct FileIdentity {
    DWORD volume, indexHigh, indexLow, links;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const QString& path) {
    const UniqueHandle handle(::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                            nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &information))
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
    QString text = name ? QString::fromUtf8(name) : QString();
    ::HeapFree(::GetProcessHeap(), 0, name);
    return text;
}

// Starts a program of the Unix side under Wine, which runs it detached: its end is seen in what
// it changes. `program` is a Unix path, such as /bin/ln. Wine makes no process or thread handle
// for it and leaves `process` holding whatever its own stack held there: those values are never
// closed, as they may be the number of any handle this process has open (its event loop's, say).
bool StartUnixProgram(const QString& program, const QStringList& arguments) {
    std::wstring command = Wide(program);
    for (const QString& argument : arguments)
        command += L" \"" + argument.toStdWString() + L"\"";
    const std::wstring executable = L"Z:" + Wide(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    return ::CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process);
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
    // QTemporaryDir's names, as it stands in for one.
    QString path() const { return dir_.path(); }  // NOLINT(readability-identifier-naming)
    QString filePath(const QString& name) const { // NOLINT(readability-identifier-naming)
        return dir_.filePath(name);
    }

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

// Runs `command` in the Unix side's shell and waits for it to end, seen by the mark that it
// leaves beside `folder`. False when Wine could not run it.
bool RunUnixCommand(const QString& folder, const QString& command) {
    const QString mark = folder + ".done";
    return StartUnixProgram(
               "/bin/sh",
               {"-c", QStringLiteral("%1 && touch '%2'").arg(command, UnixPath(mark))}) &&
           WaitFor([&mark] { return QFileInfo::exists(mark); }) && QFile::remove(mark);
}

// A junction at `link`, a new folder, that leads to the folder `target`, made as mklink /J makes
// one; false where the system makes none (Wine).
bool MakeJunction(const QString& target, const QString& link) {
    if (!QDir().mkdir(link))
        return false;
    const std::wstring substitute = L"\\??\\" + Wide(QFileInfo(target).absoluteFilePath());
    const std::wstring print = Wide(QFileInfo(target).absoluteFilePath());
    const auto bytes = [](const std::wstring& text) { return WORD(text.size() * sizeof(wchar_t)); };
    // The mount point's data: tag, length, reserved, then the substitute and print names' offsets
    // and lengths, then both names with their terminating nulls.
    std::vector<BYTE> data(8 + 8 + bytes(substitute) + 2 + bytes(print) + 2);
    const auto put = [&data](std::size_t at, const void* from, std::size_t size) {
        std::memcpy(data.data() + at, from, size);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD header[6] = {WORD(data.size() - 8),       0,           0, bytes(substitute),
                            WORD(bytes(substitute) + 2), bytes(print)};
    put(0, &tag, sizeof tag);
    put(4, header, sizeof header);
    put(16, substitute.c_str(), bytes(substitute) + 2);
    put(16 + bytes(substitute) + 2, print.c_str(), bytes(print) + 2);
    UniqueHandle folder(::CreateFileW(Wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr));
    DWORD returned = 0;
    const bool made =
        folder.Valid() && ::DeviceIoControl(folder.Get(), FSCTL_SET_REPARSE_POINT, data.data(),
                                            DWORD(data.size()), nullptr, 0, &returned, nullptr);
    static_cast<void>(folder.Close()); // before the folder can be removed
    if (!made)
        QDir().rmdir(link);
    return made;
}

// Gives the link at `link` itself the owner `sid` (SDDL text), which takes the privilege to
// restore files (an administrator's) for an owner other than oneself; false without it.
bool GiveLinkOwner(const QString& link, const QString& sid) {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened))
        return false;
    const UniqueHandle token(opened);
    TOKEN_PRIVILEGES privileges{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    const bool enabled =
        ::LookupPrivilegeValueW(nullptr, L"SeRestorePrivilege", &privileges.Privileges[0].Luid) &&
        ::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr) &&
        ::GetLastError() == ERROR_SUCCESS;
    PSID owner = nullptr;
    if (!enabled || !::ConvertStringSidToSidW(sid.toStdWString().c_str(), &owner))
        return false;
    const UniqueHandle handle(::CreateFileW(
        Wide(link).c_str(), WRITE_OWNER, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
        nullptr));
    const bool given = handle.Valid() &&
                       ::SetSecurityInfo(handle.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                         owner, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::LocalFree(owner);
    return given;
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

// A folder in which no file can be made while the files already in it can be written, for as
// long as this lives. The tests run Wine as root, whom Unix permissions do not stop, so the
// folder is made immutable, which stops root too and which Wine reports as access denied.
class FolderTakingNoNewFiles {
public:
    explicit FolderTakingNoNewFiles(const QString& folder) : folder_(folder) {}
    ~FolderTakingNoNewFiles() {
        if (closed_)
            static_cast<void>(Chattr("-i"));
    }
    FolderTakingNoNewFiles(const FolderTakingNoNewFiles&) = delete;
    FolderTakingNoNewFiles& operator=(const FolderTakingNoNewFiles&) = delete;
    // False when Wine could not run chattr.
    bool Close() {
        closed_ = Chattr("+i");
        return closed_;
    }

private:
    // The Unix side's chattr, seen to be done by the mark that it leaves beside the folder.
    bool Chattr(const char* flag) const {
        const QString mark = folder_ + ".done";
        const QString command = QStringLiteral("/usr/bin/chattr %1 '%2' && touch '%3'")
                                    .arg(QLatin1String(flag), UnixPath(folder_), UnixPath(mark));
        return StartUnixProgram("/bin/sh", {"-c", command}) &&
               WaitFor([&mark] { return QFileInfo::exists(mark); }) && QFile::remove(mark);
    }
    QString folder_;
    bool closed_ = false;
};

// A new folder on the small file system that scripts/test-windows names in ORVANE_SMALL_DISK;
// null when there is none.
std::unique_ptr<QTemporaryDir> SmallDiskFolder(const char* name) {
    const QString small = qEnvironmentVariable("ORVANE_SMALL_DISK");
    if (small.isEmpty())
        return nullptr;
    return std::make_unique<QTemporaryDir>(small + "/" + name + "-XXXXXX");
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Holding)

class TestFileReplaceWindows : public QObject {
    Q_OBJECT

private slots:
    void createsTheFile();
    void replacesTheFileKeepingItsAttributes_data();
    void replacesTheFileKeepingItsAttributes();
    void longestNameIsReplaced();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void heldOpenFileIsNotTouched_data();
    void heldOpenFileIsNotTouched();
    void endedWaitChangesNothing();
    void fileHeldForAMomentIsSaved_data();
    void fileHeldForAMomentIsSaved();
    void scannerOpeningAndClosingIsWaitedFor();
    void readerSharingEverythingIsNoObstacle_data();
    void readerSharingEverythingIsNoObstacle();
    void rewriteInPlaceIsBounded_data();
    void rewriteInPlaceIsBounded();
    void oldBytesAreReadUpToTheLimit_data();
    void oldBytesAreReadUpToTheLimit();
    void noHandleIsClosed_data();
    void noHandleIsClosed();
    void fullDiskKeepsTheOldFile();
    void hardLinkedFileIsRewrittenInPlace_data();
    void hardLinkedFileIsRewrittenInPlace();
    void fileInAFolderTakingNoNewFilesIsRewrittenInPlace();
    void symbolicLinkIsFollowed();
    void ownLinkedFolderIsFollowed();
    void linkOfAnotherUserIsNotFollowed_data();
    void linkOfAnotherUserIsNotFollowed();
    void fileOfAnotherUserInASharedFolderIsRefused_data();
    void fileOfAnotherUserInASharedFolderIsRefused();
    void nameThatExistsIsNotTaken();
    void newFileOnlyTakesAFreeName_data();
    void newFileOnlyTakesAFreeName();
    void deviceNamesAreRefused_data();
    void deviceNamesAreRefused();
    void namesLikeDevicesAreSaved_data();
    void namesLikeDevicesAreSaved();
    void longPathIsSaved();
    void deviceNamespacePathsAreTakenAsGiven_data();
    void deviceNamespacePathsAreTakenAsGiven();
    void temporariesAreHiddenAndOwnerOnly_data();
    void temporariesAreHiddenAndOwnerOnly();
    void leftoverOfAKilledSaveIsOwnerOnlyAndStays();
    void saveLeavesNoTemporaryAndRemovesNothing_data();
    void saveLeavesNoTemporaryAndRemovesNothing();
    void replacedFileKeepsItsDacl_data();
    void replacedFileKeepsItsDacl();
    void newFileGetsTheRightsOfItsFolder_data();
    void newFileGetsTheRightsOfItsFolder();
    void backupIsReturnedOrKept_data();
    void backupIsReturnedOrKept();
};

// The new file is the temporary one under its name: it does not keep its hidden attribute.
void TestFileReplaceWindows::createsTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    SaveConfigFile(path.toStdString(), kText);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
    QCOMPARE(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, DWORD(0));
}

void TestFileReplaceWindows::replacesTheFileKeepingItsAttributes_data() {
    QTest::addColumn<DWORD>("attributes");
    QTest::newRow("hidden") << DWORD(FILE_ATTRIBUTE_HIDDEN);
    QTest::newRow("none") << DWORD(FILE_ATTRIBUTE_NORMAL);
}

// The file's own attributes, not those of the hidden temporary file that takes its place.
void TestFileReplaceWindows::replacesTheFileKeepingItsAttributes() {
    QFETCH(DWORD, attributes);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    QVERIFY(::SetFileAttributesW(Wide(path).c_str(), attributes));
    SaveConfigFile(path.toStdString(), kText);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, attributes & FILE_ATTRIBUTE_HIDDEN);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

// The temporary names must fit beside a name of the file system's full length (255).
void TestFileReplaceWindows::longestNameIsReplaced() {
    QTemporaryDir dir;
    const QString name = QString(250, 'n') + ".php";
    const QString path = dir.filePath(name);
    QVERIFY(test::WriteFileBytes(path, kOld));
    QCOMPARE(test::SaveMessage(path, kText), QStringLiteral("no error"));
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
        QString path = dir + "/config.php";
        if (!test::WriteFileBytes(path, kOld))
            return QString();
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY);
        return path;
    }) << Reason("Access is denied", "Access denied");
    QTest::newRow("a folder of that name") << Setup([](const QString& dir) {
        QDir(dir).mkdir("config.php");
        return dir + "/config.php";
    }) << QStringLiteral("It is a folder, not a file");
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
    QCOMPARE(test::SaveMessage(path, kText), expected);
    QCOMPARE(test::FolderEntries(dir.path()), before);
    if (QFileInfo(path).isFile()) {
        QCOMPARE(test::ReadFileBytes(path), kOld);
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

void TestFileReplaceWindows::heldOpenFileIsNotTouched_data() {
    AddHeldFileColumns();
    QTest::newRow("one name, opened without sharing") << false << Holding::Exclusively;
    QTest::newRow("one name, opened sharing reading") << false << Holding::SharingRead;
    QTest::newRow("hard links, opened without sharing") << true << Holding::Exclusively;
    QTest::newRow("hard links, locked") << true << Holding::LockingItsStart;
}

// A program that does not let go is waited for a few seconds (the save's own sleeps here), then
// the save fails having changed nothing.
void TestFileReplaceWindows::heldOpenFileIsNotTouched() {
    QFETCH(bool, hardLinked);
    QFETCH(Holding, holding);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(MakeOldFile(dir, hardLinked));
    {
        HeldOpen other(path, holding);
        QVERIFY(other.IsOpen());
        QCOMPARE(test::SaveMessage(path, kText),
                 test::CannotCreate(path, "Another program is using the file; try again once it is "
                                          "done"));
    }
    for (const QString& name : OldFileNames(hardLinked))
        ORVANE_COMPARE_FILE(dir.filePath(name), kOld);
    QCOMPARE(test::FolderEntries(dir.path()), OldFileNames(hardLinked));
}

// The pause that ends the wait (the window being closed) ends the save, which changes nothing.
void TestFileReplaceWindows::endedWaitChangesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(MakeOldFile(dir, false));
    HeldOpen other(path);
    QVERIFY(other.IsOpen());
    int calls = 0;
    std::chrono::milliseconds step{0};
    const std::optional<filereplace::Failure> failure = filereplace::Replace(
        Wide(path), kText, {}, [&calls, &step](std::chrono::milliseconds asked) {
            ++calls;
            step = asked;
            return false;
        });
    QVERIFY(failure.has_value());
    QVERIFY(failure->stage == filereplace::Failure::Stage::BeforeWriting);
    QVERIFY(failure->reason == std::errc::operation_canceled);
    QCOMPARE(calls, 1);
    QVERIFY(step > std::chrono::milliseconds(0)); // never a busy loop
    other.Release();
    ORVANE_COMPARE_FILE(path, kOld);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplaceWindows::fileHeldForAMomentIsSaved_data() {
    AddHeldFileColumns();
    QTest::addColumn<bool>("waits");
    QTest::newRow("one name, opened without sharing") << false << Holding::Exclusively << true;
    QTest::newRow("one name, opened sharing reading") << false << Holding::SharingRead << true;
    // A lock keeps no one from giving the name to another file.
    QTest::newRow("one name, locked") << false << Holding::LockingItsStart << false;
    QTest::newRow("hard links, opened without sharing") << true << Holding::Exclusively << true;
    QTest::newRow("hard links, locked") << true << Holding::LockingItsStart << true;
}

// The other program lets go while the save waits (at its first pause): the save then goes on.
void TestFileReplaceWindows::fileHeldForAMomentIsSaved() {
    QFETCH(bool, hardLinked);
    QFETCH(Holding, holding);
    QFETCH(bool, waits);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(MakeOldFile(dir, hardLinked));
    HeldOpen other(path, holding);
    QVERIFY(other.IsOpen());
    CountedPause pause;
    pause.first = [&other] { other.Release(); };
    try {
        SaveConfigFile(path.toStdString(), kText, pause.Hook());
    } catch (const SaveError& error) {
        QFAIL(qPrintable(QString::fromUtf8(error.what())));
    }
    QCOMPARE(pause.calls > 0, waits);
    for (const QString& name : OldFileNames(hardLinked))
        ORVANE_COMPARE_FILE(dir.filePath(name), QByteArray::fromStdString(kText));
    other.Release();
    QCOMPARE(test::FolderEntries(dir.path()), OldFileNames(hardLinked));
}

// A scanner opens the file without sharing, now and then, for a moment. It holds the file when
// the save begins; the save's own sleeps between attempts find it free.
void TestFileReplaceWindows::scannerOpeningAndClosingIsWaitedFor() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(MakeOldFile(dir, false));
    std::atomic<bool> holding{false};
    std::atomic<bool> stop{false};
    std::thread scanner([&] {
        for (int round = 0; !stop; ++round) {
            {
                HeldOpen scan(path);
                holding = holding || scan.IsOpen();
                ::Sleep(round == 0 ? 300 : 20);
            }
            ::Sleep(20);
        }
    });
    QVERIFY(WaitFor([&holding] { return holding.load(); }));
    const QString error = test::SaveMessage(path, kText);
    stop = true;
    scanner.join();
    QCOMPARE(error, QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplaceWindows::readerSharingEverythingIsNoObstacle_data() {
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("one name") << false;
    QTest::newRow("hard links") << true;
}

// A program that keeps the file open sharing reading, writing and deletion is no reason to wait.
void TestFileReplaceWindows::readerSharingEverythingIsNoObstacle() {
    QFETCH(bool, hardLinked);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(MakeOldFile(dir, hardLinked));
    HeldOpen reader(path, Holding::SharingAll);
    QVERIFY(reader.IsOpen());
    CountedPause pause;
    try {
        SaveConfigFile(path.toStdString(), kText, pause.Hook());
    } catch (const SaveError& error) {
        QFAIL(qPrintable(QString::fromUtf8(error.what())));
    }
    QCOMPARE(pause.calls, 0);
    for (const QString& name : OldFileNames(hardLinked))
        ORVANE_COMPARE_FILE(dir.filePath(name), QByteArray::fromStdString(kText));
    reader.Release();
    QCOMPARE(test::FolderEntries(dir.path()), OldFileNames(hardLinked));
}

void TestFileReplaceWindows::rewriteInPlaceIsBounded_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("1 MiB") << (1 << 20) << true;
    QTest::newRow("1 MiB and a byte") << (1 << 20) + 1 << false;
}

// The old bytes of a file rewritten where it stands are held to be put back: a file larger than
// any configuration file is refused before anything changes.
void TestFileReplaceWindows::rewriteInPlaceIsBounded() {
    QFETCH(int, size);
    QFETCH(bool, rewritten);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const QString other = dir.filePath("other.php");
    const QByteArray old = kOld + QByteArray(size - kOld.size(), '#');
    QVERIFY(test::WriteFileBytes(path, old));
    QVERIFY(::CreateHardLinkW(Wide(other).c_str(), Wide(path).c_str(), nullptr));
    const std::optional<FileIdentity> before = IdentityOf(path);
    QVERIFY(before.has_value());

    const QByteArray expected = rewritten ? QByteArray::fromStdString(kText) : old;
    QCOMPARE(test::SaveMessage(path, kText),
             rewritten ? QStringLiteral("no error")
                       : test::CannotCreate(path, "It is larger than 1 MiB, which no "
                                                  "configuration file is, and is left "
                                                  "as it was"));
    ORVANE_COMPARE_FILE(path, expected);
    ORVANE_COMPARE_FILE(other, expected);
    QCOMPARE(IdentityOf(path), before);
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{"config.php", "other.php"}));
}

void TestFileReplaceWindows::oldBytesAreReadUpToTheLimit_data() {
    test::AddSizesAroundTheLimit("read");
}

// The reading itself: a file over the limit is the same refusal as on POSIX.
void TestFileReplaceWindows::oldBytesAreReadUpToTheLimit() {
    QFETCH(int, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const QByteArray bytes = test::PatternedBytes(size);
    QVERIFY(test::WriteFileBytes(path, bytes));
    const UniqueHandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    QVERIFY(file.Valid());

    std::vector<char> old;
    const std::error_code error = filereplace::windows::ReadAll(file.Get(), old, 1 << 20);
    if (read) {
        QVERIFY2(!error, error.message().c_str());
        QCOMPARE(QByteArray(old.data(), qsizetype(old.size())), bytes);
    } else {
        QCOMPARE(error.category().name(), "orvane.filereplace");
        QVERIFY(error == filereplace::Refusal::TooLarge);
    }
}

void TestFileReplaceWindows::noHandleIsClosed_data() {
    QTest::addColumn<bool>("null");
    QTest::newRow("null") << true;
    QTest::newRow("INVALID_HANDLE_VALUE") << false;
}

// Win32 calls say "no handle" with either value (OpenProcessToken null, CreateFileW
// INVALID_HANDLE_VALUE): neither is a handle to close, which would fail.
void TestFileReplaceWindows::noHandleIsClosed() {
    QFETCH(bool, null);
    UniqueHandle none(null ? nullptr : INVALID_HANDLE_VALUE);
    QVERIFY(!none.Valid());
    const std::error_code error = none.Close();
    QVERIFY2(!error, error.message().c_str());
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
    QCOMPARE(test::SaveMessage(path, tooBig), QStringLiteral("Stream write error"));
    QCOMPARE(test::ReadFileBytes(path), kOld);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

// A file that the user may write, in a folder where they may not make a file (no temporary can
// be made beside it): rewritten where it stands, the same file, rather than refused.
void TestFileReplaceWindows::fileInAFolderTakingNoNewFilesIsRewrittenInPlace() {
    if (!test::UnderWine())
        QSKIP("the folder is made with a Unix command that only Wine can run");
    QTemporaryDir outer;
    QVERIFY(outer.isValid());
    const QString folder = outer.filePath("site");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/config.php";
    const QByteArray old = kOld + QByteArray(4096, '#'); // longer than the new text
    QVERIFY(test::WriteFileBytes(path, old));
    const std::optional<FileIdentity> before = IdentityOf(path);
    QVERIFY(before.has_value());
    FolderTakingNoNewFiles closed(folder);
    QVERIFY(closed.Close());
    {
        // The case itself: no file can be made there, with access denied.
        const HANDLE probe = ::CreateFileW(Wide(folder + "/probe").c_str(), GENERIC_WRITE, 0,
                                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        QCOMPARE(probe, INVALID_HANDLE_VALUE);
        QCOMPARE(::GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }

    QCOMPARE(test::SaveMessage(path, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(IdentityOf(path), before);
    QCOMPARE(test::FolderEntries(folder), QStringList{"config.php"});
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
    QCOMPARE(test::SaveMessage(path, bytes),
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
    QCOMPARE(test::SaveMessage(link, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(target, QByteArray::fromStdString(kText));
    ORVANE_COMPARE_FILE(link, QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.filePath("site")), QStringList{"config.php"});
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{"config.php", "site"}));
    QVERIFY(IdentityOf(link) == IdentityOf(target));
}

// A folder on the path that is this user's link: the file is saved in the folder that it names.
// (Wine shows a Unix link to a folder as a reparse point by its attributes, and as the folder
// itself once opened.)
void TestFileReplaceWindows::ownLinkedFolderIsFollowed() {
    LinkFolder dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    const QString link = dir.filePath("site");
    if (!::CreateSymbolicLinkW(Wide(link).c_str(), Wide(dir.filePath("real")).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY |
                                   SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        ::GetFileAttributesW(Wide(link).c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!MakeSymbolicLink(dir.filePath("real"), link))
            QSKIP("this system makes no symbolic links for this user");
    }
    QVERIFY(AttributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT);
    QCOMPARE(test::SaveMessage(link + "/config.php", kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(dir.filePath("real/config.php"), QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(dir.filePath("real")), QStringList{"config.php"});
}

void TestFileReplaceWindows::linkOfAnotherUserIsNotFollowed_data() {
    QTest::addColumn<QString>("owner"); // SDDL; empty: this user
    QTest::addColumn<QString>("ownerName");
    QTest::newRow("this user's junction") << ""
                                          << "";
    QTest::newRow("the administrators' junction") << "S-1-5-32-544"
                                                  << "";
    QTest::newRow("another user's junction") << "S-1-5-7"
                                             << "NT AUTHORITY\\ANONYMOUS LOGON";
}

// A junction on the path, planted where the site's folder was, leads to another folder: followed
// when it is this user's or the administrators', refused before anything is written when it is
// another user's, for a new file and an existing one, naming the junction and its owner.
void TestFileReplaceWindows::linkOfAnotherUserIsNotFollowed() {
    QFETCH(QString, owner);
    QFETCH(QString, ownerName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString elsewhere = dir.filePath("elsewhere");
    QVERIFY(QDir().mkdir(elsewhere));
    QVERIFY(test::WriteFileBytes(elsewhere + "/config.php", kOld));
    const QString junction = dir.filePath("site");
    if (!MakeJunction(elsewhere, junction))
        QSKIP("this system makes no junctions (Wine: FSCTL_SET_REPARSE_POINT is not supported)");
    const auto removeJunction = qScopeGuard([&junction] {
        ::RemoveDirectoryW(Wide(junction).c_str()); // the junction alone, not what it leads to
    });
    if (!owner.isEmpty() && !GiveLinkOwner(junction, owner))
        QSKIP("giving the junction another owner takes an administrator's restore privilege");

    const std::wstring existing = Wide(junction + "/config.php");
    const std::wstring created = Wide(junction + "/new.php");
    const std::optional<filereplace::Failure> replaced = filereplace::Replace(existing, kText);
    const std::optional<filereplace::Failure> made = filereplace::CreateNew(created, kText);
    if (ownerName.isEmpty()) {
        QVERIFY(!replaced);
        QVERIFY(!made);
        ORVANE_COMPARE_FILE(elsewhere + "/config.php", QByteArray::fromStdString(kText));
        QCOMPARE(test::FolderEntries(elsewhere), (QStringList{"config.php", "new.php"}));
        return;
    }
    for (const std::optional<filereplace::Failure>& failure : {replaced, made}) {
        QVERIFY(failure);
        QCOMPARE(failure->stage, filereplace::Failure::Stage::BeforeWriting);
        QCOMPARE(failure->reason, std::error_code(filereplace::Refusal::ForeignLink));
        QCOMPARE(QString::fromStdWString(failure->link.native()),
                 QDir::toNativeSeparators(junction));
        QCOMPARE(QString::fromStdString(failure->linkOwnerName), ownerName);
    }
    ORVANE_COMPARE_FILE(elsewhere + "/config.php", kOld);
    QCOMPARE(test::FolderEntries(elsewhere), QStringList{"config.php"});
}

void TestFileReplaceWindows::fileOfAnotherUserInASharedFolderIsRefused_data() {
    QTest::addColumn<bool>("othersFile");
    QTest::addColumn<bool>("othersFolder");
    QTest::addColumn<QString>("folderMode");
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another user's two-name file, shared folder")
        << true << false << "1777" << true << true;
    QTest::newRow("another user's one-name file, shared folder")
        << true << false << "1777" << false << true;
    QTest::newRow("another user's two-name file, this user's folder")
        << true << false << "0755" << true << false;
    QTest::newRow("this user's two-name file, shared folder")
        << false << false << "1777" << true << false;
    QTest::newRow("another user's two-name file, shared folder of theirs")
        << true << true << "1777" << true << false;
}

// In a folder where others may add files, a file that another user planted there (with a second
// name where they read it) is not written; as Linux does in a sticky, world-writable folder.
void TestFileReplaceWindows::fileOfAnotherUserInASharedFolderIsRefused() {
    QFETCH(bool, othersFile);
    QFETCH(bool, othersFolder);
    QFETCH(QString, folderMode);
    QFETCH(bool, hardLinked);
    QFETCH(bool, refused);
    if (!test::UnderWine())
        QSKIP("another user's file is made with Unix commands that only Wine can run");
    QTemporaryDir outer;
    QVERIFY(outer.isValid());
    const QString folder = outer.filePath("shared");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/config.php";
    QVERIFY(test::WriteFileBytes(path, kOld));
    if (hardLinked)
        QVERIFY(
            ::CreateHardLinkW(Wide(folder + "/other.php").c_str(), Wide(path).c_str(), nullptr));
    QString command = QStringLiteral("chmod %1 '%2'").arg(folderMode, UnixPath(folder));
    if (othersFile)
        command += QStringLiteral(" && chown nobody '%1'").arg(UnixPath(path));
    if (othersFolder)
        command += QStringLiteral(" && chown nobody '%1'").arg(UnixPath(folder));
    QVERIFY(RunUnixCommand(folder, command));
    const std::optional<FileIdentity> before = IdentityOf(path);
    QVERIFY(before.has_value());

    QCOMPARE(test::SaveMessage(path, kText),
             refused ? test::CannotCreate(path, Reason("Access is denied", "Access denied"))
                     : QStringLiteral("no error"));
    const QByteArray expected = refused ? kOld : QByteArray::fromStdString(kText);
    ORVANE_COMPARE_FILE(path, expected);
    if (hardLinked) {
        ORVANE_COMPARE_FILE(folder + "/other.php", expected);
        QCOMPARE(IdentityOf(path), before);
    }
    QCOMPARE(test::FolderEntries(folder), OldFileNames(hardLinked));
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
    QCOMPARE(test::SaveMessage(link, kText),
             test::CannotCreate(link, Reason("Cannot create a file when that file "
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
        created = CreateConfigFile(path.toStdString(), kText) == NewFile::Created;
    } catch (const SaveError& error) {
        QFAIL(qPrintable(QString::fromUtf8(error.what())));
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
    QCOMPARE(test::SaveMessage(path, kText),
             test::CannotCreate(path, QStringLiteral("It is a device, not a regular file")));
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
    QCOMPARE(test::SaveMessage(path, kText), QStringLiteral("no error"));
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
    QCOMPARE(test::SaveMessage(path, kOld.toStdString()), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, kOld);
    QCOMPARE(test::SaveMessage(path, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(test::FolderEntries(folder), QStringList{QFileInfo(path).fileName()});
}

void TestFileReplaceWindows::deviceNamespacePathsAreTakenAsGiven_data() {
    QTest::addColumn<QString>("root"); // put before the NT path, or empty
    QTest::addColumn<DWORD>("form");
    QTest::newRow("\\\\?\\GLOBALROOT\\Device\\...") << "\\\\?\\GLOBALROOT" << DWORD(VOLUME_NAME_NT);
    QTest::newRow("\\\\?\\Volume{...}\\...") << "" << DWORD(VOLUME_NAME_GUID);
}

// A path in the device namespaces is taken as it stands, never as one under the current folder
// (Qt reads \\?\X\config.php as X\config.php there): one through GLOBALROOT, which may name any
// device, is refused as such; one through a volume's name saves the file (Windows) or is refused
// (Wine opens no such path). The message names the path as it was given.
void TestFileReplaceWindows::deviceNamespacePathsAreTakenAsGiven() {
    QFETCH(QString, root);
    QFETCH(DWORD, form);
    QTemporaryDir dir;
    QTemporaryDir current;
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    const QString folder = FolderPathAs(dir.path(), form);
    QVERIFY(!folder.isEmpty());
    const QString given = root + folder + "\\config.php";
    // The folders of that other reading are there, so that a file could be written in them.
    const QString misread = current.filePath(QDir::fromNativeSeparators(given.mid(4)));
    QVERIFY(QDir().mkpath(QFileInfo(misread).path()));

    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    const QString error = test::SaveMessage(given, kText);
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(test::FolderEntries(QFileInfo(misread).path()), QStringList());
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
    if (!root.isEmpty()) {
        QCOMPARE(error, test::CannotCreate(given, "It is a device, not a regular file"));
    } else if (error == QStringLiteral("no error")) {
        ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
        return;
    }
    QVERIFY2(error.startsWith(test::CannotCreate(given, QString())), qPrintable(error));
    ORVANE_COMPARE_FILE(path, kOld);
}

void TestFileReplaceWindows::temporariesAreHiddenAndOwnerOnly_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("oldFileMovedIn");
    QTest::newRow("the new file") << "new" << false;
    QTest::newRow("the backup") << "old" << false;
    // As the old file is once ReplaceFileW has moved it to the backup name: its own rights.
    QTest::newRow("the old file under the backup name") << "old" << true;
}

// Made as a save makes them: the file is hidden, and only its owner may use it, from the moment it
// is made and once its bytes are written; the old file under the backup name is hidden again and
// keeps the rights it had. Then given a name without the leading dot, which Wine shows hidden
// whatever the file's attributes.
void TestFileReplaceWindows::temporariesAreHiddenAndOwnerOnly() {
    QFETCH(QString, tag);
    QFETCH(bool, oldFileMovedIn);
    QTemporaryDir dir;
    const bool doomed = tag == "new";
    const std::wstring wideTag = tag.toStdWString();
    filereplace::windows::TemporaryFile temporary(Wide(dir.path() + "/"), wideTag.c_str());
    QVERIFY(!temporary.Open(doomed));
    const QString name = QString::fromStdWString(temporary.Name());
    QVERIFY2(QFileInfo(name).fileName().startsWith(".~ov" + tag + "-"), qPrintable(name));
    QCOMPARE(WithoutAutoInherited(DaclText(name)), OwnerOnlyDacl());
    QVERIFY(!filereplace::windows::WriteAllAt(temporary.Handle(), kOld.toStdString(), 0));
    QVERIFY(!doomed || !temporary.Keep());
    QVERIFY(!temporary.Close());
    QCOMPARE(WithoutAutoInherited(DaclText(name)), OwnerOnlyDacl());
    QString expectedDacl = OwnerOnlyDacl();
    if (oldFileMovedIn) {
        const QString old = dir.filePath("config.php");
        QVERIFY(test::WriteFileBytes(old, kOld));
        expectedDacl = DaclText(old);
        QVERIFY(expectedDacl != OwnerOnlyDacl());
        QVERIFY(
            ::MoveFileExW(Wide(old).c_str(), temporary.Name().c_str(), MOVEFILE_REPLACE_EXISTING));
        temporary.Hide();
    }
    const QString visible = dir.filePath("visible.php");
    QVERIFY(::MoveFileW(temporary.Name().c_str(), Wide(visible).c_str()));
    temporary.Release();
    QCOMPARE(AttributesOf(visible) & FILE_ATTRIBUTE_HIDDEN, DWORD(FILE_ATTRIBUTE_HIDDEN));
    QCOMPARE(oldFileMovedIn ? DaclText(visible) : WithoutAutoInherited(DaclText(visible)),
             expectedDacl);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"visible.php"});
}

namespace {

// Started with ORVANE_KILLED_SAVE_IN set, this program is a save into that folder that is killed
// once its new file is written and kept, before it takes the name.
int LeaveTemporaryAndEnd(const QString& folder) {
    filereplace::windows::TemporaryFile temporary(Wide(folder + "/"), L"new");
    const bool left =
        !temporary.Open(true) &&
        !filereplace::windows::WriteAllAt(temporary.Handle(), kOld.toStdString(), 0) &&
        !filereplace::windows::Flush(temporary.Handle()) && !temporary.Keep() && !temporary.Close();
    ::TerminateProcess(::GetCurrentProcess(), left ? 9 : 1);
    return 1;
}

} // namespace

// The temporary file of a save that was killed, as the save made it, is hidden and only its owner
// may use it. No later save takes it for its own: saves that are refused and one that writes
// beside it leave it as it is.
void TestFileReplaceWindows::leftoverOfAKilledSaveIsOwnerOnlyAndStays() {
    QTemporaryDir dir;
    QProcess save;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_KILLED_SAVE_IN", dir.path());
    save.setProcessEnvironment(environment);
    save.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(save.waitForStarted());
    const qint64 process = save.processId();
    QVERIFY(save.waitForFinished(60000));
    QCOMPARE(save.exitCode(), 9);
    const QString leftover = dir.filePath(".~ovnew-" + QString::number(process) + "-0");
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{QFileInfo(leftover).fileName()});
    QCOMPARE(QFileInfo(leftover).size(), kOld.size());
    QVERIFY(AttributesOf(leftover) & FILE_ATTRIBUTE_HIDDEN);
    QCOMPARE(WithoutAutoInherited(DaclText(leftover)), OwnerOnlyDacl());

    // Refused before writing: a folder at the name; a file to rewrite in place that is too large.
    QVERIFY(QDir(dir.path()).mkdir("site.php"));
    QCOMPARE(test::SaveMessage(dir.filePath("site.php"), kText),
             test::CannotCreate(dir.filePath("site.php"), "It is a folder, not a file"));
    const QString large = dir.filePath("large.php");
    QVERIFY(test::WriteFileBytes(large, QByteArray((1 << 20) + 1, '#')));
    QVERIFY(::CreateHardLinkW(Wide(dir.filePath("large-link.php")).c_str(), Wide(large).c_str(),
                              nullptr));
    QVERIFY(test::SaveMessage(large, kText)
                .startsWith(test::CannotCreate(large, "It is larger than 1 MiB")));
    QCOMPARE(test::SaveMessage(dir.filePath("config.php"), kText), QStringLiteral("no error"));

    QCOMPARE(test::FolderEntries(dir.path()),
             (QStringList{QFileInfo(leftover).fileName(), "config.php", "large-link.php",
                          "large.php", "site.php"}));
    ORVANE_COMPARE_FILE(leftover, kOld);
    QCOMPARE(WithoutAutoInherited(DaclText(leftover)), OwnerOnlyDacl());
}

namespace {

// A save into a folder with the user's own files named like temporary ones: it returns what the
// save tells, "no error" or the message.
struct Save {
    std::function<QString(const QString& path)> run;
};

QString PlainSave(const QString& path) {
    return test::SaveMessage(path, kText);
}

} // namespace

Q_DECLARE_METATYPE(Save)

void TestFileReplaceWindows::saveLeavesNoTemporaryAndRemovesNothing_data() {
    QTest::addColumn<bool>("smallDisk"); // in ORVANE_SMALL_DISK, which the new bytes overfill
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("expected"); // what the save tells; %1 is the path as shown
    const QString inUse = "Cannot create file \"%1\". Another program is using the file; try "
                          "again once it is done";
    const auto heldWithoutSharing = [](const QString& path) {
        HeldOpen other(path);
        return other.IsOpen() ? test::SaveMessage(path, kText) : QStringLiteral("not held");
    };
    const auto waitEnded = [](const QString& path) {
        HeldOpen other(path);
        const std::optional<filereplace::Failure> failure = filereplace::Replace(
            Wide(path), kText, {}, [](std::chrono::milliseconds) { return false; });
        if (!other.IsOpen() || !failure)
            return QStringLiteral("not held");
        return failure->reason == std::errc::operation_canceled
                   ? QStringLiteral("wait ended")
                   : QString::fromStdString(failure->reason.message());
    };
    const auto overfilling = [](const QString& path) {
        return test::SaveMessage(path, std::string(8 << 20, 'x'));
    };
    QTest::newRow("replaced") << false << true << false << Save{PlainSave} << "no error";
    QTest::newRow("created") << false << false << false << Save{PlainSave} << "no error";
    QTest::newRow("rewritten in place") << false << true << true << Save{PlainSave} << "no error";
    QTest::newRow("held until the save gives up")
        << false << true << false << Save{heldWithoutSharing} << inUse;
    QTest::newRow("held, hard links, until the save gives up")
        << false << true << true << Save{heldWithoutSharing} << inUse;
    QTest::newRow("held until the wait is ended")
        << false << true << false << Save{waitEnded} << "wait ended";
    // The temporary file is there, part written, when the save fails.
    QTest::newRow("disk full while replacing")
        << true << true << false << Save{overfilling} << "Stream write error";
    QTest::newRow("disk full while creating")
        << true << false << false << Save{overfilling} << "Stream write error";
}

// Whatever becomes of a save, it leaves no temporary file of its own, and files of the user's that
// are named like those of a save, even with the last-access time that earlier versions marked
// theirs by and with the ids of processes that have ended, stay as they were. Their last-access
// times are set after they are written, and they are not read before the save.
void TestFileReplaceWindows::saveLeavesNoTemporaryAndRemovesNothing() {
    QFETCH(bool, smallDisk);
    QFETCH(bool, existing);
    QFETCH(bool, hardLinked);
    QFETCH(Save, save);
    QFETCH(QString, expected);
    const std::unique_ptr<QTemporaryDir> folder =
        smallDisk ? SmallDiskFolder("lookalikes") : std::make_unique<QTemporaryDir>();
    if (!folder)
        QSKIP("ORVANE_SMALL_DISK names no small file system");
    const QTemporaryDir& dir = *folder;
    QVERIFY(dir.isValid());
    const DWORD ended = EndedProcessId();
    QVERIFY(ended != 0);
    const QString gone = QString::number(ended);
    // Windows gives processes ids that are multiples of 4: none has the id 99999.
    const QStringList lookAlikes{".~ovnew-99999-0", ".~ovold-99999-0", ".~ovnew-" + gone + "-0",
                                 ".~ovold-" + gone + "-1"};
    for (const QString& name : lookAlikes) {
        QVERIFY(test::WriteFileBytes(dir.filePath(name), kOld + name.toUtf8()));
        QVERIFY(SetLastAccess(dir.filePath(name), kEarlierMark));
    }
    if (existing)
        QVERIFY(MakeOldFile(dir, hardLinked));
    const QString path = dir.filePath("config.php");

    QCOMPARE(save.run(path),
             expected.contains("%1") ? expected.arg(QDir::toNativeSeparators(path)) : expected);
    QStringList entries = lookAlikes;
    if (existing)
        entries << OldFileNames(hardLinked);
    else if (expected == "no error")
        entries << "config.php";
    entries.sort();
    QCOMPARE(test::FolderEntries(dir.path()), entries);
    for (const QString& name : lookAlikes)
        ORVANE_COMPARE_FILE(dir.filePath(name), kOld + name.toUtf8());
    if (existing) {
        const QByteArray bytes = expected == "no error" ? QByteArray::fromStdString(kText) : kOld;
        for (const QString& name : OldFileNames(hardLinked))
            ORVANE_COMPARE_FILE(dir.filePath(name), bytes);
    }
}

void TestFileReplaceWindows::replacedFileKeepsItsDacl_data() {
    QTest::addColumn<bool>("own"); // a protected DACL of its own; else the folder's, inherited
    QTest::newRow("the folder's rights") << false;
    QTest::newRow("rights of its own") << true;
}

// ReplaceFileW gives the new file the old one's security descriptor; the new file's own,
// owner-only rights never show.
void TestFileReplaceWindows::replacedFileKeepsItsDacl() {
    QFETCH(bool, own);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(test::WriteFileBytes(path, kOld));
    const QString inherited = DaclText(path);
    // The user may do everything, everyone else read, write and delete.
    if (own)
        QVERIFY(SetDacl(path, QString("D:P(A;;FA;;;%1)(A;;0x1301bf;;;WD)").arg(UserSid())));
    const QString before = DaclText(path);
    QVERIFY2(!before.startsWith("unreadable"), qPrintable(before));
    QVERIFY(WithoutAutoInherited(before) != OwnerOnlyDacl());
    QVERIFY(own == (before != inherited));
    QCOMPARE(test::SaveMessage(path, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(DaclText(path), before);
    QCOMPARE(test::FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplaceWindows::newFileGetsTheRightsOfItsFolder_data() {
    QTest::addColumn<bool>("onlyNew"); // CreateConfigFile, which never replaces
    QTest::newRow("saved") << false;
    QTest::newRow("created only if new") << true;
}

// A new file ends with the DACL that any file made in its folder gets, never the owner-only one
// that it had while it was written: here the same as one that CreateFileW made there. The folder
// is one that CreateDirectoryW made: under Wine, a file made without a descriptor takes its rights
// from the umask and not from its folder, as QTemporaryDir's owner-only one would show.
void TestFileReplaceWindows::newFileGetsTheRightsOfItsFolder() {
    QFETCH(bool, onlyNew);
    QTemporaryDir top;
    const QString folder = top.filePath("site");
    QVERIFY(::CreateDirectoryW(Wide(folder).c_str(), nullptr));
    const QString plain = folder + "/plain.php";
    UniqueHandle made(::CreateFileW(Wide(plain).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    QVERIFY(made.Valid());
    QVERIFY(!made.Close());
    const QString folderRights = DaclText(plain);
    QVERIFY2(!folderRights.startsWith("unreadable"), qPrintable(folderRights));
    QVERIFY(WithoutAutoInherited(folderRights) != OwnerOnlyDacl());

    const QString path = folder + "/config.php";
    try {
        if (onlyNew)
            QVERIFY(CreateConfigFile(path.toStdString(), kText) == NewFile::Created);
        else
            SaveConfigFile(path.toStdString(), kText);
    } catch (const SaveError& error) {
        QFAIL(qPrintable(QString::fromUtf8(error.what())));
    }
    ORVANE_COMPARE_FILE(path, QByteArray::fromStdString(kText));
    QCOMPARE(DaclText(path), folderRights);
    QCOMPARE(test::FolderEntries(folder), (QStringList{"config.php", "plain.php"}));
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
    filereplace::windows::TemporaryFile backup(Wide(dir.path() + "/"), L"old");
    QVERIFY(!backup.Open(false));
    QVERIFY(!filereplace::windows::WriteAllAt(backup.Handle(), kOld.toStdString(), 0));
    QVERIFY(!backup.Close());
    const QString backupName = QFileInfo(QString::fromStdWString(backup.Name())).fileName();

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
    QCOMPARE(test::SaveMessage(path, kText), QStringLiteral("no error"));
    QCOMPARE(test::FolderEntries(dir.path()), (QStringList{backupName, "config.php"}));
    ::SetFileAttributesW(Wide(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
}

int main(int argc, char* argv[]) {
    if (const QString folder = qEnvironmentVariable("ORVANE_KILLED_SAVE_IN"); !folder.isEmpty())
        return LeaveTemporaryAndEnd(folder);
    QCoreApplication application(argc, argv);
    TestFileReplaceWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filereplacewindows.moc"
