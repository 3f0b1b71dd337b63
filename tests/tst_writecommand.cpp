// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// orvane-config --write against the window: for each set of values the command writes exactly
// the bytes that the window's Save writes (the real window, driven offscreen), refuses what the
// window refuses with the same words, and PHP reads every value back.
#include "tests/FieldFacts.h"
#include "tests/ModalAnswers.h"
#include "tests/TestSupport.h"
#include "tests/WindowParts.h"
#include "ui/Application.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QStringList>)

using namespace orvane;
using namespace orvane::test;

namespace {

// The command-line option of each field that is not a password.
const std::map<Field, QString> kOptions{
    {Field::Host, "--database-host"},       {Field::Name, "--database-name"},
    {Field::User, "--database-user"},       {Field::AdminUser, "--admin-user"},
    {Field::TablePrefix, "--table-prefix"},
};
constexpr Field kPasswords[] = {Field::Password, Field::AdminPassword, Field::AddMemberPassword};

// Text in this system's 8-bit encoding: UTF-8 on Linux, the ANSI code page on Windows.
QByteArray SystemBytes(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

// The three passwords as standard input: one line each.
QByteArray PasswordLines(const QStringList& texts) {
    QByteArray lines;
    for (Field field : kPasswords)
        lines += SystemBytes(texts[qsizetype(IndexOf(field))]) + '\n';
    return lines;
}

QStringList AllFields(const QString& value) {
    return QStringList(qsizetype(kFieldCount), value);
}

// The eight texts in field order, from the start-up texts as the facts give them.
QStringList StartupTexts() {
    QStringList texts;
    for (const FieldFacts& facts : kFieldFacts)
        texts << QString::fromLatin1(facts.startupText);
    return texts;
}

struct ToolRun {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs the tool with `arguments` and `input` on its standard input, in `folder`.
ToolRun RunTool(const QStringList& arguments, const QByteArray& input, const QString& folder) {
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(ORVANE_TOOL), arguments);
    if (!tool.waitForStarted())
        return {};
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), tool.readAllStandardOutput(),
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

#ifdef Q_OS_WIN
const QString kLineEnd = QStringLiteral("\r\n"); // text-mode standard error
#else
const QString kLineEnd = QStringLiteral("\n");
#endif

} // namespace

class TestWriteCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameBytesAsTheWindow_data();
    void sameBytesAsTheWindow();
    void inputEndingBeforeAPasswordIsRefused_data();
    void inputEndingBeforeAPasswordIsRefused();
    void usageErrors_data();
    void usageErrors();
    void wideInputIsRefused_data();
    void wideInputIsRefused();
    void helpShowsThisSystemsWay_data();
    void helpShowsThisSystemsWay();
    void verboseNamesTheFileInUtf8WhenRedirected();
    void updateChangesWhatItNamesAndReadPrintsTheValues();
#ifdef Q_OS_WIN
    void namesThatWindowsWouldChangeAreRefused_data();
    void namesThatWindowsWouldChangeAreRefused();
    void windowProgramAnswersOnTheConsoleProgramsHandles_data();
    void windowProgramAnswersOnTheConsoleProgramsHandles();
    void consoleProgramAloneSaysTheWindowIsMissing();
#endif

private:
    // Types the texts into a new window's fields (or leaves its start-up texts), presses Save
    // and answers the dialog with `path`. Returns the error box's text, empty if none came up.
    QString SaveWithWindow(const std::optional<QStringList>& texts, const QString& path);
};

