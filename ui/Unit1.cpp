// The window's commands.
#include "Unit1.h"

#include "ConfigFileWriter.h"
#include "ConfigText.h"
#include "ErrorBox.h"
#include "FlatButton.h"
#include "FlatEdit.h"
#include "TextEncoding.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>

using namespace orvane;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

std::array<FlatEdit*, kFieldCount> TForm1::Fields() const {
    std::array<FlatEdit*, kFieldCount> fields{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields[i] = this->*kFieldMembers[i];
    return fields;
}

void TForm1::ConnectHandlers() {
    const std::array<std::pair<FlatButton*, void (TForm1::*)()>, 4> commands{{
        {RzButton1, &TForm1::RzButton1Click},
        {RzButton2, &TForm1::RzButton2Click},
        {RzButton3, &TForm1::RzButton3Click},
        {exit, &TForm1::exitClick},
    }};
    for (const auto& [button, handler] : commands)
        connect(button, &QPushButton::clicked, this,
                [this, handler = handler] { RunCommand(handler); });
}

void TForm1::RunCommand(void (TForm1::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        ShowErrorBox(this, error.what());
    } catch (...) {
        ShowErrorBox(this, "An unexpected error occurred");
    }
}

void TForm1::FormCreate() {
    RzButton2->setEnabled(false);
    RzButton2->hide();
    RzButton1->setEnabled(true);
    RzButton1->show();
}

ConfigValues TForm1::ReadConfigValues() const {
    std::array<QString, kFieldCount> texts;
    const auto fields = Fields();
    for (std::size_t i = 0; i < kFieldCount; ++i)
        texts[i] = fields[i]->text();
    return EncodeConfigValues(texts);
}

void TForm1::SwitchToSavedOnce() {
    const bool hadFocus = RzButton1->hasFocus();
    RzButton1->setEnabled(false);
    RzButton1->hide();
    RzButton2->setEnabled(true);
    RzButton2->show();
    if (hadFocus)
        RzButton2->setFocus(); // the keyboard user stays on the button in the same place
}

QFileDialog* TForm1::SavePHP() {
    if (savePHP_ == nullptr) {
        savePHP_ = new QFileDialog(this, QStringLiteral("config.php"));
        savePHP_->setAcceptMode(QFileDialog::AcceptSave);
        savePHP_->setFileMode(QFileDialog::AnyFile);
        savePHP_->setNameFilter(QStringLiteral("PHP File (*.php)"));
        savePHP_->setDefaultSuffix(QStringLiteral("php"));
        savePHP_->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return savePHP_;
}

void TForm1::SaveConfigFile(const TextBuffer& buffer) {
    QFileDialog* dialog = SavePHP();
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
    WriteConfigFile(proposedFileName_, buffer.Serialized());
}

void TForm1::RzButton1Click() {
    BuildConfigText(ReadConfigValues(), Editor);
    SwitchToSavedOnce();
    SaveConfigFile(Editor);
}

void TForm1::RzButton2Click() {
    BuildConfigText(ReadConfigValues(), Editor);
    SaveConfigFile(Editor);
}

void TForm1::RzButton3Click() {
    for (FlatEdit* field : Fields())
        field->clear();
}

void TForm1::exitClick() {
    QCoreApplication::quit();
}
