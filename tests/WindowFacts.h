#pragma once

#include <QRgb>

// The window's fields as its users see them, written here independently of the product's tables:
// a typo in the product must make a comparison with these fail.
struct FieldFacts {
    const char* objectName;
    const char* caption;
    const char* startupText;
    bool masked;
    int rowTop;
    QRgb focusColour;
};

// In the order in which the fields are read, written and reached with Tab.
inline constexpr FieldFacts kFieldFacts[] = {
    {"edHost", "Database Host", "localhost", false, 40, 0xF7F7F7},
    {"edName", "Database Name", "orvanedb", false, 72, 0xF7F7F7},
    {"edUser", "Database Username", "root", false, 104, 0xF7F7F7},
    {"edPass", "Database Password", "", true, 136, 0xFFE8E9},
    {"edAuser", "Admin Username", "admin", false, 192, 0xF7F7F7},
    {"edApass", "Admin Password", "", true, 224, 0xFFE8E9},
    {"edAddpass", "Add Member Page Password", "", true, 280, 0xFFE8E9},
    {"edTableprefix", "Table Prefix", "ov_", false, 336, 0xF7F7F7},
};

inline constexpr char kWindowTitle[] = "Orvane - Config.php Build";
