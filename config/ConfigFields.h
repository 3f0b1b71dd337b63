// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The eight settings that the user types, in the order in which they are read and written.
enum class Field {
    Host,
    Name,
    User,
    Password,
    AdminUser,
    AdminPassword,
    AddMemberPassword,
    TablePrefix,
};

// Everything the tool knows of a field, for the window, the command line and the file alike.
struct FieldDescription {
    Field field;
    std::string_view caption;     // beside the window's field, at its prompt and in messages
    std::string_view startupText; // its value when the tool starts
    // A secret is masked in the window, typed without echo at the prompt or read from standard
    // input, and never taken from the command line, where other users can read it.
    bool secret;
    // The command line's name for it: the option that gives its value and the name of its line
    // in what --read prints. A secret's ends in "-password"; what comes before is its name for
    // --new-password.
    std::string_view optionName;
    // Its line in the file: `$dbhost     = "localhost";   // You database host;`.
    std::string_view variable;
    int spacesBeforeEquals;
    std::string_view textAfterValue;
    bool blankLineBefore;
};

inline constexpr std::array kFields{
    FieldDescription{Field::Host, "Database Host", "localhost", false, "database-host", "$dbhost",
                     5, "\";   // You database host;", false},
    FieldDescription{Field::Name, "Database Name", "orvanedb", false, "database-name", "$dbname", 5,
                     "\"; // Your database name;", false},
    FieldDescription{Field::User, "Database Username", "root", false, "database-user",
                     "$dbusername", 1, "\";            // Your database username;", false},
    FieldDescription{Field::Password, "Database Password", "", true, "database-password",
                     "$dbpassword", 1, "\";            // Your database password (safe);", false},
    FieldDescription{Field::AdminUser, "Admin Username", "admin", false, "admin-user",
                     "$adminusername", 1, "\";    // Admin Panel username (read above)", true},
    FieldDescription{Field::AdminPassword, "Admin Password", "", true, "admin-password",
                     "$adminpassword", 1, "\";    // Admin Panel password (read above)", false},
    FieldDescription{Field::AddMemberPassword, "Add Member Page Password", "", true,
                     "add-member-password", "$addmemberpwrd", 1,
                     "\"; // Add Member Page password (read above)", true},
    FieldDescription{Field::TablePrefix, "Table Prefix", "ov_", false, "table-prefix", "$tblprefix",
                     2, "\";         //Table prefix.", true},
};
inline constexpr std::size_t kFieldCount = kFields.size();

constexpr std::size_t IndexOf(Field field) {
    return static_cast<std::size_t>(field);
}

// Whether a table with one row per field (each row naming its `field`) lists them all in the
// enum's order, so that a row can be found by IndexOf.
template <typename Row, std::size_t N> constexpr bool InFieldOrder(const std::array<Row, N>& rows) {
    if (N != kFieldCount)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (IndexOf(rows[i].field) != i)
            return false;
    }
    return true;
}
static_assert(InFieldOrder(kFields));

constexpr bool EveryOptionOfASecretNamesAPassword() {
    for (const FieldDescription& description : kFields) {
        if (description.secret && !description.optionName.ends_with("-password"))
            return false;
    }
    return true;
}
static_assert(EveryOptionOfASecretNamesAPassword());

// Every field, in order.
inline constexpr std::array<Field, kFieldCount> kAllFields = [] {
    std::array<Field, kFieldCount> all{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        all[i] = kFields[i].field;
    return all;
}();

constexpr const FieldDescription& Describe(Field field) {
    return kFields[IndexOf(field)];
}

constexpr std::string_view Caption(Field field) {
    return Describe(field).caption;
}

constexpr std::string_view StartupText(Field field) {
    return Describe(field).startupText;
}

constexpr bool IsSecret(Field field) {
    return Describe(field).secret;
}

// What comes before the value on its line: `$dbhost     = "`.
std::string TextBeforeValue(const FieldDescription& description);

// One item per field, looked up by the field itself.
template <typename T> class FieldMap {
public:
    T& operator[](Field field) { return items_[IndexOf(field)]; }
    const T& operator[](Field field) const { return items_[IndexOf(field)]; }
    void Fill(const T& item) { items_.fill(item); }
    friend bool operator==(const FieldMap&, const FieldMap&) = default;

private:
    std::array<T, kFieldCount> items_{};
};

// The eight values as the bytes that go into the file (the system's 8-bit text).
struct ConfigValues : FieldMap<std::string> {};

} // namespace orvane
