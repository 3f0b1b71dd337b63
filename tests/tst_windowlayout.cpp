// The window's definition: geometry, fonts, colours and pixels as drawn. Run at scale 1 and 2.
#include "ConfigText.h"
#include "FlatButton.h"
#include "FlatEdit.h"
#include "GradientSeparator.h"
#include "ModalAnswers.h"
#include "ShadowLabel.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using namespace orvane;

namespace {

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The top of each field row, in the order of kFields.
constexpr int kRowTops[] = {40, 72, 104, 136, 192, 224, 280, 336};

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrameAndFont();
    void controlGeometry_data();
    void controlGeometry();
    void separatorsAndHeadings();
    void instructionText();
    void paintedColours();
    void focusColours();
    void buttonFrames();
    void maskedFieldShowsNoTypedCharacter();
    void creditLabel();

private:
    QColor PixelAt(QWidget* widget, QPoint point);
    QImage Grab() { return form_->grab().toImage(); }

    std::unique_ptr<TForm1> form_;
};

void TestWindowLayout::init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestWindowLayout::cleanup() {
    form_.reset();
}

QColor TestWindowLayout::PixelAt(QWidget* widget, QPoint point) {
    const QImage image = Grab();
    const QPointF at = QPointF(widget->mapTo(form_.get(), point)) * image.devicePixelRatio();
    return image.pixelColor(at.toPoint());
}

void TestWindowLayout::windowFrameAndFont() {
    QCOMPARE(form_->size(), QSize(629, 392));
    QCOMPARE(form_->minimumSize(), QSize(629, 392));
    QCOMPARE(form_->maximumSize(), QSize(629, 392));
    QCOMPARE(form_->pos(), QPoint(0, 0));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->font().pixelSize(), 11);
    // Debian's fonts-wine provides the face wherever the system lacks it.
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(form_->font()).pixelSize(), 11);
}

void TestWindowLayout::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 345, 377);
    QTest::newRow("RzBorder1") << "RzBorder1" << QRect(8, 8, 329, 361);
    QTest::newRow("Panel2") << "Panel2" << QRect(360, 8, 265, 329);
    QTest::newRow("RzBorder2") << "RzBorder2" << QRect(8, 8, 249, 313);
    QTest::newRow("Memo2") << "Memo2" << QRect(16, 16, 233, 281);
    QTest::newRow("Empty") << "RzButton3" << QRect(360, 352, 45, 25);
    QTest::newRow("Save") << "RzButton1" << QRect(416, 352, 177, 25);
    QTest::newRow("Save Again") << "RzButton2" << QRect(416, 352, 177, 25);
    QTest::newRow("X") << "exit" << QRect(600, 352, 25, 25);
    for (std::size_t i = 0; i < kFieldCount; ++i)
        QTest::newRow(kFields[i].editName)
            << kFields[i].editName << QRect(200, kRowTops[i], 121, 21);
}

void TestWindowLayout::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
}

