// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Whom a save on Windows trusts on its path: which links it follows, which files of others it
// writes, how a link's target takes its name's place, and how a refused link's owner is named.
// Decided from the owners, tags and DACLs that the save sees, so that every case runs here, also
// those that Wine cannot make (a junction, a symbolic link of another user).
#include "filereplace/windows/Accounts.h"
#include "filereplace/windows/LinkPath.h"
#include "filereplace/windows/OwnerRules.h"

#include <QtTest>

#include <memory>
#include <sddl.h>
#include <windows.h>

using namespace orvane::filereplace::windows;

namespace {

// The user that the decisions are made for, and another one of the same domain.
constexpr const char* kUser = "S-1-5-21-1004336348-1177238915-682003330-1001";
// Differs from kUser in the last number alone, so a comparison that stopped at the domain part
// would take the two for one user.
constexpr const char* kOtherUser = "S-1-5-21-1004336348-1177238915-682003330-1002";
// A service's SID is derived from the service's name and so is the same on every machine, which
// lets it stand here as a constant.
constexpr const char* kTrustedInstaller =
    "S-1-5-80-956008885-3425073086-2522786425-1413765016-3366054584";

// Windows allocates the converted SIDs and security descriptors with its local allocator, so they
// must go back through LocalFree and not delete.
struct LocalFreed {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
using Sid = std::unique_ptr<void, LocalFreed>;
using Descriptor = std::unique_ptr<void, LocalFreed>;

// Returns null when the text is no valid SID; otherwise the caller owns the memory. The tests that
// read a SID from a table check for null first, because KindOfOwner takes a null owner as a
// meaningful input.
Sid SidOf(const QString& text) {
    PSID sid = nullptr;
    if (!::ConvertStringSidToSidW(text.toStdWString().c_str(), &sid))
        return nullptr;
    return Sid(sid);
}

// Lets the tables hold the expected step as text, and a failed comparison print words. A value
// outside the three cases gives "?", which no row expects, so it fails the test.
QString StepName(LinkStep step) {
    switch (step) {
    case LinkStep::NotALink:
        return QStringLiteral("not a link");
    case LinkStep::Follow:
        return QStringLiteral("follow");
    case LinkStep::Refuse:
        return QStringLiteral("refuse");
    }
    return QStringLiteral("?");
}

} // namespace

class TestOwnerRulesWindows : public QObject {
    Q_OBJECT

private slots:
    void linkDecision_data();
    void linkDecision();
    void unreadableOwnerIsAnotherUser();
    void fileDecision_data();
    void fileDecision();
    void linkTargetTakesItsNamesPlace_data();
    void linkTargetTakesItsNamesPlace();
    void pathIsShownAsWritten_data();
    void pathIsShownAsWritten();
    void ownerIsNamed_data();
    void ownerIsNamed();
};

// The owner and the tag decide together. The same stranger is refused with a symbolic link's tag
// but gets "not a link" with a cloud file's, so ownership counts only once the tag marks a link.
void TestOwnerRulesWindows::linkDecision_data() {
    QTest::addColumn<QString>("owner");
    // Qt Test checks the type of each streamed value against its column, so tags must be streamed
    // as DWORD; a bare 0 would be an int and not match.
    QTest::addColumn<DWORD>("tag");
    QTest::addColumn<QString>("step");
    const DWORD symlink = IO_REPARSE_TAG_SYMLINK;
    const DWORD junction = IO_REPARSE_TAG_MOUNT_POINT;
    QTest::newRow("own symbolic link") << kUser << symlink << "follow";
    QTest::newRow("own junction") << kUser << junction << "follow";
    QTest::newRow("administrators' symbolic link") << "S-1-5-32-544" << symlink << "follow";
    QTest::newRow("local system's junction") << "S-1-5-18" << junction << "follow";
    QTest::newRow("TrustedInstaller's symbolic link") << kTrustedInstaller << symlink << "follow";
    QTest::newRow("another user's symbolic link") << kOtherUser << symlink << "refuse";
    QTest::newRow("another user's junction") << kOtherUser << junction << "refuse";
    QTest::newRow("another user's Linux-style link")
        << kOtherUser << DWORD(0xA000001D) << "refuse"; // IO_REPARSE_TAG_LX_SYMLINK
    // This user may well belong to Users and Everyone, but a group that the user is in is not the
    // user: such an owner is refused like a stranger.
    QTest::newRow("Users' junction") << "S-1-5-32-545" << junction << "refuse";
    QTest::newRow("Everyone's symbolic link") << "S-1-1-0" << symlink << "refuse";
    QTest::newRow("anonymous junction (Wine's other Unix users)")
        << "S-1-5-7" << junction << "refuse";
    // Ends in 1001 just as kUser does, so the whole SID has to match and not only its last number.
    QTest::newRow("a user of another domain") << "S-1-5-21-1-2-3-1001" << symlink << "refuse";
    // Windows marks tags that stand for another name with the bit 0x20000000. It is set in
    // 0xA000001D above, and clear in 0x9000001A and 0x80000013, whose files hold their own data
    // and lead nowhere else.
    QTest::newRow("another user's cloud file")
        << kOtherUser << DWORD(0x9000001A) << "not a link"; // IO_REPARSE_TAG_CLOUD_A
    QTest::newRow("another user's deduplicated file")
        << kOtherUser << DWORD(0x80000013) << "not a link"; // IO_REPARSE_TAG_DEDUP
    QTest::newRow("no tag") << kOtherUser << DWORD(0) << "not a link";
}

void TestOwnerRulesWindows::linkDecision() {
    QFETCH(QString, owner);
    QFETCH(DWORD, tag);
    QFETCH(QString, step);
    const Sid user = SidOf(kUser);
    const Sid ownerSid = SidOf(owner);
    // A null owner counts as another user, so without this check a mistyped SID would let the
    // "refuse" rows pass without testing anything.
    QVERIFY(user && ownerSid);
    QCOMPARE(StepName(DecideLink(KindOfOwner(ownerSid.get(), user.get()), tag)), step);
}

// Null stands for a SID that could not be read. It must fall on the refusing side, as the owner
// and as the user alike.
void TestOwnerRulesWindows::unreadableOwnerIsAnotherUser() {
    const Sid user = SidOf(kUser);
    QVERIFY(user);
    QCOMPARE(KindOfOwner(nullptr, user.get()), OwnerKind::Other);
    QCOMPARE(StepName(DecideLink(KindOfOwner(nullptr, user.get()), IO_REPARSE_TAG_SYMLINK)),
             QStringLiteral("refuse"));
    // A save that could not read its own user trusts only the administrators.
    const Sid admins = SidOf("S-1-5-32-544");
    // The owner here is the very SID that counts as this user elsewhere; with no user to compare
    // it with, it is only another account.
    QCOMPARE(KindOfOwner(user.get(), nullptr), OwnerKind::Other);
    QCOMPARE(KindOfOwner(admins.get(), nullptr), OwnerKind::Administrator);
}

// A stranger's file is usable in two cases: its owner also owns the folder, or the folder's DACL
// lets no other account add files. Files of this user, the administrators or the local system are
// usable even in a shared folder.
void TestOwnerRulesWindows::fileDecision_data() {
    QTest::addColumn<QString>("fileOwner");
    QTest::addColumn<QString>("folderOwner");
    QTest::addColumn<QString>("folderDacl"); // SDDL; empty for no DACL at all
    QTest::addColumn<bool>("usable");
    // The right to add a file to a folder is the bit 0x2. Everyone's mask 0x1301bf contains it, as
    // does 0x100116 for Users below, while the read mask 0x1200a9 does not.
    const QString shared = "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;WD)";
    const QString usersAdd = "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x100116;;;BU)"
                             "(A;OICIIO;FA;;;CO)";
    // Full control for the local system, the administrators and this user does not count as others
    // adding files.
    const QString mine = QString("D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;%1)").arg(kUser);
    QTest::newRow("own file, shared folder") << kUser << "S-1-5-18" << shared << true;
    QTest::newRow("another user's file, shared folder")
        << kOtherUser << "S-1-5-18" << shared << false;
    QTest::newRow("another user's file, a folder where Users add files")
        << kOtherUser << "S-1-5-18" << usersAdd << false;
    // Same file owner and same DACL as the refused row above; only the folder's owner differs, and
    // that turns the answer.
    QTest::newRow("another user's file, a folder that they own")
        << kOtherUser << kOtherUser << shared << true;
    QTest::newRow("administrators' file, shared folder") << "S-1-5-32-544"
                                                         << "S-1-5-18" << shared << true;
    QTest::newRow("local system's file, shared folder") << "S-1-5-18" << kUser << shared << true;
    QTest::newRow("another user's file, this user's own folder")
        << kOtherUser << kUser << mine << true;
    // The IO flag makes the full-control entry inherit-only: it passes to children and grants
    // nothing on the folder itself. What Everyone has here is 0x1200a9, without the bit 0x2.
    QTest::newRow("another user's file, a folder that passes writing on only")
        << kOtherUser << "S-1-5-18"
        << "D:(A;OICI;FA;;;SY)(A;OICIIO;FA;;;WD)(A;;0x1200a9;;;WD)" << true;
    QTest::newRow("another user's file, a folder everyone may only read")
        << kOtherUser << "S-1-5-18"
        << "D:(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;WD)" << true;
    // GW is a generic right with a bit of its own, which Windows maps to the file rights, adding
    // files included. Looking for 0x2 alone in the entry would miss it.
    QTest::newRow("another user's file, a folder with generic write for Authenticated Users")
        << kOtherUser << "S-1-5-18"
        << "D:(A;;GW;;;AU)" << false;
    // No DACL and an empty one are opposites: without a DACL Windows grants everyone full access,
    // while the empty "D:" of the next row grants nobody any.
    QTest::newRow("another user's file, a folder with no DACL") << kOtherUser << "S-1-5-18"
                                                                << "" << false;
    QTest::newRow("another user's file, a folder that denies all") << kOtherUser << "S-1-5-18"
                                                                   << "D:" << true;
    // As Wine shows another Unix user's file in a folder of this user's: anonymous, and a folder
    // of mode 1777 or 0755 with these DACLs.
    const QString wine = QString("D:(A;OICI;FA;;;SY)(A;OICI;FA;;;%1)(A;OICI;%2;;;WD)").arg(kUser);
    // The first arg() filled %1 and left %2 for the mask. 0x1301ff contains the bit 0x2, so the
    // file is refused although this user owns the folder; 0x1200a9 in the next row lacks it.
    QTest::newRow("Wine: another Unix user's file, mode 1777 folder")
        << "S-1-5-7" << kUser << wine.arg("0x1301ff") << false;
    QTest::newRow("Wine: another Unix user's file, mode 0755 folder")
        << "S-1-5-7" << kUser << wine.arg("0x1200a9") << true;
}

void TestOwnerRulesWindows::fileDecision() {
    QFETCH(QString, fileOwner);
    QFETCH(QString, folderOwner);
    QFETCH(QString, folderDacl);
    QFETCH(bool, usable);
    const Sid user = SidOf(kUser);
    const Sid owner = SidOf(fileOwner);
    const Sid folder = SidOf(folderOwner);
    QVERIFY(user && owner && folder);
    // Both stay null when the row gives no SDDL, and OthersMayAddFiles then gets a null DACL,
    // which stands for a folder without one.
    PSECURITY_DESCRIPTOR made = nullptr;
    PACL dacl = nullptr;
    if (!folderDacl.isEmpty()) {
        QVERIFY(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            folderDacl.toStdWString().c_str(), SDDL_REVISION_1, &made, nullptr));
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        QVERIFY(::GetSecurityDescriptorDacl(made, &present, &dacl, &defaulted));
        // "D:" must arrive as a DACL that is present but has no entries; a null pointer here would
        // turn that row into the case of no DACL.
        QVERIFY(present && dacl != nullptr);
    }
    // The DACL points into this memory, so the descriptor has to live until the decision below is
    // made.
    const Descriptor descriptor(made);
    // Compares the file's owner with the folder's owner, not with this user.
    const bool ownsFolder = ::EqualSid(owner.get(), folder.get());
    QCOMPARE(MayUseFile(KindOfOwner(owner.get(), user.get()), ownsFolder,
                        OthersMayAddFiles(dacl, user.get())),
             usable);
}

