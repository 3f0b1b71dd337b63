// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QApplication>

#include <memory>

namespace orvane {

// Makes the application object, which opens the display. Qt's lines meanwhile (about its
// platform plugin) are held back and passed on once it has started. When no plugin can start,
// Qt would end the process with its fatal message; instead, one line says that the display
// cannot be opened, with the plugin's own reason, and the process ends with status 1. With
// `quiet`, the lines held back are dropped instead: the program only answers a question.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char* argv[], bool quiet = false);

} // namespace orvane