// --update starts from the file's values, reading only the password named; --read prints the
// eight values; the same text again leaves the file as it is. On Windows too, where the values
// are the ANSI code page's bytes and --read prints UTF-8 into a pipe.
void TestWriteCommand::updateChangesWhatItNamesAndReadPrintsTheValues() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("config.php"));
    const QByteArray passwords = QByteArrayLiteral("db \"pw\"\nadmin \xC3\xA9\n$member\\\n");
    ToolRun run = RunTool({QStringLiteral("--write"), path, QStringLiteral("--table-prefix"),
                           QStringLiteral("site_")},
                          passwords, dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    run = RunTool({QStringLiteral("--write"), path, QStringLiteral("--update"),
                   QStringLiteral("--database-host"), QStringLiteral("db2.internal"),
                   QStringLiteral("--new-password"), QStringLiteral("admin")},
                  QByteArrayLiteral("new admin\nnot read\n"), dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    run = RunTool({QStringLiteral("--read"), path}, {}, dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QStringList lines{QStringLiteral("database-host=db2.internal"),
                            QStringLiteral("database-name=orvanedb"),
                            QStringLiteral("database-user=root"),
                            QStringLiteral("database-password=db \"pw\""),
                            QStringLiteral("admin-user=admin"),
                            QStringLiteral("admin-password=new admin"),
                            QStringLiteral("add-member-password=$member\\"),
                            QStringLiteral("table-prefix=site_")};
    QCOMPARE(QString::fromUtf8(run.out), lines.join(kLineEnd) + kLineEnd);
    const std::optional<QByteArray> before = ReadFileBytes(path);
    QVERIFY(before);
    run = RunTool(
        {QStringLiteral("--write"), path, QStringLiteral("--update"), QStringLiteral("--verbose")},
        {}, dir.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromUtf8(run.out),
             QStringLiteral("Unchanged \"%1\" (%2 bytes, already as asked).%3")
                 .arg(QDir::toNativeSeparators(path))
                 .arg(before->size())
                 .arg(kLineEnd));
    ORVANE_COMPARE_FILE(path, *before);
}

void TestWriteCommand::initTestCase() {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    SetUpApplication();
}

QString TestWriteCommand::SaveWithWindow(const std::optional<QStringList>& texts,
                                         const QString& path) {
    MainWindow window;
    window.show();
    if (texts) {
        for (const FieldFacts& facts : kFieldFacts)
            FindPart<FlatEdit>(&window, facts.objectName)
                ->setText((*texts)[qsizetype(IndexOf(facts.field))]);
    }
    SeenBox box;
    const ModalAnswer save = AnswerNextSaveDialog(path);
    const ModalAnswer error = AnswerNextMessageBox(&box);
    FindPart<FlatButton>(&window, "saveButton")->click();
    return box.shown ? box.text : QString();
}

void TestWriteCommand::sameBytesAsTheWindow_data() {
    QTest::addColumn<std::optional<QStringList>>("texts"); // none: no value options, start-up
    QTest::addColumn<QByteArray>("input");                 // the tool's standard input
    QTest::addColumn<QByteArray>("line"); // the start of a line of the file, byte for byte
    QTest::addColumn<QString>("refusal"); // the error box's words, when the values are refused

    QTest::newRow("start-up values, three empty password lines")
        << std::optional<QStringList>() << QByteArray("\n\n\n")
        << QByteArray("$tblprefix  = \"ov_\";   ") << QString();
    QStringList passwordsOnly = StartupTexts();
    passwordsOnly[3] = "db pw";
    passwordsOnly[5] = "admin pw";
    passwordsOnly[6] = "join pw";
    QTest::newRow("start-up values, three passwords")
        << std::optional(passwordsOnly) << PasswordLines(passwordsOnly) << QByteArray()
        << QString();
    QTest::newRow("empty values, empty lines")
        << std::optional(AllFields("")) << QByteArray("\n\n\n") << QByteArray("$dbpassword = \"\";")
        << QString();
    QStringList oneLine = AllFields("v");
    oneLine[3] = "only the first";
    oneLine[5] = oneLine[6] = "";
    QTest::newRow("one password, two empty lines")
        << std::optional(oneLine) << QByteArray("only the first\n\n\n") << QByteArray()
        << QString();
    QStringList crlf = AllFields("w");
    crlf[3] = "one";
    crlf[5] = "two";
    crlf[6] = "three";
    QTest::newRow("CR LF line ends, no end after the last")
        << std::optional(crlf) << QByteArray("one\r\ntwo\r\nthree") << QByteArray() << QString();
    const QStringList hostile = AllFields(R"(a"b $c \d 'e' ?> <?php {$x} */ \)");
    QTest::newRow("quotes, dollars, backslashes, closing tag")
        << std::optional(hostile) << PasswordLines(hostile)
        << QByteArray(R"($dbhost     = "a\"b \$c \\d 'e' ?> <?php {\$x} */ \\";)") << QString();
    const QStringList spaces = AllFields("  both ends  ");
    QTest::newRow("leading and trailing spaces")
        << std::optional(spaces) << PasswordLines(spaces)
        << QByteArray("$adminpassword = \"  both ends  \";") << QString();
    QStringList dashes = AllFields("-x");
    dashes[0] = "--admin-user";
    QTest::newRow("values that look like options")
        << std::optional(dashes) << PasswordLines(dashes) << QByteArray() << QString();
#ifdef Q_OS_WIN
    // The ANSI code page of Western systems, Windows-1252: é is E9, € is 80.
    const QStringList nonAscii = AllFields(QString::fromUtf8("pé€ wine"));
    QTest::newRow("non-ASCII text") << std::optional(nonAscii) << PasswordLines(nonAscii)
                                    << QByteArray("$dbpassword = \"p\xE9\x80 wine\";") << QString();
    QStringList unstorable = StartupTexts();
    unstorable[4] = QString::fromUtf8("日本");
    QTest::newRow("character the code page cannot store")
        << std::optional(unstorable) << QByteArray("\n\n\n") << QByteArray()
        << "The value of \"Admin Username\" holds a character that this system's text encoding "
           "cannot store, so the file was not saved.";
#else
    const QStringList nonAscii = AllFields(QString::fromUtf8("Grüße € 日本 😀"));
    QTest::newRow("non-ASCII text") << std::optional(nonAscii) << PasswordLines(nonAscii)
                                    << QByteArray("$dbpassword = \"Gr\xC3\xBC\xC3\x9F"
                                                  "e \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC "
                                                  "\xF0\x9F\x98\x80\";")
                                    << QString();
    // A lone surrogate cannot be typed as UTF-8; its would-be bytes are not UTF-8 at all.
    QStringList unstorable = StartupTexts();
    unstorable[5] = QStringLiteral("pw") + QChar(0xDC00);
    QTest::newRow("character the encoding cannot store")
        << std::optional(unstorable) << QByteArray("\npw\xED\xB0\x80\n\n") << QByteArray()
        << "The value of \"Admin Password\" holds a character that this system's text encoding "
           "cannot store, so the file was not saved.";
#endif
    // A UTF-8 byte-order mark (Notepad's, PowerShell's) is no part of the first password, and
    // says that the lines are UTF-8 whatever the system's encoding.
    QByteArray marked("\xEF\xBB\xBF");
    for (Field field : kPasswords)
        marked += nonAscii[qsizetype(IndexOf(field))].toUtf8() + "\r\n";
    QTest::newRow("UTF-8 after a byte-order mark")
        << std::optional(nonAscii) << marked << QByteArray() << QString();
#ifdef Q_OS_WIN // on Linux the system encoding is UTF-8: the non-ASCII row above
    // PowerShell 7 pipes UTF-8 without a mark; text in a code page is rarely valid UTF-8, so
    // such lines are taken as UTF-8, the others in the system's encoding (above).
    QByteArray unmarked;
    for (Field field : kPasswords)
        unmarked += nonAscii[qsizetype(IndexOf(field))].toUtf8() + "\r\n";
    QTest::newRow("UTF-8 without a mark")
        << std::optional(nonAscii) << unmarked << QByteArray() << QString();
#endif
    QTest::newRow("byte-order mark before an empty line")
        << std::optional(AllFields("")) << QByteArray("\xEF\xBB\xBF\n\n\n")
        << QByteArray("$dbpassword = \"\";") << QString();
}

void TestWriteCommand::sameBytesAsTheWindow() {
    QFETCH(std::optional<QStringList>, texts);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, line);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString windowFile = dir.filePath("window.php");
    const QString toolFile = dir.filePath("tool.php");

    QCOMPARE(SaveWithWindow(texts, windowFile), refusal);

    QStringList arguments{"--write", toolFile};
    if (texts) {
        bool joined = false; // both forms: "--option value" and "--option=value"
        for (const auto& [field, option] : kOptions) {
            const QString value = (*texts)[qsizetype(IndexOf(field))];
            arguments << (joined ? QStringList{option + '=' + value} : QStringList{option, value});
            joined = !joined;
        }
    }
    QProcess tool;
    tool.start(QStringLiteral(ORVANE_TOOL), arguments);
    QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
    tool.write(input);
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(60000));
    const QByteArray out = tool.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);

    if (!refusal.isEmpty()) {
#ifdef Q_OS_WIN
        const QString lineEnd = QStringLiteral("\r\n"); // text-mode standard error
#else
        const QString lineEnd = QStringLiteral("\n");
#endif
        QCOMPARE(err, "orvane-config: " + refusal + lineEnd);
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        return;
    }
    QCOMPARE(err, QString());
    QCOMPARE(out, QByteArray());
    QCOMPARE(tool.exitCode(), 0);
    const std::optional<QByteArray> windowBytes = ReadFileBytes(windowFile);
    QVERIFY(windowBytes.has_value());
    ORVANE_COMPARE_FILE(toolFile, *windowBytes);
    if (!line.isEmpty()) {
        const QList<QByteArray> lines = windowBytes->split('\n');
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&line](const QByteArray& each) { return each.startsWith(line); }),
                 line.constData());
    }