void TestWindowLayout::separatorsAndHeadings() {
    auto* panel = form_->findChild<QWidget*>("Panel1");
    QSet<QString> separators;
    for (auto* separator : panel->findChildren<GradientSeparator*>()) {
        const QRect r = separator->geometry();
        separators
            << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    QSet<QString> expected;
    for (int band : {16, 168, 256, 312})
        expected << QStringLiteral("16,%1 313x17").arg(band);
    for (int top : kRowTops)
        expected << QStringLiteral("328,%1 1x25").arg(top)
                 << QStringLiteral("16,%1 313x1").arg(top + 24);
    QCOMPARE(separators, expected);

    // Headings (bold italic) and captions (italic), each at its place.
    auto Entry = [](const QString& text, const QRect& r, bool bold) {
        return QStringLiteral("%1 @%2,%3 %4x%5 %6")
            .arg(text)
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(bold ? "bold" : "regular");
    };
    QSet<QString> labels;
    for (auto* label : panel->findChildren<ShadowLabel*>()) {
        QVERIFY(label->font().italic());
        QCOMPARE(label->font().pixelSize(), 11);
        labels << Entry(label->text(), label->geometry(), label->font().bold());
    }
    QSet<QString> expectedLabels{
        Entry("MySQL Information", QRect(18, 17, 119, 16), true),
        Entry("Admin Login Information", QRect(18, 169, 143, 16), true),
        Entry("Add Member Page Login Information", QRect(18, 257, 215, 16), true),
        Entry("Table Prefix", QRect(18, 313, 119, 16), true),
    };
    for (std::size_t i = 0; i < kFieldCount; ++i)
        expectedLabels << Entry(QLatin1String(kFields[i].caption),
                                QRect(16, kRowTops[i] + 4, 177, 13), false);
    QCOMPARE(labels, expectedLabels);
}

void TestWindowLayout::instructionText() {
    QPlainTextEdit* memo = form_->Memo2;
    const QStringList lines = memo->toPlainText().split('\n');
    QCOMPARE(lines.size(), 19);
    QCOMPARE(lines[0], QStringLiteral("Fill into the spaces all needed information to "));
    QCOMPARE(lines[7], QStringLiteral("\"./includes/config.php\""));
    QCOMPARE(lines[7].size(), 23);
    QCOMPARE(lines[18], QStringLiteral("the steps."));
    for (int withSpace : {1, 2, 5, 6, 10, 12, 13, 16, 17, 18})
        QVERIFY2(lines[withSpace - 1].endsWith(' ') && !lines[withSpace - 1].endsWith("  "),
                 qPrintable(lines[withSpace - 1]));
    for (int without : {3, 7, 8, 11, 14, 19})
        QVERIFY(!lines[without - 1].endsWith(' '));
    for (int empty : {4, 9, 15})
        QVERIFY(lines[empty - 1].isEmpty());

    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Wrapped at its width, the whole text is visible without scrolling.
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);

    // Typing into it changes nothing.
    memo->setFocus();
    QTest::keyClicks(memo, "typed");
    QCOMPARE(memo->toPlainText().split('\n'), lines);
}

void TestWindowLayout::paintedColours() {
    QCOMPARE(PixelAt(form_.get(), {3, 200}), QColor(0xC0, 0xC0, 0xC0));
    auto* panel1 = form_->findChild<QWidget*>("Panel1");
    auto* panel2 = form_->findChild<QWidget*>("Panel2");
    QCOMPARE(PixelAt(panel1, {12, 100}), QColor(Qt::white));
    QCOMPARE(PixelAt(panel2, {150, 318}), QColor(Qt::white));
    QCOMPARE(PixelAt(form_->RzButton3, {4, 20}), QColor(0xF4, 0xF4, 0xF0));
    QCOMPARE(PixelAt(form_->edHost, {118, 10}), QColor(Qt::white));
    QCOMPARE(PixelAt(form_->edHost, {0, 10}), form_->palette().color(QPalette::Link));

    // The first heading band: button face at its ends, highlight in its middle.
    const QColor face = form_->palette().color(QPalette::Button);
    const QColor highlight = form_->palette().color(QPalette::Highlight);
    const QColor left = PixelAt(panel1, {16, 31});
    const QColor middle = PixelAt(panel1, {16 + 156, 31});
    const QColor right = PixelAt(panel1, {16 + 312, 31});
    QVERIFY2(Near(left, face, 4), qPrintable(left.name()));
    QVERIFY2(Near(middle, highlight, 4), qPrintable(middle.name()));
    QVERIFY2(Near(right, face, 4), qPrintable(right.name()));
    // A vertical separator shades from top to bottom.
    QVERIFY(Near(PixelAt(panel1, {328, 40}), face, 12));
    QVERIFY(Near(PixelAt(panel1, {328, 52}), highlight, 12));

    // A heading: white text over its shadow in the button-shadow colour.
    const QImage image = Grab();
    const qreal dpr = image.devicePixelRatio();
    const QRect heading = QRect(panel1->mapTo(form_.get(), QPoint(18, 17)), QSize(119, 16));
    int whites = 0, shadows = 0;
    const QColor shadow = form_->palette().color(QPalette::Dark);
    for (int y = int(heading.top() * dpr); y < int(heading.bottom() * dpr); ++y) {
        for (int x = int(heading.left() * dpr); x < int(heading.right() * dpr); ++x) {
            const QColor c = image.pixelColor(x, y);
            whites += Near(c, Qt::white, 24);
            shadows += Near(c, shadow, 2);
        }
    }
    QVERIFY2(whites > 10 && shadows > 10,
             qPrintable(QStringLiteral("%1 %2").arg(whites).arg(shadows)));
}

