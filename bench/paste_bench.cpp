// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// A 1 MB paste into a masked field, the field's repaint, and Save with the dialog answered at
// once: how long the window is busy for each. Prints figures; asserts nothing.
#include "tests/ModalAnswers.h"
#include "tests/WindowParts.h"
#include "ui/FlatButton.h"
#include "ui/FlatEdit.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// Drives a real window through paste, repaint and save on one thread, restarting one timer between
// the steps. They build on each other: the pasted text is what gets repainted and then saved.
// Figures are printed only once the dialog was answered.
int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    orvane::MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* adminPassword = orvane::test::FindPart<orvane::FlatEdit>(&window, "adminPasswordField");
    auto* saveButton = orvane::test::FindPart<orvane::FlatButton>(&window, "saveButton");

    // 1 << 20 is 1,048,576 characters; filling the clipboard here keeps that work out of the paste
    // time.
    const QString megabyte(1 << 20, QLatin1Char('s'));
    QGuiApplication::clipboard()->setText(megabyte);
    adminPassword->setFocus();

    QElapsedTimer timer;
    timer.start();
    QTest::keySequence(adminPassword, QKeySequence::Paste);
    const double pasteMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    // repaint() paints before it returns; update() would only queue the painting, and the timer
    // would miss it.
    adminPassword->repaint();
    const double repaintMs = double(timer.nsecsElapsed()) / 1e6;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.php"));
    // Set up before the click, since the answer is checked as soon as click() returns.
    const orvane::test::ModalAnswer answer = orvane::test::AnswerNextSaveDialog(path);
    timer.restart();
    saveButton->click();
    const double saveMs = double(timer.nsecsElapsed()) / 1e6;
    if (!answer.Answered())
        return 1;

    std::printf("%-44s %10s\n", "1 MB in the admin password field", "ms");
    std::printf("%-44s %10.1f\n", "paste", pasteMs);
    std::printf("%-44s %10.1f\n", "repaint of the masked field", repaintMs);
    std::printf("%-44s %10.1f\n", "Save, dialog answered by the harness", saveMs);
    std::printf("%-44s %10lld\n", "bytes written", static_cast<long long>(QFileInfo(path).size()));
    // Compares lengths only: a shortened paste still prints its figures, but exits with 1.
    return adminPassword->text().size() == megabyte.size() ? 0 : 1;
}
