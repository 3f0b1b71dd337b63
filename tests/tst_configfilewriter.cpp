// Writing config.php: creating and replacing it, keeping the file that people and the web server
// rely on, refusing what is not a plain file, and every failure leaving the old file as it was.
// Cases that need other users, devices or mounts run as root (CI does); a case that needs
// permissions to bite runs in a child process as "nobody".
#include "config/ConfigFileWriter.h"
#include "config/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace orvane;

namespace {

const QByteArray kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";
const QByteArray kOld = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";

std::string_view Bytes(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString ErrorOf(const std::function<void()>& save) {
    try {
        save();
    } catch (const SaveError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

QString Save(const QString& path, const QByteArray& bytes = kText) {
    return ErrorOf([&] { WriteConfigFile(path, Bytes(bytes)); });
}

QString CannotCreate(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat StatusOf(const QString& path) {
    struct stat status {};
    if (::lstat(Native(path).constData(), &status) != 0)
        status.st_mode = 0;
    return status;
}

mode_t ModeOf(const QString& path) {
    return StatusOf(path).st_mode & 07777;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("(%1 did not finish)").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

bool IsRoot() {
    return ::geteuid() == 0;
}

// Cases that need root fail in CI rather than pass unseen.
#define REQUIRE_ROOT()                                                                             \
    do {                                                                                           \
        if (!IsRoot()) {                                                                           \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL("this case needs root");                                                     \
            QSKIP("this case needs root");                                                         \
        }                                                                                          \
    } while (false)

struct ChildRun {
    QStringList lines; // what the body reported
    QString failure;   // empty when the child ran to its end in time
};

// Runs `body` in a forked child, as the given user when the suite runs as root, and collects
// the lines it reports. A child still running after `seconds` is killed and reported: a save
// that blocks fails the case instead of hanging the suite.
ChildRun RunInChild(const std::function<QStringList()>& body, const char* user = nullptr,
                    int seconds = 10, const std::vector<gid_t>& extraGroups = {}) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {{}, QStringLiteral("pipe: %1").arg(strerror(errno))};
    const passwd* account = user != nullptr ? ::getpwnam(user) : nullptr;
    if (user != nullptr && account == nullptr)
        return {{}, QStringLiteral("no user %1").arg(user)};
    const uid_t uid = account ? account->pw_uid : 0;
    const gid_t gid = account ? account->pw_gid : 0;
    const pid_t pid = ::fork();
    if (pid < 0)
        return {{}, QStringLiteral("fork: %1").arg(strerror(errno))};
    if (pid == 0) {
        ::close(fds[0]);
        if (account != nullptr && IsRoot() &&
            (::setgroups(extraGroups.size(), extraGroups.data()) != 0 || ::setgid(gid) != 0 ||
             ::setuid(uid) != 0))
            ::_exit(3);
        const QByteArray report = body().join('\n').toUtf8();
        const bool sent = ::write(fds[1], report.constData(), report.size()) == report.size();
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < seconds * 100 && !ended; ++waited) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            ::usleep(10000);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        return {{}, QStringLiteral("the child was still running after %1 s").arg(seconds)};
    }
    QByteArray report;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, n);
    ::close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, QStringLiteral("the child ended with status %1").arg(status)};
    return {QString::fromUtf8(report).split('\n'), {}};
}

#define VERIFY_CHILD(run) QVERIFY2((run).failure.isEmpty(), qPrintable((run).failure))

// Gives the folder and the old file in it to "nobody", for a save run as that user.
bool GiveToNobody(const QTemporaryDir& dir, const QString& file) {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr &&
           ::chown(Native(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) == 0 &&
           ::chown(Native(file).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

// A folder that every user may enter, so that a child running as another user reaches it.
bool OpenToAll(const QTemporaryDir& dir) {
    return ::chmod(Native(dir.path()).constData(), 0755) == 0;
}

} // namespace

class TestConfigFileWriter : public QObject {
    Q_OBJECT

private slots:
    void init();

    void newFileIsReadableByOwnerAndGroupOnly_data();
    void newFileIsReadableByOwnerAndGroupOnly();
    void replacementKeepsTheModeBits_data();
    void replacementKeepsTheModeBits();
    void replacementKeepsOwnerAclAttributesAndLinks_data();
    void replacementKeepsOwnerAclAttributesAndLinks();
    void replacementByGroupMemberKeepsTheGroup();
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
    void relativePathIsShownAbsolute();
    void fileTheUserMayNotWriteIsKept();
    void readOnlyFolderForbidsANewFile();
    void readOnlyFolderStillRewritesAWritableFile();
    void fullDiskKeepsThePreviousFile_data();
    void fullDiskKeepsThePreviousFile();
    void systemTextIsTrimmed_data();
    void systemTextIsTrimmed();
    void systemTextInANonUtf8Locale();
    void valueStartingWithByteOrderMarkReachesPhp();
};

void TestConfigFileWriter::init() {
    // Every case starts from the usual mask; a case that changes it puts it back.
    ::umask(022);
}

void TestConfigFileWriter::newFileIsReadableByOwnerAndGroupOnly_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::newRow("umask 022") << 022 << 0640;
    QTest::newRow("umask 002") << 002 << 0640;
    QTest::newRow("umask 077") << 077 << 0600;
}

void TestConfigFileWriter::newFileIsReadableByOwnerAndGroupOnly() {
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    ::umask(mode_t(mask));
    const auto restore = qScopeGuard([] { ::umask(022); });
    QCOMPARE(Save(path), QStringLiteral("no error"));
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(ModeOf(path), mode_t(mode));
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::replacementKeepsTheModeBits_data() {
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
void TestConfigFileWriter::replacementKeepsTheModeBits() {
    QFETCH(QString, user);
    QFETCH(int, mode);
    REQUIRE_ROOT();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, QByteArray(5000, 'o')));
    if (user == "nobody")
        QVERIFY(GiveToNobody(dir, path));
    QVERIFY(::chmod(Native(path).constData(), mode_t(mode)) == 0);
    const ChildRun run =
        RunInChild([&] { return QStringList{Save(path)}; }, user == "nobody" ? "nobody" : nullptr);
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(ModeOf(path), mode_t(mode));
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::replacementKeepsOwnerAclAttributesAndLinks_data() {
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("one name") << false;
    QTest::newRow("a second hard link") << true;
}

// The web server's own config: www-data:www-data 0640, an ACL entry, an attribute, maybe a second
// name. Root saves it; the web server must still read it, and every name shows the new text.
void TestConfigFileWriter::replacementKeepsOwnerAclAttributesAndLinks() {
    QFETCH(bool, hardLink);
    REQUIRE_ROOT();
    const passwd* web = ::getpwnam("www-data");
    QVERIFY2(web != nullptr, "no user www-data");
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    const QString path = dir.filePath("config.php");
    const QString other = dir.filePath("other-name.php");
    QVERIFY(WriteBytes(path, kOld));
    QVERIFY(::chown(Native(path).constData(), web->pw_uid, web->pw_gid) == 0);
    QVERIFY(::chmod(Native(path).constData(), 0640) == 0);
    QCOMPARE(Run("setfacl", {"-m", "u:nobody:r", path}), QString());
    QVERIFY(::setxattr(Native(path).constData(), "user.origin", "deploy", 6, 0) == 0);
    if (hardLink)
        QVERIFY(::link(Native(path).constData(), Native(other).constData()) == 0);
    const struct stat before = StatusOf(path);

    QCOMPARE(Save(path), QStringLiteral("no error"));

    const struct stat after = StatusOf(path);
    QCOMPARE(after.st_uid, web->pw_uid);
    QCOMPARE(after.st_gid, web->pw_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(Run("getfacl", {"-c", path}).contains("user:nobody:r--"));
    char origin[16] = {};
    QCOMPARE(::getxattr(Native(path).constData(), "user.origin", origin, sizeof origin), 6L);
    QCOMPARE(QByteArray(origin), QByteArray("deploy"));
    if (hardLink) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(ReadBytes(other), kText);
    }
    QCOMPARE(Entries(dir.path()),
             hardLink ? QStringList({"config.php", "other-name.php"}) : QStringList{"config.php"});

    // The web server reads the new values with its own rights.
    const ChildRun php = RunInChild(
        [&] {
            return QStringList{
                Run(ORVANE_PHP, {"-n", "-r", "include $argv[1]; echo $dbhost;", path})};
        },
        "www-data");
    VERIFY_CHILD(php);
    QCOMPARE(php.lines, QStringList{"new"});
}

// A user who is in the file's group but whose own group is another keeps the file's group.
void TestConfigFileWriter::replacementByGroupMemberKeepsTheGroup() {
    REQUIRE_ROOT();
    const passwd* nobody = ::getpwnam("nobody");
    const group* web = ::getgrnam("www-data");
    QVERIFY(nobody != nullptr && web != nullptr);
    QTemporaryDir dir;
    QVERIFY(::chown(Native(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, kOld));
    QVERIFY(::chown(Native(path).constData(), nobody->pw_uid, web->gr_gid) == 0);
    QVERIFY(::chmod(Native(path).constData(), 0640) == 0);

    const ChildRun run =
        RunInChild([&] { return QStringList{Save(path)}; }, "nobody", 10, {web->gr_gid});
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(StatusOf(path).st_gid, web->gr_gid);
    QCOMPARE(ModeOf(path), mode_t(0640));
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

// The temporary file's name must fit beside a name of the file system's full length.
void TestConfigFileWriter::longestNameIsReplaced() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(251, 'n') + ".php");
    QVERIFY(WriteBytes(path, kOld));
    QCOMPARE(Save(path), QStringLiteral("no error"));
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(Entries(dir.path()), QStringList{QString(251, 'n') + ".php"});
}

// An append-only folder takes new names but lets none go: neither a replaced file nor a new one
// may leave a temporary file there.
void TestConfigFileWriter::appendOnlyFolderKeepsNoStrayFile() {
    REQUIRE_ROOT();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, kOld));
    const QString result = Run("chattr", {"+a", dir.path()});
    if (!result.isEmpty())
        QSKIP(qPrintable("this file system has no append-only folders: " + result));
    const auto unlock = qScopeGuard([&] { Run("chattr", {"-a", dir.path()}); });

    QCOMPARE(Save(path), QStringLiteral("no error"));
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(Save(dir.filePath("new.php")), QStringLiteral("no error"));
    QCOMPARE(ReadBytes(dir.filePath("new.php")), kText);
    QCOMPARE(Entries(dir.path()), (QStringList{"config.php", "new.php"}));
}

void TestConfigFileWriter::symbolicLinks_data() {
    QTest::addColumn<QString>("folderOwner"); // the folder holding the link; empty: this user
    QTest::addColumn<bool>("sticky");         // a shared folder like /tmp: sticky, world-writable
    QTest::addColumn<QString>("linkOwner");   // empty: this user
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("followed");
    QTest::newRow("own link") << "" << false << "" << true << true;
    QTest::newRow("own dangling link") << "" << false << "" << false << true;
    QTest::newRow("own link in a shared folder") << "" << true << "" << true << true;
    QTest::newRow("other user's link in a shared folder")
        << "" << true << "nobody" << true << false;
    QTest::newRow("other user's dangling link in a shared folder")
        << "" << true << "nobody" << false << false;
    QTest::newRow("folder owner's link in a shared folder")
        << "nobody" << true << "nobody" << true << true;
    QTest::newRow("other user's link in a private folder")
        << "" << false << "nobody" << true << true;
}

// Links are followed as the kernel's protected-symlinks rule would, whatever the machine's
// setting: a link planted by another user in a shared folder would send the passwords to them.
void TestConfigFileWriter::symbolicLinks() {
    QFETCH(QString, folderOwner);
    QFETCH(bool, sticky);
    QFETCH(QString, linkOwner);
    QFETCH(bool, targetExists);
    QFETCH(bool, followed);
    if (!folderOwner.isEmpty() || !linkOwner.isEmpty())
        REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("elsewhere"));
    const QString shared = dir.filePath("shared");
    const QString target = dir.filePath("elsewhere/config.php");
    if (targetExists)
        QVERIFY(WriteBytes(target, kOld));
    QVERIFY(::chmod(Native(shared).constData(), sticky ? 01777 : 0755) == 0);
    if (!folderOwner.isEmpty()) {
        const passwd* owner = ::getpwnam(qPrintable(folderOwner));
        QVERIFY(owner && ::chown(Native(shared).constData(), owner->pw_uid, owner->pw_gid) == 0);
    }
    const QString link = shared + "/config.php";
    QVERIFY(::symlink(Native(target).constData(), Native(link).constData()) == 0);
    if (!linkOwner.isEmpty()) {
        const passwd* owner = ::getpwnam(qPrintable(linkOwner));
        QVERIFY(owner && ::lchown(Native(link).constData(), owner->pw_uid, owner->pw_gid) == 0);
    }

    const QString error = Save(link);
    QVERIFY(S_ISLNK(StatusOf(link).st_mode));
    if (followed) {
        QCOMPARE(error, QStringLiteral("no error"));
        QCOMPARE(ReadBytes(target), kText);
    } else {
        QCOMPARE(error, CannotCreate(link, "Permission denied"));
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(ReadBytes(target), kOld);
    }
    QCOMPARE(Entries(shared), QStringList{"config.php"});
    QCOMPARE(Entries(dir.filePath("elsewhere")),
             followed || targetExists ? QStringList{"config.php"} : QStringList{});
}

void TestConfigFileWriter::linkedFolderInASharedFolder_data() {
    QTest::addColumn<QString>("linkOwner"); // empty: this user
    QTest::addColumn<bool>("followed");
    QTest::newRow("own folder link") << "" << true;
    QTest::newRow("other user's folder link") << "nobody" << false;
}

// The rule for links holds for every link on the way, not only the last name: another user's
// link to a folder in /tmp must not steer the save either.
void TestConfigFileWriter::linkedFolderInASharedFolder() {
    QFETCH(QString, linkOwner);
    QFETCH(bool, followed);
    if (!linkOwner.isEmpty())
        REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("victim"));
    const QString shared = dir.filePath("shared");
    QVERIFY(::chmod(Native(shared).constData(), 01777) == 0);
    const QString link = shared + "/site";
    QVERIFY(::symlink(Native(dir.filePath("victim")).constData(), Native(link).constData()) == 0);
    if (!linkOwner.isEmpty()) {
        const passwd* owner = ::getpwnam(qPrintable(linkOwner));
        QVERIFY(owner && ::lchown(Native(link).constData(), owner->pw_uid, owner->pw_gid) == 0);
    }
    const QString path = link + "/config.php";
    if (followed) {
        QCOMPARE(Save(path), QStringLiteral("no error"));
        QCOMPARE(ReadBytes(dir.filePath("victim/config.php")), kText);
    } else {
        QCOMPARE(Save(path), CannotCreate(path, "Permission denied"));
        QCOMPARE(Entries(dir.filePath("victim")), QStringList{});
    }
}

