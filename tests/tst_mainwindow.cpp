// The window's commands, driven as a user drives them: clicks, keys, the real Qt file dialog.
#include "config/ConfigText.h"
#include "tests/ModalAnswers.h"
#include "tests/TestSupport.h"
#include "tests/WindowFacts.h"
#include "ui/ErrorBox.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

using Values = std::map<Field, std::string>;

// The file for the start-up values with some of them replaced.
QByteArray ExpectedFile(const Values& changes = {}, bool allEmpty = false) {
    ConfigValues config = ConfigValues::StartupValues();
    if (allEmpty)
        config = ConfigValues();
    for (const auto& [field, value] : changes)
        config[field] = value;
    TextBuffer buffer;
    BuildConfigText(config, buffer);
    return QByteArray::fromStdString(buffer.Serialized());
}

// Runs the event loop as the tool's main() does; a loop that does not end within a minute is
// ended with status 99, so a broken quit fails the case instead of hanging the program.
int RunEventLoop() {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(60000);
    return QApplication::exec();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithOnlySaveLive();
    void tabOrderSkipsHiddenSaveAgain();
    void saveSwitchesEvenWhenCancelled();
    void saveWritesTheTypedValues();
    void saveAgainProposesTheLastPathAndWritesEdits();
    void emptyClearsOnlyTheFields();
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
    void periodRule_data();
    void periodRule();
    void accessibleNamesAndRoles();

private:
    void ShowForm();
    FlatEdit* FieldNamed(const char* objectName) const {
        return form_->findChild<FlatEdit*>(QLatin1String(objectName));
    }
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QStringList FilesInDir() const {
        return QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
};

void TestMainWindow::initTestCase() {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestMainWindow::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    form_ = std::make_unique<TForm1>();
}

void TestMainWindow::cleanup() {
    form_.reset();
    dir_.reset();
}

void TestMainWindow::ShowForm() {
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestMainWindow::startsWithOnlySaveLive() {
    ShowForm();
    QCOMPARE(form_->windowTitle(), QLatin1String(kWindowTitle));
    QVERIFY(form_->RzButton1->isVisible() && form_->RzButton1->isEnabled());
    QVERIFY(!form_->RzButton2->isVisible() && !form_->RzButton2->isEnabled());
    QCOMPARE(form_->RzButton1->text(), QStringLiteral("Save"));
    QCOMPARE(form_->RzButton2->text(), QStringLiteral("Save Again"));
    QCOMPARE(form_->RzButton3->text(), QStringLiteral("Empty"));
    QCOMPARE(form_->exit->text(), QStringLiteral("X"));
    QCOMPARE(QApplication::focusWidget(), form_->RzButton1);
    const std::array<FlatEdit*, 8> members{form_->edHost,    form_->edName,       form_->edUser,
                                           form_->edPass,    form_->edAuser,      form_->edApass,
                                           form_->edAddpass, form_->edTableprefix};
    QCOMPARE(form_->findChildren<FlatEdit*>().size(), qsizetype(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const FieldFacts& facts = kFieldFacts[i];
        FlatEdit* field = members[i];
        QVERIFY(field != nullptr);
        QCOMPARE(field->objectName(), QLatin1String(facts.objectName));
        QCOMPARE(field->text(), QLatin1String(facts.startupText));
        QCOMPARE(field->accessibleName(), QLatin1String(facts.caption));
        QCOMPARE(field->isVisible(), true);
    }
    QVERIFY(form_->Memo2->isReadOnly());
    QVERIFY(form_->Editor.Lines().empty());
}

void TestMainWindow::tabOrderSkipsHiddenSaveAgain() {
    ShowForm();
    QList<QWidget*> expected{form_->RzButton1, form_->exit, form_->RzButton3};
    for (const FieldFacts& facts : kFieldFacts)
        expected << FieldNamed(facts.objectName);
    expected << form_->Memo2 << form_->RzButton1; // and round again, past hidden Save Again
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }

    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt);
    QTest::keyClick(form_->RzButton1, Qt::Key_Space);
    ORVANE_VERIFY_ANSWERED(cancel);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->RzButton2);
    QTest::keyClick(form_->RzButton2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->exit);
    QTest::keyClick(form_->exit, Qt::Key_Backtab);
    QTest::keyClick(form_->RzButton2, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Memo2);
}

