// The window's commands, driven as a user drives them: clicks, keys, the real Qt file dialog.
#include "ConfigText.h"
#include "ErrorBox.h"
#include "FlatButton.h"
#include "FlatEdit.h"
#include "ModalAnswers.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace orvane;
using namespace orvane::test;

namespace {

QByteArray ExpectedFile(const std::array<std::string, kFieldCount>& values) {
    ConfigValues config;
    config.values = values;
    TextBuffer buffer;
    BuildConfigText(config, buffer);
    return QByteArray::fromStdString(buffer.Serialized());
}

std::array<std::string, kFieldCount> StartupValues() {
    return ConfigValues::StartupValues().values;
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
    void fieldsStayOnOneLine();
    void fieldsTakeLongValues();
    void keysPressOnlyTheFocusedButton();
    void xEndsTheTool();
    void closeBoxEndsTheTool();
    void periodRule_data();
    void periodRule();

private:
    void ShowForm();
    QString Path(const QString& name) const { return dir_->filePath(name); }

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
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvane - Config.php Build"));
    QVERIFY(form_->RzButton1->isVisible() && form_->RzButton1->isEnabled());
    QVERIFY(!form_->RzButton2->isVisible() && !form_->RzButton2->isEnabled());
    QCOMPARE(form_->RzButton1->text(), QStringLiteral("Save"));
    QCOMPARE(form_->RzButton2->text(), QStringLiteral("Save Again"));
    QCOMPARE(form_->RzButton3->text(), QStringLiteral("Empty"));
    QCOMPARE(form_->exit->text(), QStringLiteral("X"));
    QCOMPARE(QApplication::focusWidget(), form_->RzButton1);
    const auto fields = form_->Fields();
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        QCOMPARE(fields[i]->objectName(), QLatin1String(kFields[i].editName));
        QCOMPARE(fields[i]->text(), QLatin1String(kFields[i].startupText));
        QCOMPARE(fields[i]->echoMode() == QLineEdit::Password, kFields[i].masked);
        QCOMPARE(fields[i]->accessibleName(), QLatin1String(kFields[i].caption));
    }
    QVERIFY(form_->Memo2->isReadOnly());
    QVERIFY(form_->Editor.Lines().empty());
}

void TestMainWindow::tabOrderSkipsHiddenSaveAgain() {
    ShowForm();
    const auto fields = form_->Fields();
    QList<QWidget*> expected{form_->RzButton1, form_->exit, form_->RzButton3};
    for (FlatEdit* field : fields)
        expected << field;
    expected << form_->Memo2 << form_->RzButton1; // and round again, past hidden Save Again
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }

    AnswerNextSaveDialog(std::nullopt);
    QTest::keyClick(form_->RzButton1, Qt::Key_Space);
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
    QDir::setCurrent(dir_->path());
    SeenDialog seen;
    AnswerNextSaveDialog(std::nullopt, &seen);
    QTest::mouseClick(form_->RzButton1, Qt::LeftButton);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("config.php"));
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
    QCOMPARE(seen.nameFilters, QStringList{"PHP File (*.php)"});
    QCOMPARE(seen.defaultSuffix, QStringLiteral("php"));
    QVERIFY(!seen.confirmsOverwrite);
    QVERIFY(!form_->RzButton1->isVisible() && !form_->RzButton1->isEnabled());
    QVERIFY(form_->RzButton2->isVisible() && form_->RzButton2->isEnabled());
    QCOMPARE(form_->RzButton2->geometry(), form_->RzButton1->geometry());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    // Save Again shows the dialog again, still proposing config.php.
    SeenDialog again;
    AnswerNextSaveDialog(std::nullopt, &again);
    QTest::mouseClick(form_->RzButton2, Qt::LeftButton);
    QDir::setCurrent(previous);
    QVERIFY(again.shown);
    QCOMPARE(again.proposedName, QStringLiteral("config.php"));
    QVERIFY(form_->RzButton2->isVisible() && !form_->RzButton1->isVisible());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestMainWindow::saveWritesTheTypedValues() {
    ShowForm();
    form_->edHost->selectAll();
    QTest::keyClicks(form_->edHost, "db.orvane.example");
    form_->edPass->setFocus();
    QTest::keyClicks(form_->edPass, "s3cr\"t$");
    form_->edAddpass->insert(QString::fromUtf8("jöin€"));
    form_->edTableprefix->setText(QStringLiteral(" a$b "));

    AnswerNextSaveDialog(Path("settings")); // typed without an extension
    QTest::mouseClick(form_->RzButton1, Qt::LeftButton);

    auto values = StartupValues();
    values[0] = "db.orvane.example";
    values[3] = "s3cr\"t$";
    values[6] = "j\xC3\xB6in\xE2\x82\xAC";
    values[7] = " a$b ";
    QCOMPARE(ReadFileBytes(Path("settings.php")), ExpectedFile(values));
    QCOMPARE(QByteArray::fromStdString(form_->Editor.Serialized()), ExpectedFile(values));
    QVERIFY(form_->RzButton2->isVisible());
}