// The root is not counted as a name: in \\?\C:\www\site\config.php the names are www, site and
// config.php, so with one entered the link is \\?\C:\www\site and config.php is left to be
// appended to the target.
void TestOwnerRulesWindows::linkTargetTakesItsNamesPlace_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("entered"); // names walked before the link
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("rest"); // empty: the target is not followed
    const QString path = R"(\\?\C:\www\site\config.php)";
    QTest::newRow("junction to another drive")
        << path << 1 << R"(\\?\C:\www\site)"
        << R"(\??\D:\sites\one)" << false << R"(\\?\D:\sites\one\config.php)";
    QTest::newRow("junction to a share")
        << path << 0 << R"(\\?\C:\www)"
        << R"(\??\UNC\server\share\www)" << false << R"(\\?\UNC\server\share\www\site\config.php)";
    // The target ends in a backslash already, and joining the rest must not double it.
    QTest::newRow("mount point of a volume")
        << path << 1 << R"(\\?\C:\www\site)"
        << R"(\??\Volume{0b1c2d3e-0000-0000-0000-100000000000}\)" << false
        << R"(\\?\Volume{0b1c2d3e-0000-0000-0000-100000000000}\config.php)";
    QTest::newRow("symbolic link to a file beside it")
        << path << 2 << R"(\\?\C:\www\site\config.php)"
        << "real.php" << true << R"(\\?\C:\www\site\real.php)";
    // Resolved from the link's folder C:\www\site: ".." gives C:\www, "shared" goes down, "."
    // changes nothing, and config.php ends the path.
    QTest::newRow("symbolic link up and across")
        << path << 2 << R"(\\?\C:\www\site\config.php)"
        << R"(..\shared\.\config.php)" << true << R"(\\?\C:\www\shared\config.php)";
    QTest::newRow("symbolic link that climbs above the root")
        << path << 1 << R"(\\?\C:\www\site)"
        << R"(..\..\..\..\x)" << true << R"(\\?\C:\x\config.php)";
    // Flagged relative, yet the leading backslash makes it start at the root of the link's drive
    // and not in the link's folder.
    QTest::newRow("symbolic link from the drive's root")
        << path << 1 << R"(\\?\C:\www\site)"
        << R"(\other\site)" << true << R"(\\?\C:\other\site\config.php)";
    // Server and share belong to the root, so the one name entered is "a", and climbing stops at
    // the share.
    QTest::newRow("a share's root stays")
        << R"(\\?\UNC\server\share\a\config.php)" << 1 << R"(\\?\UNC\server\share\a\config.php)"
        << R"(..\..\..\b.php)" << true << R"(\\?\UNC\server\share\b.php)";
    QTest::newRow("absolute symbolic link in \\\\?\\ form")
        << path << 0 << R"(\\?\C:\www)"
        << R"(\\?\E:\web)" << false << R"(\\?\E:\web\site\config.php)";
    QTest::newRow("a target in the device namespace")
        << path << 0 << R"(\\?\C:\www)"
        << R"(\Device\HarddiskVolume2\web)" << false << "";
}

