// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The window's commands, driven as a user drives them: clicks, keys, the real Qt file dialog.
#include "config/ConfigText.h"
#include "tests/FieldFacts.h"
#include "tests/ModalAnswers.h"
#include "tests/TestSupport.h"
#include "tests/WindowParts.h"
#include "ui/Application.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

using Values = std::map<Field, std::string>;

// The file for the start-up values with some of them replaced.
QByteArray ExpectedFile(const Values& changes = {}, bool allEmpty = false) {
    // Builds the bytes a case expects on disk. With no arguments they are those of the start-up
    // values; ExpectedFile({{Field::Name, "clan_db"}}) differs from that in the database name
    // alone, and allEmpty starts from a default ConfigValues instead.
    ConfigValues config = StartupValues();
    if (allEmpty)
        config = ConfigValues();
    // The changes go in last, so they win over whichever base was chosen above.
    for (const auto& [field, value] : changes)
        config[field] = value;
    // The expectation comes from BuildConfigText and not from a stored sample. A comparison
    // therefore tells whether the window passed on the right values, while a change of the layout
    // inside the builder moves the expected bytes along with it.
    return QByteArray::fromStdString(BuildConfigText(config));
}

// Runs the event loop as the tool's main() does; a loop that does not end within a minute is
// ended with status 99, so a broken quit fails the case instead of hanging the program.
int RunEventLoop() {
    // The timer lives on the stack, so it is gone once the loop has ended and cannot fire into a
    // later case.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(60000);
    // The status is what exit() or quit() handed over, so callers compare it with 0 to tell a
    // normal end from the watchdog's 99.
    return QApplication::exec();
}

} // namespace

// Qt Test runs each private slot as a case, with init() and cleanup() around it and around each
// row of a _data() slot. A case therefore starts with a new window in its start-up state and an
// empty folder. What cases still share is the process itself: the application object, the
// clipboard and the current directory. A case that changes the current directory has to put it
// back.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithOnlySaveLive();
    void windowIconAtEverySize();
    void tabOrderSkipsHiddenSaveAgain();
    void saveSwitchesEvenWhenCancelled();
    void dialogTellsFileTypesByName();
    void saveWritesTheTypedValues();
    void saveAgainProposesTheLastPathAndWritesEdits();
    void emptyClearsOnlyTheFields();
    void openedFileFillsTheFieldsAndSavesTheSameBytes();
    void fileNotOfTheToolShowsTheBoxAndKeepsTheFields_data();
    void fileNotOfTheToolShowsTheBoxAndKeepsTheFields();
    void failedSaveShowsTheErrorBoxAndCarriesOn();
    void unstorableCharacterIsRefused();
    void fieldsStayOnOneLine_data();
    void fieldsStayOnOneLine();
    void pasteKeepsTheUndoHistory();
    void droppedTextStaysOnOneLine();
    void fieldsTakeLongValues();
    void keysPressOnlyTheFocusedButton();
    void xEndsTheTool();
    void closeBoxEndsTheTool();
#ifdef Q_OS_LINUX
    void fileInUseIsWaitedForAnswerably_data();
    void fileInUseIsWaitedForAnswerably();
    void keysDuringTheWaitEndNothing();
#endif
    void accessibleNamesAndRoles();

private:
    void ShowWindow();
#ifdef Q_OS_LINUX
    int HeldTwoNameFile(const QString& path, const QByteArray& old) const;
#endif
    // The search starts at window_, so this works only between init() and cleanup(), and a pointer
    // obtained here must not outlive the case.
    FlatEdit* FieldNamed(const char* objectName) const {
        return FindPart<FlatEdit>(window_.get(), objectName);
    }
    FlatButton* Button(const char* objectName) const {
        return FindPart<FlatButton>(window_.get(), objectName);
    }
    QPlainTextEdit* Instructions() const {
        return FindPart<QPlainTextEdit>(window_.get(), "instructions");
    }
    // Only joins the names and creates nothing, so the result may name a file that does not exist
    // or, as in "missing/config.php", one inside a folder that does not exist.
    QString Path(const QString& name) const {
        return dir_->filePath(name);
    }
    // Hidden entries and folders count too, so a comparison with an empty list also catches a dot
    // file left behind by a save.
    QStringList FilesInDir() const {
        return QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

    // Declared ahead of window_, so that even without cleanup() the window would be destroyed
    // before the folder, members being destroyed in reverse order.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MainWindow> window_;
};

void TestMainWindow::initTestCase() {
    // A native dialog is not a Qt widget, so the answers could neither find it as the modal widget
    // nor send it keys. The attribute has to be set before the first dialog is made.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Runs once for the whole program, before init() makes the first window.
    SetUpApplication();
}

void TestMainWindow::init() {
    // QTemporaryDir deletes its folder with everything in it when destroyed, so cases need not
    // remove the files they write.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The window is made but not shown; each case calls ShowWindow() when it is ready for it.
    window_ = std::make_unique<MainWindow>();
}

void TestMainWindow::cleanup() {
    // The window goes first, so that nothing of it is still alive when its folder is deleted.
    window_.reset();
    dir_.reset();
}

