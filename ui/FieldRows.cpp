#include "ui/FieldRows.h"

#include "ui/Unit1.h"

using orvane::Field;

namespace {

constexpr QRgb kFieldFocus = 0xF7F7F7;
constexpr QRgb kPasswordFocus = 0xFFE8E9;

constexpr std::array<FieldRow, orvane::kFieldCount> kRows{{
    {Field::Host, &TForm1::edHost, "edHost", 40, false, kFieldFocus},
    {Field::Name, &TForm1::edName, "edName", 72, false, kFieldFocus},
    {Field::User, &TForm1::edUser, "edUser", 104, false, kFieldFocus},
    {Field::Password, &TForm1::edPass, "edPass", 136, true, kPasswordFocus},
    {Field::AdminUser, &TForm1::edAuser, "edAuser", 192, false, kFieldFocus},
    {Field::AdminPassword, &TForm1::edApass, "edApass", 224, true, kPasswordFocus},
    {Field::AddMemberPassword, &TForm1::edAddpass, "edAddpass", 280, true, kPasswordFocus},
    {Field::TablePrefix, &TForm1::edTableprefix, "edTableprefix", 336, false, kFieldFocus},
}};
static_assert(orvane::InFieldOrder(kRows));

} // namespace

const FieldRow& Row(Field field) {
    return kRows[orvane::IndexOf(field)];
}
