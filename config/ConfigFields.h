#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace orvane {

// One setting that the user types: the entry field that holds it, the caption shown beside
// that field, the PHP variable it is assigned to, and the field's text at start-up.
struct FieldSpec {
    const char* editName;
    const char* caption;
    const char* phpVariable;
    const char* startupText;
    bool masked; // a password: its field shows mask characters
};

inline constexpr std::size_t kFieldCount = 8;

// The eight settings in the order in which they are read and written.
inline constexpr std::array<FieldSpec, kFieldCount> kFields{{
    {"edHost", "Database Host", "$dbhost", "localhost", false},
    {"edName", "Database Name", "$dbname", "orvanedb", false},
    {"edUser", "Database Username", "$dbusername", "root", false},
    {"edPass", "Database Password", "$dbpassword", "", true},
    {"edAuser", "Admin Username", "$adminusername", "admin", false},
    {"edApass", "Admin Password", "$adminpassword", "", true},
    {"edAddpass", "Add Member Page Password", "$addmemberpwrd", "", true},
    {"edTableprefix", "Table Prefix", "$tblprefix", "ov_", false},
}};

// The eight values as the bytes that go into the file (the system's 8-bit text), in the order
// of kFields.
struct ConfigValues {
    std::array<std::string, kFieldCount> values;

    static ConfigValues StartupValues();
};

} // namespace orvane
