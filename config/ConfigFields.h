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

// The caption that names the value to the user (beside its field, in messages).
constexpr std::string_view Caption(Field field) {
    switch (field) {
    case Field::Host:
        return "Database Host";
    case Field::Name:
        return "Database Name";
    case Field::User:
        return "Database Username";
    case Field::Password:
        return "Database Password";
    case Field::AdminUser:
        return "Admin Username";
    case Field::AdminPassword:
        return "Admin Password";
    case Field::AddMemberPassword:
        return "Add Member Page Password";
    case Field::TablePrefix:
        return "Table Prefix";
    }
    return {};
}

// The value's text when the tool starts.
constexpr std::string_view StartupText(Field field) {
    switch (field) {
    case Field::Host:
        return "localhost";
    case Field::Name:
        return "orvanedb";
    case Field::User:
        return "root";
    case Field::AdminUser:
        return "admin";
    case Field::TablePrefix:
        return "ov_";
    case Field::Password:
    case Field::AdminPassword:
    case Field::AddMemberPassword:
        return "";
    }
    return {};
}

// One item per field, looked up by the field itself.
template <typename T> class FieldMap {
public:
    T& operator[](Field field) { return items_[static_cast<std::size_t>(field)]; }
    const T& operator[](Field field) const { return items_[static_cast<std::size_t>(field)]; }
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
