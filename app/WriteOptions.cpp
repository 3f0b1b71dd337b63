// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteOptions.h"

#include "app/FieldOptions.h"
#include "app/FileMode.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

constexpr std::string_view kWrite = "write";
constexpr std::string_view kForce = "force";
constexpr std::string_view kGroup = "group";
constexpr std::string_view kMode = "mode";
constexpr std::string_view kVerbose = "verbose";
constexpr std::string_view kUpdate = "update";
constexpr std::string_view kNewPassword = "new-password";

// Options that end the tool before anything is written.
constexpr std::array<std::string_view, 4> kAnsweringOptions{"help", "help-all", "version", "read"};

// "--name=value", "--name" or "-name": the option's name.
std::string_view OptionName(std::string_view argument) {
    if (argument.empty() || argument.front() != '-')
        return {};
    argument.remove_prefix(argument.substr(0, 2) == "--" ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

std::string Named(std::string_view name) {
    return std::string(name);
}

} // namespace

std::vector<OptionSpec> WriteOptions() {
    std::vector<OptionSpec> options;
    options.push_back(
        {{Named(kWrite)}, "path", "Writes config.php to <path> without a window or display."});
    for (const FieldOption& option : kFieldOptions) {
        if (option.IsPassword())
            continue;
        const std::string startup(StartupText(option.field));
        options.push_back({{Named(option.name)},
                           Named(option.valueName),
                           std::string(Caption(option.field)) + " (default: " + startup + ").",
                           startup});
    }
    options.push_back(
        {{Named(kForce)}, "", "With --write: replaces a file that is already there."});
#ifdef _WIN32
    // Still taken, to be refused with the reason; a Windows file takes its folder's rights.
    constexpr bool kPosixOnly = true;
#else
    constexpr bool kPosixOnly = false;
#endif
    options.push_back({{Named(kGroup)},
                       "group",
                       "With --write: gives the file this group (a name or number), as the file "
                       "takes its name.",
                       "",
                       kPosixOnly});
    options.push_back({{Named(kMode)},
                       "mode",
                       "With --write: gives the file exactly these permissions, as install -m "
                       "takes them (640, u=rw,g=r), as the file takes its name. A new file "
                       "otherwise gets 640 less the umask (umask 077 makes it 600).",
                       "",
                       kPosixOnly});
    options.push_back({{Named(kUpdate)},
                       "",
                       "With --write: starts from the values of the file at <path>, which it "
                       "replaces; the value options change only what they name, and no password "
                       "is read unless --new-password names it."});
    options.push_back({{Named(kNewPassword)},
                       "which",
                       "With --update: reads a new password for database, admin or add-member "
                       "(may be given more than once), one line each in that order."});
    options.push_back({{Named(kVerbose)},
                       "",
                       "With --write: prints one line naming the file written, or saying that it "
                       "already matched."});
    return options;
}

std::optional<std::string> PasswordOptionRefusal(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::string_view name = OptionName(argument);
        for (const FieldOption& option : kFieldOptions) {
            if (option.IsPassword() && name == option.name) {
                return "--" + Named(name) +
                       ": passwords are not taken from the command line, where other users can "
                       "read them. Give the three passwords on standard input, one line each "
                       "(database, admin, add-member page), or type them at the prompts.";
            }
        }
    }
    return std::nullopt;
}

bool WriteRequested(const ArgumentParser& parser) {
    return parser.IsSet(kWrite);
}

std::optional<std::string> OptionNeedingWrite(const ArgumentParser& parser) {
    for (const std::string_view name : {kForce, kGroup, kMode, kUpdate, kNewPassword, kVerbose}) {
        if (parser.IsSet(name))
            return Named(name);
    }
    for (const FieldOption& option : kFieldOptions) {
        if (!option.IsPassword() && parser.IsSet(option.name))
            return Named(option.name);
    }
    return std::nullopt;
}

std::variant<WriteRequest, std::string> ReadWriteRequest(const ArgumentParser& parser) {
    for (const std::string_view name : kAnsweringOptions) {
        if (parser.IsSet(name))
            return "--" + Named(name) + " cannot be used with --write.";
    }
    WriteRequest request;
    request.path = parser.Value(kWrite);
    if (request.path.empty())
        return std::string("--write needs the path of the file to write.");
    request.force = parser.IsSet(kForce);
    request.verbose = parser.IsSet(kVerbose);
    if (parser.IsSet(kGroup))
        request.group = parser.Value(kGroup);
    if (parser.IsSet(kMode)) {
        request.mode = ParseMode(parser.Value(kMode));
        if (!request.mode)
            return "--mode takes permissions as install -m does, such as 640 or u=rw,g=r, not '" +
                   parser.Value(kMode) + "'.";
    }
    request.update = parser.IsSet(kUpdate);
    if (parser.IsSet(kNewPassword) && !request.update)
        return std::string("--new-password is used only with --update.");
    for (const std::string& which : parser.Values(kNewPassword)) {
        const auto named = std::find_if(
            kFieldOptions.begin(), kFieldOptions.end(), [&which](const FieldOption& option) {
                return option.IsPassword() && option.passwordName == which;
            });
        if (named == kFieldOptions.end())
            return "--new-password takes database, admin or add-member, not '" + which + "'.";
        request.newPasswords[named->field] = true;
    }
    if (request.ToStandardOutput()) {
        for (const std::string_view name : {kForce, kGroup, kMode, kUpdate}) {
            if (parser.IsSet(name))
                return "--" + Named(name) + " cannot be used when writing to standard output (-).";
        }
    }
    for (const FieldOption& option : kFieldOptions) {
        if (!option.IsPassword()) {
            request.values[option.field] = parser.Value(option.name);
            request.given[option.field] = parser.IsSet(option.name);
        }
    }
    return request;
}

} // namespace orvane
