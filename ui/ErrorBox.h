// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

class QWidget;

namespace orvane {

// The message as the error box shows it: a period is added when the last character sorts above
// the period, so that a sentence ends with exactly one.
QString WithFinalPeriod(QString message);

// The modal error box: the application title as caption, an error icon and one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

} // namespace orvane