void TestMainWindow::saveAgainProposesTheLastPathAndWritesEdits() {
    ShowForm();
    AnswerNextSaveDialog(Path("first.php"));
    form_->RzButton1->click();
    QCOMPARE(ReadFileBytes(Path("first.php")), ExpectedFile(StartupValues()));

    form_->edName->setText(QStringLiteral("clan_db"));
    SeenDialog seen;
    AnswerNextSaveDialog(Path("second.php"), &seen);
    form_->RzButton2->click();
    QCOMPARE(seen.ProposedPath(), Path("first.php"));
    auto values = StartupValues();
    values[1] = "clan_db";
    QCOMPARE(ReadFileBytes(Path("second.php")), ExpectedFile(values));
    QCOMPARE(ReadFileBytes(Path("first.php")), ExpectedFile(StartupValues()));

    // The same path again: replaced without a question, byte-identical.
    AnswerNextSaveDialog(Path("second.php"), &seen);
    form_->RzButton2->click();
    QCOMPARE(seen.ProposedPath(), Path("second.php"));
    QCOMPARE(ReadFileBytes(Path("second.php")), ExpectedFile(values));
}

void TestMainWindow::emptyClearsOnlyTheFields() {
    ShowForm();
    AnswerNextSaveDialog(Path("config.php"));
    form_->RzButton1->click();
    const std::string built = form_->Editor.Serialized();

    QTest::mouseClick(form_->RzButton3, Qt::LeftButton);
    for (FlatEdit* field : form_->Fields())
        QCOMPARE(field->text(), QString());
    QCOMPARE(form_->Editor.Serialized(), built);
    QVERIFY(form_->RzButton2->isVisible() && !form_->RzButton1->isVisible());

    SeenDialog seen;
    AnswerNextSaveDialog(Path("config.php"), &seen);
    form_->RzButton2->click();
    QCOMPARE(seen.proposedName, QStringLiteral("config.php"));
    QCOMPARE(ReadFileBytes(Path("config.php")), ExpectedFile({}));
}

void TestMainWindow::failedSaveShowsTheErrorBoxAndCarriesOn() {
    ShowForm();
    const QString path = Path("missing/config.php");
    SeenBox box;
    AnswerNextSaveDialog(path);
    AnswerNextMessageBox(&box);
    form_->RzButton1->click();
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QStringLiteral("Orvane - Config.php Build"));
    QCOMPARE(box.text,
             QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(form_->RzButton2->isVisible());

    // Save Again proposes the failed path; once the folder exists it succeeds.
    QVERIFY(QDir(dir_->path()).mkdir("missing"));
    SeenDialog seen;
    AnswerNextSaveDialog(path, &seen);
    form_->RzButton2->click();
    QCOMPARE(seen.ProposedPath(), path);
    QCOMPARE(ReadFileBytes(path), ExpectedFile(StartupValues()));
}

void TestMainWindow::unstorableCharacterIsRefused() {
    ShowForm();
    form_->edApass->setText(QStringLiteral("pw") + QChar(0xDC00));
    SeenBox box;
    AnswerNextMessageBox(&box);
    form_->RzButton1->click();
    QVERIFY(box.shown);
    QCOMPARE(box.text,
             QStringLiteral("The value of \"Admin Password\" holds a character that this "
                            "system's text encoding cannot store, so the file was not saved."));
    QVERIFY(form_->Editor.Lines().empty());
}

void TestMainWindow::fieldsStayOnOneLine() {
    ShowForm();
    form_->edPass->setFocus();
    form_->edPass->setText(QStringLiteral("ab"));
    form_->edPass->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("secret\r\nnext line"));
    form_->edPass->paste();
    QCOMPARE(form_->edPass->text(), QStringLiteral("asecretb"));
    QCOMPARE(form_->edPass->cursorPosition(), 7);

    QGuiApplication::clipboard()->setText(QStringLiteral("copied password\n"));
    form_->edApass->setFocus();
    QTest::keySequence(form_->edApass, QKeySequence::Paste);
    QCOMPARE(form_->edApass->text(), QStringLiteral("copied password"));

    form_->edHost->setText(QStringLiteral("host\nrest"));
    QCOMPARE(form_->edHost->text(), QStringLiteral("host"));
}

void TestMainWindow::fieldsTakeLongValues() {
    ShowForm();
    const QString longValue(100000, QLatin1Char('k'));
    QGuiApplication::clipboard()->setText(longValue);
    form_->edApass->setFocus();
    form_->edApass->clear();
    form_->edApass->paste();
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

    AnswerNextSaveDialog(std::nullopt);
    form_->RzButton1->setFocus();
    QTest::keyClick(form_->RzButton1, Qt::Key_Return);
    QVERIFY(form_->RzButton2->isVisible());
}

void TestMainWindow::xEndsTheTool() {
    ShowForm();
    form_->edHost->setText(QStringLiteral("unsaved"));
    QTimer::singleShot(0, form_.get(), [this] { QTest::mouseClick(form_->exit, Qt::LeftButton); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestMainWindow::closeBoxEndsTheTool() {
    ShowForm();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    QCOMPARE(QApplication::exec(), 0);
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
}

void TestMainWindow::periodRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(WithFinalPeriod(message.toStdString())), shown);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
