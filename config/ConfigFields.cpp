// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/ConfigFields.h"

namespace orvane {

ConfigValues ConfigValues::StartupValues() {
    ConfigValues result;
    for (Field field : kAllFields)
        result[field] = StartupText(field);
    return result;
}

} // namespace orvane