// Shows the window and waits until it is the active one. Focus checks depend on this, because
// QApplication::focusWidget() is null while no window of the program is active.
void TestMainWindow::ShowWindow() {
    window_->show();
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestMainWindow::startsWithOnlySaveLive() {
    ShowWindow();
    QCOMPARE(window_->windowTitle(), QLatin1String(kWindowTitle));
    QVERIFY(Button("saveButton")->isVisible() && Button("saveButton")->isEnabled());
    // Save Again must be disabled as well as hidden; saveSwitchesEvenWhenCancelled() checks that
    // both properties change over together.
    QVERIFY(!Button("saveAgainButton")->isVisible() && !Button("saveAgainButton")->isEnabled());
    QCOMPARE(Button("saveButton")->text(), QStringLiteral("Save"));
    QCOMPARE(Button("saveAgainButton")->text(), QStringLiteral("Save Again"));
    QCOMPARE(Button("clearButton")->text(), QStringLiteral("Empty"));
    QCOMPARE(Button("closeButton")->text(), QStringLiteral("X"));
    // Save holds the focus from the start, which is also where the walk in
    // tabOrderSkipsHiddenSaveAgain() begins.
    QCOMPARE(QApplication::focusWidget(), Button("saveButton"));
    // Eight fields, top to bottom.
    const QList<FlatEdit*> fields = window_->findChildren<FlatEdit*>();
    // The count is compared first because a failed QCOMPARE leaves the case, which keeps the index
    // in the loop below within the list.
    QCOMPARE(fields.size(), qsizetype(std::size(kFieldFacts)));
    for (std::size_t i = 0; i < std::size(kFieldFacts); ++i) {
        const FieldFacts& facts = kFieldFacts[i];
        FlatEdit* field = fields[qsizetype(i)];
        QCOMPARE(field->objectName(), QLatin1String(facts.objectName));
        QCOMPARE(field->text(), QLatin1String(facts.startupText));
        QCOMPARE(field->accessibleName(), QLatin1String(facts.caption));
        QCOMPARE(field->isVisible(), true);
    }
    QVERIFY(Instructions()->isReadOnly());
}

// Checks the set of sizes the application icon offers and then the pixels of one of them against
// the picture in the source tree.
void TestMainWindow::windowIconAtEverySize() {
    ShowWindow();
    // Set once the first frame is up.
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    // availableSizes() promises no order, so the list is sorted by width before it is compared
    // with the ascending one.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    const QList<QSize> expected{{16, 16}, {22, 22}, {24, 24},   {32, 32},
                                {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    QCOMPARE(sizes, expected);
    // The 32 px picture is the window's own, not the theme's.
    const QImage own(QStringLiteral(ORVANE_TEST_SOURCE_DIR "/../resources/orvane-config.png"));
    QVERIFY(!own.isNull());
    // The ratio of 1.0 keeps the pixmap at 32 by 32 pixels on a scaled screen too. Both images are
    // brought to one pixel format, since otherwise equal pictures could differ merely in how their
    // pixels are stored.
    QCOMPARE(icon.pixmap(QSize(32, 32), 1.0)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied),
             own.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestMainWindow::tabOrderSkipsHiddenSaveAgain() {
    ShowWindow();
    // The expected round has 13 entries: three buttons, eight fields, the instructions and Save
    // once more.
    QList<QWidget*> expected{Button("saveButton"), Button("closeButton"), Button("clearButton")};
    for (const FieldFacts& facts : kFieldFacts)
        expected << FieldNamed(facts.objectName);
    expected << Instructions() << Button("saveButton"); // and round again, past hidden Save Again
    // The first pass presses nothing and checks where the focus starts, so 13 entries take 12
    // presses of Tab. Each press goes to the widget that holds the focus at that moment, as a real
    // key would.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }

    // A cancelled save is enough to swap the buttons, so the second half can check the order with
    // Save Again shown without writing a file.
    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt);
    QTest::keyClick(Button("saveButton"), Qt::Key_Space);
    ORVANE_VERIFY_ANSWERED(cancel);
    // The dialog had taken the activation. Without giving it back to the window there would be no
    // focus widget to compare.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), Button("saveAgainButton"));
    QTest::keyClick(Button("saveAgainButton"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Button("closeButton"));
    // Walks back over the same place: from X to Save Again, and from there round the start of the
    // order to the instructions, which are its last stop.
    QTest::keyClick(Button("closeButton"), Qt::Key_Backtab);
    QTest::keyClick(Button("saveAgainButton"), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Instructions());
}

void TestMainWindow::saveSwitchesEvenWhenCancelled() {
    ShowWindow();
    // The current directory becomes the empty test folder, so a config.php written under a
    // relative name would show up in FilesInDir(). The guard restores the old directory also when
    // a check fails and leaves the case early, and it does so before cleanup() deletes the folder.
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([previous] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(dir_->path()));
    SeenDialog seen;
    // The answer has to be in place before the click, because the dialog opens during the click
    // and the case gets control back only after it has closed.
    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt, &seen);
    QTest::mouseClick(Button("saveButton"), Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(cancel);
    QCOMPARE(seen.title, QStringLiteral("config.php"));
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
    QCOMPARE(seen.nameFilters, QStringList{"PHP File (*.php)"});
    QCOMPARE(seen.defaultSuffix, QStringLiteral("php"));
    // The dialog must not ask before replacing a file;
    // saveAgainProposesTheLastPathAndWritesEdits() relies on that when it saves to second.php
    // twice.
    QVERIFY(!seen.confirmsOverwrite);
    QVERIFY(!Button("saveButton")->isVisible() && !Button("saveButton")->isEnabled());
    QVERIFY(Button("saveAgainButton")->isVisible() && Button("saveAgainButton")->isEnabled());
    // Both buttons occupy the same rectangle, so the swap looks like one button changing its
    // caption and nothing else moves.
    QCOMPARE(Button("saveAgainButton")->geometry(), Button("saveButton")->geometry());
    QCOMPARE(FilesInDir(), QStringList());

    // Save Again shows the dialog again, still proposing config.php.
    SeenDialog again;
    const ModalAnswer cancelAgain = AnswerNextSaveDialog(std::nullopt, &again);
    QTest::mouseClick(Button("saveAgainButton"), Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(cancelAgain);
    QCOMPARE(again.proposedName, QStringLiteral("config.php"));
    QVERIFY(Button("saveAgainButton")->isVisible() && !Button("saveButton")->isVisible());
    QCOMPARE(FilesInDir(), QStringList());
}

// The save dialog names each file's type from its name alone: reading a file to guess its type
// can wait for ever (/proc/kmsg). Each file below holds what a content guess would call otherwise.
void TestMainWindow::dialogTellsFileTypesByName() {
    // The names form two pairs: two files ending in .php and two without an extension. Within a
    // pair the contents differ, so a type taken from the content would tell the two apart, while a
    // type taken from the name makes them equal.
    const std::map<QString, QByteArray> files{
        {QStringLiteral("pdf-bytes.php"), "%PDF-1.4\n"},
        {QStringLiteral("empty.php"), ""},
        {QStringLiteral("php-code"), "<?php echo 1; ?>\n"},
        {QStringLiteral("pdf-bytes"), "%PDF-1.4\n"},
    };
    for (const auto& [name, bytes] : files)
        QVERIFY(WriteFileBytes(Path(name), bytes));
    ShowWindow();
    std::map<QString, QString> types;
    const ModalAnswer look([this, &files, &types](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any modal other than a file dialog with an icon provider is reported as not handled, so
        // the case fails at the check below rather than using a null pointer.
        if (dialog == nullptr || dialog->iconProvider() == nullptr)
            return false;
        // The types are asked of the very provider the open dialog uses, for the paths written
        // above.
        for (const auto& [name, bytes] : files)
            types[name] = dialog->iconProvider()->type(QFileInfo(Path(name)));
        // Escape closes the dialog, which lets the mouse click that opened it return.
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    });
    QTest::mouseClick(Button("saveButton"), Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(look);

    // The count is checked before the lookups below, because operator[] on a std::map adds a
    // missing name with an empty type and would hide that the callback never ran.
    QCOMPARE(types.size(), files.size());
    // Two empty strings would compare equal, so at least one type has to hold text for the next
    // comparison to mean something.
    QVERIFY(!types["empty.php"].isEmpty());
    QCOMPARE(types["pdf-bytes.php"], types["empty.php"]);
    QCOMPARE(types["php-code"], types["pdf-bytes"]);
    // Rules out a provider that gives the same answer for every name.
    QVERIFY(types["php-code"] != types["empty.php"]);
}

// "jöin€" as the file stores it: the ANSI code page (Windows-1252) on Windows, UTF-8 elsewhere.
#ifdef Q_OS_WIN
constexpr const char* kJoinBytes = "j\xF6in\x80";
#else
// Spelled as escapes, so the expected bytes do not depend on the encoding of this source file. The
// five characters take eight bytes: j, i and n one each, the o with dots two and the euro sign
// three.
constexpr const char* kJoinBytes = "j\xC3\xB6in\xE2\x82\xAC";
#endif

// Changes four fields in four ways: typing over a selection, typing after setting the focus,
// insert() and setText(). The file has to hold all four values whichever way they came in.
void TestMainWindow::saveWritesTheTypedValues() {
    ShowWindow();
    FieldNamed("databaseHostField")->selectAll();
    QTest::keyClicks(FieldNamed("databaseHostField"), "db.orvane.example");
    FieldNamed("databasePasswordField")->setFocus();
    // A double quote and a dollar sign both have a meaning inside a double-quoted PHP string, so
    // this value reaches the file correctly only if it is escaped on the way.
    QTest::keyClicks(FieldNamed("databasePasswordField"), "s3cr\"t$");
    FieldNamed("addMemberPasswordField")->insert(QString::fromUtf8("jöin€"));
    // The spaces at both ends are part of the value and must not be trimmed; the expected file
    // below holds them too.
    FieldNamed("tablePrefixField")->setText(QStringLiteral(" a$b "));

    // The dialog's default suffix turns "settings" into settings.php, the name that is compared
    // below.
    const ModalAnswer save = AnswerNextSaveDialog(Path("settings")); // typed without extension
    QTest::mouseClick(Button("saveButton"), Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(save);

    const QByteArray expected = ExpectedFile({{Field::Host, "db.orvane.example"},
                                              {Field::Password, "s3cr\"t$"},
                                              {Field::AddMemberPassword, kJoinBytes},
                                              {Field::TablePrefix, " a$b "}});
    ORVANE_COMPARE_FILE(Path("settings.php"), expected);
    QVERIFY(Button("saveAgainButton")->isVisible());
}

void TestMainWindow::saveAgainProposesTheLastPathAndWritesEdits() {
    ShowWindow();
    {
        // The inner block ends the life of this answer before the next one is set up, so two
        // answers are never waiting for the same kind of dialog.
        const ModalAnswer save = AnswerNextSaveDialog(Path("first.php"));
        Button("saveButton")->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    ORVANE_COMPARE_FILE(Path("first.php"), ExpectedFile());

    FieldNamed("databaseNameField")->setText(QStringLiteral("clan_db"));
    SeenDialog seen;
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("second.php"), &seen);
        Button("saveAgainButton")->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    // The proposal is the path of the save before, not the one chosen in this dialog, since it was
    // noted when the dialog opened.
    QCOMPARE(seen.ProposedPath(), Path("first.php"));
    const QByteArray edited = ExpectedFile({{Field::Name, "clan_db"}});
    ORVANE_COMPARE_FILE(Path("second.php"), edited);
    // Saving under a new name must leave the earlier file alone, so first.php still holds the
    // database name from before the edit.
    ORVANE_COMPARE_FILE(Path("first.php"), ExpectedFile());

    // The same path again: replaced without a question, byte-identical.
    {
        // The same SeenDialog is used again. It still holds first.php from the last dialog, so
        // finding second.php in it afterwards shows that it was filled anew.
        const ModalAnswer save = AnswerNextSaveDialog(Path("second.php"), &seen);
        Button("saveAgainButton")->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    QCOMPARE(seen.ProposedPath(), Path("second.php"));
    ORVANE_COMPARE_FILE(Path("second.php"), edited);
}

// A round trip: a file is written, opened into the fields and saved under another name, and the
// copy must match byte for byte. The values cover what is easily lost on the way: quotes, a dollar
// sign, a backslash, a space at the end, letters outside ASCII and an empty value.
void TestMainWindow::openedFileFillsTheFieldsAndSavesTheSameBytes() {
    ShowWindow();
    // "Grüße" as the file stores it: in the ANSI code page on Windows (Windows-1252 where the tests
    // run), in UTF-8 elsewhere.
#ifdef Q_OS_WIN
    const char* const kStoredUmlauts = "Gr\xFC\xDF"
                                       "e";
#else
    // The literal is split before the final e because that letter is a hexadecimal digit: written
    // together, the compiler would read \x9Fe as a single escape that does not fit into a char.
    const char* const kStoredUmlauts = "Gr\xC3\xBC\xC3\x9F"
                                       "e";
#endif
    // The two user names are left out, so they keep their start-up values and appear below as
    // "root" and "admin".
    const QByteArray opened = ExpectedFile({{Field::Host, "db.orvane.example"},
                                            {Field::Name, "clan \"db\""},
                                            {Field::Password, "p$w\\d "},
                                            {Field::AdminPassword, kStoredUmlauts},
                                            {Field::AddMemberPassword, ""},
                                            {Field::TablePrefix, "x_"}});
    QVERIFY(test::WriteFileBytes(Path("site.php"), opened));
    window_->OpenConfigFile(Path("site.php"));
    // One text for each entry of kFieldFacts, in the same order, because the loop below pairs the
    // two by index. A field added to or moved in that table needs the same change here.
    const QString typed[] = {QStringLiteral("db.orvane.example"),
                             QStringLiteral("clan \"db\""),
                             QStringLiteral("root"),
                             QStringLiteral("p$w\\d "),
                             QStringLiteral("admin"),
                             QStringLiteral("Grüße"),
                             QString(),
                             QStringLiteral("x_")};
    for (std::size_t i = 0; i < std::size(kFieldFacts); ++i)
        QCOMPARE(FieldNamed(kFieldFacts[i].objectName)->text(), typed[i]);
    // Save proposes the opened file (answered with Escape here: the dialog then knows the
    // folder's files, which it would otherwise select over a name typed meanwhile), and the same
    // values give the same bytes.
    SeenDialog seen;
    {
        const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt, &seen);
        Button("saveButton")->click();
        ORVANE_VERIFY_ANSWERED(cancel);
    }
    QCOMPARE(seen.ProposedPath(), Path("site.php"));
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("copy.php"), &seen);
        Button("saveAgainButton")->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    // The cancelled dialog before this one must not have changed the proposal, so it is still the
    // opened file.
    QCOMPARE(seen.ProposedPath(), Path("site.php"));
    ORVANE_COMPARE_FILE(Path("copy.php"), opened);
    ORVANE_COMPARE_FILE(Path("site.php"), opened);
}

// Each row gives the contents of the file and the reason the box must state after naming the path.
void TestMainWindow::fileNotOfTheToolShowsTheBoxAndKeepsTheFields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another PHP file")
        << QByteArray("<?php\necho 'hello';\n")
        << QStringLiteral(
               "It has no line that sets $dbhost, so it is not a config.php of this tool.");
    // Puts a bare quote into the database name, so that PHP would end the string after "orvane".
    // The 39 in the message counts lines of the generated file, so adding or removing a line above
    // $dbname in the builder changes this text.
    QTest::newRow("a value PHP would read otherwise")
        << ExpectedFile().replace("\"orvanedb\"", "\"orvane\"db\"")
        << QStringLiteral("Line 39: the value of $dbname holds a \" or $ without a backslash, or a "
                          "backslash before another character, so PHP may read another value.");
#ifdef Q_OS_WIN
    // The system's text for a missing file, as Windows words it or as Wine does.
    QTest::newRow("no file") << QByteArray()
                             << (UnderWine() ? QStringLiteral("File not found.")
                                             : QStringLiteral(
                                                   "The system cannot find the file specified."));
#else
    // Empty contents stand for a file that does not exist; the test then skips writing it.
    QTest::newRow("no file") << QByteArray() << QStringLiteral("No such file or directory.");
#endif
}

void TestMainWindow::fileNotOfTheToolShowsTheBoxAndKeepsTheFields() {
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    ShowWindow();
    if (!text.isEmpty())
        QVERIFY(test::WriteFileBytes(Path("other.php"), text));
    SeenBox box;
    {
        const ModalAnswer error = AnswerNextMessageBox(&box);
        window_->OpenConfigFile(Path("other.php"));
        ORVANE_VERIFY_ANSWERED(error);
    }
    QCOMPARE(box.caption, QLatin1String(kWindowTitle));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // Both texts go in with one call of arg(), which fills the places in a single pass. With two
    // calls in a row, a path that happened to contain %2 would be altered by the second.
    QCOMPARE(box.text, QStringLiteral("Cannot read \"%1\". %2")
                           .arg(QDir::toNativeSeparators(Path("other.php")), reason));
    // A refused file must change no field at all, including those whose lines come before the bad
    // one.
    for (const FieldFacts& facts : kFieldFacts)
        QCOMPARE(FieldNamed(facts.objectName)->text(), QLatin1String(facts.startupText));
    // The save still proposes the usual name.
    SeenDialog seen;
    const ModalAnswer save = AnswerNextSaveDialog(QString(), &seen);
    Button("saveButton")->click();
    ORVANE_VERIFY_ANSWERED(save);
    // The path of the refused file is not remembered, so the proposal is config.php and not
    // other.php.
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
}

void TestMainWindow::emptyClearsOnlyTheFields() {
    ShowWindow();
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("config.php"));
        Button("saveButton")->click();
        ORVANE_VERIFY_ANSWERED(save);
    }

    QTest::mouseClick(Button("clearButton"), Qt::LeftButton);
    for (const FieldFacts& facts : kFieldFacts)
        QCOMPARE(FieldNamed(facts.objectName)->text(), QString());
    ORVANE_COMPARE_FILE(Path("config.php"), ExpectedFile()); // the saved file stays as it was
    QCOMPARE(FilesInDir(), QStringList{"config.php"});
    // Emptying the fields does not bring Save back; the window stays in the state that follows the
    // first save.
    QVERIFY(Button("saveAgainButton")->isVisible() && !Button("saveButton")->isVisible());

    SeenDialog seen;
    const ModalAnswer save = AnswerNextSaveDialog(Path("config.php"), &seen);
    Button("saveAgainButton")->click();
    ORVANE_VERIFY_ANSWERED(save);
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
    // Empty fields can be saved: every value in the file is then empty, not put back to its
    // start-up text.
    ORVANE_COMPARE_FILE(Path("config.php"), ExpectedFile({}, true));
}

void TestMainWindow::failedSaveShowsTheErrorBoxAndCarriesOn() {
    ShowWindow();
    // Only the folder is missing, so the dialog can return the path and the failure comes when the
    // file is created.
    const QString path = Path("missing/config.php");
    SeenBox box;
    {
        // One click brings up two modals in turn, the save dialog and then the error box, so both
        // answers have to be set up before it.
        const ModalAnswer save = AnswerNextSaveDialog(path);
        const ModalAnswer error = AnswerNextMessageBox(&box);
        Button("saveButton")->click();
        ORVANE_VERIFY_ANSWERED(save);
        ORVANE_VERIFY_ANSWERED(error);
    }
    QCOMPARE(box.caption, QLatin1String(kWindowTitle));
#ifdef Q_OS_WIN
    // The system's text for a missing folder, as Windows words it or as Wine does.
    const QString reason = UnderWine()
                               ? QStringLiteral("Path not found")
                               : QStringLiteral("The system cannot find the path specified");
    QCOMPARE(box.text, QStringLiteral("Cannot create file \"%1\". %2.")
                           .arg(QDir::toNativeSeparators(path), reason));
#else
    QCOMPARE(box.text,
             QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path));
#endif
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    // The switch to Save Again happens even when the save fails, as it does when the dialog is
    // cancelled.
    QVERIFY(Button("saveAgainButton")->isVisible());

    // Save Again proposes the failed path; once the folder exists it succeeds.
    QVERIFY(QDir(dir_->path()).mkdir("missing"));
    SeenDialog seen;
    // The same path is chosen again. The save now succeeds only because the folder was created in
    // between, which shows that the failure left nothing behind that blocks a second try.
    const ModalAnswer save = AnswerNextSaveDialog(path, &seen);
    Button("saveAgainButton")->click();
    ORVANE_VERIFY_ANSWERED(save);
    QCOMPARE(seen.ProposedPath(), path);
    ORVANE_COMPARE_FILE(path, ExpectedFile());
}

void TestMainWindow::unstorableCharacterIsRefused() {
    ShowWindow();
    // 0xDC00 is the second half of a surrogate pair standing alone. It is not a character by
    // itself, so neither UTF-8 nor an ANSI code page has bytes for it.
    FieldNamed("adminPasswordField")->setText(QStringLiteral("pw") + QChar(0xDC00));
    SeenBox box;
    // Only the message box gets an answer, since the refusal has to come before any save dialog is
    // opened.
    const ModalAnswer error = AnswerNextMessageBox(&box);
    Button("saveButton")->click();
    ORVANE_VERIFY_ANSWERED(error);
    QCOMPARE(box.text,
             QStringLiteral("The value of \"Admin Password\" holds a character that this "
                            "system's text encoding cannot store, so the file was not saved."));
    // Refused before the switch to Save Again and before the dialog.
    QVERIFY(Button("saveButton")->isVisible() && !Button("saveAgainButton")->isVisible());
}

// Pasted text is cut at its first line break, however it is pasted.
void TestMainWindow::fieldsStayOnOneLine_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");
    // Two ways of pasting with four clipboard texts each give eight rows. The ways are handled by
    // separate code in the field, the shortcut and the menu, and must give the same result.
    const QStringList ways{"keys", "context menu"};
    for (const QString& how : ways) {
        // The field holds "ab" with the cursor after the a. Of "secret\r\nnext line" only "secret"
        // is kept, which gives "asecretb" and moves the cursor from 1 to 7.
        QTest::addRow("%s, CR LF", qPrintable(how)) << how << "secret\r\nnext line"
                                                    << "asecretb" << 7;
        // A single line break at the end, as often comes with a copied line, is dropped: two
        // characters go in and the cursor moves from 1 to 3.
        QTest::addRow("%s, LF at the end", qPrintable(how)) << how << "pw\n"
                                                            << "apwb" << 3;
        // With the break in front nothing is left to insert, so the text and the cursor stay as
        // they were.
        QTest::addRow("%s, CR first", qPrintable(how)) << how << "\rrest"
                                                       << "ab" << 1;
        QTest::addRow("%s, one line", qPrintable(how)) << how << "plain"
                                                       << "aplainb" << 6;
    }
}

