#pragma once

#include "config/ConfigFields.h"
#include "config/TextBuffer.h"
#include "ui/ApplicationTitle.h"

#include <QString>
#include <QWidget>

class FlatButton;
class FlatEdit;
class QFileDialog;
class QPlainTextEdit;

// The tool's only window: eight entry fields, the instructions, and the Save / Save Again,
// Empty and X buttons. Save and Save Again share one place; only one of them is ever live.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    FlatEdit* edHost = nullptr;
    FlatEdit* edName = nullptr;
    FlatEdit* edUser = nullptr;
    FlatEdit* edPass = nullptr;
    FlatEdit* edAuser = nullptr;
    FlatEdit* edApass = nullptr;
    FlatEdit* edAddpass = nullptr;
    FlatEdit* edTableprefix = nullptr;
    FlatButton* RzButton1 = nullptr; // Save
    FlatButton* RzButton2 = nullptr; // Save Again
    FlatButton* RzButton3 = nullptr; // Empty
    FlatButton* exit = nullptr;      // X
    QPlainTextEdit* Memo2 = nullptr;

    // The text of the file that the last save command built; never shown.
    orvane::TextBuffer Editor;

    // The entry field that holds a value.
    FlatEdit* Edit(orvane::Field field) const;

    // The save dialog, made when it is first needed and kept for the rest of the run.
    QFileDialog* SavePHP();

    void FormCreate();
    void RzButton1Click();
    void RzButton2Click();
    void RzButton3Click();
    void exitClick();

private:
    void CreateControls(); // the window's definition: geometry, colours, fonts, tab order
    void ConnectHandlers();
    // Runs a command's handler; whatever it throws is shown in the error box, never passed on
    // to the event loop.
    void RunCommand(void (TForm1::*handler)());

    orvane::ConfigValues ReadConfigValues() const;
    void SwitchToSavedOnce();
    void SaveConfigFile(const orvane::TextBuffer& buffer);

    QFileDialog* savePHP_ = nullptr;
    QString proposedFileName_ = QStringLiteral("config.php");
};
