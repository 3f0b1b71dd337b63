// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteOptions.h"

#include "app/FileMode.h"
#include "app/UsageError.h"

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

constexpr std::string_view kPasswordSuffix = "-password";

// A secret's name for --new-password: its option's name without "-password".
std::string_view PasswordName(const FieldDescription& description) {
    return description.optionName.substr(0, description.optionName.size() - kPasswordSuffix.size());
}

// What --help calls a value: its option's last word ("--database-host <host>").
std::string ValueName(const FieldDescription& description) {
    return Named(description.optionName.substr(description.optionName.rfind('-') + 1));
}

// The secrets' names for --new-password, in order: "database, admin or add-member".
std::string PasswordNames(std::string_view lastJoin) {
    std::vector<std::string_view> names;
    for (const FieldDescription& description : kFields) {
        if (description.secret)
            names.push_back(PasswordName(description));
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0)
            text += i + 1 == names.size() ? lastJoin : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

std::vector<OptionSpec> WriteOptions() {
    std::vector<OptionSpec> options;
    options.push_back(
        {{Named(kWrite)}, "path", "Writes config.php to <path> without a window or display."});
    for (const FieldDescription& description : kFields) {
        if (description.secret)
            continue;
        const std::string startup(description.startupText);
        options.push_back({{Named(description.optionName)},
                           ValueName(description),
                           Named(description.caption) + " (default: " + startup + ").",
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
                       "With --update: reads a new password for " + PasswordNames(" or ") +
                           " (may be given more than once), one line each in that order."});
    options.push_back({{Named(kVerbose)},
                       "",
                       "With --write: prints one line naming the file written, or saying that it "
                       "already matched."});
    return options;
}

void RefusePasswordOptions(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::string_view name = OptionName(argument);
        for (const FieldDescription& description : kFields) {
            if (description.secret && name == description.optionName) {
                throw UsageError("--" + Named(name) +
                                 ": passwords are not taken from the command line, where other "
                                 "users can read them. Give the passwords on standard input, one "
                                 "line each (" +
                                 PasswordNames(", ") + "), or type them at the prompts.");
            }
        }
    }
}

bool WriteRequested(const ArgumentParser& parser) {
    return parser.IsSet(kWrite);
}

std::optional<std::string> OptionNeedingWrite(const ArgumentParser& parser) {
    for (const std::string_view name : {kForce, kGroup, kMode, kUpdate, kNewPassword, kVerbose}) {
        if (parser.IsSet(name))
            return Named(name);
    }
    for (const FieldDescription& description : kFields) {
        if (!description.secret && parser.IsSet(description.optionName))
            return Named(description.optionName);
    }
    return std::nullopt;
}

WriteRequest ReadWriteRequest(const ArgumentParser& parser) {
    for (const std::string_view name : kAnsweringOptions) {
        if (parser.IsSet(name))
            throw UsageError("--" + Named(name) + " cannot be used with --write.");
    }
    WriteRequest request;
    request.path = parser.Value(kWrite);
    if (request.path.empty())
        throw UsageError("--write needs the path of the file to write.");
    request.force = parser.IsSet(kForce);
    request.verbose = parser.IsSet(kVerbose);
    if (parser.IsSet(kGroup))
        request.group = parser.Value(kGroup);
    if (parser.IsSet(kMode)) {
        request.mode = ParseMode(parser.Value(kMode));
        if (!request.mode)
            throw UsageError(
                "--mode takes permissions as install -m does, such as 640 or u=rw,g=r, not '" +
                parser.Value(kMode) + "'.");
    }
    request.update = parser.IsSet(kUpdate);
    if (parser.IsSet(kNewPassword) && !request.update)
        throw UsageError("--new-password is used only with --update.");
    for (const std::string& which : parser.Values(kNewPassword)) {
        const auto named =
            std::find_if(kFields.begin(), kFields.end(), [&which](const FieldDescription& secret) {
                return secret.secret && PasswordName(secret) == which;
            });
        if (named == kFields.end())
            throw UsageError("--new-password takes " + PasswordNames(" or ") + ", not '" + which +
                             "'.");
        request.newPasswords[named->field] = true;
    }
    if (request.ToStandardOutput()) {
        for (const std::string_view name : {kForce, kGroup, kMode, kUpdate}) {
            if (parser.IsSet(name))
                throw UsageError("--" + Named(name) +
                                 " cannot be used when writing to standard output (-).");
        }
    }
    for (const FieldDescription& description : kFields) {
        if (!description.secret) {
            request.values[description.field] = parser.Value(description.optionName);
            request.given[description.field] = parser.IsSet(description.optionName);
        }
    }
    return request;
}

} // namespace orvane
