// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/QtOptions.h"

namespace orvane {

namespace {

// Turns a fixed table of command-line options into QCommandLineOption objects that a parser can be
// given. The rows are constant data, and QtOwnOptions walks them in table order and builds a new
// list on every call, so a caller may change its list freely. Nothing here acts on an option: the
// list tells a parser which names exist and which of them take a value.
struct QtOption {
    // Written without the leading dash, since QCommandLineOption refuses a name that starts with
    // one.
    const char* name;
    const char* valueName; // nullptr for a switch
    const char* description;
};

// As the documentation of QGuiApplication, QApplication and the X11 plugin lists them.
constexpr QtOption kQtOptions[] = {
    {"platform", "platformName[:options]", "Qt platform plugin to use."},
    {"platformpluginpath", "path", "Path to the platform plugins."},
    {"platformtheme", "theme", "Platform theme."},
    {"plugin", "plugin", "Additional plugin to load; may be given more than once."},
    {"qmljsdebugger", "value", "QML/JS debugger port."},
    {"qwindowgeometry", "geometry", "Geometry of the main window, like 100x100+50+50."},
    {"qwindowicon", "icon", "Default window icon."},
    {"qwindowtitle", "title", "Title of the first window."},
    {"reverse", nullptr, "Lays the window out from right to left."},
    {"session", "session", "Restores the application from an earlier session."},
    {"style", "style", "Widget style, for example fusion."},
    {"stylesheet", "stylesheet", "Style sheet file for the widgets."},
    {"widgetcount", nullptr, "Prints how many widgets were left undestroyed at exit."},
    {"testability", nullptr, "Loads the testability plugin."},
    {"display", "display", "X11 display name, overrides $DISPLAY."},
    {"name", "name", "X11 instance name."},
    {"visual", "id", "ID of the X11 visual to use."},
    {"geometry", "geometry", "X11 alias of -qwindowgeometry."},
    {"icon", "icon", "X11 alias of -qwindowicon."},
    {"title", "title", "X11 alias of -qwindowtitle."},
    {"nograb", nullptr, "Never grabs the mouse (for debuggers)."},
    {"dograb", nullptr, "Grabs the mouse even in a debugger."},
};

} // namespace

QList<QCommandLineOption> QtOwnOptions() {
    QList<QCommandLineOption> options;
    for (const QtOption& option : kQtOptions) {
        // A null valueName becomes an empty QString, which QCommandLineOption takes to mean that
        // no value follows. So "reverse" stands alone, while "style" takes one, as in "-style
        // fusion".
        options.append(QCommandLineOption(QString::fromLatin1(option.name),
                                          QString::fromLatin1(option.description),
                                          QString::fromLatin1(option.valueName)));
    }
    return options;
}

} // namespace orvane
