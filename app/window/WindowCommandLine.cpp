// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/window/WindowCommandLine.h"

#include "app/ConsoleText.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace orvane {

namespace {

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Opens a window in which you type the eight settings of an Orvane clan web\n"
        "site and save them as config.php; given a config.php, with its values. Qt's\n"
        "options (--help-all lists them) are taken here; writing the file without a\n"
        "window: orvane-config --help"));
    // Qt's options are single words after one dash, as in every Qt program.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
}

#ifdef Q_OS_WIN
// The zip has no manual page, but a README.
constexpr auto kMore = "\nMore in README.txt, beside orvane-config.exe\n";
#else
constexpr auto kMore = "\nMore in the manual: man orvane-config\n";
#endif

void Print(std::FILE* stream, const QString& text) {
    PrintText(stream, text.toStdString());
}

} // namespace

bool OnlyAsksQuestions(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        name += std::strncmp(name, "--", 2) == 0 ? 2 : name[0] == '-' ? 1 : 0;
#ifdef Q_OS_WIN
        const auto questions = {"?", "h", "help", "help-all", "v", "version"};
#else
        const auto questions = {"h", "help", "help-all", "v", "version"};
#endif
        for (const char* question : questions) {
            if (std::strcmp(name, question) == 0)
                return true;
        }
    }
    return false;
}

std::optional<int> AnswerWindowCommandLine(QString& file) {
    QCommandLineParser parser;
    AddOptions(parser);
    const QStringList arguments = QCoreApplication::arguments();
    // The error, then the usage line of the help text.
    const auto refuse = [&parser](const QString& error) {
        Print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + error +
                          QLatin1Char('\n') + parser.helpText().section(QLatin1Char('\n'), 0, 0) +
                          QLatin1Char('\n'));
        return 2;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (const QStringList files = parser.positionalArguments(); files.size() > 1)
        return refuse(QStringLiteral("Unexpected argument '%1'.").arg(files.at(1)));
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(arguments); // prints the help with Qt's options, and ends the program
    if (parser.isSet(QStringLiteral("help"))) {
        Print(stdout, parser.helpText() + QString::fromLatin1(kMore));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        file = parser.positionalArguments().constFirst();
    return std::nullopt;
}

} // namespace orvane
