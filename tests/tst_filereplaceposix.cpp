// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Replacing config.php on Linux: creating and replacing it, keeping the file that people and the
// web server rely on, following links as the kernel would, refusing what is not a plain file, and
// every failure leaving the old file as it was. Each case saves as the tool does and checks the
// message the user would see. Cases that need other users, devices or mounts run as root (CI
// does); a case that needs permissions to bite runs in a child process as "nobody".
#include "config/ConfigReader.h"
#include "config/SaveConfigFile.h"
#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/FileIo.h"
#include "filereplace/posix/UniqueFd.h"
#include "tests/PosixTestSupport.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QByteArray kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";
const QByteArray kOld = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";

std::string_view Bytes(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

struct stat StatusOf(const QString& path) {
    struct stat status {};
    if (::lstat(NativePath(path).constData(), &status) != 0)
        status.st_mode = 0;
    return status;
}

mode_t ModeOf(const QString& path) {
    return StatusOf(path).st_mode & 07777;
}

} // namespace

class TestFileReplacePosix : public QObject {
    Q_OBJECT

private slots:
    void init();

    void newFileIsReadableByOwnerAndGroupOnly_data();
    void newFileIsReadableByOwnerAndGroupOnly();
    void newFileOnlyTakesAFreeName_data();
    void newFileOnlyTakesAFreeName();
    void replacementKeepsTheModeBits_data();
    void replacementKeepsTheModeBits();
    void replacementKeepsOwnerAclAttributesAndLinks_data();
    void replacementKeepsOwnerAclAttributesAndLinks();
    void replacementByGroupMemberKeepsTheGroup();
    void askedRightsReplaceTheFilesOwn_data();
    void askedRightsReplaceTheFilesOwn();
    void longestNameIsReplaced();
    void appendOnlyFolderKeepsNoStrayFile();

    void symbolicLinks_data();
    void symbolicLinks();
    void linkedFolderInASharedFolder_data();
    void linkedFolderInASharedFolder();
    void parentOfALinkIsTheLinkTargetsParent();
    void folderDefaultAclDoesNotReachAReplacedFile();
    void unreadableAppendOnlyFolderKeepsNoStrayFile();
    void fileInASharedFolder_data();
    void fileInASharedFolder();
    void linkLoopIsReported();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();

    void cannotCreate_data();
    void cannotCreate();
    void fileTheUserMayNotWriteIsKept();
    void readOnlyFolderForbidsANewFile();
    void readOnlyFolderStillRewritesAWritableFile();
    void fullDiskKeepsThePreviousFile_data();
    void fullDiskKeepsThePreviousFile();
    void rewriteInPlaceIsBounded_data();
    void rewriteInPlaceIsBounded();
    void oldBytesAreReadUpToTheLimit_data();
    void oldBytesAreReadUpToTheLimit();
};

void TestFileReplacePosix::rewriteInPlaceIsBounded_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("1 MiB") << (1 << 20) << true;
    QTest::newRow("1 MiB and a byte") << (1 << 20) + 1 << false;
}

// The old bytes of a file rewritten where it stands are held to be put back: a file larger than
// any configuration file is refused before anything changes.
void TestFileReplacePosix::rewriteInPlaceIsBounded() {
    QFETCH(int, size);
    QFETCH(bool, rewritten);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const QString other = dir.filePath("other.php");
    const QByteArray old = kOld + QByteArray(size - kOld.size(), '#');
    QVERIFY(WriteFileBytes(path, old));
    QVERIFY(::link(NativePath(path).constData(), NativePath(other).constData()) == 0);
    const ino_t before = StatusOf(path).st_ino;

    const QByteArray expected = rewritten ? kText : old;
    QCOMPARE(SaveMessage(path, kText),
             rewritten ? QStringLiteral("no error")
                       : CannotCreate(path, "It is larger than 1 MiB, which no configuration "
                                            "file is, and is left as it was"));
    ORVANE_COMPARE_FILE(path, expected);
    ORVANE_COMPARE_FILE(other, expected);
    QCOMPARE(StatusOf(path).st_ino, before);
    QCOMPARE(FolderEntries(dir.path()), (QStringList{"config.php", "other.php"}));
}

void TestFileReplacePosix::oldBytesAreReadUpToTheLimit_data() {
    test::AddSizesAroundTheLimit("read");
}