void TestMainWindow::saveSwitchesEvenWhenCancelled() {
    ShowForm();
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([previous] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(dir_->path()));
    SeenDialog seen;
    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt, &seen);
    QTest::mouseClick(form_->RzButton1, Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(cancel);
    QCOMPARE(seen.title, QStringLiteral("config.php"));
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
    QCOMPARE(seen.nameFilters, QStringList{"PHP File (*.php)"});
    QCOMPARE(seen.defaultSuffix, QStringLiteral("php"));
    QVERIFY(!seen.confirmsOverwrite);
    QVERIFY(!form_->RzButton1->isVisible() && !form_->RzButton1->isEnabled());
    QVERIFY(form_->RzButton2->isVisible() && form_->RzButton2->isEnabled());
    QCOMPARE(form_->RzButton2->geometry(), form_->RzButton1->geometry());
    QCOMPARE(FilesInDir(), QStringList());

    // Save Again shows the dialog again, still proposing config.php.
    SeenDialog again;
    const ModalAnswer cancelAgain = AnswerNextSaveDialog(std::nullopt, &again);
    QTest::mouseClick(form_->RzButton2, Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(cancelAgain);
    QCOMPARE(again.proposedName, QStringLiteral("config.php"));
    QVERIFY(form_->RzButton2->isVisible() && !form_->RzButton1->isVisible());
    QCOMPARE(FilesInDir(), QStringList());
}

// "jöin€" as the file stores it: the ANSI code page (Windows-1252) on Windows, UTF-8 elsewhere.
#ifdef Q_OS_WIN
constexpr const char* kJoinBytes = "j\xF6in\x80";
#else
constexpr const char* kJoinBytes = "j\xC3\xB6in\xE2\x82\xAC";
#endif

void TestMainWindow::saveWritesTheTypedValues() {
    ShowForm();
    form_->edHost->selectAll();
    QTest::keyClicks(form_->edHost, "db.orvane.example");
    form_->edPass->setFocus();
    QTest::keyClicks(form_->edPass, "s3cr\"t$");
    form_->edAddpass->insert(QString::fromUtf8("jöin€"));
    form_->edTableprefix->setText(QStringLiteral(" a$b "));

    const ModalAnswer save = AnswerNextSaveDialog(Path("settings")); // typed without extension
    QTest::mouseClick(form_->RzButton1, Qt::LeftButton);
    ORVANE_VERIFY_ANSWERED(save);

    const QByteArray expected = ExpectedFile({{Field::Host, "db.orvane.example"},
                                              {Field::Password, "s3cr\"t$"},
                                              {Field::AddMemberPassword, kJoinBytes},
                                              {Field::TablePrefix, " a$b "}});
    ORVANE_COMPARE_FILE(Path("settings.php"), expected);
    QCOMPARE(QByteArray::fromStdString(form_->Editor.Serialized()), expected);
    QVERIFY(form_->RzButton2->isVisible());
}

void TestMainWindow::saveAgainProposesTheLastPathAndWritesEdits() {
    ShowForm();
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("first.php"));
        form_->RzButton1->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    ORVANE_COMPARE_FILE(Path("first.php"), ExpectedFile());

    form_->edName->setText(QStringLiteral("clan_db"));
    SeenDialog seen;
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("second.php"), &seen);
        form_->RzButton2->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    QCOMPARE(seen.ProposedPath(), Path("first.php"));
    const QByteArray edited = ExpectedFile({{Field::Name, "clan_db"}});
    ORVANE_COMPARE_FILE(Path("second.php"), edited);
    ORVANE_COMPARE_FILE(Path("first.php"), ExpectedFile());

    // The same path again: replaced without a question, byte-identical.
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("second.php"), &seen);
        form_->RzButton2->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    QCOMPARE(seen.ProposedPath(), Path("second.php"));
    ORVANE_COMPARE_FILE(Path("second.php"), edited);
}

void TestMainWindow::emptyClearsOnlyTheFields() {
    ShowForm();
    {
        const ModalAnswer save = AnswerNextSaveDialog(Path("config.php"));
        form_->RzButton1->click();
        ORVANE_VERIFY_ANSWERED(save);
    }
    const std::string built = form_->Editor.Serialized();

    QTest::mouseClick(form_->RzButton3, Qt::LeftButton);
    for (const FieldFacts& facts : kFieldFacts)
        QCOMPARE(FieldNamed(facts.objectName)->text(), QString());
    QCOMPARE(form_->Editor.Serialized(), built);
    QVERIFY(form_->RzButton2->isVisible() && !form_->RzButton1->isVisible());

    SeenDialog seen;
    const ModalAnswer save = AnswerNextSaveDialog(Path("config.php"), &seen);
    form_->RzButton2->click();
    ORVANE_VERIFY_ANSWERED(save);
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
    ORVANE_COMPARE_FILE(Path("config.php"), ExpectedFile({}, true));
}

