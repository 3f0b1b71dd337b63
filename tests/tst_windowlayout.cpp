// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The window's definition: geometry, fonts, colours and pixels as drawn. Run at scale 1 and 2.
#include "tests/FieldFacts.h"
#include "tests/ModalAnswers.h"
#include "tests/TestSupport.h"
#include "tests/WindowParts.h"
#include "ui/DecoratedPanel.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;
using orvane::test::FindPart;

namespace {

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The scale that the run was started with (CTest runs this program at 1 and at 2).
qreal ExpectedScale() {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() ? 1.0 : scale.toDouble();
}

// One row a field, named by the field, with its index in kFieldFacts.
void AddRowPerField() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kFieldFacts)); ++i)
        QTest::newRow(kFieldFacts[i].objectName) << i;
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrameAndFont();
    void controlGeometry_data();
    void controlGeometry();
    void headingsAndCaptions();
    void separatorsAndGrooves();
    void separatorsKeepTheirColoursWhenInactive();
    void instructionText();
    void paintedColours();
    void focusColours_data();
    void focusColours();
    void buttonFrames();
    void maskedFields_data();
    void maskedFields();
    void creditLabel();
    void devicePixels();
    void lookIsUnchanged();

private:
    QColor PixelAt(QWidget* widget, QPoint point);
    QImage Grab() { return window_->grab().toImage(); }
    QWidget* FieldsPanel() const { return FindPart(window_.get(), "fieldsPanel"); }
    FlatButton* Button(const char* objectName) const {
        return FindPart<FlatButton>(window_.get(), objectName);
    }

    std::unique_ptr<MainWindow> window_;
};

void TestWindowLayout::init() {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestWindowLayout::cleanup() {
    window_.reset();
}

QColor TestWindowLayout::PixelAt(QWidget* widget, QPoint point) {
    const QImage image = Grab();
    const QPointF at = QPointF(widget->mapTo(window_.get(), point)) * image.devicePixelRatio();
    return image.pixelColor(at.toPoint());
}

void TestWindowLayout::windowFrameAndFont() {
    if (ExpectedScale() != 1.0)
        QSKIP("logical sizes do not change with the scale; devicePixels checks the scaled ones");
    QCOMPARE(window_->size(), QSize(629, 392));
    QCOMPARE(window_->minimumSize(), QSize(629, 392));
    QCOMPARE(window_->maximumSize(), QSize(629, 392));
    QCOMPARE(window_->pos(), QPoint(0, 0));
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window_->font().pixelSize(), 11);
    // Debian's fonts-wine provides the face wherever the system lacks it.
    QCOMPARE(QFontInfo(window_->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(window_->font()).pixelSize(), 11);
}

// Each control's place within the panel or window that holds it on screen.
void TestWindowLayout::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("within");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("fields panel") << "fieldsPanel"
                                  << "mainWindow" << QRect(8, 8, 345, 377);
    QTest::newRow("instructions panel") << "instructionsPanel"
                                        << "mainWindow" << QRect(360, 8, 265, 329);
    QTest::newRow("instructions") << "instructions"
                                  << "instructionsPanel" << QRect(16, 16, 233, 281);
    QTest::newRow("Empty") << "clearButton"
                           << "mainWindow" << QRect(360, 352, 45, 25);
    QTest::newRow("Save") << "saveButton"
                          << "mainWindow" << QRect(416, 352, 177, 25);
    QTest::newRow("Save Again") << "saveAgainButton"
                                << "mainWindow" << QRect(416, 352, 177, 25);
    QTest::newRow("X") << "closeButton"
                       << "mainWindow" << QRect(600, 352, 25, 25);
    for (const FieldFacts& facts : kFieldFacts)
        QTest::newRow(facts.objectName)
            << facts.objectName << "fieldsPanel" << QRect(200, facts.rowTop, 121, 21);
}

