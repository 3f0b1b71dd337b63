// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/CommandLine.h"

#include "app/ArgumentParser.h"
#include "app/ConsoleText.h"
#include "app/ProgramName.h"
#include "app/ReadCommand.h"
#include "app/UsageError.h"
#include "app/WriteCommand.h"
#include "app/WriteOptions.h"

#include <cstdlib>

namespace orvane {

namespace {

#ifdef _WIN32
constexpr std::string_view kExample =
    "orvane-config --write C:\\site\\includes\\config.php --force < passwords.txt\n"
    "\n"
    "A file written before is changed from its own values; no password is read\n"
    "unless --new-password names it:\n"
    "  orvane-config --write config.php --update --new-password database < new.txt\n"
    "  orvane-config --write config.php --update --database-host db2.internal\n"
    "  orvane-config --read config.php | findstr /b table-prefix=";
// Where to read more: the zip has no manual page, but a README.
constexpr std::string_view kMore = "\nMore in README.txt, beside orvane-config.exe\n";
#else
constexpr std::string_view kExample =
    "orvane-config --write config.php --group www-data --mode 640 < secrets\n"
    "\n"
    "A file written before is changed from its own values; no password is read\n"
    "unless --new-password names it:\n"
    "  printf '%s\\n' \"$new_password\" | orvane-config --write config.php --update \\\n"
    "      --new-password database\n"
    "  orvane-config --write config.php --update --database-host db2.internal\n"
    "  orvane-config --read config.php | sed -n 's/^table-prefix=//p'";
constexpr std::string_view kMore = "\nMore in the manual: man orvane-config\n";
#endif

constexpr std::string_view kDescription =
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
    "Example: ";

// The options that answer without writing; --help-all is answered by the window program, which
// knows Qt's options too.
std::vector<OptionSpec> ToolOptions() {
    std::vector<OptionSpec> options{
#ifdef _WIN32
        {{"?", "h", "help"}, "", "Displays help on commandline options."},
#else
        {{"h", "help"}, "", "Displays help on commandline options."},
#endif
        {{"help-all"}, "", "Displays help including Qt specific options."},
        {{"v", "version"}, "", "Displays version information."},
        {{"read"},
         "path",
         "Prints the eight values of the config.php at <path>, passwords included, one "
         "option-name=value line each."},
    };
    for (OptionSpec& option : WriteOptions())
        options.push_back(std::move(option));
    return options;
}

// Whether no option of the tool's own was given besides those that answer (--help, --version).
bool OnlyAnsweringOptions(const ArgumentParser& parser) {
    return !WriteRequested(parser) && !OptionNeedingWrite(parser) && !parser.IsSet("read");
}

// Whether the window program could open a window: on X11 and Wayland only with a display named
// in the environment or on the command line. Without one an option that is not the tool's own
// is refused here, as a mistyped --write is far likelier on a server than an option of Qt's.
bool WindowCouldOpen([[maybe_unused]] const std::vector<std::string>& arguments) {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return true;
    }
    ArgumentParser qtDisplayOptions({{{"platform"}, "name", ""}, {{"display"}, "name", ""}});
    qtDisplayOptions.Parse(arguments);
    return qtDisplayOptions.IsSet("platform") || qtDisplayOptions.IsSet("display");
#endif
}

// Answers a command line that `parser` has read, or throws a UsageError that refuses it.
std::optional<int> Answer(const ArgumentParser& parser, std::string_view program,
                          const std::string& description,
                          const std::vector<std::string>& arguments) {
    // Qt's options (and their values) are the window program's: it takes them or refuses them.
    // Nothing but the config.php to open, if that.
    const bool onlyAFile =
        !parser.AnySet() && parser.ErrorText().empty() && parser.PlainArguments().size() <= 1;
    if (onlyAFile || (OnlyAnsweringOptions(parser) && parser.IsSet("help-all")) ||
        (OnlyAnsweringOptions(parser) && parser.HasUnknownOptions() && WindowCouldOpen(arguments)))
        return std::nullopt;
    if (const std::string error = parser.ErrorText(); !error.empty())
        throw UsageError(error);
    // One config.php may be given to the window, none to the tool's own options.
    if (const std::vector<std::string>& plain = parser.PlainArguments(); !plain.empty())
        throw UsageError("Unexpected argument '" + plain[parser.AnySet() ? 0 : 1] + "'.");
    if (WriteRequested(parser))
        return RunWriteCommand(ReadWriteRequest(parser));
    if (const std::optional<std::string> option = OptionNeedingWrite(parser))
        throw UsageError("--" + *option + " is used only with --write.");
    if (parser.IsSet("read")) {
        for (const char* answering : {"help", "help-all", "version"}) {
            if (parser.IsSet(answering))
                throw UsageError("--" + std::string(answering) + " cannot be used with --read.");
        }
        if (parser.Value("read").empty())
            throw UsageError("--read needs the path of the file to read.");
        return RunReadCommand(parser.Value("read"));
    }
    if (parser.IsSet("help")) {
        PrintText(stdout, parser.HelpText(program, description) + std::string(kMore));
        return 0;
    }
    PrintText(stdout, std::string(kProgramName) + " " ORVANE_VERSION "\n"); // --version
    return 0;
}

} // namespace

std::optional<int> AnswerCommandLine(std::string_view program,
                                     const std::vector<std::string>& arguments) {
    ArgumentParser parser(ToolOptions());
    const std::string description = std::string(kDescription) + std::string(kExample);
    try {
        RefusePasswordOptions(arguments);
        parser.Parse(arguments);
        return Answer(parser, program, description, arguments);
    } catch (const UsageError& error) {
        // The error, then the usage line of the help text.
        const std::string help = parser.HelpText(program, description);
        PrintText(stderr, std::string(kProgramName) + ": " + error.what() + "\n" +
                              help.substr(0, help.find('\n') + 1));
        return 2;
    }
}

} // namespace orvane