// The walk reaches the link's name, puts its target there, and what is left of the path is the
// file that Windows would open.
void TestOwnerRulesWindows::linkTargetTakesItsNamesPlace() {
    QFETCH(QString, path);
    QFETCH(int, entered);
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, relative);
    QFETCH(QString, rest);
    LinkPath walk(path.toStdWString());
    for (int name = 0; name < entered; ++name) {
        QVERIFY(!walk.Done());
        walk.Enter();
    }
    // Next() gives the full path of the name about to be walked, and Follow() replaces that same
    // name, so the two must agree on the position.
    QCOMPARE(QString::fromStdWString(walk.Next()), link);
    QCOMPARE(walk.Follow(target.toStdWString(), relative), !rest.isEmpty());
    // Rest() gives a full path, with the part already walked. After a refused target it must still
    // be the original path, unchanged.
    QCOMPARE(QString::fromStdWString(walk.Rest()), rest.isEmpty() ? path : rest);
}

void TestOwnerRulesWindows::pathIsShownAsWritten_data() {
    QTest::addColumn<QString>("extended");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a drive") << R"(\\?\C:\www\site)"
                             << R"(C:\www\site)";
    QTest::newRow("a share") << R"(\\?\UNC\server\share\www)"
                             << R"(\\server\share\www)";
    // A volume without a drive letter has no shorter form, so its prefix has to stay for the path
    // to remain usable.
    QTest::newRow("a volume") << R"(\\?\Volume{0b1c}\www)"
                              << R"(\\?\Volume{0b1c}\www)";
}

void TestOwnerRulesWindows::pathIsShownAsWritten() {
    QFETCH(QString, extended);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdWString(ShownPath(extended.toStdWString())), shown);
}

void TestOwnerRulesWindows::ownerIsNamed_data() {
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QString>("name");
    QTest::newRow("a group with a domain") << "S-1-5-32-544"
                                           << "BUILTIN\\Administrators";
    QTest::newRow("anonymous") << "S-1-5-7"
                               << "NT AUTHORITY\\ANONYMOUS LOGON";
    // With no account behind the SID, its text serves as the name, so a message can still tell
    // whose link it was.
    QTest::newRow("an account that no one has") << "S-1-5-21-1-2-3-4444"
                                                << "S-1-5-21-1-2-3-4444";
}

void TestOwnerRulesWindows::ownerIsNamed() {
    QFETCH(QString, sid);
    QFETCH(QString, name);
    const Sid owner = SidOf(sid);
    QVERIFY(owner);
    // fromStdString reads the bytes as UTF-8, so that is the encoding in which AccountName() has
    // to return names.
    QCOMPARE(QString::fromStdString(AccountName(owner.get())), name);
}

QTEST_GUILESS_MAIN(TestOwnerRulesWindows)
#include "tst_ownerruleswindows.moc"