void TestMainWindow::failedSaveShowsTheErrorBoxAndCarriesOn() {
    ShowForm();
    const QString path = Path("missing/config.php");
    SeenBox box;
    {
        const ModalAnswer save = AnswerNextSaveDialog(path);
        const ModalAnswer error = AnswerNextMessageBox(&box);
        form_->RzButton1->click();
        ORVANE_VERIFY_ANSWERED(save);
        ORVANE_VERIFY_ANSWERED(error);
    }
    QCOMPARE(box.caption, QLatin1String(kWindowTitle));
#ifdef Q_OS_WIN
    // The system's text for a missing folder, as Windows words it or as Wine does.
    const bool underWine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    const QString reason = underWine ? QStringLiteral("Path not found")
                                     : QStringLiteral("The system cannot find the path specified");
    QCOMPARE(box.text, QStringLiteral("Cannot create file \"%1\". %2.")
                           .arg(QDir::toNativeSeparators(path), reason));
#else
    QCOMPARE(box.text,
             QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path));
#endif
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(form_->RzButton2->isVisible());

    // Save Again proposes the failed path; once the folder exists it succeeds.
    QVERIFY(QDir(dir_->path()).mkdir("missing"));
    SeenDialog seen;
    const ModalAnswer save = AnswerNextSaveDialog(path, &seen);
    form_->RzButton2->click();
    ORVANE_VERIFY_ANSWERED(save);
    QCOMPARE(seen.ProposedPath(), path);
    ORVANE_COMPARE_FILE(path, ExpectedFile());
}

void TestMainWindow::unstorableCharacterIsRefused() {
    ShowForm();
    form_->edApass->setText(QStringLiteral("pw") + QChar(0xDC00));
    SeenBox box;
    const ModalAnswer error = AnswerNextMessageBox(&box);
    form_->RzButton1->click();
    ORVANE_VERIFY_ANSWERED(error);
    QCOMPARE(box.text,
             QStringLiteral("The value of \"Admin Password\" holds a character that this "
                            "system's text encoding cannot store, so the file was not saved."));
    QVERIFY(form_->Editor.Lines().empty());
}

// Pasted text is cut at its first line break, however it is pasted.
void TestMainWindow::fieldsStayOnOneLine_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");
    const QStringList ways{"keys", "context menu"};
    for (const QString& how : ways) {
        QTest::addRow("%s, CR LF", qPrintable(how)) << how << "secret\r\nnext line"
                                                    << "asecretb" << 7;
        QTest::addRow("%s, LF at the end", qPrintable(how)) << how << "pw\n"
                                                            << "apwb" << 3;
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
    ShowForm();
    FlatEdit* field = form_->edPass;
    field->setFocus();
    field->setText(QStringLiteral("ab"));
    field->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(clipboard);
    if (how == "keys") {
        QTest::keySequence(field, QKeySequence::Paste);
    } else {
        // Choose Paste in the field's own context menu.
        bool pasted = false;
        QTimer::singleShot(0, field, [&pasted] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("&Paste"))) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    pasted = true;
                    return;
                }
            }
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
    ShowForm();
    FlatEdit* field = form_->edHost;
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, "ab");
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
    field->setSelection(0, 5);
    QGuiApplication::clipboard()->setText(QStringLiteral("remote\nrest"));
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(field->text(), QStringLiteral("remotehostabx"));
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("localhostabx"));
}

void TestMainWindow::droppedTextStaysOnOneLine() {
    ShowForm();
    FlatEdit* field = form_->edUser;
    QMimeData data;
    data.setText(QStringLiteral("dropped\nsecond line"));
    const QPointF end(field->width() - 4, field->height() / 2);
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDragMoveEvent move(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(field->text(), QStringLiteral("rootdropped"));
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), QStringLiteral("root"));
}

