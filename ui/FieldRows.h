// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QRgb>

namespace orvane {

// A value's row in the left panel: the object name of its entry field, the row's top within
// the panel, and how the field behaves.
struct FieldRow {
    Field field;
    const char* objectName;
    int top;
    bool masked; // a password: its field shows mask characters
    QRgb focusColour;
};

const FieldRow& Row(Field field);

} // namespace orvane
