// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

#include <optional>

namespace orvane {

// Whether the command line only asks a question (--help, --help-all, --version) that the window
// program answers without opening its window: then it needs no display.
bool OnlyAsksQuestions(int argc, char* argv[]);

// Reads what is left of the command line once the application object has taken Qt's own options:
// answers --help, --help-all (with Qt's options) and --version, and refuses anything else with
// the usage line. Returns the exit status when the process must end here; std::nullopt to open
// the window, with the config.php to open in `file` when one was named. Every option of --write
// is the command line program's (orvane-config).
std::optional<int> AnswerWindowCommandLine(QString& file);

} // namespace orvane
