// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/ArgumentParser.h"

#include <algorithm>

namespace orvane {

namespace {

// Matches command-line arguments against a table of options and answers questions about what was
// given. The table is fixed at construction; Parse sorts the arguments into option values, plain
// arguments and unknown names, and the query methods only read what it stored. An option's index
// in the table is also its index in the values and the set flags, so these three vectors must keep
// the same length. Parse goes on after a bad argument and records the trouble, which ErrorText
// reports later.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kWidestNames = 50;
constexpr std::string_view kIndent = "  ";

// Gives "-h, --help" for a switch and "--read <path>" for an option that takes a value.
std::string NamesText(const OptionSpec& option) {
    std::string text;
    for (const std::string& name : option.names) {
        if (!text.empty())
            text += ", ";
        text += (name.size() == 1 ? "-" : "--") + name;
    }
    if (!option.valueName.empty())
        text += " <" + option.valueName + ">";
    return text;
}

// `description` in lines of at most `width` characters, broken at spaces.
std::vector<std::string> Wrapped(std::string_view description, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= description.size()) {
        std::size_t end = description.find(' ', start);
        if (end == std::string_view::npos)
            end = description.size();
        const std::string_view word = description.substr(start, end - start);
        // The 1 is the joining space: at width 10, "Displays" and "help" would need 8 + 1 + 4 =
        // 13, so "help" starts a new line. A word longer than the width is not split.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
        start = end + 1;
    }
    // Pushed even when empty, so that HelpText still lists an option without a description.
    lines.push_back(line);
    return lines;
}

} // namespace

// options_ must stay declared first: members are initialised in declaration order, and the other
// two take their size from it after `options` has been moved from.
ArgumentParser::ArgumentParser(std::vector<OptionSpec> options)
    : options_(std::move(options)), values_(options_.size()), set_(options_.size(), false) {}

const OptionSpec* ArgumentParser::Find(std::string_view name) const {
    const std::size_t index = IndexOf(name);
    return index < options_.size() ? &options_[index] : nullptr;
}

// The table's size stands for "not found", so callers compare before they index.
std::size_t ArgumentParser::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const std::vector<std::string>& names = options_[i].names;
        if (std::find(names.begin(), names.end(), name) != names.end())
            return i;
    }
    return options_.size();
}

void ArgumentParser::Parse(const std::vector<std::string>& arguments) {
    bool onlyPlain = false;
    for (auto at = arguments.begin(); at != arguments.end(); ++at) {
        const std::string& argument = *at;
        if (onlyPlain || argument.size() < 2 || argument.front() != '-') {
            plain_.push_back(argument); // "-" too: it names standard input or output
            continue;
        }
        if (argument == "--") {
            onlyPlain = true;
            continue;
        }
        const std::size_t dashes = argument.compare(0, 2, "--") == 0 ? 2 : 1;
        const std::size_t assign = argument.find('=');
        // Only the first '=' separates: "--mode=640" has dashes 2 and assign 6, so the name is the
        // 4 characters "mode"; a later '=' belongs to the value.
        const std::string name = argument.substr(
            dashes, assign == std::string::npos ? std::string::npos : assign - dashes);
        const std::size_t index = IndexOf(name);
        if (index == options_.size()) {
            // Whether an unknown option takes a value cannot be told, so a word after it is read
            // as an argument of its own.
            unknown_.push_back(name);
            continue;
        }
        set_[index] = true;
        if (options_[index].valueName.empty()) {
            if (assign != std::string::npos)
                error_ = "Unexpected value after '" + argument.substr(0, assign) + "'.";
        } else if (assign != std::string::npos) {
            values_[index].push_back(argument.substr(assign + 1));
        } else if (at + 1 == arguments.end()) {
            error_ = "Missing value after '" + argument + "'.";
        } else {
            // Advancing `at` here keeps the loop from reading the value again as an option; even
            // "--" is taken as a value in this place.
            values_[index].push_back(*++at); // whatever it looks like
        }
    }
}

bool ArgumentParser::IsSet(std::string_view name) const {
    const std::size_t index = IndexOf(name);
    return index < options_.size() && set_[index];
}

bool ArgumentParser::AnySet() const {
    return std::find(set_.begin(), set_.end(), true) != set_.end();
}

std::string ArgumentParser::Value(std::string_view name) const {
    const std::size_t index = IndexOf(name);
    if (index == options_.size())
        return {};
    // An empty value given as "--name=" is still a stored value, so it overrides the default.
    return values_[index].empty() ? options_[index].defaultValue : values_[index].back();
}

std::vector<std::string> ArgumentParser::Values(std::string_view name) const {
    const std::size_t index = IndexOf(name);
    return index < options_.size() ? values_[index] : std::vector<std::string>{};
}

std::string ArgumentParser::ErrorText() const {
    // An error about a value goes before unknown names.
    if (!error_.empty())
        return error_;
    if (unknown_.size() == 1)
        return "Unknown option '" + unknown_.front() + "'.";
    if (unknown_.empty())
        return {};
    std::string names;
    for (const std::string& name : unknown_)
        names += (names.empty() ? "" : ", ") + name;
    return "Unknown options: " + names + ".";
}

std::string ArgumentParser::HelpText(std::string_view program, std::string_view description) const {
    std::size_t namesWidth = 0;
    for (const OptionSpec& option : options_) {
        if (!option.hidden)
            namesWidth = std::max(namesWidth, NamesText(option).size());
    }
    // The cap leaves the text at least 79 - (2 + 50) = 27 characters and keeps the unsigned
    // subtraction below from wrapping.
    namesWidth = std::min(kWidestNames, namesWidth + 1);
    // What follows the names' column and its space, and may fill the 79th column.
    const std::size_t textWidth = kHelpWidth - (kIndent.size() + namesWidth);

    std::string text = "Usage: " + std::string(program) + " [options]\n";
    text += description;
    text += "\n\nOptions:\n";
    for (const OptionSpec& option : options_) {
        if (option.hidden)
            continue;
        std::string names = NamesText(option);
        for (const std::string& line : Wrapped(option.description, textWidth)) {
            // After the first line `names` is empty, so this pads it to blanks and continuation
            // lines align under the text.
            names.resize(namesWidth, ' ');
            text.append(kIndent).append(names).append(1, ' ').append(line).append(1, '\n');
            names.clear();
        }
    }
    return text;
}

} // namespace orvane