// "link/.." is the parent of the link's target, as the kernel resolves it, not the folder that
// holds the link.
void TestConfigFileWriter::parentOfALinkIsTheLinkTargetsParent() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a/b"));
    QVERIFY(QFile::link(dir.filePath("a/b"), dir.filePath("link")));
    QCOMPARE(Save(dir.filePath("link") + "/../config.php"), QStringLiteral("no error"));
    QCOMPARE(ReadBytes(dir.filePath("a/config.php")), kText);
    QVERIFY(!QFileInfo::exists(dir.filePath("config.php")));
}

// A replacement made in a folder with a default ACL would inherit it; the file must keep only
// its own ACL, so a user kept out of the old file stays out of the new one.
void TestConfigFileWriter::folderDefaultAclDoesNotReachAReplacedFile() {
    REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    QCOMPARE(Run("setfacl", {"-d", "-m", "u:nobody:rw", dir.path()}), QString());
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, kOld));
    QCOMPARE(Run("setfacl", {"-b", path}), QString());
    QVERIFY(::chmod(Native(path).constData(), 0640) == 0);

    QCOMPARE(Save(path), QStringLiteral("no error"));
    QVERIFY2(!Run("getfacl", {"-c", path}).contains("nobody"),
             qPrintable(Run("getfacl", {"-c", path})));
    QCOMPARE(ModeOf(path), mode_t(0640));
    const ChildRun read = RunInChild(
        [&] {
            QFile file(path);
            return QStringList{file.open(QIODevice::ReadOnly) ? "readable" : "kept out"};
        },
        "nobody");
    VERIFY_CHILD(read);
    QCOMPARE(read.lines, QStringList{"kept out"});
}

