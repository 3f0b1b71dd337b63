// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/ConfigReader.h"

#include "config/ConfigFields.h"

#include <optional>

namespace orvane {

namespace {

// Ends the reading by throwing. A `line` of 0 means that the refusal concerns the whole file, and
// the message then names no line; real lines count from 1.
[[noreturn]] void Refuse(std::string_view shownPath, std::size_t line, std::string_view reason) {
    std::string message = "Cannot read \"" + std::string(shownPath) + "\". ";
    if (line != 0)
        message += "Line " + std::to_string(line) + ": ";
    throw ConfigFormatError(message + std::string(reason));
}

// The field whose variable `line` assigns, if it is an assignment of one at all: the variable at
// the start (after any spaces), then spaces or the equals sign.
std::optional<Field> AssignedField(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] != '$')
        return std::nullopt;
    line.remove_prefix(start);
    for (const FieldDescription& description : kFields) {
        // A longer name that merely starts with this one fails the sign test below, as its next
        // character is neither a blank nor '=', and the search goes on with the other fields.
        if (line.substr(0, description.variable.size()) != description.variable)
            continue;
        const std::string_view rest = line.substr(description.variable.size());
        const std::size_t sign = rest.find_first_not_of(" \t");
        if (sign != std::string_view::npos && rest[sign] == '=' &&
            rest.substr(sign, 2) != "==") // a comparison assigns nothing
            return description.field;
    }
    return std::nullopt;
}

// The value between the quotes with the escapes that the tool writes undone; nullopt when PHP
// could read it otherwise.
std::optional<std::string> Unescaped(std::string_view escaped) {
    std::string value;
    value.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // Only bare characters get here, since the branch below steps over an escaped one together
        // with its backslash. In PHP a bare quote would end the string and a bare dollar sign
        // could insert a variable.
        if (c == '"' || c == '$')
            return std::nullopt;
        if (c == '\\') {
            // A backslash in last place would escape the closing quote in PHP, and the string
            // would run on past it.
            if (i + 1 == escaped.size())
                return std::nullopt;
            const char next = escaped[++i];
            // PHP turns pairs such as \n into another character and keeps the backslash of unknown
            // ones. Only the three pairs that EscapePhpString makes have one sure reading here.
            if (next != '\\' && next != '"' && next != '$')
                return std::nullopt;
            value += next;
            continue;
        }
        value += c;
    }
    return value;
}

} // namespace

ConfigValues ReadConfigText(std::string_view text, std::string_view shownPath) {
    if (text.size() > kLargestConfigFile)
        Refuse(shownPath, 0,
               "It is larger than 64 KiB, which no configuration file of this tool is");
    ConfigValues values;
    FieldMap<std::size_t> lineOf; // 0 until the field's line is found
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line feed this lands beyond the text and ends the loop; after
        // a final line feed it equals the size, so no extra empty line is counted.
        start = end + 1;
        ++number;
        // Lines ending in LF alone are accepted as well; a CR left in place would make the
        // comparison with the text after the value fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::optional<Field> field = AssignedField(line);
        if (!field)
            continue;
        const FieldDescription& description = Describe(*field);
        std::string variable(description.variable);
        if (lineOf[*field] != 0)
            Refuse(shownPath, number,
                   variable + " is set again (first on line " + std::to_string(lineOf[*field]) +
                       "), so PHP would read the later value");
        lineOf[*field] = number;
        const std::string before = TextBeforeValue(description);
        // AssignedField is deliberately looser than this: it also finds an indented or differently
        // spaced assignment, which PHP would obey, so that it is refused here instead of being
        // skipped as an unrelated line.
        if (line.substr(0, before.size()) != before)
            Refuse(shownPath, number,
                   variable.append(" is not set as this tool writes it: '")
                       .append(before)
                       .append("' must begin the line"));
        const std::string_view after = description.textAfterValue;
        // The length is tested first so that the subtraction cannot wrap below zero and the two
        // fixed parts cannot share characters: with 10 before and 2 after, a line needs at least
        // 12, and exactly 12 means an empty value.
        if (line.size() < before.size() + after.size() ||
            line.substr(line.size() - after.size()) != after)
            Refuse(shownPath, number,
                   "after the value of " + variable + " comes other text than this tool writes ('" +
                       std::string(after) + "')");
        const std::optional<std::string> value =
            Unescaped(line.substr(before.size(), line.size() - before.size() - after.size()));
        if (!value)
            Refuse(shownPath, number,
                   "the value of " + variable +
                       " holds a \" or $ without a backslash, or a "
                       "backslash before another character, so PHP may read another value");
        values[*field] = *value;
    }
    // Runs after the whole text is read, since the assignments may come in any order; the first
    // missing field in kFields order is the one named.
    for (const FieldDescription& description : kFields) {
        if (lineOf[description.field] == 0)
            Refuse(shownPath, 0,
                   "It has no line that sets " + std::string(description.variable) +
                       ", so it is not a config.php of this tool");
    }
    return values;
}

} // namespace orvane