void TestWindowLayout::controlGeometry() {
    if (ExpectedScale() != 1.0)
        QSKIP(
            "logical geometry does not change with the scale; devicePixels checks the scaled one");
    QFETCH(QString, name);
    QFETCH(QString, within);
    QFETCH(QRect, geometry);
    QWidget* widget = FindPart(window_.get(), qPrintable(name));
    QWidget* holder =
        within == "mainWindow" ? window_.get() : FindPart(window_.get(), qPrintable(within));
    QVERIFY(holder->isAncestorOf(widget));
    QCOMPARE(QRect(widget->mapTo(holder, QPoint(0, 0)), widget->size()), geometry);
}

// Headings (bold italic, white) and captions (italic, grey), each at its place, each drawn.
void TestWindowLayout::headingsAndCaptions() {
    auto* panel = FindPart<DecoratedPanel>(window_.get(), "fieldsPanel");
    auto entry = [](const QString& text, const QRect& r, bool bold) {
        return QStringLiteral("%1 @%2,%3 %4x%5 %6")
            .arg(text)
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(bold ? "bold" : "regular");
    };
    QStringList texts;
    for (const DecoratedPanel::Decoration& decoration : panel->Decorations()) {
        const auto* const* shadowText = std::get_if<const ShadowText*>(&decoration);
        if (shadowText == nullptr)
            continue;
        const ShadowText* text = *shadowText;
        QVERIFY(text->Font().italic());
        QCOMPARE(text->Font().pixelSize(), 11);
        QCOMPARE(QFontInfo(text->Font()).family(), QStringLiteral("Tahoma"));
        texts << entry(text->Text(), text->Rect(), text->Font().bold());
    }
    QStringList expected{
        entry("MySQL Information", QRect(18, 17, 119, 16), true),
        entry("Admin Login Information", QRect(18, 169, 143, 16), true),
        entry("Add Member Page Login Information", QRect(18, 257, 215, 16), true),
        entry("Table Prefix", QRect(18, 313, 119, 16), true),
    };
    for (const FieldFacts& facts : kFieldFacts)
        expected << entry(QLatin1String(facts.caption), QRect(16, facts.rowTop + 4, 177, 13),
                          false);
    QCOMPARE(texts, expected);

    // Each caption's rectangle holds text in #999999 (its darkest pixels) over its shadow in
    // #EBEBEB.
    const QImage image = Grab();
    const qreal dpr = image.devicePixelRatio();
    for (const FieldFacts& facts : kFieldFacts) {
        const QRect caption(panel->mapTo(window_.get(), QPoint(16, facts.rowTop + 4)),
                            QSize(177, 13));
        int darkest = 255, shadow = 0;
        for (int y = int(caption.top() * dpr); y <= int(caption.bottom() * dpr); ++y) {
            for (int x = int(caption.left() * dpr); x <= int(caption.right() * dpr); ++x) {
                const QColor c = image.pixelColor(x, y);
                darkest = std::min(darkest, c.red());
                shadow += Near(c, QColor(0xEB, 0xEB, 0xEB), 2);
            }
        }
        QVERIFY2(std::abs(darkest - 0x99) <= 4, facts.caption); // edges of italic strokes
        QVERIFY2(shadow >= 3, facts.caption);
    }
}

