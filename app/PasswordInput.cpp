// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/PasswordInput.h"

#include "app/StandardInput.h"
#include "config/TextEncoding.h"

using namespace orvane;

void ReadPasswords(FieldMap<QString>& texts) {
    const bool terminal = StandardInputIsTerminal();
    for (const Field field : {Field::Password, Field::AdminPassword, Field::AddMemberPassword}) {
        if (terminal) {
            texts[field] = ReadHiddenLine(QString::fromUtf8(Caption(field)) + QStringLiteral(": "));
        } else {
            texts[field] = DecodeSystemText(ReadInputLine().value_or(std::string()));
        }
    }
}
