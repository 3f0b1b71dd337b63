// A 1 MB paste into a masked field, the field's repaint, and Save with the dialog answered at
// once: how long the window is busy for each. Prints figures; asserts nothing.
#include "tests/ModalAnswers.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    const QString megabyte(1 << 20, QLatin1Char('s'));
    QGuiApplication::clipboard()->setText(megabyte);
    form.edApass->setFocus();

    QElapsedTimer timer;
    timer.start();
    QTest::keySequence(form.edApass, QKeySequence::Paste);
    const double pasteMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    form.edApass->repaint();
    const double repaintMs = double(timer.nsecsElapsed()) / 1e6;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.php"));
    const orvane::test::ModalAnswer answer = orvane::test::AnswerNextSaveDialog(path);
    timer.restart();
    form.RzButton1->click();
    const double saveMs = double(timer.nsecsElapsed()) / 1e6;
    if (!answer.Answered())
        return 1;

    std::printf("%-44s %10s\n", "1 MB in the admin password field", "ms");
    std::printf("%-44s %10.1f\n", "paste", pasteMs);
    std::printf("%-44s %10.1f\n", "repaint of the masked field", repaintMs);
    std::printf("%-44s %10.1f\n", "Save, dialog answered by the harness", saveMs);
    std::printf("%-44s %10lld\n", "bytes written", static_cast<long long>(QFileInfo(path).size()));
    return form.edApass->text().size() == megabyte.size() ? 0 : 1;
}