void TestMainWindow::fieldsStayOnOneLine() {
    QFETCH(QString, how);
    QFETCH(QString, clipboard);
    QFETCH(QString, result);
    QFETCH(int, cursor);
    ShowWindow();
    FlatEdit* field = FieldNamed("databasePasswordField");
    field->setFocus();
    field->setText(QStringLiteral("ab"));
    // setText() leaves the cursor at the end, so it is moved between the two letters to show where
    // the paste goes in.
    field->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(clipboard);
    if (how == "keys") {
        QTest::keySequence(field, QKeySequence::Paste);
    } else {
        // Choose Paste in the field's own context menu.
        bool pasted = false;
        // The timer is queued before the menu opens and fires inside the menu's own event loop,
        // while sendEvent() below has not yet returned. That is why the result can be checked
        // directly after it.
        QTimer::singleShot(0, field, [&pasted] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // Compared by its beginning, because Qt may append the shortcut to the text of the
            // action.
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("&Paste"))) {
                    // Return triggers the active action, so Paste has to be made active first.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    pasted = true;
                    return;
                }
            }
            // Reached when the menu offers no Paste. Closing it lets sendEvent() return, so the
            // case fails at the check instead of hanging in the open menu.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        QVERIFY(pasted);
    }
    QCOMPARE(field->text(), result);
    QCOMPARE(field->cursorPosition(), cursor);
}