#ifndef Q_OS_WIN // PHP started from Wine runs detached; the Linux suite reads the file back
    const QStringList expected = texts ? *texts : StartupTexts();
    QByteArray hexLines;
    for (const QString& text : expected)
        hexLines += SystemBytes(text).toHex() + '\n';
    const ProcessResult php = ReadConfigsWithPhp({toolFile});
    QCOMPARE(php.err, QByteArray());
    QCOMPARE(php.out, hexLines);
#endif

    // "-": the same bytes on standard output, and nothing else.
    arguments[1] = QStringLiteral("-");
    const ToolRun toOutput = RunTool(arguments, input, dir.path());
    QCOMPARE(toOutput.err, QString());
    QCOMPARE(toOutput.status, 0);
    QCOMPARE(toOutput.out, *windowBytes);
}

// A forgotten pipe or a short secrets file: the password whose line is missing is named, and
// nothing is written. An empty line is an empty password (above).
void TestWriteCommand::inputEndingBeforeAPasswordIsRefused_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("missing");
    QTest::newRow("no input") << QByteArray() << "Database Password";
    QTest::newRow("one line") << QByteArray("db\n") << "Admin Password";
    QTest::newRow("two lines") << QByteArray("db\nadmin\n") << "Add Member Page Password";
    QTest::newRow("two lines, CR LF")
        << QByteArray("db\r\nadmin\r\n") << "Add Member Page Password";
}

