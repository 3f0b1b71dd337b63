// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QString>

// Fills in the three passwords, in field order (database, admin, add-member page): from three
// prompts without echo when standard input is a terminal, otherwise from the first three lines
// of standard input, each without its "\n" or "\r\n" and otherwise exactly as given; an empty
// line is an empty password. Throws std::runtime_error, naming the password, when the input ends
// before its line, and when standard input cannot be read.
void ReadPasswords(orvane::FieldMap<QString>& texts);
