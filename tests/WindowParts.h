// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QWidget>

namespace orvane::test {

// A part of the window by its object name. A part that is missing, or of another kind, ends the
// test program at once with its name: every later step would depend on it.
template <typename Part = QWidget> Part* FindPart(const QWidget* window, const char* objectName) {
    Part* part = window->findChild<Part*>(QLatin1String(objectName));
    if (part == nullptr)
        qFatal("the window has no %s named \"%s\"", Part::staticMetaObject.className(), objectName);
    return part;
}

} // namespace orvane::test