// An append-only folder that its user may write but not read: it is recognised all the same,
// and the file is rewritten in place with nothing left behind.
void TestConfigFileWriter::unreadableAppendOnlyFolderKeepsNoStrayFile() {
    REQUIRE_ROOT();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, kOld));
    QVERIFY(GiveToNobody(dir, path));
    QVERIFY(::chmod(Native(dir.path()).constData(), 0300) == 0);
    const QString result = Run("chattr", {"+a", dir.path()});
    if (!result.isEmpty())
        QSKIP(qPrintable("this file system has no append-only folders: " + result));
    const auto unlock = qScopeGuard([&] {
        Run("chattr", {"-a", dir.path()});
        ::chmod(Native(dir.path()).constData(), 0700);
    });
    const ChildRun run = RunInChild([&] { return QStringList{Save(path)}; }, "nobody");
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::fileInASharedFolder_data() {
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
void TestConfigFileWriter::fileInASharedFolder() {
    QFETCH(QString, folderOwner);
    QFETCH(QString, fileOwner);
    QFETCH(bool, replaced);
    REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    const QString shared = dir.filePath("shared");
    QVERIFY(QDir(dir.path()).mkdir("shared"));
    QVERIFY(::chmod(Native(shared).constData(), 01777) == 0);
    const QString path = shared + "/config.php";
    QVERIFY(WriteBytes(path, kOld));
    QVERIFY(::chmod(Native(path).constData(), 0666) == 0);
    for (const auto& [owner, name] : {std::pair{folderOwner, shared}, std::pair{fileOwner, path}}) {
        if (owner.isEmpty())
            continue;
        const passwd* account = ::getpwnam(qPrintable(owner));
        QVERIFY(account &&
                ::chown(Native(name).constData(), account->pw_uid, account->pw_gid) == 0);
    }
    if (replaced) {
        QCOMPARE(Save(path), QStringLiteral("no error"));
        QCOMPARE(ReadBytes(path), kText);
    } else {
        QCOMPARE(Save(path), CannotCreate(path, "Permission denied"));
        QCOMPARE(ReadBytes(path), kOld);
    }
    QCOMPARE(Entries(shared), QStringList{"config.php"});
}

void TestConfigFileWriter::linkLoopIsReported() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.php");
    const QString b = dir.filePath("b.php");
    QVERIFY(QFile::link(b, a) && QFile::link(a, b));
    QCOMPARE(Save(a), CannotCreate(a, "Too many levels of symbolic links"));
    QCOMPARE(Entries(dir.path()), (QStringList{"a.php", "b.php"}));
}