// Gradient bands and lines: button face at their ends, highlight in their middle. Grooved
// frames: a dark line just inside each edge.
void TestWindowLayout::separatorsAndGrooves() {
    QWidget* panel = FieldsPanel();
    const QColor face = window_->palette().color(QPalette::Button);
    const QColor highlight = window_->palette().color(QPalette::Highlight);
    auto check = [&](QPoint point, const QColor& expected, int tolerance) {
        const QColor seen = PixelAt(panel, point);
        return Near(seen, expected, tolerance) ? QString()
                                               : QStringLiteral("%1,%2 is %3, not %4; ")
                                                     .arg(point.x())
                                                     .arg(point.y())
                                                     .arg(seen.name(), expected.name());
    };
    QString wrong;
    for (int band : {16, 168, 256, 312}) { // checked on its top row, above its heading
        wrong += check({16, band}, face, 6);
        wrong += check({16 + 156, band}, highlight, 6);
        wrong += check({16 + 312, band}, face, 6);
        wrong += check({16 + 313, band}, Qt::white, 0);
        wrong += check({16 + 156, band - 1}, Qt::white, 0);
        wrong += check({16 + 156, band + 17}, Qt::white, 0);
    }
    for (const FieldFacts& facts : kFieldFacts) {
        const int top = facts.rowTop;
        wrong += check({328, top}, face, 12);
        wrong += check({328, top + 12}, highlight, 12);
        wrong += check({329, top + 12}, Qt::white, 0);
        wrong += check({16 + 156, top + 24}, highlight, 6);
        wrong += check({16, top + 24}, face, 6);
        wrong += check({16 + 156, top + 25}, Qt::white, 0);
        wrong += check({16 + 156, top + 23}, Qt::white, 0);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // The grooves of both panels: 8, 8, 329 x 361 and 8, 8, 249 x 313.
    const QColor dark = window_->palette().color(QPalette::Dark);
    QWidget* panel2 = FindPart(window_.get(), "instructionsPanel");
    const struct {
        QWidget* panel;
        QRect groove;
    } grooves[] = {{panel, QRect(8, 8, 329, 361)}, {panel2, QRect(8, 8, 249, 313)}};
    for (const auto& [owner, groove] : grooves) {
        const int midX = groove.center().x(), midY = groove.center().y();
        for (QPoint edge : {QPoint(groove.left(), midY), QPoint(groove.right() - 1, midY),
                            QPoint(midX, groove.top()), QPoint(midX, groove.bottom() - 1)})
            QCOMPARE(PixelAt(owner, edge).rgb(), dark.rgb());
        for (QPoint outside : {QPoint(groove.left() - 1, midY), QPoint(groove.right() + 1, midY),
                               QPoint(midX, groove.top() - 1), QPoint(midX, groove.bottom() + 1)})
            QCOMPARE(PixelAt(owner, outside).rgb(), QColor(Qt::white).rgb());
    }
}

// The bands use the system's highlight itself, not the shade some styles give an inactive
// window: they look the same while an error box or another program has the focus.
void TestWindowLayout::separatorsKeepTheirColoursWhenInactive() {
    const QColor active(0x33, 0x99, 0xFF);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, active);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    window_->setPalette(palette);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!window_->isActiveWindow());
    const QColor seen = PixelAt(FieldsPanel(), {16 + 156, 16});
    QVERIFY2(Near(seen, active, 6), qPrintable(seen.name()));
}

void TestWindowLayout::instructionText() {
    auto* memo = FindPart<QPlainTextEdit>(window_.get(), "instructions");
    const std::optional<QByteArray> reference = test::ReferenceFile("instructions.txt");
    QVERIFY(reference.has_value());
    QCOMPARE(memo->toPlainText() + '\n', QString::fromLatin1(*reference));

    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(memo->font(), window_->font());
    // Wrapped at its width, the whole text is visible without scrolling.
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);

    // Typing into it changes nothing.
    const QString before = memo->toPlainText();
    memo->setFocus();
    QTest::keyClicks(memo, "typed");
    QCOMPARE(memo->toPlainText(), before);
}

