#include "FieldRows.h"

#include "Unit1.h"

using orvane::Field;

namespace {

constexpr QRgb kFieldFocus = 0xF7F7F7;
constexpr QRgb kPasswordFocus = 0xFFE8E9;

} // namespace

FieldRow Row(Field field) {
    switch (field) {
    case Field::Host:
        return {&TForm1::edHost, "edHost", 40, false, kFieldFocus};
    case Field::Name:
        return {&TForm1::edName, "edName", 72, false, kFieldFocus};
    case Field::User:
        return {&TForm1::edUser, "edUser", 104, false, kFieldFocus};
    case Field::Password:
        return {&TForm1::edPass, "edPass", 136, true, kPasswordFocus};
    case Field::AdminUser:
        return {&TForm1::edAuser, "edAuser", 192, false, kFieldFocus};
    case Field::AdminPassword:
        return {&TForm1::edApass, "edApass", 224, true, kPasswordFocus};
    case Field::AddMemberPassword:
        return {&TForm1::edAddpass, "edAddpass", 280, true, kPasswordFocus};
    case Field::TablePrefix:
        return {&TForm1::edTableprefix, "edTableprefix", 336, false, kFieldFocus};
    }
    return {};
}
