// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <array>
#include <string_view>

namespace orvane {

// Each field as the command line names it, after the captions beside the window's fields: an
// option that gives its value (never a password's: those come from standard input), and the
// name of its line in what --read prints; a password's name for --new-password.
struct FieldOption {
    Field field;
    std::string_view name;
    std::string_view valueName;    // for --help; empty for a password
    std::string_view passwordName; // empty for a value that is not a password

    constexpr bool IsPassword() const { return !passwordName.empty(); }
};

inline constexpr std::array<FieldOption, kFieldCount> kFieldOptions{{
    {Field::Host, "database-host", "host", ""},
    {Field::Name, "database-name", "name", ""},
    {Field::User, "database-user", "user", ""},
    {Field::Password, "database-password", "", "database"},
    {Field::AdminUser, "admin-user", "user", ""},
    {Field::AdminPassword, "admin-password", "", "admin"},
    {Field::AddMemberPassword, "add-member-password", "", "add-member"},
    {Field::TablePrefix, "table-prefix", "prefix", ""},
}};
static_assert(InFieldOrder(kFieldOptions));

} // namespace orvane
