// Writing config.php: replacing, creating, keeping what the user relies on, and every failure.
#include "ConfigFileWriter.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane;

namespace {

QString ErrorOf(const std::function<void()>& save) {
    try {
        save();
    } catch (const SaveError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Root ignores file permissions, so permission cases run in a child process as "nobody" when the
// suite runs as root. The body reports what it saw as lines of text.
QStringList RunUnprivileged(const std::function<QStringList()>& body) {
    if (::geteuid() != 0)
        return body();
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        qFatal("no user nobody");
    int fds[2];
    if (::pipe(fds) != 0)
        qFatal("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
            ::setuid(nobody->pw_uid) != 0)
            ::_exit(3);
        const QByteArray report = body().join('\n').toUtf8();
        const bool sent =
            ::write(fds[1], report.constData(), std::size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    QByteArray report;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {QStringLiteral("child failed with status %1").arg(status)};
    return QString::fromUtf8(report).split('\n');
}

const std::string kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";

} // namespace

class TestConfigFileWriter : public QObject {
    Q_OBJECT

private slots:
    void createsANewFileWithNormalPermissions();
    void replacesAnExistingFileAndKeepsItsMode();
    void writesThroughASymbolicLink();
    void danglingLinkCreatesItsTarget();
    void cannotCreate_data();
    void cannotCreate();
    void relativePathIsShownAbsolute();
    void fileTheUserMayNotWriteIsKept();
    void readOnlyFolderForbidsANewFile();
    void readOnlyFolderStillRewritesAWritableFile();
    void fullDiskKeepsThePreviousFile_data();
    void fullDiskKeepsThePreviousFile();
    void systemErrorTextIsTrimmed();
};

void TestConfigFileWriter::createsANewFileWithNormalPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    const mode_t oldMask = ::umask(022);
    WriteConfigFile(path, kText);
    ::umask(oldMask);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(ModeOf(path), mode_t(0644));
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::replacesAnExistingFileAndKeepsItsMode() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.php");
    test::WriteFileBytes(path, QByteArray(5000, 'o'));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);

    WriteConfigFile(path, kText);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(ModeOf(path), mode_t(0640));
    WriteConfigFile(path, kText);
    QCOMPARE(test::ReadFileBytes(path), QByteArray::fromStdString(kText));
    QCOMPARE(Entries(dir.path()), QStringList{"config.php"});
}

void TestConfigFileWriter::writesThroughASymbolicLink() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("site"));
    const QString target = dir.filePath("site/config.php");
    const QString link = dir.filePath("config.php");
    test::WriteFileBytes(target, "old");
    QVERIFY(QFile::link(target, link));

    WriteConfigFile(link, kText);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(test::ReadFileBytes(target), QByteArray::fromStdString(kText));
    QCOMPARE(Entries(dir.filePath("site")), QStringList{"config.php"});
}

void TestConfigFileWriter::danglingLinkCreatesItsTarget() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("site"));
    QVERIFY(QFile::link(dir.filePath("site/config.php"), dir.filePath("config.php")));
    WriteConfigFile(dir.filePath("config.php"), kText);
    QCOMPARE(test::ReadFileBytes(dir.filePath("site/config.php")),
             QByteArray::fromStdString(kText));
    QVERIFY(QFileInfo(dir.filePath("config.php")).isSymLink());

    // A link into a folder that does not exist: the reason is the target's, not the link's.
    QVERIFY(QFile::link(dir.filePath("gone/config.php"), dir.filePath("broken.php")));
    QCOMPARE(ErrorOf([&] { WriteConfigFile(dir.filePath("broken.php"), kText); }),
             QStringLiteral("Cannot create file \"%1\". No such file or directory")
                 .arg(dir.filePath("broken.php")));
}

void TestConfigFileWriter::cannotCreate_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing/config.php"
                                    << "No such file or directory";
    QTest::newRow("path is a folder") << "folder"
                                      << "Is a directory";
    QTest::newRow("name too long") << QString(300, 'n') << "File name too long";
}

