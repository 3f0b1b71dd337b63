// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The window's commands.
#include "ui/MainWindow.h"

#include "config/ConfigReader.h"
#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"
#include "ui/AfterFirstFrame.h"
#include "ui/ApplicationIcon.h"
#include "ui/ErrorBox.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/NameOnlyFileIconProvider.h"
#include "ui/TypedText.h"
#include "ui/WindowFonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QScopeGuard>
#include <QTimer>

#include <optional>
#include <vector>

namespace orvane {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    // Each widget first lays out its text in the application font before it takes the window's;
    // with the window's face as that font meanwhile, no other face is loaded for nothing.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(TahomaFont(kWindowFontPixels));
    CreateControls();
    QApplication::setFont(applicationFont);

    // Fresh: only Save is live.
    saveAgainButton_->setEnabled(false);
    saveAgainButton_->hide();
    saveButton_->setEnabled(true);
    saveButton_->show();

    ConnectCommands();
    // Loading an image starts Qt's image machinery; the window's contents come first.
    AfterFirstFrame(this, [] { QApplication::setWindowIcon(ApplicationIcon()); });
}

// The dialog's file list keeps a pointer to the icon provider: the dialog goes first.
MainWindow::~MainWindow() {
    delete saveDialog_;
}

void MainWindow::ConnectCommands() {
    const std::array<std::pair<FlatButton*, void (MainWindow::*)()>, 4> commands{{
        {saveButton_, &MainWindow::Save},
        {saveAgainButton_, &MainWindow::SaveAgain},
        {clearButton_, &MainWindow::ClearFields},
        {closeButton_, &MainWindow::Quit},
    }};
    for (const auto& [button, command] : commands)
        connect(button, &QPushButton::clicked, this,
                [this, command = command] { RunCommand([this, command] { (this->*command)(); }); });
}

void MainWindow::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(this, QString::fromUtf8(error.what())); // our own messages are UTF-8
    } catch (...) {
        ShowErrorBox(this, QStringLiteral("An unexpected error occurred"));
    }
}

void MainWindow::OpenConfigFile(const QString& path) {
    RunCommand([this, &path] {
        const std::string name = SystemFileName(path);
        const ConfigValues values = ReadConfigFile(name);
        FieldMap<QString> texts;
        for (Field field : kAllFields) {
            const std::string text = DecodeSystemText(values[field]);
            // Shown changed, a value would be saved changed.
            if (!IsUtf8(text))
                throw ConfigFormatError("Cannot read \"" + ShownPath(name) + "\". The value of \"" +
                                        std::string(Caption(field)) +
                                        "\" is not text in this system's encoding");
            texts[field] = QString::fromStdString(text);
        }
        for (Field field : kAllFields)
            fields_[field]->setText(texts[field]);
        proposedFileName_ = QFileInfo(path).absoluteFilePath();
    });
}

ConfigValues MainWindow::ReadConfigValues() const {
    FieldMap<std::string> texts;
    for (Field field : kAllFields)
        texts[field] = Utf8Text(fields_[field]->text());
    return EncodeConfigValues(texts);
}

void MainWindow::SwitchToSavedOnce() {
    const bool hadFocus = saveButton_->hasFocus();
    saveButton_->setEnabled(false);
    saveButton_->hide();
    saveAgainButton_->setEnabled(true);
    saveAgainButton_->show();
    if (hadFocus)
        saveAgainButton_->setFocus(); // the keyboard user stays on the button in the same place
}

QFileDialog* MainWindow::SaveDialog() {
    if (saveDialog_ == nullptr) {
        saveDialog_ = new QFileDialog(this, QStringLiteral("config.php"));
        saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
        saveDialog_->setFileMode(QFileDialog::AnyFile);
        saveDialog_->setNameFilter(QStringLiteral("PHP File (*.php)"));
        saveDialog_->setDefaultSuffix(QStringLiteral("php"));
        saveDialog_->setOption(QFileDialog::DontConfirmOverwrite);
        // Qt's own dialog would open files to tell their types; a platform dialog ignores this.
        iconProvider_ = std::make_unique<NameOnlyFileIconProvider>();
        saveDialog_->setIconProvider(iconProvider_.get());
    }
    return saveDialog_;
}

namespace {

// While a save waits for another program to let go of the file, the window keeps answering:
// X and the close box still end the tool, the rest of it takes no input meanwhile.
class InputsOff {
public:
    explicit InputsOff(const std::vector<QWidget*>& inputs) {
        for (QWidget* input : inputs) {
            if (input->isEnabled()) {
                input->setEnabled(false);
                disabled_.push_back(input);
            }
        }
    }
    ~InputsOff() {
        for (QWidget* input : disabled_)
            input->setEnabled(true);
    }
    InputsOff(const InputsOff&) = delete;
    InputsOff& operator=(const InputsOff&) = delete;

private:
    std::vector<QWidget*> disabled_;
};

} // namespace

void MainWindow::SaveWaitingResponsively(const QString& path, const std::string& text) {
    std::optional<InputsOff> inputsOff;
    // Once the wait is over, the keyboard is back on the button that saves again.
    const auto focusBack = qScopeGuard([&] {
        if (inputsOff) {
            inputsOff.reset();
            saveAgainButton_->setFocus(Qt::OtherFocusReason);
        }
    });
    bool abandoned = false;
    const filereplace::Pause wait = [&](std::chrono::milliseconds step) {
        if (!inputsOff) {
            // The focus rests on the window itself meanwhile: as the inputs go off it would pass
            // on to X, and Enter or Space (a second tap of the dialog's Enter) would end the
            // tool. Only a click ends it while the save waits.
            setFocus(Qt::OtherFocusReason);
            std::vector<QWidget*> inputs{saveButton_, saveAgainButton_, clearButton_};
            for (Field field : kAllFields)
                inputs.push_back(fields_[field]);
            inputsOff.emplace(std::move(inputs));
        }
        // The tool being ended (X, the close box, a signal) ends every event loop at once.
        QEventLoop loop;
        bool waited = false;
        QTimer::singleShot(step, &loop, [&] {
            waited = true;
            loop.quit();
        });
        loop.exec();
        abandoned = !waited;
        return waited;
    };
    try {
        SaveConfigFile(FileNameOf(path), text, wait);
    } catch (const SaveError&) {
        if (!abandoned) // the tool is ending: nothing was written, and nothing is shown
            throw;
    }
}

void MainWindow::AskForPathAndSave(const std::string& text) {
    QFileDialog* dialog = SaveDialog();
    dialog->selectFile(proposedFileName_);
    const int answer = dialog->exec();
    // A name typed to match an existing file leaves the name box's completion list open; it
    // would swallow the next click in the window.
    for (const QCompleter* completer : dialog->findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr)
            completer->popup()->hide();
    }
    if (answer != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    proposedFileName_ = dialog->selectedFiles().constFirst();
    SaveWaitingResponsively(proposedFileName_, text);
}

void MainWindow::Save() {
    const std::string text = BuildConfigText(ReadConfigValues());
    SwitchToSavedOnce();
    AskForPathAndSave(text);
}

void MainWindow::SaveAgain() {
    AskForPathAndSave(BuildConfigText(ReadConfigValues()));
}

void MainWindow::ClearFields() {
    for (Field field : kAllFields)
        fields_[field]->clear();
}

void MainWindow::Quit() {
    QApplication::quit();
}

} // namespace orvane
