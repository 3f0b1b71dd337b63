// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QWidget>

namespace orvane {

// The fields under one heading of the left panel. It draws nothing (the panel paints the heading
// and the rows); it exists so that a screen reader hears the heading as a group holding them.
class FieldSection : public QWidget {
    Q_OBJECT

public:
    FieldSection(const QString& heading, QWidget* parent);
};

} // namespace orvane
