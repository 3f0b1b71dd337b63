// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

class QWidget;

namespace orvane {

// The modal error box: the application title as caption, an error icon and one OK button; the
// message ends with a period (WithFinalPeriod).
void ShowErrorBox(QWidget* parent, const QString& message);

} // namespace orvane
