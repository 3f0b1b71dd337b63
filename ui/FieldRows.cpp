// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/FieldRows.h"

namespace orvane {

namespace {

// Looks up a field's row by its index in a constant table and picks its focus colour by whether it
// is secret.
constexpr QRgb kFieldFocus = 0xF7F7F7;
constexpr QRgb kPasswordFocus = 0xFFE8E9;

// Rows lie 32 pixels apart within a group and 56 across groups, as from 136 to 192.
constexpr std::array<FieldRow, kFieldCount> kRows{{
    {Field::Host, "databaseHostField", 40},
    {Field::Name, "databaseNameField", 72},
    {Field::User, "databaseUsernameField", 104},
    {Field::Password, "databasePasswordField", 136},
    {Field::AdminUser, "adminUsernameField", 192},
    {Field::AdminPassword, "adminPasswordField", 224},
    {Field::AddMemberPassword, "addMemberPasswordField", 280},
    {Field::TablePrefix, "tablePrefixField", 336},
}};
// Row() does not compare fields, so a misplaced entry would give another field's name and
// position.
static_assert(InFieldOrder(kRows));

} // namespace

const FieldRow& Row(Field field) {
    return kRows[IndexOf(field)];
}

QRgb FocusColour(Field field) {
    return IsSecret(field) ? kPasswordFocus : kFieldFocus;
}

} // namespace orvane