// The old bytes are read with a bound of their own, which a file that grew after its size was
// looked at meets: one over the limit is the module's refusal, as on Windows, not a system error.
void TestFileReplacePosix::oldBytesAreReadUpToTheLimit() {
    QFETCH(int, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const QByteArray bytes = test::PatternedBytes(size);
    QVERIFY(WriteFileBytes(path, bytes));
    const filereplace::posix::UniqueFd fd(::open(NativePath(path).constData(), O_RDONLY));
    QVERIFY(fd.Valid());

    std::vector<char> old;
    const std::error_code error = filereplace::posix::ReadAll(fd.Get(), old, 1 << 20);
    if (read) {
        QVERIFY2(!error, error.message().c_str());
        QCOMPARE(QByteArray(old.data(), qsizetype(old.size())), bytes);
    } else {
        QCOMPARE(error.category().name(), "orvane.filereplace");
        QVERIFY(error == filereplace::Refusal::TooLarge);
    }
}

// --group and --mode: a new file, one renamed over and one rewritten in place all end with the
// group and mode asked for, whatever the umask and the old file's own.
enum class Existing { None, OneName, TwoNames };

void TestFileReplacePosix::askedRightsReplaceTheFilesOwn_data() {
    QTest::addColumn<Existing>("existing");
    QTest::addColumn<bool>("createOnly");
    QTest::newRow("new file") << Existing::None << false;
    QTest::newRow("new file, never replacing") << Existing::None << true;
    QTest::newRow("one name: renamed over") << Existing::OneName << false;
    QTest::newRow("two names: rewritten in place") << Existing::TwoNames << false;
}

void TestFileReplacePosix::askedRightsReplaceTheFilesOwn() {
    QFETCH(Existing, existing);
    QFETCH(bool, createOnly);
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config.php");
    if (existing != Existing::None) {
        QVERIFY(WriteFileBytes(path, kOld));
        QVERIFY(::chmod(NativePath(path).constData(), 0600) == 0);
        if (existing == Existing::TwoNames)
            QVERIFY(::link(NativePath(path).constData(),
                           NativePath(dir.filePath("second.php")).constData()) == 0);
    }
    const ino_t before = StatusOf(path).st_ino;
    const mode_t umaskBefore = ::umask(0077);
    const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    const filereplace::Rights rights{65534u, 0644u};
    if (createOnly)
        QCOMPARE(CreateConfigFile(path.toStdString(), Bytes(kText), rights), NewFile::Created);
    else
        SaveConfigFile(path.toStdString(), Bytes(kText), {}, rights);
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(StatusOf(path).st_gid, gid_t(65534));
    QCOMPARE(ModeOf(path), mode_t(0644));
    if (existing == Existing::OneName)
        QVERIFY(StatusOf(path).st_ino != before);
    if (existing == Existing::TwoNames) {
        QCOMPARE(StatusOf(path).st_ino, before);
        ORVANE_COMPARE_FILE(dir.filePath("second.php"), kText);
    }
}

void TestFileReplacePosix::init() {
    // Every case starts from the usual mask; a case that changes it puts it back.
    ::umask(022);
}

void TestFileReplacePosix::newFileIsReadableByOwnerAndGroupOnly_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::newRow("umask 022") << 022 << 0640;
    QTest::newRow("umask 002") << 002 << 0640;
    QTest::newRow("umask 077") << 077 << 0600;
}

