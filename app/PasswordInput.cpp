// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/PasswordInput.h"

#include "app/StandardInput.h"
#include "config/TextEncoding.h"

#include <stdexcept>
#include <string>

using namespace orvane;

void ReadPasswords(FieldMap<QString>& texts) {
    const bool terminal = StandardInputIsTerminal();
    for (const Field field : {Field::Password, Field::AdminPassword, Field::AddMemberPassword}) {
        if (terminal) {
            texts[field] = ReadHiddenLine(QString::fromUtf8(Caption(field)) + QStringLiteral(": "));
        } else {
            const std::optional<std::string> line = ReadInputLine();
            // A forgotten pipe or an empty secrets file must not make a site without passwords.
            if (!line)
                throw std::runtime_error("Standard input ended before the \"" +
                                         std::string(Caption(field)) + "\" line");
            texts[field] = DecodeSystemText(*line);
        }
    }
}
