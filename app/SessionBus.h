// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

// Where no session bus runs (none named in the environment, none at $XDG_RUNTIME_DIR/bus), D-Bus
// would start one of its own on the X display (dbus-launch), which writes into the home folder
// and outlives the tool. Call before Qt starts: it then finds no bus instead. A running session
// bus is left for Qt to use (screen readers reach the window through it). Without a bus, GLib's
// settings (used by the desktop's own save dialog) are kept in memory rather than in dconf.
void KeepToRunningSessionBus();