void TestFileReplacePosix::newFileIsReadableByOwnerAndGroupOnly() {
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    ::umask(mode_t(mask));
    const auto restore = qScopeGuard([] { ::umask(022); });
    QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(ModeOf(path), mode_t(mode));
    QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplacePosix::newFileOnlyTakesAFreeName_data() {
    QTest::addColumn<QString>("taker"); // what has the name already; empty: nothing
    QTest::newRow("free name") << "";
    QTest::newRow("a file") << "file";
    QTest::newRow("a link that leads nowhere") << "dangling link";
    QTest::newRow("a link to a file") << "link";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a named pipe") << "named pipe";
}

// Creating never replaces: whatever has the name stays as it was, and a link is not followed.
void TestFileReplacePosix::newFileOnlyTakesAFreeName() {
    QFETCH(QString, taker);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const QString elsewhere = dir.filePath("elsewhere.php");
    const QByteArray native = NativePath(path);
    if (taker == "file")
        QVERIFY(WriteFileBytes(path, kOld));
    if (taker == "link")
        QVERIFY(WriteFileBytes(elsewhere, kOld));
    if (taker.endsWith("link"))
        QVERIFY(::symlink(NativePath(elsewhere).constData(), native.constData()) == 0);
    if (taker == "folder")
        QVERIFY(QDir(dir.path()).mkdir("config.php"));
    if (taker == "named pipe")
        QVERIFY(::mkfifo(native.constData(), 0644) == 0);
    const struct stat before = StatusOf(path);

    bool created = false;
    try {
        created = CreateConfigFile(path.toStdString(), Bytes(kText)) == NewFile::Created;
    } catch (const SaveError& error) {
        QFAIL(error.what());
    }
    QCOMPARE(created, taker.isEmpty());
    if (created) {
        ORVANE_COMPARE_FILE(path, kText);
        QCOMPARE(ModeOf(path), mode_t(0640));
    } else {
        const struct stat after = StatusOf(path);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (taker == "file")
            ORVANE_COMPARE_FILE(path, kOld);
    }
    if (taker == "link")
        ORVANE_COMPARE_FILE(elsewhere, kOld);
    QCOMPARE(QFileInfo::exists(elsewhere), taker == "link");
    QStringList expected{"config.php"};
    if (taker == "link")
        expected << "elsewhere.php";
    QCOMPARE(FolderEntries(dir.path()), expected);
}

void TestFileReplacePosix::replacementKeepsTheModeBits_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("mode");
    const auto add = [](const char* user, std::initializer_list<int> modes) {
        for (const int mode : modes) {
            QTest::addRow("%s, %s", user,
                          qPrintable(QString::number(mode, 8).rightJustified(4, '0')))
                << QString::fromLatin1(user) << mode;
        }
    };
    add("root", {0644, 0640, 0600, 0444, 0440, 0400, 0000, 02640, 01644});
    add("nobody", {02750, 04700, 02640, 01640, 0600});
}

// Root may write any file: whatever access() would answer for root must not leak into the mode.
// Writing clears set-user-ID and set-group-ID for a process without privilege: the file that
// another user saves must still have them.
void TestFileReplacePosix::replacementKeepsTheModeBits() {
    QFETCH(QString, user);
    QFETCH(int, mode);
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, QByteArray(5000, 'o')));
    if (user == "nobody")
        QVERIFY(GiveToNobody(dir.path(), path));
    QVERIFY(::chmod(NativePath(path).constData(), mode_t(mode)) == 0);
    const ChildRun run = RunInChild([&] { return QStringList{SaveMessage(path, kText)}; },
                                    user == "nobody" ? "nobody" : nullptr);
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(ModeOf(path), mode_t(mode));
    QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplacePosix::replacementKeepsOwnerAclAttributesAndLinks_data() {
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("one name") << false;
    QTest::newRow("a second hard link") << true;
}

// The web server's own config: www-data:www-data 0640, an ACL entry, an attribute, maybe a second
// name. Root saves it; the web server must still read it, and every name shows the new text.
void TestFileReplacePosix::replacementKeepsOwnerAclAttributesAndLinks() {
    QFETCH(bool, hardLink);
    ORVANE_REQUIRE_ROOT();
    const passwd* web = ::getpwnam("www-data");
    QVERIFY2(web != nullptr, "no user www-data");
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    const QString path = dir.filePath("config.php");
    const QString other = dir.filePath("other-name.php");
    QVERIFY(WriteFileBytes(path, kOld));
    QVERIFY(::chown(NativePath(path).constData(), web->pw_uid, web->pw_gid) == 0);
    QVERIFY(::chmod(NativePath(path).constData(), 0640) == 0);
    QCOMPARE(OutputOf("setfacl", {"-m", "u:nobody:r", path}), QString());
    QVERIFY(::setxattr(NativePath(path).constData(), "user.origin", "deploy", 6, 0) == 0);
    if (hardLink)
        QVERIFY(::link(NativePath(path).constData(), NativePath(other).constData()) == 0);
    const struct stat before = StatusOf(path);

    QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));

    const struct stat after = StatusOf(path);
    QCOMPARE(after.st_uid, web->pw_uid);
    QCOMPARE(after.st_gid, web->pw_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(OutputOf("getfacl", {"-c", path}).contains("user:nobody:r--"));
    char origin[16] = {};
    QCOMPARE(::getxattr(NativePath(path).constData(), "user.origin", origin, sizeof origin), 6L);
    QCOMPARE(QByteArray(origin), QByteArray("deploy"));
    if (hardLink) {
        QCOMPARE(after.st_ino, before.st_ino);
        ORVANE_COMPARE_FILE(other, kText);
    }
    QCOMPARE(FolderEntries(dir.path()),
             hardLink ? QStringList({"config.php", "other-name.php"}) : QStringList{"config.php"});

    // The web server reads the new values with its own rights.
    const ChildRun php = RunInChild(
        [&] {
            return QStringList{
                OutputOf(ORVANE_PHP, {"-n", "-r", "include $argv[1]; echo $dbhost;", path})};
        },
        "www-data");
    ORVANE_VERIFY_CHILD(php);
    QCOMPARE(php.lines, QStringList{"new"});
}

