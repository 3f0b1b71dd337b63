// The window's definition: every control's place, colours, fonts and the tab order. Coordinates
// are pixels at 96 dpi (left, top, width, height within the parent); Qt scales them as a whole
// on denser displays.
#include "config/ConfigText.h"
#include "ui/DecoratedPanel.h"
#include "ui/FieldRows.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/Unit1.h"
#include "ui/WindowFonts.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace orvane;

namespace {

// The client area has a fixed size and no layout, so whatever is widened here has to be fitted by
// hand: Panel2 and the X button both end at x = 625, which leaves 4 pixels at the right.
constexpr QSize kClientSize(629, 392);
// The colours are written without an alpha byte, so they have to go through QColor::fromRgb(),
// which ignores alpha and gives an opaque colour; fromRgba() would make them fully transparent.
constexpr QRgb kSilver = 0xC0C0C0;

constexpr QRect kPanel1(8, 8, 345, 377);
constexpr QRect kBorder1(8, 8, 329, 361);
constexpr QRect kPanel2(360, 8, 265, 329);
constexpr QRect kBorder2(8, 8, 249, 313);
// Relative to Panel2, like the groove in kBorder2. The height has to hold every instruction line,
// as the memo shows no scroll bars: 281 pixels for 19 lines is a little under 15 each.
constexpr QRect kMemo2(16, 16, 233, 281);

// A heading lies on a gradient band; both are placed by the band's top.
constexpr QRect kHeadingBand(16, 0, 313, 17);
// Added to the band's top: the band at 168 covers y 168 to 184, and its text starts at (18, 169)
// with 16 pixels of height, so both end on the same row.
constexpr QPoint kHeadingOffset(18, 1);
constexpr int kHeadingHeight = 16;
struct Heading {
    const char* text;
    int bandTop;
    int width;
};
constexpr std::array<Heading, 4> kHeadings{{
    {"MySQL Information", 16, 119},
    {"Admin Login Information", 168, 143},
    {"Add Member Page Login Information", 256, 215},
    {"Table Prefix", 312, 119},
}};

// A field row's parts relative to the row's top (FieldRows.cpp places the rows).
constexpr QRect kRowCaption(16, 4, 177, 13);
constexpr QRect kRowField(200, 0, 121, 21);
// One pixel wide and 25 high, so that it meets the horizontal line in the row's corner: both
// contain the pixel at x = 328, 24 below the row's top.
constexpr QRect kRowVerticalLine(328, 0, 1, 25);
constexpr QRect kRowHorizontalLine(16, 24, 313, 1);
constexpr QRgb kCaptionColour = 0x999999;
constexpr QRgb kCaptionShadow = 0xEBEBEB;

// The pointer to member lets one loop create each button and store it in the TForm1 field that the
// handlers use.
struct ButtonDefinition {
    FlatButton* TForm1::*member;
    const char* objectName;
    const char* caption;
    int left;
    int width;
};
constexpr int kButtonTop = 352;
constexpr int kButtonHeight = 25;
// RzButton1 and RzButton2 have the same rectangle on purpose. Qt stacks later siblings higher, so
// Save Again lies over Save whenever both are visible.
constexpr std::array<ButtonDefinition, 4> kButtons{{
    {&TForm1::RzButton3, "RzButton3", "Empty", 360, 45},
    {&TForm1::RzButton1, "RzButton1", "Save", 416, 177},
    {&TForm1::RzButton2, "RzButton2", "Save Again", 416, 177},
    {&TForm1::exit, "exit", "X", 600, 25},
}};

constexpr QPoint kCreditLabel(440, 376);

// The size is spelled out: a line too many fails to compile, while a missing one leaves a null
// pointer at the end, which QString::fromLatin1() turns into a blank line.
constexpr std::array<const char*, 19> kInstructions{
    "Fill into the spaces all needed information to ",
    "connect to MySQL database and to login into ",
    "admin panel.",
    "",
    "Click Save and save config.php into a temp ",
    "folder, then upload the config.php to ",
    "Orvanes' includes folder (overwrite).",
    "\"./includes/config.php\"",
    "",
    "NEVER leave default passwords and username, ",
    "admin tobex and joinclub...",
    "Passwords are hidden from everyone, no one ",
    "can see them just you! Unless someone else ",
    "have access to view this file.",
    "",
    "After you save the config.php in includes ",
    "folder you may start Orvane installation, open ",
    "install/install.php with your browser and follow ",
    "the steps.",
};

// The parent owns the returned panel and deletes it. The geometry is relative to the parent, the
// groove to the panel itself.
DecoratedPanel* WhitePanel(QWidget* parent, const QRect& geometry, const QRect& groove,
                           const char* name) {
    auto* panel = new DecoratedPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->AddGroove(groove);
    return panel;
}

QString InstructionText() {
    QStringList lines;
    for (const char* line : kInstructions)
        lines << QString::fromLatin1(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    // CustomizeWindowHint turns off the default title bar hints, so just the ones listed apply;
    // there is no maximize button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    move(0, 0);
    setFont(TahomaFont(kWindowFontPixels));
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor::fromRgb(kSilver));
    setPalette(silver);

    DecoratedPanel* panel1 = WhitePanel(this, kPanel1, kBorder1, "Panel1");
    const QFont headingFont = TahomaFont(kWindowFontPixels, true, true);
    // Taken from the window's palette, in which only the Window role was changed above, so the
    // shadow follows the system's Dark colour.
    const QColor headingShadow = palette().color(QPalette::Dark);
    for (const Heading& heading : kHeadings) {
        panel1->AddSeparator(Qt::Horizontal, kHeadingBand.translated(0, heading.bandTop));
        panel1->AddShadowText(QString::fromLatin1(heading.text), headingFont, Qt::white,
                              headingShadow,
                              QRect(kHeadingOffset + QPoint(0, heading.bandTop),
                                    QSize(heading.width, kHeadingHeight)));
    }
    const QFont captionFont = TahomaFont(kWindowFontPixels, false, true);
    // Each row's parts are moved down by row.top alone.
    for (Field value : kAllFields) {
        const FieldRow& row = Row(value);
        const QString caption = QString::fromLatin1(Caption(value));
        panel1->AddShadowText(caption, captionFont, QColor::fromRgb(kCaptionColour),
                              QColor::fromRgb(kCaptionShadow), kRowCaption.translated(0, row.top));

        auto* field = new FlatEdit(QColor::fromRgb(row.focusColour), row.masked, panel1);
        field->setObjectName(QLatin1String(row.objectName));
        // The caption is text on the panel, not a label tied to the field, so assistive tools need
        // the name set here.
        field->setAccessibleName(caption);
        field->setGeometry(kRowField.translated(0, row.top));
        field->setText(QString::fromLatin1(StartupText(value)));
        // Fills edHost and its siblings; until this has run for a field, its pointer is null.
        this->*row.member = field;

        panel1->AddSeparator(Qt::Vertical, kRowVerticalLine.translated(0, row.top));
        panel1->AddSeparator(Qt::Horizontal, kRowHorizontalLine.translated(0, row.top));
    }

    DecoratedPanel* panel2 = WhitePanel(this, kPanel2, kBorder2, "Panel2");
    Memo2 = new QPlainTextEdit(panel2);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(kMemo2);
    Memo2->setFrameStyle(QFrame::NoFrame);
    Memo2->setReadOnly(true);
    // Has to follow setReadOnly(), which resets these flags and would drop selection by keyboard.
    Memo2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo2->setFocusPolicy(Qt::StrongFocus);
    // Tab has to leave the memo for Save Again, the next stop in the tab order.
    Memo2->setTabChangesFocus(true);
    Memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt's default margin is 4; with 1 on each side, 231 of the 233 pixels are left for the text.
    Memo2->document()->setDocumentMargin(1);
    Memo2->setPlainText(InstructionText());
    Memo2->setAccessibleName(QStringLiteral("Instructions"));

    for (const ButtonDefinition& definition : kButtons) {
        auto* button = new FlatButton(QString::fromLatin1(definition.caption), this);
        button->setObjectName(QLatin1String(definition.objectName));
        button->setGeometry(definition.left, kButtonTop, definition.width, kButtonHeight);
        this->*definition.member = button;
    }
    exit->setAccessibleName(QStringLiteral("Close")); // its caption, "X", says nothing when read

    // The length is passed along, so the credit text needs no terminating zero.
    auto* credit = new QLabel(
        QString::fromLatin1(kProductCredit.data(), qsizetype(kProductCredit.size())), this);
    credit->setObjectName(QStringLiteral("CreditLabel"));
    credit->setFont(TahomaFont(9, false, true));
    QPalette creditPalette = credit->palette();
    creditPalette.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipBase));
    credit->setPalette(creditPalette);
    credit->move(kCreditLabel);
    // Measures the label with its text and 9-pixel font, so it has to come after both are set.
    credit->adjustSize();

    // Save, X, Empty, the fields top to bottom, the instructions, Save Again.
    std::vector<QWidget*> tabOrder{RzButton1, exit, RzButton3};
    // Edit() needs the field pointers, so this comes after the loop that stores them.
    for (Field value : kAllFields)
        tabOrder.push_back(Edit(value));
    tabOrder.push_back(Memo2);
    tabOrder.push_back(RzButton2);
    // setTabOrder() links one pair at a time, so the pairs are chained from front to back.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The window is not shown yet; Qt remembers the choice and gives Save the focus once the
    // window becomes active.
    RzButton1->setFocus();
}
