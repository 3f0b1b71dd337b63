// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/FieldRows.h"

namespace orvane {

namespace {

constexpr QRgb kFieldFocus = 0xF7F7F7;
constexpr QRgb kPasswordFocus = 0xFFE8E9;

constexpr std::array<FieldRow, kFieldCount> kRows{{
    {Field::Host, "databaseHostField", 40, false, kFieldFocus},
    {Field::Name, "databaseNameField", 72, false, kFieldFocus},
    {Field::User, "databaseUsernameField", 104, false, kFieldFocus},
    {Field::Password, "databasePasswordField", 136, true, kPasswordFocus},
    {Field::AdminUser, "adminUsernameField", 192, false, kFieldFocus},
    {Field::AdminPassword, "adminPasswordField", 224, true, kPasswordFocus},
    {Field::AddMemberPassword, "addMemberPasswordField", 280, true, kPasswordFocus},
    {Field::TablePrefix, "tablePrefixField", 336, false, kFieldFocus},
}};
static_assert(InFieldOrder(kRows));

} // namespace

const FieldRow& Row(Field field) {
    return kRows[IndexOf(field)];
}

} // namespace orvane
