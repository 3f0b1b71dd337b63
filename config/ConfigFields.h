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

inline constexpr std::array kAllFields{
    Field::Host,
    Field::Name,
    Field::User,
    Field::Password,
    Field::AdminUser,
    Field::AdminPassword,
    Field::AddMemberPassword,
    Field::TablePrefix,
};
inline constexpr std::size_t kFieldCount = kAllFields.size();

constexpr std::size_t IndexOf(Field field) {
    return static_cast<std::size_t>(field);
}

// Whether a table with one row per field (each row naming its `field`) lists them all in the
// order of kAllFields, so that a row can be found by IndexOf.
template <typename Row, std::size_t N> constexpr bool InFieldOrder(const std::array<Row, N>& rows) {
    if (N != kFieldCount)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].field != kAllFields[i])
            return false;
    }
    return true;
}

// How each value is named to the user (beside its field, in messages) and its text when the
// tool starts.
struct FieldText {
    Field field;
    std::string_view caption;
    std::string_view startupText;
};

inline constexpr std::array<FieldText, kFieldCount> kFieldTexts{{
    {Field::Host, "Database Host", "localhost"},
    {Field::Name, "Database Name", "orvanedb"},
    {Field::User, "Database Username", "root"},
    {Field::Password, "Database Password", ""},
    {Field::AdminUser, "Admin Username", "admin"},
    {Field::AdminPassword, "Admin Password", ""},
    {Field::AddMemberPassword, "Add Member Page Password", ""},
    {Field::TablePrefix, "Table Prefix", "ov_"},
}};
static_assert(InFieldOrder(kFieldTexts));

constexpr std::string_view Caption(Field field) {
    return kFieldTexts[IndexOf(field)].caption;
}

constexpr std::string_view StartupText(Field field) {
    return kFieldTexts[IndexOf(field)].startupText;
}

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
struct ConfigValues : FieldMap<std::string> {
    static ConfigValues StartupValues();
};

} // namespace orvane
