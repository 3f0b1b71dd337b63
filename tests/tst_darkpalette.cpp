// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Text stays readable under a dark system palette: on the window's fixed light faces (buttons,
// focused fields) the text keeps a contrast of at least 4.5:1, measured from the drawn pixels.
// The same measure under the default palette guards the usual look.
#include "tests/WindowParts.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>

#include <cmath>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark scheme like those of qt6ct ("darker") and Adwaita-Dark: light text on dark faces.
QPalette DarkPalette() {
    QPalette dark;
    const QColor text(0xEE, 0xEE, 0xEE);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(group, QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::BrightText, Qt::white);
        dark.setColor(group, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        dark.setColor(group, QPalette::Mid, QColor(0x30, 0x30, 0x30));
        dark.setColor(group, QPalette::Dark, QColor(0x23, 0x23, 0x23));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Link, QColor(0x4A, 0x9E, 0xFF));
        dark.setColor(group, QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::ToolTipText, text);
    }
    return dark;
}

} // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT

private slots:
    void textContrast_data();
    void textContrast();

private:
    // The contrast between the background at `backgroundAt` and the pixel inside `area` (in
    // `widget`'s coordinates) that differs most from it: the core of the text's strokes.
    static double TextContrast(QWidget* window, QWidget* widget, const QRect& area,
                               QPoint backgroundAt);
};

double TestDarkPalette::TextContrast(QWidget* window, QWidget* widget, const QRect& area,
                                     QPoint backgroundAt) {
    const QImage image = window->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    auto pixel = [&](QPoint point) {
        return image.pixelColor((QPointF(widget->mapTo(window, point)) * dpr).toPoint());
    };
    const QColor background = pixel(backgroundAt);
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(background, pixel({x, y})));
    }
    return best;
}

void TestDarkPalette::textContrast_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("what");
    for (bool dark : {true, false}) {
        for (const char* what :
             {"Empty", "Save", "X", "focused field", "focused password", "field", "instructions"})
            QTest::addRow("%s, %s", dark ? "dark" : "light", what) << dark << QString(what);
    }
}

void TestDarkPalette::textContrast() {
    QFETCH(bool, dark);
    QFETCH(QString, what);
    QApplication::setPalette(dark ? DarkPalette() : QPalette());
    orvane::MainWindow window;
    auto part = [&window](const char* objectName) {
        return orvane::test::FindPart(&window, objectName);
    };
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* subject = nullptr;
    if (what == "Empty")
        subject = part("clearButton");
    else if (what == "Save")
        subject = part("saveButton");
    else if (what == "X")
        subject = part("closeButton");
    else if (what == "focused field")
        subject = part("databaseHostField");
    else if (what == "focused password" || what == "field")
        subject = part("databasePasswordField");
    else
        subject = part("instructions");
    if (what == "focused password") {
        subject->setFocus();
        QTest::keyClicks(subject, "secret");
    } else if (what == "field") {
        orvane::test::FindPart<QLineEdit>(&window, "databasePasswordField")
            ->setText(QStringLiteral("secret"));
    }
    if (what.startsWith("focused"))
        subject->setFocus();
    else
        part("clearButton")->setFocus(); // no field has the focus
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Inside the frames and outlines, left of a text cursor (drawn in its own colour); the
    // background sampled where no text is drawn.
    QRect inner = subject->rect().adjusted(4, 4, -4, -4);
    if (what.startsWith("focused")) {
        const QRect cursor = subject->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        inner.setRight(cursor.left() - 2);
    }
    const QPoint background =
        what == "instructions" ? QPoint(inner.right(), inner.bottom()) : QPoint(inner.right(), 4);
    const double contrast = TextContrast(&window, subject, inner, background);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
    qInfo("%s: contrast %.2f:1", qPrintable(QTest::currentDataTag()), contrast);
}

QTEST_MAIN(TestDarkPalette)
#include "tst_darkpalette.moc"
