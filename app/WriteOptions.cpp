// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteOptions.h"

#include "app/FileMode.h"

#include <array>

namespace orvane {

namespace {

constexpr std::string_view kWrite = "write";
constexpr std::string_view kForce = "force";
constexpr std::string_view kGroup = "group";
constexpr std::string_view kMode = "mode";
constexpr std::string_view kVerbose = "verbose";

// Options that end the tool before anything is written.
constexpr std::array<std::string_view, 3> kAnsweringOptions{"help", "help-all", "version"};

struct ValueOption {
    Field field;
    std::string_view name;
    std::string_view valueName;
};

// Named after the captions beside the window's fields.
constexpr std::array<ValueOption, 5> kValueOptions{{
    {Field::Host, "database-host", "host"},
    {Field::Name, "database-name", "name"},
    {Field::User, "database-user", "user"},
    {Field::AdminUser, "admin-user", "user"},
    {Field::TablePrefix, "table-prefix", "prefix"},
}};

constexpr std::array<std::string_view, 3> kPasswordOptions{
    "database-password",
    "admin-password",
    "add-member-password",
};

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
    for (const ValueOption& option : kValueOptions) {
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
    options.push_back(
        {{Named(kVerbose)}, "", "With --write: prints one line naming the file written."});
    return options;
}

std::optional<std::string> PasswordOptionRefusal(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::string_view name = OptionName(argument);
        for (const std::string_view password : kPasswordOptions) {
            if (name == password) {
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
    for (const std::string_view name : {kForce, kGroup, kMode, kVerbose}) {
        if (parser.IsSet(name))
            return Named(name);
    }
    for (const ValueOption& option : kValueOptions) {
        if (parser.IsSet(option.name))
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
    if (request.ToStandardOutput()) {
        for (const std::string_view name : {kForce, kGroup, kMode}) {
            if (parser.IsSet(name))
                return "--" + Named(name) + " cannot be used when writing to standard output (-).";
        }
    }
    for (const ValueOption& option : kValueOptions)
        request.values[option.field] = parser.Value(option.name);
    return request;
}

} // namespace orvane
