// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The least any Qt Widgets window with text costs: one label in a window. Start-up figures of
// the tool are given as ratios to this.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Baseline"));
    window.show();
    return QApplication::exec();
}