// A paste is one step of the undo history, and the steps before it stay.
void TestMainWindow::pasteKeepsTheUndoHistory() {
    ShowWindow();
    FlatEdit* field = FieldNamed("databaseHostField");
    field->setFocus();
    // Moves the cursor to the end without selecting, so the typed letters follow "localhost" and
    // do not replace it.
    field->end(false);
    QTest::keyClicks(field, "ab");
    // The history now gets two steps: typing "ab" and pasting "x", the part before the break. The
    // first undo takes back the x alone and the second the two letters together; two redos restore
    // both.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(field->text(), QStringLiteral("localhostabx"));
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("localhostab"));
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("localhost"));
    QTest::keySequence(field, QKeySequence::Redo);
    QTest::keySequence(field, QKeySequence::Redo);
    QCOMPARE(field->text(), QStringLiteral("localhostabx"));

    // Typing after the paste is a step of its own; a paste over a selection replaces it.
    QTest::keyClicks(field, "z");
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("localhostabx"));
    // Selects "local", the first five letters of "localhostabx"; pasting "remote" over it gives
    // "remotehostabx". Removing the selection and inserting the text count as one step, so a
    // single undo restores the old text.
    field->setSelection(0, 5);
    QGuiApplication::clipboard()->setText(QStringLiteral("remote\nrest"));
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(field->text(), QStringLiteral("remotehostabx"));
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("localhostabx"));
}