// A user who is in the file's group but whose own group is another keeps the file's group.
void TestFileReplacePosix::replacementByGroupMemberKeepsTheGroup() {
    ORVANE_REQUIRE_ROOT();
    const passwd* nobody = ::getpwnam("nobody");
    const group* web = ::getgrnam("www-data");
    QVERIFY(nobody != nullptr && web != nullptr);
    QTemporaryDir dir;
    QVERIFY(::chown(NativePath(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    QVERIFY(::chown(NativePath(path).constData(), nobody->pw_uid, web->gr_gid) == 0);
    QVERIFY(::chmod(NativePath(path).constData(), 0640) == 0);

    const ChildRun run = RunInChild([&] { return QStringList{SaveMessage(path, kText)}; }, "nobody",
                                    std::chrono::seconds(10), {web->gr_gid});
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(StatusOf(path).st_gid, web->gr_gid);
    QCOMPARE(ModeOf(path), mode_t(0640));
    QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
}

// The temporary file's name must fit beside a name of the file system's full length.
void TestFileReplacePosix::longestNameIsReplaced() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(251, 'n') + ".php");
    QVERIFY(WriteFileBytes(path, kOld));
    QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(FolderEntries(dir.path()), QStringList{QString(251, 'n') + ".php"});
}

// An append-only folder takes new names but lets none go: neither a replaced file nor a new one
// may leave a temporary file there.
void TestFileReplacePosix::appendOnlyFolderKeepsNoStrayFile() {
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    const QString result = OutputOf("chattr", {"+a", dir.path()});
    if (!result.isEmpty())
        QSKIP(qPrintable("this file system has no append-only folders: " + result));
    const auto unlock = qScopeGuard([&] { OutputOf("chattr", {"-a", dir.path()}); });

    QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(SaveMessage(dir.filePath("new.php"), kText), QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(dir.filePath("new.php"), kText);
    QCOMPARE(FolderEntries(dir.path()), (QStringList{"config.php", "new.php"}));
}

void TestFileReplacePosix::symbolicLinks_data() {
    QTest::addColumn<QString>("saver");       // empty: this process (root in CI)
    QTest::addColumn<QString>("folderOwner"); // the folder holding the link; empty: the saver
    QTest::addColumn<bool>("sticky");         // a shared folder like /tmp: sticky, world-writable
    QTest::addColumn<QString>("linkOwner");   // empty: the saver
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("followed");
    QTest::newRow("own link") << ""
                              << "" << false << "" << true << true;
    QTest::newRow("own dangling link") << ""
                                       << "" << false << "" << false << true;
    QTest::newRow("own link in a shared folder") << ""
                                                 << "" << true << "" << true << true;
    QTest::newRow("other user's link in a shared folder")
        << ""
        << "" << true << "nobody" << true << false;
    QTest::newRow("other user's dangling link in a shared folder")
        << ""
        << "" << true << "nobody" << false << false;
    QTest::newRow("folder owner's link in a shared folder")
        << ""
        << "nobody" << true << "nobody" << true << false;
    // The web server's user replaced config.php in the site folder it may write.
    QTest::newRow("other user's link in their own folder")
        << ""
        << "nobody" << false << "nobody" << true << false;
    QTest::newRow("other user's dangling link in their own folder")
        << ""
        << "nobody" << false << "nobody" << false << false;
    QTest::newRow("other user's link in a private folder")
        << ""
        << "" << false << "nobody" << true << false;
    QTest::newRow("a user: another user's link") << "nobody"
                                                 << "" << false << "daemon" << true << false;
    QTest::newRow("a user: another user's dangling link")
        << "nobody"
        << "" << false << "daemon" << false << false;
    QTest::newRow("a user: the administrator's link") << "nobody"
                                                      << "" << false << "root" << true << true;
    QTest::newRow("a user: own link") << "nobody"
                                      << "" << false << "" << true << true;
}

// Only the saver's own links and the administrator's are followed, in any folder: a link that
// another user planted (the web server's user in the site's folder, anyone in /tmp) would send
// the passwords, or the administrator's save, to a file of their choosing.
void TestFileReplacePosix::symbolicLinks() {
    QFETCH(QString, saver);
    QFETCH(QString, folderOwner);
    QFETCH(bool, sticky);
    QFETCH(QString, linkOwner);
    QFETCH(bool, targetExists);
    QFETCH(bool, followed);
    if (!saver.isEmpty() || !folderOwner.isEmpty() || !linkOwner.isEmpty())
        ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("elsewhere"));
    const QString shared = dir.filePath("shared");
    const QString elsewhere = dir.filePath("elsewhere");
    const QString target = elsewhere + "/config.php";
    if (targetExists)
        QVERIFY(WriteFileBytes(target, kOld));
    QVERIFY(::chmod(NativePath(shared).constData(), sticky ? 01777 : 0755) == 0);
    const auto owned = [](const QString& name, const QString& user, auto change) {
        const passwd* owner = ::getpwnam(qPrintable(user));
        return owner && change(NativePath(name).constData(), owner->pw_uid, owner->pw_gid) == 0;
    };
    const QString folderUser = folderOwner.isEmpty() ? saver : folderOwner;
    if (!folderUser.isEmpty())
        QVERIFY(owned(shared, folderUser, ::chown));
    if (!saver.isEmpty())
        QVERIFY(owned(elsewhere, saver, ::chown) &&
                (!targetExists || owned(target, saver, ::chown)));
    const QString link = shared + "/config.php";
    QVERIFY(::symlink(NativePath(target).constData(), NativePath(link).constData()) == 0);
    const QString linkUser = linkOwner.isEmpty() ? saver : linkOwner;
    if (!linkUser.isEmpty())
        QVERIFY(owned(link, linkUser, ::lchown));

    // Reading the file back (--update, --read, the window given a file) follows the same links.
    const auto readMessage = [&link] {
        try {
            ReadConfigFile(link.toStdString());
            return QStringLiteral("read");
        } catch (const ConfigFormatError& refusal) {
            return QString::fromUtf8(refusal.what());
        }
    };
    QString error;
    QString readError;
    if (saver.isEmpty()) {
        readError = readMessage();
        error = SaveMessage(link, kText);
    } else {
        const ChildRun run = RunInChild(
            [&] {
                return QStringList{readMessage(), SaveMessage(link, kText)};
            },
            "nobody");
        ORVANE_VERIFY_CHILD(run);
        readError = run.lines.value(0);
        error = run.lines.value(1);
    }
    const QString notFollowed = QStringLiteral("\". It goes through \"%1\"").arg(link);
    QCOMPARE(readError.contains(notFollowed), !followed);
    QVERIFY(S_ISLNK(StatusOf(link).st_mode));
    if (followed) {
        QCOMPARE(error, QStringLiteral("no error"));
        ORVANE_COMPARE_FILE(target, kText);
    } else {
        const passwd* owner = ::getpwnam(qPrintable(linkOwner));
        QVERIFY(owner != nullptr);
        QCOMPARE(error, CannotCreate(link, QStringLiteral("It goes through \"%1\", a symbolic "
                                                          "link that %2 (user %3) owns; only "
                                                          "your own links and the "
                                                          "administrator's are followed")
                                               .arg(link, linkOwner)
                                               .arg(owner->pw_uid)));
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            ORVANE_COMPARE_FILE(target, kOld);
    }
    QCOMPARE(FolderEntries(shared), QStringList{"config.php"});
    QCOMPARE(FolderEntries(elsewhere),
             followed || targetExists ? QStringList{"config.php"} : QStringList{});
}

void TestFileReplacePosix::linkedFolderInASharedFolder_data() {
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<QString>("linkOwner"); // empty: this user
    QTest::addColumn<bool>("followed");
    QTest::newRow("own folder link") << true << "" << true;
    QTest::newRow("other user's folder link") << true << "nobody" << false;
    QTest::newRow("other user's folder link in a private folder") << false << "nobody" << false;
}

// The rule for links holds for every link on the way, not only the last name: another user's
// link to a folder must not steer the save either.
void TestFileReplacePosix::linkedFolderInASharedFolder() {
    QFETCH(bool, sticky);
    QFETCH(QString, linkOwner);
    QFETCH(bool, followed);
    if (!linkOwner.isEmpty())
        ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("victim"));
    const QString shared = dir.filePath("shared");
    QVERIFY(::chmod(NativePath(shared).constData(), sticky ? 01777 : 0755) == 0);
    const QString link = shared + "/site";
    QVERIFY(::symlink(NativePath(dir.filePath("victim")).constData(),
                      NativePath(link).constData()) == 0);
    if (!linkOwner.isEmpty()) {
        const passwd* owner = ::getpwnam(qPrintable(linkOwner));
        QVERIFY(owner && ::lchown(NativePath(link).constData(), owner->pw_uid, owner->pw_gid) == 0);
    }
    const QString path = link + "/config.php";
    if (followed) {
        QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));
        ORVANE_COMPARE_FILE(dir.filePath("victim/config.php"), kText);
    } else {
        QCOMPARE(SaveMessage(path, kText),
                 CannotCreate(path, QStringLiteral("It goes through \"%1\", a symbolic link "
                                                   "that nobody (user 65534) owns; only your "
                                                   "own links and the administrator's are "
                                                   "followed")
                                        .arg(link)));
        QCOMPARE(FolderEntries(dir.filePath("victim")), QStringList{});
    }
}