void TestMainWindow::fieldsTakeLongValues() {
    ShowForm();
    const QString longValue(100000, QLatin1Char('k'));
    QGuiApplication::clipboard()->setText(longValue);
    form_->edApass->setFocus();
    form_->edApass->clear();
    QTest::keySequence(form_->edApass, QKeySequence::Paste);
    QCOMPARE(form_->edApass->text().size(), longValue.size());
    QTest::keyClicks(form_->edApass, "z");
    QCOMPARE(form_->edApass->text(), longValue + "z");
}

void TestMainWindow::keysPressOnlyTheFocusedButton() {
    ShowForm();
    // Enter in a field presses nothing: no button is the default one.
    form_->edHost->setFocus();
    QTest::keyClick(form_->edHost, Qt::Key_Return);
    QTest::keyClick(form_->edHost, Qt::Key_Escape);
    QVERIFY(form_->RzButton1->isVisible());
    QCOMPARE(form_->edHost->text(), QStringLiteral("localhost"));

    // Space and Enter press the focused button.
    form_->RzButton3->setFocus();
    QTest::keyClick(form_->RzButton3, Qt::Key_Space);
    QCOMPARE(form_->edHost->text(), QString());
    form_->edHost->setText(QStringLiteral("again"));
    QTest::keyClick(form_->RzButton3, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form_->edHost->text(), QString());

    const ModalAnswer cancel = AnswerNextSaveDialog(std::nullopt);
    form_->RzButton1->setFocus();
    QTest::keyClick(form_->RzButton1, Qt::Key_Return);
    ORVANE_VERIFY_ANSWERED(cancel);
    QVERIFY(form_->RzButton2->isVisible());
}

// X with unsaved changes ends the event loop at once: no question, no other window, no file.
void TestMainWindow::xEndsTheTool() {
    ShowForm();
    form_->edHost->setText(QStringLiteral("unsaved"));
    QStringList otherWindows;
    const ModalAnswer noModal([&otherWindows](QWidget* modal) {
        otherWindows << modal->windowTitle();
        return false;
    });
    QTimer::singleShot(0, form_.get(), [this] { QTest::mouseClick(form_->exit, Qt::LeftButton); });
    QCOMPARE(RunEventLoop(), 0);
    QCOMPARE(otherWindows, QStringList());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form_->Editor.Lines().empty());
}

void TestMainWindow::closeBoxEndsTheTool() {
    ShowForm();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    QCOMPARE(RunEventLoop(), 0);
    QCOMPARE(lastClosed.count(), 1);
}

void TestMainWindow::periodRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream write error"
                            << "Stream write error.";
    QTest::newRow("period") << "Done."
                            << "Done.";
    QTest::newRow("quote") << "Cannot create file \"a\""
                           << "Cannot create file \"a\"";
    QTest::newRow("parenthesis") << "(safe)"
                                 << "(safe)";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("digit") << "error 5"
                           << "error 5.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("non-ASCII letter") << "Zugriff verweigert: Datei gesperrt \u00FC"
                                      << "Zugriff verweigert: Datei gesperrt \u00FC.";
    QTest::newRow("space") << "a "
                           << "a ";
}

void TestMainWindow::periodRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(WithFinalPeriod(message), shown);
}

// What a screen reader is given: the window as a window, X as "Close", the instructions by name,
// each field by its caption, and no decoration.
void TestMainWindow::accessibleNamesAndRoles() {
    ShowForm();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QLatin1String(kWindowTitle));

    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(form_->exit);
    QCOMPARE(close->role(), QAccessible::Button);
    QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Close"));
    QCOMPARE(form_->exit->text(), QStringLiteral("X"));

    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form_->Memo2);
    QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Instructions"));

    // The left panel holds the eight fields and nothing else.
    QAccessibleInterface* panel =
        QAccessible::queryAccessibleInterface(form_->findChild<QWidget*>("Panel1"));
    QVERIFY(panel != nullptr);
    QStringList children;
    for (int i = 0; i < panel->childCount(); ++i) {
        QAccessibleInterface* child = panel->child(i);
        children << QStringLiteral("%1 (%2)")
                        .arg(child->text(QAccessible::Name))
                        .arg(child->role() == QAccessible::EditableText ? "editable" : "other");
    }
    QStringList expected;
    for (const FieldFacts& facts : kFieldFacts)
        expected << QStringLiteral("%1 (editable)").arg(QLatin1String(facts.caption));
    QCOMPARE(children, expected);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
