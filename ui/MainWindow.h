// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QFileDialog;
class QPlainTextEdit;

namespace orvane {

class FlatButton;
class FlatEdit;
class NameOnlyFileIconProvider;

// The tool's only window: eight entry fields, the instructions, and the Save / Save Again,
// Empty and X buttons. Save and Save Again share one place; only one of them is ever live.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Fills the fields with the values of the config.php at `path` and proposes it to the save
    // dialog. A file that cannot be read shows the error box saying why, and the fields keep
    // what they hold.
    void OpenConfigFile(const QString& path);

private:
    void CreateControls(); // geometry, colours, fonts, tab order (MainWindowLayout.cpp)
    void ConnectCommands();
    // Runs a command; whatever it throws is shown in the error box, never passed on to the
    // event loop.
    void RunCommand(const std::function<void()>& command);

    // The commands of the four buttons.
    void Save();
    void SaveAgain();
    void ClearFields();
    void Quit();

    ConfigValues ReadConfigValues() const;
    void SwitchToSavedOnce();
    void AskForPathAndSave(const std::string& text);
    void SaveWaitingResponsively(const QString& path, const std::string& text);
    // Made when it is first needed and kept for the rest of the run, with the last name chosen.
    QFileDialog* SaveDialog();

    FieldMap<FlatEdit*> fields_;
    FlatButton* saveButton_ = nullptr;
    FlatButton* saveAgainButton_ = nullptr;
    FlatButton* clearButton_ = nullptr;
    FlatButton* closeButton_ = nullptr;
    QPlainTextEdit* instructions_ = nullptr;
    std::unique_ptr<NameOnlyFileIconProvider> iconProvider_;
    QFileDialog* saveDialog_ = nullptr;
    QString proposedFileName_ = QStringLiteral("config.php");
};

} // namespace orvane