// "link/.." is the parent of the link's target, as the kernel resolves it, not the folder that
// holds the link.
void TestFileReplacePosix::parentOfALinkIsTheLinkTargetsParent() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a/b"));
    QVERIFY(QFile::link(dir.filePath("a/b"), dir.filePath("link")));
    QCOMPARE(SaveMessage(dir.filePath("link") + "/../config.php", kText),
             QStringLiteral("no error"));
    ORVANE_COMPARE_FILE(dir.filePath("a/config.php"), kText);
    QVERIFY(!QFileInfo::exists(dir.filePath("config.php")));
}

// A replacement made in a folder with a default ACL would inherit it; the file must keep only
// its own ACL, so a user kept out of the old file stays out of the new one.
void TestFileReplacePosix::folderDefaultAclDoesNotReachAReplacedFile() {
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    QCOMPARE(OutputOf("setfacl", {"-d", "-m", "u:nobody:rw", dir.path()}), QString());
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    QCOMPARE(OutputOf("setfacl", {"-b", path}), QString());
    QVERIFY(::chmod(NativePath(path).constData(), 0640) == 0);

    QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));
    QVERIFY2(!OutputOf("getfacl", {"-c", path}).contains("nobody"),
             qPrintable(OutputOf("getfacl", {"-c", path})));
    QCOMPARE(ModeOf(path), mode_t(0640));
    const ChildRun read = RunInChild(
        [&] {
            QFile file(path);
            return QStringList{file.open(QIODevice::ReadOnly) ? "readable" : "kept out"};
        },
        "nobody");
    ORVANE_VERIFY_CHILD(read);
    QCOMPARE(read.lines, QStringList{"kept out"});
}