void TestWriteCommand::inputEndingBeforeAPasswordIsRefused() {
    QFETCH(QByteArray, input);
    QFETCH(QString, missing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& path : {QStringLiteral("config.php"), QStringLiteral("-")}) {
        const ToolRun run = RunTool({"--write", path}, input, dir.path());
        QCOMPARE(run.err, QStringLiteral("orvane-config: Standard input ended before the \"%1\" "
                                         "line.")
                                  .arg(missing) +
                              kLineEnd);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// Every command line that the tool refuses as written: status 2, the reason, then the usage line,
// and nothing written, before any password is read. Beside --write, whatever would end the tool
// without writing the file is one too, so that a script never takes it for a written file.
void TestWriteCommand::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString passwords =
        ": passwords are not taken from the command line, where other users can read them. Give "
        "the passwords on standard input, one line each (database, admin, add-member), or type "
        "them at the prompts.";
    QTest::newRow("a password option") << QStringList{"--write", "c.php", "--database-password"}
                                       << "--database-password" + passwords;
    QTest::newRow("a password option with its value")
        << QStringList{"--write", "c.php", "--admin-password=s3cret"}
        << "--admin-password" + passwords;
    QTest::newRow("a password option with one dash")
        << QStringList{"--write", "c.php", "-add-member-password"}
        << "--add-member-password" + passwords;
    QTest::newRow("a password option with a separate value")
        << QStringList{"--write", "c.php", "--database-password", "s3cret"}
        << "--database-password" + passwords;
    QTest::newRow("a password option without --write")
        << QStringList{"--admin-password"} << "--admin-password" + passwords;
    QTest::newRow("--write without a path")
        << QStringList{"--write", ""} << "--write needs the path of the file to write.";
    QTest::newRow("--write with a missing value")
        << QStringList{"--write"} << "Missing value after '--write'.";
    QTest::newRow("a second path")
        << QStringList{"--write", "c.php", "other.php"} << "Unexpected argument 'other.php'.";
    QTest::newRow("an unknown option") << QStringList{"--write", "c.php", "--no-such-option"}
                                       << "Unknown option 'no-such-option'.";
    QTest::newRow("-v") << QStringList{"--write", "c.php", "-v"}
                        << "--version cannot be used with --write.";
    QTest::newRow("--version") << QStringList{"--version", "--write", "c.php"}
                               << "--version cannot be used with --write.";
    QTest::newRow("--help") << QStringList{"--write", "c.php", "--help"}
                            << "--help cannot be used with --write.";
    QTest::newRow("-h") << QStringList{"-h", "--write=c.php"}
                        << "--help cannot be used with --write.";
    QTest::newRow("--help-all") << QStringList{"--write", "c.php", "--help-all"}
                                << "--help-all cannot be used with --write.";
    QTest::newRow("--read") << QStringList{"--write", "c.php", "--read", "c.php"}
                            << "--read cannot be used with --write.";
    QTest::newRow("--force to standard output")
        << QStringList{"--write", "-", "--force"}
        << "--force cannot be used when writing to standard output (-).";
    QTest::newRow("--mode to standard output")
        << QStringList{"--write", "-", "--mode", "640"}
        << "--mode cannot be used when writing to standard output (-).";
    QTest::newRow("--group to standard output")
        << QStringList{"--write", "-", "--group", "0"}
        << "--group cannot be used when writing to standard output (-).";
    QTest::newRow("--update to standard output")
        << QStringList{"--write", "-", "--update"}
        << "--update cannot be used when writing to standard output (-).";
    QTest::newRow("mode not octal")
        << QStringList{"--write", "c.php", "--mode", "0648"}
        << "--mode takes permissions as install -m does, such as 640 or u=rw,g=r, not '0648'.";
    QTest::newRow("mode too large")
        << QStringList{"--write", "c.php", "--mode=17777"}
        << "--mode takes permissions as install -m does, such as 640 or u=rw,g=r, not '17777'.";
    QTest::newRow("mode with an unknown letter")
        << QStringList{"--write", "c.php", "--mode=u=rwq"}
        << "--mode takes permissions as install -m does, such as 640 or u=rw,g=r, not 'u=rwq'.";
    QTest::newRow("--new-password without --update")
        << QStringList{"--write", "c.php", "--new-password", "admin"}
        << "--new-password is used only with --update.";
    QTest::newRow("--new-password of no password")
        << QStringList{"--write", "c.php", "--update", "--new-password", "root"}
        << "--new-password takes database, admin or add-member, not 'root'.";
    QTest::newRow("--force without --write")
        << QStringList{"--force"} << "--force is used only with --write.";
    QTest::newRow("--mode without --write")
        << QStringList{"--mode", "640"} << "--mode is used only with --write.";
    QTest::newRow("a value option without --write")
        << QStringList{"--table-prefix=x_"} << "--table-prefix is used only with --write.";
    QTest::newRow("--help with --read")
        << QStringList{"--read", "c.php", "--help"} << "--help cannot be used with --read.";
    QTest::newRow("--read without a path")
        << QStringList{"--read", ""} << "--read needs the path of the file to read.";
#ifdef Q_OS_WIN
    // A Windows file takes its rights from its folder.
    const QString reason = ": Windows files take their rights from their folder, not from a mode.";
    QTest::newRow("--mode, octal")
        << QStringList{"--write", "c.php", "--mode", "640"} << "--mode 640" + reason;
    QTest::newRow("--mode in letters, with --force")
        << QStringList{"--write", "c.php", "--force", "--mode=u=rw,g=r"} << "--mode 640" + reason;
    QTest::newRow("--mode without bits")
        << QStringList{"--write", "c.php", "--mode", "0"} << "--mode 000" + reason;
    QTest::newRow("--group, before --mode")
        << QStringList{"--write", "c.php", "--group", "users", "--mode", "600"}
        << QStringLiteral("--group users: Windows files have no such group.");
#else
    QTest::newRow("a group that does not exist")
        << QStringList{"--write", "c.php", "--group", "no-such-group-here"}
        << QStringLiteral("--group no-such-group-here: there is no such group.");
#endif
}

void TestWriteCommand::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFileBytes(dir.filePath("c.php"), "old"));
    const QByteArray input = "a\nb\nc\n";
    const ToolRun run = RunTool(arguments, input, dir.path());
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    const QStringList lines = run.err.split(kLineEnd);
    QCOMPARE(lines.size(), 3); // the reason, the usage line and the end of that line
    QCOMPARE(lines[0], "orvane-config: " + error);
    QVERIFY2(lines[1].startsWith("Usage: ") && lines[1].endsWith(" [options]"),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"c.php"});
    ORVANE_COMPARE_FILE(dir.filePath("c.php"), QByteArray("old"));
}

