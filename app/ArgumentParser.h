// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One option of the command line: its names ("h", "help": one letter is written "-h", longer
// "--help"), the name of its value (empty for a switch), what --help says of it, and what
// Value() gives when it is not there; a hidden one is taken but not listed.
struct OptionSpec {
    std::vector<std::string> names;
    std::string valueName;
    std::string description;
    std::string defaultValue{};
    bool hidden = false;
};

// Reads a command line as the window program's Qt parser reads one, so that both programs take
// the same words the same way: every option may be written "--name" or "-name", a value follows
// as the next argument or after "=", "--" makes every later argument a plain one, and options
// and plain arguments may come in any order. A name is taken only whole (no abbreviations).
class ArgumentParser {
public:
    explicit ArgumentParser(std::vector<OptionSpec> options);

    // `arguments` without the program's name.
    void Parse(const std::vector<std::string>& arguments);

    bool IsSet(std::string_view name) const;
    // Whether any option of the table was given.
    bool AnySet() const;
    // The value last given, or the option's default.
    std::string Value(std::string_view name) const;
    // Every value given, in order.
    std::vector<std::string> Values(std::string_view name) const;
    const std::vector<std::string>& PlainArguments() const { return plain_; }
    bool HasUnknownOptions() const { return !unknown_.empty(); }
    // The first reason to refuse the command line ("Unknown option 'x'.", "Missing value after
    // '--write'."); empty when there is none.
    std::string ErrorText() const;

    // "Usage: <program> [options]", the description, then each option with its text, wrapped to
    // 79 columns.
    std::string HelpText(std::string_view program, std::string_view description) const;

private:
    const OptionSpec* Find(std::string_view name) const;
    std::size_t IndexOf(std::string_view name) const;

    std::vector<OptionSpec> options_;
    std::vector<std::vector<std::string>> values_; // per option, every value given, in order
    std::vector<bool> set_;
    std::vector<std::string> plain_;
    std::vector<std::string> unknown_;
    std::string error_;
};

} // namespace orvane