// An append-only folder that its user may write but not read: it is recognised all the same,
// and the file is rewritten in place with nothing left behind.
void TestFileReplacePosix::unreadableAppendOnlyFolderKeepsNoStrayFile() {
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    QVERIFY(GiveToNobody(dir.path(), path));
    QVERIFY(::chmod(NativePath(dir.path()).constData(), 0300) == 0);
    const QString result = OutputOf("chattr", {"+a", dir.path()});
    if (!result.isEmpty())
        QSKIP(qPrintable("this file system has no append-only folders: " + result));
    const auto unlock = qScopeGuard([&] {
        OutputOf("chattr", {"-a", dir.path()});
        ::chmod(NativePath(dir.path()).constData(), 0700);
    });
    const ChildRun run =
        RunInChild([&] { return QStringList{SaveMessage(path, kText)}; }, "nobody");
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplacePosix::fileInASharedFolder_data() {
    QTest::addColumn<QString>("folderOwner"); // empty: this user
    QTest::addColumn<QString>("fileOwner");   // empty: this user
    QTest::addColumn<bool>("replaced");
    QTest::newRow("own file") << ""
                              << "" << true;
    QTest::newRow("other user's file") << ""
                                       << "nobody" << false;
    QTest::newRow("folder owner's file") << "nobody"
                                         << "nobody" << true;
}

// A file planted by another user in a folder like /tmp would keep its owner and mode, and so
// hand them the passwords: it is refused as the kernel's protected-regular rule refuses it.
void TestFileReplacePosix::fileInASharedFolder() {
    QFETCH(QString, folderOwner);
    QFETCH(QString, fileOwner);
    QFETCH(bool, replaced);
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    const QString shared = dir.filePath("shared");
    QVERIFY(QDir(dir.path()).mkdir("shared"));
    QVERIFY(::chmod(NativePath(shared).constData(), 01777) == 0);
    const QString path = shared + "/config.php";
    QVERIFY(WriteFileBytes(path, kOld));
    QVERIFY(::chmod(NativePath(path).constData(), 0666) == 0);
    for (const auto& [owner, name] : {std::pair{folderOwner, shared}, std::pair{fileOwner, path}}) {
        if (owner.isEmpty())
            continue;
        const passwd* account = ::getpwnam(qPrintable(owner));
        QVERIFY(account &&
                ::chown(NativePath(name).constData(), account->pw_uid, account->pw_gid) == 0);
    }
    if (replaced) {
        QCOMPARE(SaveMessage(path, kText), QStringLiteral("no error"));
        ORVANE_COMPARE_FILE(path, kText);
    } else {
        QCOMPARE(SaveMessage(path, kText), CannotCreate(path, "Permission denied"));
        ORVANE_COMPARE_FILE(path, kOld);
    }
    QCOMPARE(FolderEntries(shared), QStringList{"config.php"});
}

void TestFileReplacePosix::linkLoopIsReported() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.php");
    const QString b = dir.filePath("b.php");
    QVERIFY(QFile::link(b, a) && QFile::link(a, b));
    QCOMPARE(SaveMessage(a, kText), CannotCreate(a, "Too many levels of symbolic links"));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{"a.php", "b.php"}));
}

