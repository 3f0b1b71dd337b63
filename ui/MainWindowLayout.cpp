// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The window's definition: every control's place, colours, fonts and the tab order. Coordinates
// are pixels at 96 dpi (left, top, width, height within the parent); Qt scales them as a whole
// on denser displays.
#include "config/ConfigText.h"
#include "ui/ApplicationTitle.h"
#include "ui/DecoratedPanel.h"
#include "ui/FieldRows.h"
#include "ui/FieldSection.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/MainWindow.h"
#include "ui/WindowFonts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace orvane {

namespace {

// The size is fixed because every control is placed by the numbers below, with no layout to move
// them.
constexpr QSize kClientSize(629, 392);
// These colours carry no alpha byte; QColor::fromRgb ignores it and makes them opaque.
constexpr QRgb kSilver = 0xC0C0C0;

// The two panels are placed in the window, but each groove and the instructions box within its own
// panel: the box's left edge is at 360 + 16 = 376 in the window.
constexpr QRect kFieldsPanel(8, 8, 345, 377);
constexpr QRect kFieldsGroove(8, 8, 329, 361);
constexpr QRect kInstructionsPanel(360, 8, 265, 329);
constexpr QRect kInstructionsGroove(8, 8, 249, 313);
constexpr QRect kInstructionsRect(16, 16, 233, 281);

// A heading lies on a gradient band; both are placed by the band's top.
constexpr QRect kHeadingBand(16, 0, 313, 17);
// The 18 counts from the panel's left edge, 2 pixels inside the band that starts at 16; the 1
// counts from the band's top. The heading whose band is at 168 is thus written at (18, 169).
constexpr QPoint kHeadingOffset(18, 1);
constexpr int kHeadingHeight = 16;
// An entry's position also picks its rectangle and its section in CreateControls, so the three
// arrays must keep one order.
struct Heading {
    const char* text;
    int bandTop;
    int width;
    const char* sectionName; // the object name of the section that holds its rows
};
constexpr std::array<Heading, 4> kHeadings{{
    {"MySQL Information", 16, 119, "databaseSection"},
    {"Admin Login Information", 168, 143, "adminLoginSection"},
    {"Add Member Page Login Information", 256, 215, "addMemberPageSection"},
    {"Table Prefix", 312, 119, "tablePrefixSection"},
}};

// The heading whose rows include the row at `rowTop`: the last one above it.
constexpr std::size_t HeadingAbove(int rowTop) {
    std::size_t i = 0;
    // Needs the headings in rising order of bandTop, as the walk stops at the first band below the
    // row. A row at 200 passes the band at 168, stops before 256 and gives 1. A row above all the
    // bands gives 0, and the size check ends the walk at the last heading.
    while (i + 1 < kHeadings.size() && kHeadings[i + 1].bandTop <= rowTop)
        ++i;
    return i;
}

// A field row's parts relative to the row's top (FieldRows.cpp places the rows).
constexpr QRect kRowCaption(16, 4, 177, 13);
constexpr QRect kRowField(200, 0, 121, 21);
constexpr QRect kRowVerticalLine(328, 0, 1, 25);
// A row is 25 pixels high and this line is its last one. Its 313 pixels from 16 end at 328, the
// column of the vertical line, so the two meet in the corner.
constexpr QRect kRowHorizontalLine(16, 24, 313, 1);
constexpr QRgb kCaptionColour = 0x999999;
constexpr QRgb kCaptionShadow = 0xEBEBEB;

// The pointer to member says which of the window's button pointers receives the new button, so
// that one loop can fill them all.
struct ButtonDefinition {
    FlatButton* MainWindow::*member;
    const char* objectName;
    const char* caption;
    int left;
    int width;
};
constexpr int kButtonTop = 352;
constexpr int kButtonHeight = 25;

constexpr QPoint kCreditLabel(440, 376);

// The array size must follow the number of lines: too many do not compile, and too few leave null
// pointers at the end, which would become blank lines.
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

// Runs once, from the constructor, which uses the button pointers straight afterwards; all of them
// must be set here. Each control is handed a parent, and the window keeps plain pointers to those
// it needs later.
void MainWindow::CreateControls() {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    // CustomizeWindowHint drops the default title bar buttons, so only the hints listed here
    // apply; a maximise button is left out, as the size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    move(0, 0);
    setFont(TahomaFont(kWindowFontPixels));
    // Only the Window role changes; Dark and ToolTipBase, read from this palette further down,
    // stay as they were.
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor::fromRgb(kSilver));
    setPalette(silver);

