// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

// The values that the window and --write start from: the file that most saves write.
inline orvane::ConfigValues StartupValues() {
    orvane::ConfigValues values;
    for (orvane::Field field : orvane::kAllFields)
        values[field] = orvane::StartupText(field);
    return values;
}