void TestConfigFileWriter::specialFilesAreRefused_data() {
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
void TestConfigFileWriter::specialFilesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(bool, lockedFolder);
    QFETCH(QString, reason);
    if (kind == "device")
        REQUIRE_ROOT();
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    const QString special = dir.filePath("special");
    const QByteArray name = Native(special);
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
        QVERIFY(::chmod(Native(dir.path()).constData(), 0555) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(Native(dir.path()).constData(), 0755); });

    const ChildRun run =
        RunInChild([&] { return QStringList{Save(path)}; }, lockedFolder ? "nobody" : nullptr, 5);
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, reason)});
    QCOMPARE(StatusOf(special).st_mode & S_IFMT, type);
    QCOMPARE(Entries(dir.path()).size(), throughLink ? 2 : 1);
}

void TestConfigFileWriter::cannotCreate_data() {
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

void TestConfigFileWriter::cannotCreate() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(WriteBytes(dir.filePath("file"), kOld));
    const QString path = dir.filePath(name);
    QCOMPARE(Save(path), CannotCreate(path, reason));
    QCOMPARE(Entries(dir.path()), (QStringList{"file", "folder"}));
    QCOMPARE(ReadBytes(dir.filePath("file")), kOld);
}

void TestConfigFileWriter::relativePathIsShownAbsolute() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QCOMPARE(Save("nowhere/config.php"),
             CannotCreate(QFileInfo(dir.path()).canonicalFilePath() + "/nowhere/config.php",
                          "No such file or directory"));
}

