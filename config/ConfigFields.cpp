// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/ConfigFields.h"

namespace orvane {

std::string TextBeforeValue(const FieldDescription& description) {
    std::string text(description.variable);
    text.append(static_cast<std::size_t>(description.spacesBeforeEquals), ' ');
    text += "= \"";
    return text;
}

} // namespace orvane
