// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// What the file-replacement module itself reports, before the tool words it: whether writing had
// begun, and the system's reason or a reason of the module's own.
#include "filereplace/ReplaceFile.h"
#include "tests/PosixTestSupport.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::test;
using filereplace::Failure;
using filereplace::Refusal;

namespace {

// The CRLF line ends matter: the successful case compares the saved file with these bytes exactly.
constexpr std::string_view kText = "<?php\r\n$dbhost     = \"new\";\r\n?>\r\n";

enum class Layout { Missing, MissingFolder, Folder, NamedPipe, FullDisk, ForeignLink };

QString StageName(Failure::Stage stage) {
    switch (stage) {
    case Failure::Stage::BeforeWriting:
        return QStringLiteral("before writing");
    case Failure::Stage::Writing:
        return QStringLiteral("writing");
    case Failure::Stage::Unrestored:
        return QStringLiteral("unrestored");
    }
    // Reached only by a value outside the enumerators; it is shown as a number, so a failed
    // comparison still says what came back.
    return QStringLiteral("stage %1").arg(int(stage));
}

// What the module said, in words a failed comparison can show; a refused link with its path
// and owner.
QString Described(const std::optional<Failure>& failure) {
    // An empty optional is the module's report of success.
    if (!failure)
        return QStringLiteral("replaced");
    // ENOENT before writing, for instance, gives "before writing, system 2" on Linux.
    QString text = QStringLiteral("%1, %2 %3")
                       .arg(StageName(failure->stage))
                       .arg(QString::fromLatin1(failure->reason.category().name()))
                       .arg(failure->reason.value());
    if (!failure->link.empty())
        text += QStringLiteral(", link %1 of %2")
                    .arg(QString::fromStdString(failure->link.native()))
                    .arg(failure->linkOwner);
    return text;
}

// The system's reasons come as errno values in the system category.
std::error_code SystemReason(int code) {
    return {code, std::system_category()};
}

// Goes through Described so that both sides of a comparison are worded alike. Without a stage the
// reason is ignored and the text is "replaced"; the Failure made here has no link set, so no link
// part is added.
QString Expected(std::optional<Failure::Stage> stage, std::error_code reason) {
    return Described(stage ? std::optional<Failure>(Failure{*stage, reason}) : std::nullopt);
}

} // namespace

// Each row pairs a folder layout with the text expected from Described. The test builds that
// layout in a fresh folder, calls Replace once, then compares the report and the folder's entries.
class TestFileReplaceReport : public QObject {
    Q_OBJECT

private slots:
    void reportSaysWhenAndWhy_data();
    void reportSaysWhenAndWhy();
};

void TestFileReplaceReport::reportSaysWhenAndWhy_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("expected");
    const auto before = Failure::Stage::BeforeWriting;
    QTest::newRow("new file") << Layout::Missing << Expected(std::nullopt, {});
    QTest::newRow("missing folder")
        << Layout::MissingFolder << Expected(before, SystemReason(ENOENT));
    QTest::newRow("a folder of that name")
        << Layout::Folder << Expected(before, SystemReason(EISDIR));
    // The Refusal converts to an error code in the module's own category, so the text names that
    // category instead of the system's.
    QTest::newRow("named pipe") << Layout::NamedPipe << Expected(before, Refusal::NamedPipe);
    QTest::newRow("full disk") << Layout::FullDisk
                               << Expected(Failure::Stage::Writing, SystemReason(ENOSPC));
    // Worded by hand: the link's path is only known once the case runs.
    QTest::newRow("another user's link")
        << Layout::ForeignLink
        << QStringLiteral("before writing, orvane.filereplace %1, link %2 of 65534")
               .arg(int(Refusal::ForeignLink));
}

void TestFileReplaceReport::reportSaysWhenAndWhy() {
    QFETCH(Layout, layout);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QString path = dir.filePath("config.php");
    const QByteArray mountPoint = NativePath(dir.path());
    bool mounted = false;
    // Declared after dir, so it runs first: the file system is detached before QTemporaryDir
    // removes the folder, also when a check returns early.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    switch (layout) {
    case Layout::Missing:
        break;
    case Layout::MissingFolder:
        path = dir.filePath("missing/config.php");
        break;
    case Layout::Folder:
        QVERIFY(QDir(dir.path()).mkdir("config.php"));
        break;
    case Layout::NamedPipe:
        QVERIFY(::mkfifo(NativePath(path).constData(), 0666) == 0);
        break;
    case Layout::ForeignLink:
        ORVANE_REQUIRE_ROOT();
        QVERIFY(::symlink("elsewhere.php", NativePath(path).constData()) == 0);
        // lchown changes the link itself; chown would follow it to elsewhere.php, which does not
        // exist. The owner must match the 65534 in the expected text.
        QVERIFY(::lchown(NativePath(path).constData(), 65534, 65534) == 0);
        // The row's own arg call filled %1, so %2 is now the lowest marker left and takes the
        // path.
        expected = expected.arg(path);
        break;
    case Layout::FullDisk: {
        ORVANE_REQUIRE_ROOT();
        // Mounted over the test folder itself, so path now lies on a file system of 64 KiB.
        QVERIFY2(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0,
                 strerror(errno));
        // Set only once the mount has succeeded, so the guard never unmounts something else.
        mounted = true;
        // The old file must come before the filler, which uses up the space that is left.
        QVERIFY(WriteFileBytes(path, "old"));
        QVERIFY(FillUntilFull(dir.filePath("filler")));
        break;
    }
    }
    // 1 << 20 is 1,048,576 bytes, sixteen times the 65,536 of the small file system, so the write
    // cannot fit.
    const std::string bytes =
        layout == Layout::FullDisk ? std::string(1 << 20, 'n') : std::string(kText);
    // Listed after the layout is made, so the pipe, link or filler counts as already there and a
    // leftover temporary file would show as an extra name.
    const QStringList before = FolderEntries(dir.path());

    const std::optional<Failure> failure =
        filereplace::Replace(NativePath(path).toStdString(), bytes);

    QCOMPARE(Described(failure), expected);
    if (!failure) {
        ORVANE_COMPARE_FILE(path, QByteArray(kText.data(), qsizetype(kText.size())));
        QCOMPARE(FolderEntries(dir.path()), QStringList{"config.php"});
    } else {
        QCOMPARE(FolderEntries(dir.path()), before);
    }
}

QTEST_GUILESS_MAIN(TestFileReplaceReport)
#include "tst_filereplacereport.moc"
