// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QRgb>

namespace orvane {

// A value's place in the left panel: the object name of its entry field and the row's top
// within the panel.
struct FieldRow {
    Field field;
    const char* objectName;
    int top;
};

const FieldRow& Row(Field field);

// The colour of a field that has the focus: a secret's is pink.
QRgb FocusColour(Field field);

} // namespace orvane