void TestMainWindow::droppedTextStaysOnOneLine() {
    ShowWindow();
    FlatEdit* field = FieldNamed("databaseUsernameField");
    // The events below keep only a pointer to this object, so it has to outlive them.
    QMimeData data;
    data.setText(QStringLiteral("dropped\nsecond line"));
    // A point close to the right edge lies behind the short text, so the drop lands after "root".
    const QPointF end(field->width() - 4, field->height() / 2);
    // Enter, move and drop are sent by hand in the order a real drag delivers them, without a drag
    // source.
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDragMoveEvent move(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(field->text(), QStringLiteral("rootdropped"));
    // The drop is one undo step, like a paste.
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("root"));
}

void TestMainWindow::fieldsTakeLongValues() {
    ShowWindow();
    // 100000 characters are well beyond the 32767 that a QLineEdit holds by default, so the paste
    // would be cut if the field kept that limit.
    const QString longValue(100000, QLatin1Char('k'));
    QGuiApplication::clipboard()->setText(longValue);
    FieldNamed("adminPasswordField")->setFocus();
    FieldNamed("adminPasswordField")->clear();
    QTest::keySequence(FieldNamed("adminPasswordField"), QKeySequence::Paste);
    QCOMPARE(FieldNamed("adminPasswordField")->text().size(), longValue.size());
    // One more key shows that the field is not merely filled up to some limit by the paste.
    QTest::keyClicks(FieldNamed("adminPasswordField"), "z");
    QCOMPARE(FieldNamed("adminPasswordField")->text(), longValue + "z");
}

