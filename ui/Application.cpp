// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/Application.h"

#include "ui/ApplicationTitle.h"
#include "ui/FieldSection.h"
#include "ui/MainWindow.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace orvane {

namespace {

// A screen reader announces the tool's window as a frame, not as a plain pane, and each
// heading of the fields as a group that holds them.
QAccessibleInterface* AccessibleRole(const QString&, QObject* object) {
    if (auto* window = qobject_cast<MainWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* section = qobject_cast<FieldSection*>(object))
        return new QAccessibleWidget(section, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void SetUpApplication() {
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    // The desktop entry's name (ORVANE_APP_ID in CMakeLists.txt): Wayland desktops find the
    // window's launcher and icon by it.
    QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    QAccessible::installFactory(AccessibleRole);
}

} // namespace orvane