void TestFileReplacePosix::specialFilesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("lockedFolder"); // a folder that takes no new files, saved as nobody
    QTest::addColumn<QString>("reason");
    const QString device = "It is a device, not a regular file";
    const QString pipe = "It is a named pipe, not a regular file";
    QTest::newRow("character device") << "device" << false << false << device;
    QTest::newRow("link to a character device") << "device" << true << false << device;
    QTest::newRow("named pipe") << "pipe" << false << false << pipe;
    QTest::newRow("link to a named pipe") << "pipe" << true << false << pipe;
    QTest::newRow("named pipe in a locked folder") << "pipe" << false << true << pipe;
    QTest::newRow("socket") << "socket" << false << false << "It is a socket, not a regular file";
}

// Nothing may be sent to a device, a pipe or a socket, and nothing may wait for a reader.
void TestFileReplacePosix::specialFilesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(bool, lockedFolder);
    QFETCH(QString, reason);
    if (kind == "device")
        ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    const QString special = dir.filePath("special");
    const QByteArray name = NativePath(special);
    if (kind == "device") {
        QVERIFY(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0); // like /dev/null
    } else if (kind == "pipe") {
        QVERIFY(::mkfifo(name.constData(), 0666) == 0);
    } else {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        ::close(fd);
    }
    const mode_t type = StatusOf(special).st_mode & S_IFMT;
    QString path = special;
    if (throughLink) {
        path = dir.filePath("config.php");
        QVERIFY(QFile::link(special, path));
    }
    if (lockedFolder)
        QVERIFY(::chmod(NativePath(dir.path()).constData(), 0555) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(NativePath(dir.path()).constData(), 0755); });

    const ChildRun run = RunInChild([&] { return QStringList{SaveMessage(path, kText)}; },
                                    lockedFolder ? "nobody" : nullptr, std::chrono::seconds(5));
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, reason)});
    QCOMPARE(StatusOf(special).st_mode & S_IFMT, type);
    QCOMPARE(FolderEntries(dir.path()).size(), throughLink ? 2 : 1);
}

