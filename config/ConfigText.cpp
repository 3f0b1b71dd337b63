// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/ConfigText.h"

#include "config/ConfigFields.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

constexpr std::string_view kBannerRule = "// +--------------------------------------+";

// The credit box: each text sits five spaces in, in a field 38 characters wide.
constexpr std::size_t kCreditField = 38;
constexpr std::size_t kCreditIndent = 5;
constexpr std::array<std::string_view, 3> kCredits{
    kProductCredit,
    "https://www.orvane.example",
    "Written by the Orvane developers",
};
// Checked while compiling because CreditLine resizes its field to 38 characters and would silently
// cut a longer text.
static_assert(std::all_of(kCredits.begin(), kCredits.end(),
                          [](std::string_view credit) {
                              return credit.size() <= kCreditField - kCreditIndent;
                          }),
              "a credit text must fit the 33 characters of its box");

// The stated size must match the list: missing entries would become empty lines in the file. The
// text stays inside one PHP comment, so no entry before the closing one may contain its end mark.
// None may start with a field's variable and an equals sign either, or ReadConfigText would take
// it for an assignment.
constexpr std::array<std::string_view, 30> kInstructions{
    "/*",
    "",
    "          READ ALL!!! **IMPORTANT** ",
    "",
    "Fill inside the quotes the necessary information,",
    "Database Host name, Database Name, Database",
    "Username, Database Password and Database tables",
    "prefix. Leave ov_ as table prefix for default.",
    "",
    "-- For Passwords:",
    "",
    "\"$adminusername\" is the username of the admin panel",
    "you may use the personal username.",
    "\"$adminpassword\" is the password of the admin panel",
    "you may use the personal password.",
    "",
    "\"$addmemberpwrd\" is the password of the Add Member",
    "page, this cannot be your personal password because",
    "you will give this password to all members of your",
    "clan so they can register in the orvane...",
    "",
    "NEVER leave default passwords and username, admin",
    "tobex and joinclub...",
    "",
    "Passwords are hidden from everyone, no one can see",
    "them just you! Unless someone else have access to",
    "view this file.",
    "",
    "*/",
    "",
};

// Pads on the right to the full width: a text of 32 characters gets 5 spaces before it and 1
// after, 38 in all.
std::string CreditLine(std::string_view credit) {
    std::string field(kCreditIndent, ' ');
    field += credit;
    field.resize(kCreditField, ' ');
    return "// |" + field + "|";
}

// Uses the same fixed text before and after the value that ReadConfigText compares with, so a
// change to either part makes files written earlier unreadable to it.
std::string AssignmentLine(const FieldDescription& description, std::string_view value) {
    std::string line = TextBeforeValue(description);
    line += EscapePhpString(value);
    line += description.textAfterValue;
    return line;
}

} // namespace

std::string EscapePhpString(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size() + value.size() / 8);
    for (char c : value) {
        // One pass over the original bytes keeps the added backslashes from being escaped again:
        // the four bytes a"b$ become the six bytes a\"b\$.
        if (c == '\\' || c == '"' || c == '$')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string BuildConfigText(const ConfigValues& values) {
    std::string text;
    std::size_t valueBytes = 0;
    for (Field field : kAllFields)
        valueBytes += values[field].size();
    // Only an estimate to save reallocations; the string still grows if more characters need
    // escapes.
    text.reserve(2048 + valueBytes + valueBytes / 8); // the fixed lines, and room for escapes
    auto addLine = [&text](std::string_view line) {
        text += line;
        text += "\r\n";
    };
    addLine("<?php");
    addLine(kBannerRule);
    for (auto credit : kCredits)
        addLine(CreditLine(credit));
    addLine(kBannerRule);
    addLine("");
    for (auto line : kInstructions)
        addLine(line);
    // The order of kFields is the order of the assignments in the file, and its blankLineBefore
    // flags set the gaps, so editing that table changes the bytes produced.
    for (const FieldDescription& description : kFields) {
        if (description.blankLineBefore)
            addLine("");
        addLine(AssignmentLine(description, values[description.field]));
    }
    addLine("");
    addLine("?>");
    return text;
}

} // namespace orvane