void TestConfigFileWriter::fileTheUserMayNotWriteIsKept() {
    QTemporaryDir dir;
    QVERIFY(OpenToAll(dir));
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, kOld));
    if (IsRoot())
        QVERIFY(GiveToNobody(dir, path));
    QVERIFY(::chmod(Native(path).constData(), 0444) == 0);
    const ChildRun run = RunInChild([&] { return QStringList{Save(path)}; }, "nobody");
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, "Permission denied")});
    QCOMPARE(ReadBytes(path), kOld);
    QCOMPARE(ModeOf(path), mode_t(0444));
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::readOnlyFolderForbidsANewFile() {
    QTemporaryDir dir;
    QVERIFY(::chmod(Native(dir.path()).constData(), 0555) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(Native(dir.path()).constData(), 0755); });
    const QString path = dir.filePath("config.php");
    const ChildRun run = RunInChild([&] { return QStringList{Save(path)}; }, "nobody");
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, "Permission denied")});
    QCOMPARE(Entries(dir.path()), QStringList{});
}

// No temporary file fits in the folder, so the file is rewritten where it is; it keeps its
// inode and its other names.
void TestConfigFileWriter::readOnlyFolderStillRewritesAWritableFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, QByteArray(9000, 'o')));
    QVERIFY(::chmod(Native(path).constData(), 0666) == 0);
    const ino_t inode = StatusOf(path).st_ino;
    QVERIFY(::chmod(Native(dir.path()).constData(), 0555) == 0);
    const auto unlock = qScopeGuard([&] { ::chmod(Native(dir.path()).constData(), 0755); });
    const ChildRun run = RunInChild([&] { return QStringList{Save(path)}; }, "nobody");
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{"no error"});
    QCOMPARE(ReadBytes(path), kText);
    QCOMPARE(StatusOf(path).st_ino, inode);
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::fullDiskKeepsThePreviousFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("hardLink"); // a second name: the file is rewritten in place
    QTest::newRow("small, replaced") << int(kText.size()) << false;
    QTest::newRow("one megabyte, replaced") << (1 << 20) << false;
    QTest::newRow("small, in place") << 8192 << true;
    QTest::newRow("one megabyte, in place") << (1 << 20) << true;
}