// UTF-16 (what PowerShell 5's ">" and Out-File write) holds NUL bytes: refused, saying which
// encodings are taken, before anything is written.
void TestWriteCommand::wideInputIsRefused_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE"
                                                        "a\0\r\0\n\0b\0\r\0\n\0c\0\r\0\n\0",
                                                        20);
    QTest::newRow("UTF-16 big-endian, no mark") << QByteArray("\0a\0\n\0b\0\n\0c\0\n", 12);
    QTest::newRow("a NUL in the third line") << QByteArray("a\nb\nc\0\n", 7);
}

void TestWriteCommand::wideInputIsRefused() {
    QFETCH(QByteArray, input);
#ifdef Q_OS_WIN
    const QString hint =
        QStringLiteral("; from PowerShell, write the file with Set-Content -Encoding utf8");
#else
    const QString hint;
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& path : {QStringLiteral("config.php"), QStringLiteral("-")}) {
        const ToolRun run = RunTool({"--write", path}, input, dir.path());
        QCOMPARE(run.err, "orvane-config: Standard input holds NUL bytes, as UTF-16 text does: "
                          "the passwords must be in the system's code page or in UTF-8" +
                              hint + "." + kLineEnd);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// The help's example and options are those that work on this system, and it says where to read
// more there.
void TestWriteCommand::helpShowsThisSystemsWay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
#ifdef Q_OS_WIN
    QTest::newRow("Windows example")
        << "Example: orvane-config --write C:\\site\\includes\\config.php --force < "
           "passwords.txt"
        << true;
    QTest::newRow("the README") << "More in README.txt, beside orvane-config.exe" << true;
    QTest::newRow("no --group") << "--group" << false;
    QTest::newRow("no --mode") << "--mode" << false;
    QTest::newRow("no manual page") << "man orvane-config" << false;
#else
    QTest::newRow("POSIX example")
        << "Example: orvane-config --write config.php --group www-data --mode 640 < secrets"
        << true;
    QTest::newRow("--group") << "--group <group>" << true;
    QTest::newRow("--mode") << "--mode <mode>" << true;
    QTest::newRow("manual page") << "More in the manual: man orvane-config" << true;
#endif
    QTest::newRow("--force") << "--force" << true;
}