void TestWindowLayout::paintedColours() {
    QCOMPARE(PixelAt(window_.get(), {3, 200}), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(PixelAt(FieldsPanel(), {12, 100}), QColor(Qt::white));
    QCOMPARE(PixelAt(FindPart(window_.get(), "instructionsPanel"), {150, 318}), QColor(Qt::white));
    QCOMPARE(PixelAt(Button("clearButton"), {4, 20}), QColor(0xF4, 0xF4, 0xF0));
    QCOMPARE(PixelAt(FindPart(window_.get(), "databaseHostField"), {118, 10}), QColor(Qt::white));
    QCOMPARE(PixelAt(FindPart(window_.get(), "databaseHostField"), {0, 10}),
             window_->palette().color(QPalette::Link));

    // A heading: white text over its shadow in the button-shadow colour.
    const QImage image = Grab();
    const qreal dpr = image.devicePixelRatio();
    const QRect heading =
        QRect(FieldsPanel()->mapTo(window_.get(), QPoint(18, 17)), QSize(119, 16));
    int whites = 0, shadows = 0;
    const QColor shadow = window_->palette().color(QPalette::Dark);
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

void TestWindowLayout::focusColours_data() {
    AddRowPerField();
}

// Tab into each field: its background turns to its focus colour; every other field is white.
void TestWindowLayout::focusColours() {
    QFETCH(int, index);
    // From start-up: Save, X, Empty, then the fields in order.
    QCOMPARE(QApplication::focusWidget(), Button("saveButton"));
    for (int i = 0; i < 3 + index; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(),
             QLatin1String(kFieldFacts[index].objectName));
    for (int i = 0; i < int(std::size(kFieldFacts)); ++i) {
        QWidget* field = FindPart(window_.get(), kFieldFacts[i].objectName);
        const QColor expected =
            i == index ? QColor::fromRgb(kFieldFacts[i].focusColour) : QColor(Qt::white);
        QCOMPARE(PixelAt(field, {118, 10}), expected);
    }
}

// The focused button shows a frame in a tint of the highlight colour; the one under the mouse
// pointer, a frame in the hot-track colour; any other, just its face.
void TestWindowLayout::buttonFrames() {
    const QPoint frame(2, 12);
    const QColor face(0xF4, 0xF4, 0xF0);
    QCOMPARE(QApplication::focusWidget(), Button("saveButton"));
    QCOMPARE(PixelAt(Button("saveButton"), frame).rgb(), FlatButton::FocusFrameColour().rgb());
    QCOMPARE(PixelAt(Button("clearButton"), frame), face);

    QTest::mouseMove(Button("clearButton"), QPoint(20, 12));
    QTRY_VERIFY(Button("clearButton")->underMouse());
    QCOMPARE(PixelAt(Button("clearButton"), frame).rgb(), FlatButton::HotFrameColour().rgb());
    QTest::mouseMove(window_.get(), QPoint(3, 200));
    QTRY_VERIFY(!Button("clearButton")->underMouse());
    QCOMPARE(PixelAt(Button("clearButton"), frame), face);
}

void TestWindowLayout::maskedFields_data() {
    AddRowPerField();
}

// A password field shows the same marks whatever was typed; any other field shows the text.
// The file receives the typed text either way.
void TestWindowLayout::maskedFields() {
    QFETCH(int, index);
    const FieldFacts& facts = kFieldFacts[index];
    auto* field = FindPart<FlatEdit>(window_.get(), facts.objectName);
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, "WWWWWW");
    const QImage wide = field->grab().toImage();
    const QString shownWide = field->displayText();
    field->clear();
    QTest::keyClicks(field, "iiiiii");
    const QImage narrow = field->grab().toImage();
    if (facts.masked) {
        QCOMPARE(shownWide.size(), 6);
        QVERIFY(!shownWide.contains('W'));
        QCOMPARE(field->displayText(), shownWide);
        QVERIFY(wide == narrow);
    } else {
        QCOMPARE(shownWide, QStringLiteral("WWWWWW"));
        QCOMPARE(field->displayText(), QStringLiteral("iiiiii"));
        QVERIFY(wide != narrow);
    }

    QTemporaryDir dir;
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const test::ModalAnswer save = test::AnswerNextSaveDialog(dir.filePath("config.php"));
    Button("saveButton")->click();
    ORVANE_VERIFY_ANSWERED(save);
    const std::optional<QByteArray> file = test::ReadFileBytes(dir.filePath("config.php"));
    QVERIFY(file.has_value());
    QCOMPARE(file->count("\"iiiiii\";"), 1);
}

void TestWindowLayout::creditLabel() {
    auto* label = FindPart<QLabel>(window_.get(), "creditLabel");
    QCOMPARE(label->text(), QStringLiteral("Orvane (c) 2005-2026 Orvane Team"));
    QCOMPARE(label->pos(), QPoint(440, 376));
    QVERIFY(label->font().italic());
    QCOMPARE(label->font().pixelSize(), 9);
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(label->palette().color(QPalette::WindowText),
             window_->palette().color(QPalette::ToolTipBase));
    QVERIFY(label->width() <= 629 - 440 && label->height() <= 392 - 376);
}

// The window is drawn at the display's density: the host field's flat frame (the field spans
// 208, 48, 121 x 21 in the window) lies on the device pixels of that rectangle at the scale.
void TestWindowLayout::devicePixels() {
    const QImage image = Grab();
    const qreal scale = ExpectedScale();
    QCOMPARE(image.devicePixelRatio(), scale);
    QCOMPARE(image.size(), QSize(qRound(629 * scale), qRound(392 * scale)));
    const QRgb frame = window_->palette().color(QPalette::Link).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    const QRect device(QPoint(qRound(208 * scale), qRound(48 * scale)),
                       QPoint(qRound((208 + 121) * scale) - 1, qRound((48 + 21) * scale) - 1));
    const QPoint middle = device.center();
    // The left and top lines start exactly at the rectangle's first device pixels.
    QCOMPARE(image.pixel(device.left(), middle.y()), frame);
    QCOMPARE(image.pixel(device.left() - 1, middle.y()), white);
    QCOMPARE(image.pixel(middle.x(), device.top()), frame);
    QCOMPARE(image.pixel(middle.x(), device.top() - 1), white);
    // The right and bottom lines end within the rectangle's last logical pixel.
    const int last = qRound(scale);
    QCOMPARE(image.pixel(device.right() + 1, middle.y()), white);
    QCOMPARE(image.pixel(middle.x(), device.bottom() + 1), white);
    bool right = false, bottom = false;
    for (int i = 0; i <= last; ++i) {
        right = right || image.pixel(device.right() - i, middle.y()) == frame;
        bottom = bottom || image.pixel(middle.x(), device.bottom() - i) == frame;
    }
    QVERIFY(right && bottom);
}

// Pixel for pixel the look that the window had when it was first laid out (kept as images), at
// both scales. The text rendering is the system's: compared only on the Linux it was made on.
// With ORVANE_UPDATE_REFERENCES=1 in the environment the images are rewritten from this run
// instead, and the case is skipped so that nobody mistakes the run for a passing comparison.
void TestWindowLayout::lookIsUnchanged() {
#ifndef Q_OS_LINUX
    QSKIP("the reference images were rendered by Debian's FreeType");
#endif
    const qreal scale = ExpectedScale();
    const QString name = QStringLiteral("window-light-scale%1.png").arg(scale);
    const QString path = QStringLiteral(ORVANE_TEST_SOURCE_DIR "/reference/") + name;
    if (qEnvironmentVariableIntValue("ORVANE_UPDATE_REFERENCES") == 1) {
        QVERIFY2(Grab().convertToFormat(QImage::Format_RGB32).save(path, "PNG"), qPrintable(path));
        QSKIP(qPrintable(QStringLiteral("rewrote %1: compare it with the old one before "
                                        "committing")
                             .arg(path)));
    }
    const QImage reference(path);
    QVERIFY2(!reference.isNull(), qPrintable(name));
    const QImage image = Grab().convertToFormat(reference.format());
    QCOMPARE(image.size(), reference.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != reference.pixel(x, y);
    }
    QCOMPARE(differing, 0);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
