// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/FieldSection.h"

namespace orvane {

FieldSection::FieldSection(const QString& heading, QWidget* parent) : QWidget(parent) {
    setAccessibleName(heading);
}

} // namespace orvane
