// The window's commands.
#include "ui/Unit1.h"

#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"
#include "ui/AfterFirstFrame.h"
#include "ui/ErrorBox.h"
#include "ui/FieldRows.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/WindowFonts.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QIcon>

using namespace orvane;

namespace {

// A screen reader announces the tool's window as a frame, not as a plain pane.
QAccessibleInterface* AccessibleWindow(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    static const bool accessibleWindow = (QAccessible::installFactory(AccessibleWindow), true);
    Q_UNUSED(accessibleWindow);

    // Each widget first lays out its text in the application font before it takes the window's;
    // with the window's face as that font meanwhile, no other face is loaded for nothing.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(TahomaFont(kWindowFontPixels));
    CreateControls();
    QApplication::setFont(applicationFont);

    ConnectHandlers();
    FormCreate();
    // Loading an image starts Qt's image machinery; the window's contents come first.
    AfterFirstFrame(
        this, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane-config.png"))); });
}

FlatEdit* TForm1::Edit(Field field) const {
    return this->*Row(field).member;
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
    } catch (const SaveError& error) {
        ShowErrorBox(this, error.message());
    } catch (const std::exception& error) {
        ShowErrorBox(this, QString::fromUtf8(error.what())); // our own messages are UTF-8
    } catch (...) {
        ShowErrorBox(this, QStringLiteral("An unexpected error occurred"));
    }
}

void TForm1::FormCreate() {
    RzButton2->setEnabled(false);
    RzButton2->hide();
    RzButton1->setEnabled(true);
    RzButton1->show();
}

ConfigValues TForm1::ReadConfigValues() const {
    FieldMap<QString> texts;
    for (Field field : kAllFields)
        texts[field] = Edit(field)->text();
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
    orvane::SaveConfigFile(proposedFileName_, buffer.Serialized());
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
    for (Field field : kAllFields)
        Edit(field)->clear();
}

void TForm1::exitClick() {
    QApplication::quit();
}