void TestMainWindow::keysPressOnlyTheFocusedButton() {
    ShowWindow();
    // Enter in a field presses nothing: no button is the default one.
    FieldNamed("databaseHostField")->setFocus();
    QTest::keyClick(FieldNamed("databaseHostField"), Qt::Key_Return);
    QTest::keyClick(FieldNamed("databaseHostField"), Qt::Key_Escape);
    // A pressed Save would have swapped the buttons, so Save still being visible shows that
    // neither Return nor Escape reached it.
    QVERIFY(Button("saveButton")->isVisible());
    QCOMPARE(FieldNamed("databaseHostField")->text(), QStringLiteral("localhost"));

    // Space and Enter press the focused button.
    Button("clearButton")->setFocus();
    QTest::keyClick(Button("clearButton"), Qt::Key_Space);
    QCOMPARE(FieldNamed("databaseHostField")->text(), QString());
    // The field is filled again so that the second press has something to clear; setting the text
    // does not move the focus away from the button.
    FieldNamed("databaseHostField")->setText(QStringLiteral("again"));
    // Key_Enter with the keypad modifier is the Enter of the number pad, which Qt reports as a
    // different key from Key_Return.
    QTest::keyClick(Button("clearButton"), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(FieldNamed("databaseHostField")->text(), QString());

    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt);
    Button("saveButton")->setFocus();
    QTest::keyClick(Button("saveButton"), Qt::Key_Return);
    ORVANE_VERIFY_ANSWERED(cancel);
    QVERIFY(Button("saveAgainButton")->isVisible());
}

