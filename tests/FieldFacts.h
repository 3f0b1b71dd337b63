// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

// The eight fields as the window's and the file's users know them, written here independently
// of the product's tables: a typo in the product must make a comparison with these fail.
struct FieldFacts {
    orvane::Field field;
    const char* objectName; // the window's entry field
    const char* caption;    // beside the field, and its accessible name
    const char* variable;   // the PHP variable that the file assigns
    const char* startupText;
    bool masked;
    int rowTop; // within the left panel
    unsigned int focusColour;
};

// In the order in which the fields are read, written and reached with Tab.
inline constexpr FieldFacts kFieldFacts[] = {
    {orvane::Field::Host, "databaseHostField", "Database Host", "$dbhost", "localhost", false, 40,
     0xF7F7F7},
    {orvane::Field::Name, "databaseNameField", "Database Name", "$dbname", "orvanedb", false, 72,
     0xF7F7F7},
    {orvane::Field::User, "databaseUsernameField", "Database Username", "$dbusername", "root",
     false, 104, 0xF7F7F7},
    {orvane::Field::Password, "databasePasswordField", "Database Password", "$dbpassword", "", true,
     136, 0xFFE8E9},
    {orvane::Field::AdminUser, "adminUsernameField", "Admin Username", "$adminusername", "admin",
     false, 192, 0xF7F7F7},
    {orvane::Field::AdminPassword, "adminPasswordField", "Admin Password", "$adminpassword", "",
     true, 224, 0xFFE8E9},
    {orvane::Field::AddMemberPassword, "addMemberPasswordField", "Add Member Page Password",
     "$addmemberpwrd", "", true, 280, 0xFFE8E9},
    {orvane::Field::TablePrefix, "tablePrefixField", "Table Prefix", "$tblprefix", "ov_", false,
     336, 0xF7F7F7},
};

inline constexpr char kWindowTitle[] = "Orvane - Config.php Build";

// The values the window and --write start from, as the file stores them.
inline orvane::ConfigValues StartupValues() {
    orvane::ConfigValues values;
    for (const FieldFacts& facts : kFieldFacts)
        values[facts.field] = facts.startupText;
    return values;
}
