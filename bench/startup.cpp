// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// The tool's start-up as app/main.cpp runs it, the same window from the same library, ended by
// the first-frame mark. Left out: the command line (none is given) and the private settings
// folder (a mkdir that the ending at the first frame would leave behind in /tmp).
#include "bench/FirstFrameMark.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SetUpApplication();
    MainWindow window;
    MarkFirstFrame(&window);
    window.show();
    return QApplication::exec();
}
