// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/CommandLine.h"

#include "app/ConsoleText.h"
#include "app/QtOptions.h"
#include "app/WriteCommand.h"
#include "app/WriteOptions.h"
#include "config/TextEncoding.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <variant>

namespace orvane {

namespace {

#ifdef Q_OS_WIN
constexpr char kExample[] =
    "orvane-config --write C:\\site\\includes\\config.php --force < passwords.txt";
#else
constexpr char kExample[] =
    "orvane-config --write config.php --group www-data --mode 640 < secrets";
#endif

// --help lists the tool's own options; --help-all adds Qt's.
void AddOptions(QCommandLineParser& parser, bool showQtOptions) {
    parser.setApplicationDescription(
        QStringLiteral(
            "Opens a window in which you type the eight settings of an Orvane clan web\n"
            "site (database host, name, user and password, admin user and password,\n"
            "add-member page password, table prefix) and save them as config.php.\n"
            "\n"
            "With --write, writes the same file without a window or display. The\n"
            "passwords are read from standard input, one line each: database password,\n"
            "admin password, add-member page password (an empty line is an empty\n"
            "password; input that ends before the third line is an error); on a terminal\n"
            "the tool asks for them without echo. They are never taken from the command\n"
            "line. --write - writes the file to standard output. Exit status: 0 written,\n"
            "1 not written (the reason on standard error), 2 wrong usage.\n"
            "\n"
            "Example: ") +
        QLatin1StringView(kExample));
    // Qt's options are single words after one dash, as in every Qt program.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    AddWriteOptions(parser);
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
    PrintText(stderr, text);
}

// The arguments as text. Qt replaces bytes that are not valid text on this system; here they
// stay recognisable, so that a value holding them is refused rather than written changed.
QStringList ArgumentsAsText(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments(); // from the wide command line
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeSystemText(argv[i]);
    return arguments;
#endif
}

// No option of the tool's own: only Qt's (for the window's application object), or none.
bool OnlyQtOptions(const QCommandLineParser& parser) {
    if (!parser.positionalArguments().isEmpty())
        return false;
    if (parser.optionNames().isEmpty())
        return true;
    QStringList qtNames;
    for (const QCommandLineOption& option : QtOwnOptions())
        qtNames << option.names();
    for (const QString& name : parser.optionNames()) {
        if (!qtNames.contains(name))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> AnswerCommandLine(int& argc, char* argv[]) {
    // A core application object gives the parser's help text the program's name (and on
    // Windows the arguments) without touching the display; the window's application object is
    // made after it is gone. Parsing itself needs none: started as a user starts it, the tool
    // goes on to its window without one, which would cost the window's first frame time.
    std::optional<QCoreApplication> application;
#ifdef Q_OS_WIN
    application.emplace(argc, argv);
#endif
    QCommandLineParser parser;
    AddOptions(parser, false);
    const QStringList arguments = ArgumentsAsText(argc, argv);
    const std::optional<QString> refusal = PasswordOptionRefusal(arguments);
    const bool parsed = !refusal && parser.parse(arguments);
    if (parsed && OnlyQtOptions(parser))
        return std::nullopt;
    if (!application)
        application.emplace(argc, argv);

    if (refusal) {
        PrintError(*refusal, parser);
        return 2;
    }
    if (!parsed) {
        PrintError(parser.errorText(), parser);
        return 2;
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        PrintError(QStringLiteral("Unexpected argument '%1'.").arg(extra.first()), parser);
        return 2;
    }
    if (WriteRequested(parser)) {
        const std::variant<WriteRequest, QString> request = ReadWriteRequest(parser);
        if (const QString* error = std::get_if<QString>(&request)) {
            PrintError(*error, parser);
            return 2;
        }
        return RunWriteCommand(std::get<WriteRequest>(request));
    }
    if (const std::optional<QString> option = OptionNeedingWrite(parser)) {
        PrintError(QStringLiteral("--%1 is used only with --write.").arg(*option), parser);
        return 2;
    }
    // The help text, then where to read more: the zip has no manual page, but a README.
    const auto showHelp = [](const QCommandLineParser& shown) {
#ifdef Q_OS_WIN
        const QString more = QStringLiteral("\nMore in README.txt, beside orvane-config.exe\n");
#else
        const QString more = QStringLiteral("\nMore in the manual: man orvane-config\n");
#endif
        PrintText(stdout, shown.helpText() + more);
        return 0;
    };
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser everything;
        AddOptions(everything, true);
        return showHelp(everything);
    }
    if (parser.isSet(QStringLiteral("help")))
        return showHelp(parser);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    return std::nullopt;
}

} // namespace orvane
