// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <array>
#include <string>
#include <string_view>

namespace orvane {

// How a value's assignment line is laid out around it, and whether an empty line precedes it.
struct AssignmentLayout {
    Field field;
    std::string_view variable;
    int spacesBeforeEquals;
    std::string_view textAfterValue;
    bool blankLineBefore;
};

inline constexpr std::array<AssignmentLayout, kFieldCount> kAssignments{{
    {Field::Host, "$dbhost", 5, "\";   // You database host;", false},
    {Field::Name, "$dbname", 5, "\"; // Your database name;", false},
    {Field::User, "$dbusername", 1, "\";            // Your database username;", false},
    {Field::Password, "$dbpassword", 1, "\";            // Your database password (safe);", false},
    {Field::AdminUser, "$adminusername", 1, "\";    // Admin Panel username (read above)", true},
    {Field::AdminPassword, "$adminpassword", 1, "\";    // Admin Panel password (read above)",
     false},
    {Field::AddMemberPassword, "$addmemberpwrd", 1, "\"; // Add Member Page password (read above)",
     true},
    {Field::TablePrefix, "$tblprefix", 2, "\";         //Table prefix.", true},
}};
static_assert(InFieldOrder(kAssignments));

// What comes before the value on its line: `$dbhost     = "`.
inline std::string TextBeforeValue(const AssignmentLayout& layout) {
    std::string text(layout.variable);
    text.append(static_cast<std::size_t>(layout.spacesBeforeEquals), ' ');
    text += "= \"";
    return text;
}

} // namespace orvane