void TestWindowLayout::focusColours() {
    // From start-up: Save, X, Empty, host, name, user name, password.
    QCOMPARE(QApplication::focusWidget(), form_->RzButton1);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->edPass);
    QCOMPARE(PixelAt(form_->edPass, {110, 10}), QColor(0xFF, 0xE8, 0xE9));
    QCOMPARE(PixelAt(form_->edHost, {110, 10}), QColor(Qt::white));

    QTest::keyClick(form_->edPass, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->edUser);
    QCOMPARE(PixelAt(form_->edUser, {110, 10}), QColor(0xF7, 0xF7, 0xF7));
    QCOMPARE(PixelAt(form_->edPass, {110, 10}), QColor(Qt::white));
}

// The focused button shows a frame in a tint of the highlight colour; the one under the mouse
// pointer, a frame in the hot-track colour; any other, just its face.
void TestWindowLayout::buttonFrames() {
    const QPoint frame(2, 12);
    const QColor face(0xF4, 0xF4, 0xF0);
    QCOMPARE(QApplication::focusWidget(), form_->RzButton1);
    QCOMPARE(PixelAt(form_->RzButton1, frame).rgb(), FlatButton::FocusFrameColour().rgb());
    QCOMPARE(PixelAt(form_->RzButton3, frame), face);

    QTest::mouseMove(form_->RzButton3, QPoint(20, 12));
    QTRY_VERIFY(form_->RzButton3->underMouse());
    QCOMPARE(PixelAt(form_->RzButton3, frame).rgb(), FlatButton::HotFrameColour().rgb());
    QTest::mouseMove(form_.get(), QPoint(3, 200));
    QTRY_VERIFY(!form_->RzButton3->underMouse());
    QCOMPARE(PixelAt(form_->RzButton3, frame), face);
}

void TestWindowLayout::maskedFieldShowsNoTypedCharacter() {
    form_->edApass->setFocus();
    QTest::keyClicks(form_->edApass, "WWWWWW");
    form_->edAddpass->setFocus();
    QTest::keyClicks(form_->edAddpass, "iiiiii");
    form_->edUser->setFocus();
    QCOMPARE(form_->edApass->displayText(), QString(6, form_->edApass->displayText().at(0)));
    QVERIFY(form_->edApass->displayText().at(0) != 'W');
    QCOMPARE(form_->edApass->grab().toImage(), form_->edAddpass->grab().toImage());

    QTemporaryDir dir;
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    test::AnswerNextSaveDialog(dir.filePath("config.php"));
    form_->RzButton1->click();
    const QByteArray file = test::ReadFileBytes(dir.filePath("config.php"));
    QVERIFY(file.contains("$adminpassword = \"WWWWWW\";"));
    QVERIFY(file.contains("$addmemberpwrd = \"iiiiii\";"));
}

void TestWindowLayout::creditLabel() {
    auto* label = form_->findChild<QLabel*>("CreditLabel");
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(),
             QString::fromLatin1(kProductCredit.data(), qsizetype(kProductCredit.size())));
    QCOMPARE(label->pos(), QPoint(440, 376));
    QVERIFY(label->font().italic());
    QCOMPARE(label->font().pixelSize(), 9);
    QCOMPARE(label->palette().color(QPalette::WindowText),
             form_->palette().color(QPalette::ToolTipBase));
    QVERIFY(label->width() <= 629 - 440 && label->height() <= 392 - 376);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
