#pragma once

#include "config/ConfigFields.h"

#include <QRgb>

class FlatEdit;
class TForm1;

// A value's row in the left panel: the member and object name of its entry field, the row's
// top within the panel, and how the field behaves.
struct FieldRow {
    orvane::Field field;
    FlatEdit* TForm1::*member;
    const char* objectName;
    int top;
    bool masked; // a password: its field shows mask characters
    QRgb focusColour;
};

const FieldRow& Row(orvane::Field field);