void TestWriteCommand::helpShowsThisSystemsWay() {
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ToolRun run = RunTool({QStringLiteral("--help")}, {}, dir.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(QString::fromLocal8Bit(run.out).contains(text) == shown,
             qPrintable(QString::fromLocal8Bit(run.out)));
}

// A file that --verbose writes to names the file right whatever the name holds: in UTF-8 where
// the console's code page (the ANSI one on Windows) has no such characters.
void TestWriteCommand::verboseNamesTheFileInUtf8WhenRedirected() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8("日本-config.php"));
    const ToolRun run = RunTool({"--write", path, "--verbose"}, "a\nb\nc\n", dir.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const std::optional<QByteArray> written = ReadFileBytes(path);
    QVERIFY(written.has_value());
    QCOMPARE(run.out, QStringLiteral("Created \"%1\" (%2 bytes).")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(written->size())
                              .toUtf8() +
                          kLineEnd.toUtf8());
}

#ifdef Q_OS_WIN
// Windows would save these under another name (dots and spaces dropped) or as a stream of
// another file: refused before any password is read (no input is given here).
void TestWriteCommand::namesThatWindowsWouldChangeAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    const QString trailing = "Windows drops the dots and spaces at the end of a file name, so the "
                             "file would get another name.";
    const QString stream = "A colon there names a stream of a file, not a file.";
    QTest::newRow("trailing space") << "config.php " << trailing;
    QTest::newRow("trailing dot") << "config.php." << trailing;
    QTest::newRow("dots and spaces") << "config.php. ." << trailing;
    QTest::newRow("named stream") << "config.php:stream" << stream;
    QTest::newRow("data stream") << "config.php::$DATA" << stream;
}

