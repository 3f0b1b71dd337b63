// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/CommandLine.h"

#include "app/QtOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// --help lists the tool's own options; --help-all adds Qt's.
void AddOptions(QCommandLineParser& parser, bool showQtOptions) {
    parser.setApplicationDescription(
        QStringLiteral("Opens a window in which you type the eight settings of an Orvane clan web\n"
                       "site (database host, name, user and password, admin user and password,\n"
                       "add-member page password, table prefix) and save them as config.php."));
    // Qt's options are single words after one dash, as in every Qt program.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    for (QCommandLineOption& option : QtOwnOptions()) {
        if (!showQtOptions)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The error, then the usage line of the help text.
void PrintError(const QString& error, const QCommandLineParser& parser) {
    const QString text = QCoreApplication::applicationName() + QStringLiteral(": ") + error +
                         QLatin1Char('\n') + parser.helpText().section(QLatin1Char('\n'), 0, 0) +
                         QLatin1Char('\n');
    std::fputs(qPrintable(text), stderr);
}

} // namespace

std::optional<int> AnswerCommandLine(int& argc, char* argv[]) {
    // A core application object gives the parser the program's name and arguments without
    // touching the display; the window's application object is made after it is gone.
    const QCoreApplication application(argc, argv);

    QCommandLineParser parser;
    AddOptions(parser, false);
    if (!parser.parse(QCoreApplication::arguments())) {
        PrintError(parser.errorText(), parser);
        return 2;
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        PrintError(QStringLiteral("Unexpected argument '%1'.").arg(extra.first()), parser);
        return 2;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser everything;
        AddOptions(everything, true);
        everything.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    return std::nullopt;
}