void TestFileReplacePosix::cannotCreate_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing/config.php"
                                    << "No such file or directory";
    QTest::newRow("path is a folder") << "folder"
                                      << "Is a directory";
    QTest::newRow("name too long") << QString(300, 'n') << "File name too long";
    QTest::newRow("folder is a file") << "file/config.php"
                                      << "Not a directory";
}

void TestFileReplacePosix::cannotCreate() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(WriteFileBytes(dir.filePath("file"), kOld));
    const QString path = dir.filePath(name);
    QCOMPARE(SaveMessage(path, kText), CannotCreate(path, reason));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{"file", "folder"}));
    ORVANE_COMPARE_FILE(dir.filePath("file"), kOld);
}

void TestFileReplacePosix::fileTheUserMayNotWriteIsKept() {
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir.path()));
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, kOld));
    if (IsRoot())
        QVERIFY(GiveToNobody(dir.path(), path));
    QVERIFY(::chmod(NativePath(path).constData(), 0444) == 0);
    const ChildRun run =
        RunInChild([&] { return QStringList{SaveMessage(path, kText)}; }, "nobody");
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, "Permission denied")});
    ORVANE_COMPARE_FILE(path, kOld);
    QCOMPARE(ModeOf(path), mode_t(0444));
    QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplacePosix::readOnlyFolderForbidsANewFile() {
    QTemporaryDir dir;
    QVERIFY(::chmod(NativePath(dir.path()).constData(), 0555) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(NativePath(dir.path()).constData(), 0755); });
    const QString path = dir.filePath("config.php");
    const ChildRun run =
        RunInChild([&] { return QStringList{SaveMessage(path, kText)}; }, "nobody");
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, "Permission denied")});
    QCOMPARE(FolderEntries(dir.path()), QStringList{});
}

// No temporary file fits in the folder, so the file is rewritten where it is; it keeps its
// inode and its other names.
void TestFileReplacePosix::readOnlyFolderStillRewritesAWritableFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteFileBytes(path, QByteArray(9000, 'o')));
    QVERIFY(::chmod(NativePath(path).constData(), 0666) == 0);
    const ino_t inode = StatusOf(path).st_ino;
    QVERIFY(::chmod(NativePath(dir.path()).constData(), 0555) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(NativePath(dir.path()).constData(), 0755); });
    const ChildRun run =
        RunInChild([&] { return QStringList{SaveMessage(path, kText)}; }, "nobody");
    ORVANE_VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    ORVANE_COMPARE_FILE(path, kText);
    QCOMPARE(StatusOf(path).st_ino, inode);
    QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
}

void TestFileReplacePosix::fullDiskKeepsThePreviousFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("hardLink"); // a second name: the file is rewritten in place
    QTest::newRow("small, replaced") << int(kText.size()) << false;
    QTest::newRow("one megabyte, replaced") << (1 << 20) << false;
    QTest::newRow("small, in place") << 8192 << true;
    QTest::newRow("one megabyte, in place") << (1 << 20) << true;
}

// A really full file system: a small tmpfs, filled to the last byte.
void TestFileReplacePosix::fullDiskKeepsThePreviousFile() {
    QFETCH(int, size);
    QFETCH(bool, hardLink);
    ORVANE_REQUIRE_ROOT();
    QTemporaryDir dir;
    const QByteArray mountPoint = NativePath(dir.path());
    QVERIFY2(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0,
             strerror(errno));
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });

    const QString path = dir.filePath("config.php");
    const QByteArray old(3000, 'o');
    QVERIFY(WriteFileBytes(path, old));
    if (hardLink)
        QVERIFY(::link(NativePath(path).constData(),
                       NativePath(dir.filePath("link.php")).constData()) == 0);
    QVERIFY(FillUntilFull(dir.filePath("filler")));

    QCOMPARE(SaveMessage(path, QByteArray(size, 'n')), QStringLiteral("Stream write error"));
    ORVANE_COMPARE_FILE(path, old);
    QCOMPARE(FolderEntries(dir.path()), hardLink ? (QStringList{"config.php", "filler", "link.php"})
                                                 : (QStringList{"config.php", "filler"}));
}

QTEST_GUILESS_MAIN(TestFileReplacePosix)
#include "tst_filereplaceposix.moc"