// X with unsaved changes ends the event loop at once: no question, no other window, no file.
void TestMainWindow::xEndsTheTool() {
    ShowWindow();
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([previous] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(dir_->path()));
    // Gives the window an unsaved change, the state in which a question would be most likely.
    FieldNamed("databaseHostField")->setText(QStringLiteral("unsaved"));
    QStringList otherWindows;
    // Notes the title of any modal it is given and returns false, so nothing gets answered here. A
    // question before closing would leave its title in the list, or keep the loop running until
    // the watchdog ends it with 99.
    const ModalAnswer noModal([&otherWindows](QWidget* modal) {
        otherWindows << modal->windowTitle();
        return false;
    });
    // The click is queued and delivered once the loop runs, because quitting has no effect before
    // exec() has started.
    QTimer::singleShot(0, window_.get(),
                       [this] { QTest::mouseClick(Button("closeButton"), Qt::LeftButton); });
    QCOMPARE(RunEventLoop(), 0);
    QCOMPARE(otherWindows, QStringList());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(FilesInDir(), QStringList());
}

// The window's own close button takes another way out than X: closing the last window ends the
// loop. The signal must come exactly once and the status must be 0.
void TestMainWindow::closeBoxEndsTheTool() {
    ShowWindow();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    QCOMPARE(RunEventLoop(), 0);
    QCOMPARE(lastClosed.count(), 1);
}

#ifdef Q_OS_LINUX
// How the wait for a file that another program keeps locked ends.
enum class WaitEnd { GivesUp, XClicked, WindowClosed };

void TestMainWindow::fileInUseIsWaitedForAnswerably_data() {
    QTest::addColumn<WaitEnd>("end");
    QTest::newRow("nobody acts") << WaitEnd::GivesUp;
    QTest::newRow("X") << WaitEnd::XClicked;
    QTest::newRow("close box") << WaitEnd::WindowClosed;
}

// A file with two names (`path` and second.php beside it), which is rewritten where it stands
// after taking its lock, holding `old`; a reader holds a shared lock on it that it never lets go
// of. Returns the reader's descriptor, or -1.
int TestMainWindow::HeldTwoNameFile(const QString& path, const QByteArray& old) const {
    // The hard link gives the file its second name. Both names lead to the same data, which is why
    // the callers can check either one for a change.
    if (!WriteFileBytes(path, old) ||
        ::link(QFile::encodeName(path).constData(),
               QFile::encodeName(Path("second.php")).constData()) != 0)
        return -1;
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // Zeroed fields mean start 0 and length 0, which for a lock is the whole file. The process id
    // must be 0 as well for the kind of lock taken below.
    struct flock shared {};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    // An open file description lock belongs to this descriptor and not to the process. An ordinary
    // F_SETLK lock would not do: locks of one process never conflict with each other, and here the
    // reader and the window share one process.
    if (reader >= 0 && ::fcntl(reader, F_OFD_SETLK, &shared) != 0) {
        ::close(reader);
        return -1;
    }
    return reader;
}

// Saves to a locked file and ends the wait in one of three ways, checking each time that the
// window stayed responsive and the file kept its old contents.
void TestMainWindow::fileInUseIsWaitedForAnswerably() {
    QFETCH(WaitEnd, end);
    ShowWindow();
    const QString path = Path("config.php");
    const QByteArray old = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";
    const int reader = HeldTwoNameFile(path, old);
    QVERIFY(reader >= 0);
    // The lock lasts as long as the descriptor, so closing it is what releases the file. The guard
    // does that also when a check fails.
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });

    // What the window looks like a second into the wait.
    bool fieldsOff = false;
    bool saveAgainOff = false;
    bool xLive = false;
    // This can fire only if events are still handled during the wait. It runs a second after being
    // started, so the wait has to last longer than that for the three flags to be set in time.
    QTimer::singleShot(1000, window_.get(), [&] {
        fieldsOff = !FieldNamed("databaseHostField")->isEnabled();
        saveAgainOff = !Button("saveAgainButton")->isEnabled();
        xLive = Button("closeButton")->isEnabled();
        if (end == WaitEnd::XClicked)
            QTest::mouseClick(Button("closeButton"), Qt::LeftButton);
        else if (end == WaitEnd::WindowClosed)
            window_->close();
    });
    const ModalAnswer save = AnswerNextSaveDialog(path);
    SeenBox box;
    // This answer is not verified at the end, because a box appears in only one of the three rows;
    // box.shown tells the rows apart.
    const ModalAnswer error = AnswerNextMessageBox(&box);
    // When the tool gives up by itself, click() returns after the box has been answered, so no
    // outer event loop is needed.
    if (end == WaitEnd::GivesUp) {
        Button("saveButton")->click();
        QVERIFY(box.shown);
        QCOMPARE(box.text, QStringLiteral("Cannot create file \"%1\". Another program is using "
                                          "the file; try again once it is done.")
                               .arg(path));
        // The window takes input again.
        QVERIFY(FieldNamed("databaseHostField")->isEnabled());
        QVERIFY(Button("saveAgainButton")->isEnabled());
    } else {
        // The other two rows end the tool, which can be seen only in a running event loop. The
        // click is therefore queued, and the save waits inside that loop.
        QTimer::singleShot(0, window_.get(), [this] { Button("saveButton")->click(); });
        QCOMPARE(RunEventLoop(), 0);
        QVERIFY2(!box.shown, qPrintable(box.text)); // the tool ends without a word
    }
    ORVANE_VERIFY_ANSWERED(save);
    // All three flags start as false, so this also fails if the timer never fired during the wait.
    QVERIFY(fieldsOff && saveAgainOff && xLive);
    ORVANE_COMPARE_FILE(path, old);
    // The second name is checked too, since a save must neither change the shared data nor leave
    // the two names with different contents.
    ORVANE_COMPARE_FILE(Path("second.php"), old);
}