void TestConfigFileWriter::cannotCreate() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString path = dir.filePath(name);
    QCOMPARE(ErrorOf([&] { WriteConfigFile(path, kText); }),
             QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
    QCOMPARE(Entries(dir.path()), QStringList{"folder"});
}

void TestConfigFileWriter::relativePathIsShownAbsolute() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString message = ErrorOf([] { WriteConfigFile("nowhere/config.php", kText); });
    QDir::setCurrent(previous);
    QCOMPARE(message, QStringLiteral("Cannot create file \"%1/nowhere/config.php\". No such file "
                                     "or directory")
                          .arg(QFileInfo(dir.path()).canonicalFilePath()));
}

void TestConfigFileWriter::fileTheUserMayNotWriteIsKept() {
    const QStringList seen = RunUnprivileged([] {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.php");
        test::WriteFileBytes(path, "old");
        ::chmod(QFile::encodeName(path).constData(), 0444);
        return QStringList{path, ErrorOf([&] { WriteConfigFile(path, kText); }),
                           QString::fromLatin1(test::ReadFileBytes(path)),
                           Entries(dir.path()).join(',')};
    });
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen[1], QStringLiteral("Cannot create file \"%1\". Permission denied").arg(seen[0]));
    QCOMPARE(seen[2], QStringLiteral("old"));
    QCOMPARE(seen[3], QStringLiteral("config.php"));
}

void TestConfigFileWriter::readOnlyFolderForbidsANewFile() {
    const QStringList seen = RunUnprivileged([] {
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
        const QString path = dir.filePath("config.php");
        const QString error = ErrorOf([&] { WriteConfigFile(path, kText); });
        const QString entries = Entries(dir.path()).join(',');
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        return QStringList{path, error, entries};
    });
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[1], QStringLiteral("Cannot create file \"%1\". Permission denied").arg(seen[0]));
    QCOMPARE(seen[2], QString());
}

void TestConfigFileWriter::readOnlyFolderStillRewritesAWritableFile() {
    const QStringList seen = RunUnprivileged([] {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.php");
        test::WriteFileBytes(path, QByteArray(9000, 'o'));
        ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
        const QString error = ErrorOf([&] { WriteConfigFile(path, kText); });
        const QString entries = Entries(dir.path()).join(',');
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        return QStringList{error, QString::fromLatin1(test::ReadFileBytes(path).toHex()), entries};
    });
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0], QStringLiteral("no error"));
    QCOMPARE(seen[1], QString::fromLatin1(test::Hex(kText)));
    QCOMPARE(seen[2], QStringLiteral("config.php"));
}

void TestConfigFileWriter::fullDiskKeepsThePreviousFile_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("fits Qt's buffer") << int(kText.size());
    QTest::newRow("one megabyte") << (1 << 20);
}

// A really full file system: a small tmpfs, filled to the last byte.
void TestConfigFileWriter::fullDiskKeepsThePreviousFile() {
    QFETCH(int, size);
    if (::geteuid() != 0) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("the full-disk test needs root to mount a tmpfs");
        QSKIP("mounting a tmpfs needs root");
    }
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    QVERIFY2(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0,
             strerror(errno));
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });

    const QString path = dir.filePath("config.php");
    const QByteArray old(3000, 'o');
    test::WriteFileBytes(path, old);
    {
        QFile filler(dir.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        int blocks = 0;
        while (filler.write(block) == block.size())
            QVERIFY(++blocks < 1000);
    }

    const std::string text(std::size_t(size), 'n');
    QCOMPARE(ErrorOf([&] { WriteConfigFile(path, text); }), QStringLiteral("Stream write error"));
    QCOMPARE(test::ReadFileBytes(path), old);
    QCOMPARE(Entries(dir.path()), (QStringList{"config.php", "filler"}));
}

void TestConfigFileWriter::systemErrorTextIsTrimmed() {
    QCOMPARE(TrimSystemText(QStringLiteral("Access is denied.\r\n")),
             QStringLiteral("Access is denied"));
}

QTEST_GUILESS_MAIN(TestConfigFileWriter)
#include "tst_configfilewriter.moc"
