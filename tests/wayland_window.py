#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""The running tool as a Wayland client, driven as a user would, over AT-SPI.

A headless compositor has no keyboard or pointer to drive, so this drives the window through
the toolkit's AT-SPI bridge instead: text goes into the fields through the EditableText
interface and buttons are pressed through their Press action, by accessible name and role
only. It types into two fields, saves into a missing folder and reads the error box, saves
again into a new file (read back with PHP), then closes the window with X.

Usage: wayland_window.py <orvane-config> <work folder>
Run inside dbus-run-session, with WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland set. Exits 0
when every step holds, 1 at the first that does not.
"""
import os
import subprocess
import sys

from atspi_support import MAIN_WINDOW_ROLES, TITLE, drive, showing, start_tool, text_of, walk
from harness import Failure, config_values, wait_for

DIALOG_TITLE = "config.php"

# The eight values as the file holds them after the typing below, in file order; Linux's 8-bit
# text is UTF-8 in the suite's locale.
HOST = "db.example"
PASSWORD = 'p\u00e4$s "w" \\n'
EXPECTED_VALUES = [HOST, "orvanedb", "root", PASSWORD, "admin", "", "", "ov_"]


# The save dialog's file views: walking their items while the folder loads makes Qt warn.
ITEM_VIEW_ROLES = {"list", "tree", "table", "tree table"}


def nodes(root):
    """The root and everything under it, but not the items of item views."""
    def enter(node):
        return node.getRoleName() not in ITEM_VIEW_ROLES
    return (node for node, _, _ in walk(root, enter))


def find(root, role, name):
    """The one showing node under root with this role and name, or None."""
    found = [node for node in nodes(root)
             if node.getRoleName() == role and node.name == name and showing(node)]
    if len(found) > 1:
        raise Failure(f"{len(found)} showing {role}s named {name!r}")
    return found[0] if found else None


def top_level(application, roles, name):
    """The showing top-level window with one of these roles and this name, or None."""
    for child in application:
        if child is not None and child.getRoleName() in roles and child.name == name \
                and showing(child):
            return child
    return None


def press(root, name):
    button = find(root, "push button", name)
    if button is None:
        raise Failure(f"no showing button {name!r}")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"the button {name!r} offers {names}, not Press")
    action.doAction(names.index("Press"))


def type_into(node, value):
    """Replaces the field's text with value, as selecting all and typing would."""
    editable = node.queryEditableText()
    editable.deleteText(0, node.queryText().characterCount)
    editable.insertText(0, value, len(value))


def save_through_dialog(application, window, button, path):
    """Presses the save button, types path into the dialog and confirms it. Returns the path
    that the dialog proposed: its name box read in the folder it shows."""
    press(window, button)
    dialog = wait_for(lambda: top_level(application, {"dialog"}, DIALOG_TITLE), 20,
                      f"{button} did not open the dialog {DIALOG_TITLE!r}")
    name_box = find(dialog, "text", "File name:")
    if name_box is None:
        raise Failure("the dialog has no 'File name:' box")
    # The folder box (Look in) is named by the absolute path of the folder it shows.
    folders = [node.name for node in nodes(dialog) if node.getRoleName() == "combo box"
               and node.name.startswith("/") and showing(node)]
    if len(folders) != 1:
        raise Failure(f"the dialog shows the folders {folders}, not one")
    proposed = os.path.join(folders[0], text_of(name_box))
    type_into(name_box, path)
    wait_for(lambda: text_of(name_box) == path, 20, "the dialog's name box did not take the path")
    press(dialog, "Save")
    wait_for(lambda: top_level(application, {"dialog"}, DIALOG_TITLE) is None, 20,
             "the dialog did not close")
    return proposed


def run(application, work, process):
    window = wait_for(lambda: top_level(application, MAIN_WINDOW_ROLES, TITLE), 30,
                      "the tool's window did not appear on the accessibility bus")
    frames = [child for child in application if child is not None]
    if len(frames) != 1:
        raise Failure(f"one top-level window expected, found {[f.name for f in frames]}")

    # Typing: a plain field reads back what was typed; a masked one is checked in the file.
    host = find(window, "text", "Database Host")
    password = find(window, "password text", "Database Password")
    if host is None or password is None:
        raise Failure("the fields 'Database Host' and 'Database Password' are not both shown")
    type_into(host, HOST)
    wait_for(lambda: text_of(host) == HOST, 20,
             f"'Database Host' reads {text_of(host)!r}, not {HOST!r}")
    type_into(password, PASSWORD)

    # A folder that does not exist: the error box names the path and the system's reason, and
    # Save Again has taken the place of Save.
    missing = os.path.join(work, "missing", "config.php")
    proposed = save_through_dialog(application, window, "Save", missing)
    if proposed != os.path.join(work, "config.php"):
        raise Failure(f"the dialog first proposed {proposed!r}, not config.php in {work}")
    box = wait_for(lambda: top_level(application, {"alert"}, TITLE), 20, "no error box appeared")
    expected = f'Cannot create file "{missing}". No such file or directory.'
    texts = [node.name for node in nodes(box) if node.getRoleName() == "label" and node.name]
    if expected not in texts:
        raise Failure(f"the error box reads {texts}, expected {expected!r}")
    press(box, "OK")
    wait_for(lambda: top_level(application, {"alert"}, TITLE) is None, 20,
             "the error box did not close")
    if os.path.exists(os.path.dirname(missing)):
        raise Failure("the failed save made the missing folder")
    if find(window, "push button", "Save") is not None \
            or find(window, "push button", "Save Again") is None:
        raise Failure("after the first press of Save, Save Again is not in its place")

    # Save Again proposes the failed path. Into a real folder: a name without an extension gets
    # .php; PHP reads back the eight values. (The failure comes first because the compositor has
    # no seat, so the name box never has the keyboard focus, and without it the dialog takes a
    # file still selected in its list over the typed text.)
    site = os.path.join(work, "site")
    os.mkdir(site)
    proposed = save_through_dialog(application, window, "Save Again",
                                   os.path.join(site, "settings"))
    if proposed != missing:
        raise Failure(f"after the failure the dialog proposed {proposed!r}, not {missing!r}")
    saved = os.path.join(site, "settings.php")
    wait_for(lambda: os.path.exists(saved), 20,
             f"no file was saved; the folder holds {os.listdir(site)}")
    if os.listdir(site) != ["settings.php"]:
        raise Failure(f"the folder holds {os.listdir(site)}")
    read_back = config_values(saved)
    expected = [value.encode("utf-8") for value in EXPECTED_VALUES]
    if read_back != expected:
        raise Failure(f"PHP read back {read_back}, expected {expected}")

    # X ends the tool, with exit status 0.
    press(window, "Close")
    try:
        status = process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("X did not end the tool") from None
    if status != 0:
        raise Failure(f"the tool ended with status {status}")


def main():
    tool, work = (os.path.abspath(argument) for argument in sys.argv[1:3])
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    log = os.path.join(work, "tool.log")
    with open(log, "wb") as printed:
        process = start_tool(tool, environment, cwd=work, stdout=printed, stderr=printed)
    return drive(process,
                 "wayland window: typed, read the error box, saved through the dialog, "
                 "closed with X", lambda application: run(application, work, process), log)


if __name__ == "__main__":
    sys.exit(main())