// A really full file system: a small tmpfs, filled to the last byte.
void TestConfigFileWriter::fullDiskKeepsThePreviousFile() {
    QFETCH(int, size);
    QFETCH(bool, hardLink);
    REQUIRE_ROOT();
    QTemporaryDir dir;
    const QByteArray mountPoint = Native(dir.path());
    QVERIFY2(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0,
             strerror(errno));
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });

    const QString path = dir.filePath("config.php");
    const QByteArray old(3000, 'o');
    QVERIFY(WriteBytes(path, old));
    if (hardLink)
        QVERIFY(::link(Native(path).constData(), Native(dir.filePath("link.php")).constData()) ==
                0);
    {
        QFile filler(dir.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        int blocks = 0;
        while (filler.write(block) == block.size())
            QVERIFY(++blocks < 1000);
    }

    QCOMPARE(Save(path, QByteArray(size, 'n')), QStringLiteral("Stream write error"));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(Entries(dir.path()), hardLink ? (QStringList{"config.php", "filler", "link.php"})
                                           : (QStringList{"config.php", "filler"}));
}

void TestConfigFileWriter::systemTextIsTrimmed_data() {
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

void TestConfigFileWriter::systemTextIsTrimmed() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimSystemText(text), trimmed);
}

// The system's text comes in the user's language and that locale's encoding; the box must show
// it right even where that encoding is not UTF-8.
void TestConfigFileWriter::systemTextInANonUtf8Locale() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QVERIFY(WriteBytes(path, kOld));
    QVERIFY(::chmod(Native(path).constData(), 0444) == 0);
    QVERIFY(OpenToAll(dir));
    const ChildRun run = RunInChild(
        [&] {
            ::unsetenv("LANGUAGE");
            if (std::setlocale(LC_ALL, "fr_FR.ISO-8859-1") == nullptr)
                return QStringList{"no locale fr_FR.ISO-8859-1"};
            return QStringList{Save(path)};
        },
        "nobody");
    VERIFY_CHILD(run);
    QCOMPARE(run.lines, QStringList{CannotCreate(path, QStringLiteral("Permission non accordée"))});
    QCOMPARE(ReadBytes(path), kOld);
}

// U+FEFF is an ordinary character inside a password; UTF-8 stores it as EF BB BF.
void TestConfigFileWriter::valueStartingWithByteOrderMarkReachesPhp() {
    const QString typed = QChar(0xFEFF) + QStringLiteral("pw");
    std::string value;
    try {
        value = EncodeValue(typed, "Database Password");
    } catch (const EncodingError& error) {
        QFAIL(error.what());
    }
    QCOMPARE(QByteArray::fromStdString(value), QByteArray("\xEF\xBB\xBFpw"));
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    QCOMPARE(Save(path,
                  "<?php\r\n$dbpassword = \"" + QByteArray::fromStdString(value) + "\";\r\n?>\r\n"),
             QStringLiteral("no error"));
    QCOMPARE(Run(ORVANE_PHP, {"-n", "-r", "include $argv[1]; echo bin2hex($dbpassword);", path}),
             QStringLiteral("efbbbf7077"));
}

QTEST_GUILESS_MAIN(TestConfigFileWriter)
#include "tst_configfilewriter.moc"