    DecoratedPanel* fieldsPanel = WhitePanel(this, kFieldsPanel, kFieldsGroove, "fieldsPanel");
    const QFont headingFont = TahomaFont(kWindowFontPixels, true, true);
    const QColor headingShadow = palette().color(QPalette::Dark);
    // A section spans its heading's band and its rows; the fields are placed within it.
    std::array<QRect, kHeadings.size()> sectionRects;
    for (std::size_t i = 0; i < kHeadings.size(); ++i)
        sectionRects[i] = kHeadingBand.translated(0, kHeadings[i].bandTop);
    // The rows are gathered in a pass of their own because a section needs its full rectangle
    // before it is made. Each union is the smallest rectangle around both: the band at 168 with a
    // row at 192 would give top 168 and height 192 + 25 - 168 = 49.
    for (Field value : kAllFields) {
        const int top = Row(value).top;
        sectionRects[HeadingAbove(top)] |=
            QRect(kHeadingBand.left(), top, kHeadingBand.width(), kRowVerticalLine.height());
    }
    std::array<FieldSection*, kHeadings.size()> sections{};
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        const Heading& heading = kHeadings[i];
        sections[i] = new FieldSection(QString::fromLatin1(heading.text), fieldsPanel);
        sections[i]->setObjectName(QLatin1String(heading.sectionName));
        sections[i]->setGeometry(sectionRects[i]);
        fieldsPanel->AddSeparator(Qt::Horizontal, kHeadingBand.translated(0, heading.bandTop));
        fieldsPanel->AddShadowText(QString::fromLatin1(heading.text), headingFont, Qt::white,
                                   headingShadow,
                                   QRect(kHeadingOffset + QPoint(0, heading.bandTop),
                                         QSize(heading.width, kHeadingHeight)));
    }
    const QFont captionFont = TahomaFont(kWindowFontPixels, false, true);
    // The caption and the lines go to the panel in its coordinates; only the entry box belongs to
    // a section.
    for (Field value : kAllFields) {
        const FieldRow& row = Row(value);
        const QString caption = QString::fromLatin1(Caption(value));
        fieldsPanel->AddShadowText(caption, captionFont, QColor::fromRgb(kCaptionColour),
                                   QColor::fromRgb(kCaptionShadow),
                                   kRowCaption.translated(0, row.top));

        const std::size_t section = HeadingAbove(row.top);
        auto* field =
            new FlatEdit(QColor::fromRgb(FocusColour(value)), IsSecret(value), sections[section]);
        field->setObjectName(QLatin1String(row.objectName));
        // The caption is handed to the panel, not to a label tied to this box, so a screen reader
        // needs the name here.
        field->setAccessibleName(caption);
        // From panel to section coordinates: in a section at (16, 168), a row at 192 puts its box
        // at (200 - 16, 192 - 168) = (184, 24).
        field->setGeometry(
            kRowField.translated(0, row.top).translated(-sectionRects[section].topLeft()));
        field->setText(QString::fromLatin1(StartupText(value)));
        // OpenConfigFile, ReadConfigValues and ClearFields use every entry without checking it, so
        // no field may be left out.
        fields_[value] = field;

        fieldsPanel->AddSeparator(Qt::Vertical, kRowVerticalLine.translated(0, row.top));
        fieldsPanel->AddSeparator(Qt::Horizontal, kRowHorizontalLine.translated(0, row.top));
    }

    DecoratedPanel* instructionsPanel =
        WhitePanel(this, kInstructionsPanel, kInstructionsGroove, "instructionsPanel");
    instructions_ = new QPlainTextEdit(instructionsPanel);
    instructions_->setObjectName(QStringLiteral("instructions"));
    instructions_->setGeometry(kInstructionsRect);
    instructions_->setFrameStyle(QFrame::NoFrame);
    instructions_->setReadOnly(true);
    // Comes after setReadOnly, which sets the interaction flags itself and would undo the keyboard
    // selection.
    instructions_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    instructions_->setFocusPolicy(Qt::StrongFocus);
    instructions_->setTabChangesFocus(true);
    // The margin of 1 set below leaves 231 of the 233 pixels for text. A wider line wraps and
    // pushes the rest down, and with both scroll bars off nothing shows that text runs on below
    // the box.
    instructions_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    instructions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructions_->document()->setDocumentMargin(1);
    // Into the document itself: the box's own setPlainText also scrolls to its cursor, which
    // lays out the first line at the box's size before it has its size. The text never changes,
    // so each line keeps its shaped glyphs from its layout to its painting.
    instructions_->document()->setPlainText(InstructionText());
    // Each line is a block with its own layout, and setPlainText makes new blocks, so the flag can
    // only be set after it.
    for (QTextBlock block = instructions_->document()->begin(); block.isValid();
         block = block.next())
        block.layout()->setCacheEnabled(true);
    instructions_->setAccessibleName(QStringLiteral("Instructions"));

    // Save and Save Again have the same rectangle; the constructor and SwitchToSavedOnce see to it
    // that one of them is hidden. X ends at 600 + 25 = 625, level with the instructions panel.
    const std::array<ButtonDefinition, 4> buttons{{
        {&MainWindow::clearButton_, "clearButton", "Empty", 360, 45},
        {&MainWindow::saveButton_, "saveButton", "Save", 416, 177},
        {&MainWindow::saveAgainButton_, "saveAgainButton", "Save Again", 416, 177},
        {&MainWindow::closeButton_, "closeButton", "X", 600, 25},
    }};
    for (const ButtonDefinition& definition : buttons) {
        auto* button = new FlatButton(QString::fromLatin1(definition.caption), this);
        button->setObjectName(QLatin1String(definition.objectName));
        button->setGeometry(definition.left, kButtonTop, definition.width, kButtonHeight);
        this->*definition.member = button;
    }
    closeButton_->setAccessibleName(
        QStringLiteral("Close")); // its caption, "X", says nothing when read

    // The length is passed along, so the text need not end in a zero.
    auto* credit = new QLabel(
        QString::fromLatin1(kProductCredit.data(), qsizetype(kProductCredit.size())), this);
    credit->setObjectName(QStringLiteral("creditLabel"));
    credit->setFont(TahomaFont(9, false, true));
    QPalette creditPalette = credit->palette();
    creditPalette.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipBase));
    credit->setPalette(creditPalette);
    credit->move(kCreditLabel);
    // Has to follow setFont, as the label takes its size from its text in that font.
    credit->adjustSize();

    // Save, X, Empty, the fields top to bottom, the instructions, Save Again.
    std::vector<QWidget*> tabOrder{saveButton_, closeButton_, clearButton_};
    for (Field value : kAllFields)
        tabOrder.push_back(fields_[value]);
    tabOrder.push_back(instructions_);
    tabOrder.push_back(saveAgainButton_);
    // The pairs are linked from front to back, each call putting the second widget behind the
    // first; another order could break the chain. Tab skips whichever of Save and Save Again is
    // hidden.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // SwitchToSavedOnce hands the focus on to Save Again only if Save still has it.
    saveButton_->setFocus();
}

} // namespace orvane