// A keyboard user's save waits for a locked file: the focus never rests on X, Enter and Space
// meanwhile (a second tap of the dialog's Enter) end nothing, and once the box has said why,
// the focus is back on Save Again, so that Enter saves again rather than ends the tool.
void TestMainWindow::keysDuringTheWaitEndNothing() {
    ShowWindow();
    const QString path = Path("config.php");
    const QByteArray old = "<?php\r\n$dbhost     = \"old\";\r\n?>\r\n";
    const int reader = HeldTwoNameFile(path, old);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });

    // Collects the name of the focused widget before each key, or an empty string if there is
    // none, so the checks after the wait can tell what the keys were sent to.
    QStringList focusedDuringWait;
    QTimer::singleShot(1000, window_.get(), [&] {
        // As the window manager does once the dialog has gone.
        QApplication::setActiveWindow(window_.get());
        // The focus is read again for each key, because the key before may have moved it. Without
        // a focused widget the key goes to the window itself.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter}) {
            QWidget* focused = QApplication::focusWidget();
            focusedDuringWait << (focused != nullptr ? focused->objectName() : QString());
            QTest::keyClick(focused != nullptr ? focused : window_.get(), key);
        }
    });
    const ModalAnswer save = AnswerNextSaveDialog(path);
    SeenBox box;
    const ModalAnswer error = AnswerNextMessageBox(&box);
    // The save is started from the keyboard, so the focus is on Save when that button is disabled
    // and hidden, the moment at which Qt would look for another widget to give it to.
    Button("saveButton")->setFocus();
    QTest::keyClick(Button("saveButton"), Qt::Key_Return);
    ORVANE_VERIFY_ANSWERED(save);
    QVERIFY2(box.shown, "the wait did not run to its end: a key ended the tool");
    // An empty list would pass the next check without proving anything, so it must be shown that
    // keys were really sent during the wait.
    QVERIFY(!focusedDuringWait.isEmpty());
    QVERIFY2(!focusedDuringWait.contains(QStringLiteral("closeButton")),
             qPrintable(focusedDuringWait.join(u',')));
    // Asks the window which child would get the focus, which works even while the window is not
    // active. After it has been activated below, the same button must be the application's focus
    // widget too.
    QCOMPARE(window_->focusWidget(), Button("saveAgainButton"));

    // Enter now opens the save dialog again.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), Button("saveAgainButton"));
    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ORVANE_VERIFY_ANSWERED(cancel);
    ORVANE_COMPARE_FILE(path, old);
}
#endif

// What a screen reader is given: the window as a window, X as "Close", the instructions by name,
// each field by its caption, and no decoration.
void TestMainWindow::accessibleNamesAndRoles() {
    ShowWindow();
    // Qt owns the interfaces it returns here, so they are used but not deleted.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QLatin1String(kWindowTitle));

    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(Button("closeButton"));
    QCOMPARE(close->role(), QAccessible::Button);
    // The name read aloud is "Close" while the button still shows "X", so the two have to be set
    // separately.
    QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Close"));
    QCOMPARE(Button("closeButton")->text(), QStringLiteral("X"));

    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(Instructions());
    QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Instructions"));

    // The left panel holds its four headings as groups, each holding its fields, and nothing
    // else.
    QAccessibleInterface* panel =
        QAccessible::queryAccessibleInterface(FindPart(window_.get(), "fieldsPanel"));
    QVERIFY(panel != nullptr);
    // Turns a node into a line such as "Table Prefix (group)". Roles not expected in this panel
    // come out as "other", so a stray label or frame shows up as a difference in the list.
    auto describe = [](QAccessibleInterface* node) {
        const QAccessible::Role role = node->role();
        return QStringLiteral("%1 (%2)").arg(node->text(QAccessible::Name),
                                             role == QAccessible::EditableText ? "editable"
                                             : role == QAccessible::Grouping   ? "group"
                                                                               : "other");
    };
    QStringList tree;
    // Goes two levels down, headings and then their fields, and indents the fields by two spaces
    // so that the flat list still shows which heading they belong to.
    for (int i = 0; i < panel->childCount(); ++i) {
        QAccessibleInterface* group = panel->child(i);
        tree << describe(group);
        for (int j = 0; j < group->childCount(); ++j) {
            QAccessibleInterface* field = group->child(j);
            tree << QStringLiteral("  ") + describe(field);
            QCOMPARE(field->parent(), group); // a reader walking up finds the same group
        }
    }
    // The numbers say how many entries of kFieldFacts follow each heading: 4, 2, 1 and 1, eight in
    // all.
    const struct {
        const char* heading;
        int fields;
    } headings[] = {{"MySQL Information", 4},
                    {"Admin Login Information", 2},
                    {"Add Member Page Login Information", 1},
                    {"Table Prefix", 1}};
    QStringList expected;
    const FieldFacts* facts = std::begin(kFieldFacts);
    for (const auto& [heading, fields] : headings) {
        expected << QStringLiteral("%1 (group)").arg(QLatin1String(heading));
        // The pointer runs on from heading to heading and is not set back: the first takes entries
        // 0 to 3, the second 4 and 5, the last two 6 and 7.
        for (int j = 0; j < fields; ++j, ++facts)
            expected << QStringLiteral("  %1 (editable)").arg(QLatin1String(facts->caption));
    }
    // Makes sure the counts above used up the whole table; a field added there without a heading
    // here would otherwise be missing from the expected list.
    QCOMPARE(facts, std::end(kFieldFacts));
    QCOMPARE(tree, expected);
}

// Supplies main(), which creates the application object and runs the slots. The include after it
// is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