void TestWriteCommand::namesThatWindowsWouldChangeAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFileBytes(dir.filePath("config.php"), "old"));
    for (const QString& path : {name, QDir::toNativeSeparators(dir.filePath(name))}) {
        const ToolRun run = RunTool({"--write", path, "--force"}, {}, dir.path());
        QCOMPARE(run.err, QStringLiteral("orvane-config: Cannot create file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(dir.filePath(name)), reason) +
                              kLineEnd);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.php"});
        ORVANE_COMPARE_FILE(dir.filePath("config.php"), QByteArray("old"));
    }
}

// What is not the console program's own goes to the window program beside it, which answers on
// the same standard output and error and whose exit status the console program returns.
void TestWriteCommand::windowProgramAnswersOnTheConsoleProgramsHandles_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out"); // all of standard output, or its start with "..."
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList{"-platform", "offscreen", "--version"} << 0
                               << QByteArray("orvane-config " ORVANE_PROJECT_VERSION "\r\n")
                               << QString();
    QTest::newRow("-v before the platform")
        << QStringList{"-v", "-platform", "offscreen"} << 0
        << QByteArray("orvane-config " ORVANE_PROJECT_VERSION "\r\n") << QString();
    QTest::newRow("--help") << QStringList{"-platform", "offscreen", "--help"} << 0
                            << QByteArray("Usage: ...") << QString();
    QTest::newRow("an option nobody knows")
        << QStringList{"-platform", "offscreen", "--no-such-option"} << 2 << QByteArray()
        << QStringLiteral("orvane-config: Unknown option 'no-such-option'.\r\n");
}

void TestWriteCommand::windowProgramAnswersOnTheConsoleProgramsHandles() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ToolRun run = RunTool(arguments, {}, dir.path());
    QCOMPARE(run.status, status);
    if (err.isEmpty()) {
        QCOMPARE(run.err, QString());
    } else {
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
        QVERIFY2(run.err.contains("Usage: "), qPrintable(run.err)); // the usage line follows
    }
    if (!out.endsWith("...")) {
        QCOMPARE(run.out, out);
        return;
    }
    // The window program's own help: Qt's options are there, and the README as in the console
    // program's help.
    QVERIFY2(run.out.startsWith(out.chopped(3)), run.out.constData());
    for (const char* text : {"--help-all", "orvane-config --help",
                             "\r\nMore in README.txt, beside orvane-config.exe\r\n"})
        QVERIFY2(run.out.contains(text), text);
    QVERIFY(!run.out.contains("man orvane-config"));
}

// Copied alone into a folder, the console program writes the file as ever, but cannot open the
// window, and says so with status 1; a folder in the window program's place is no program either.
void TestWriteCommand::consoleProgramAloneSaysTheWindowIsMissing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString alone = dir.filePath("orvane-config.com");
    QVERIFY(QFile::copy(QStringLiteral(ORVANE_TOOL), alone));
    QVERIFY(!QFileInfo::exists(dir.filePath("orvane-config.exe")));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(alone, {"--write", "-"});
    QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
    tool.write("a\nb\nc\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.readAllStandardError(), QByteArray());
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(tool.readAllStandardOutput().contains("$dbpassword = \"a\";"));

    for (const QStringList& arguments : {QStringList(), QStringList{"-platform", "offscreen"}}) {
        tool.start(alone, arguments);
        QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(QString::fromLocal8Bit(tool.readAllStandardError()),
                 QStringLiteral("orvane-config: cannot start the window: orvane-config.exe is not "
                                "beside this program; both come in the same zip (--write needs no "
                                "window)\r\n"));
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    }

    QVERIFY(QDir(dir.path()).mkdir("orvane-config.exe"));
    tool.start(alone, QStringList());
    QVERIFY2(tool.waitForStarted(), qPrintable(tool.errorString()));
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    // The system's own words for why, which Wine words otherwise than Windows.
    const QString start =
        QStringLiteral("orvane-config: cannot start the window (orvane-config.exe: ");
    const QString end = QStringLiteral(")\r\n");
    QVERIFY2(err.startsWith(start) && err.endsWith(end) &&
                 err.size() > start.size() + end.size() + 1 && !err.endsWith(".)\r\n"),
             qPrintable(err));
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
}
#endif

QTEST_MAIN(TestWriteCommand)
#include "tst_writecommand.moc"
