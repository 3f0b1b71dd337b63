#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""The running tool as a screen reader sees it over AT-SPI.

Starts the tool (argv[1]) with the toolkit's AT-SPI bridge on, finds it on the accessibility
bus, prints its tree (role, name, states, relations) and checks what a screen-reader user must
get: the window announced as a frame, every control named once by what it is, the instructions
readable, and no decorations. Run inside dbus-run-session, with an X display.
Exits 0 when every check holds, 1 otherwise.
"""
import os
import subprocess
import sys

import pyatspi

from atspi_support import MAIN_WINDOW_ROLES, TITLE, drive, showing, start_tool, text_of, walk
from harness import check, fail

# The eight fields in window order: name (the caption beside the field), AT-SPI role, start-up
# text (None for a password, whose text is masked).
FIELDS = [
    ("Database Host", "text", "localhost"),
    ("Database Name", "text", "orvanedb"),
    ("Database Username", "text", "root"),
    ("Database Password", "password text", None),
    ("Admin Username", "text", "admin"),
    ("Admin Password", "password text", None),
    ("Add Member Page Password", "password text", None),
    ("Table Prefix", "text", "ov_"),
]

# The four headings of the fields, each announced as a group that holds the fields under it.
SECTIONS = [
    ("MySQL Information",
     ["Database Host", "Database Name", "Database Username", "Database Password"]),
    ("Admin Login Information", ["Admin Username", "Admin Password"]),
    ("Add Member Page Login Information", ["Add Member Page Password"]),
    ("Table Prefix", ["Table Prefix"]),
]
HEADINGS = [heading for heading, _ in SECTIONS]
# How AT-SPI names a group's role.
GROUP_ROLES = {"panel", "grouping"}

# Buttons shown at start-up, by accessible name; Save Again is there but hidden.
SHOWN_BUTTONS = {"Empty", "Save", "Close"}
HIDDEN_BUTTONS = {"Save Again"}

# The 19 instruction lines, as the other tests know them.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference", "instructions.txt"),
          encoding="utf-8", newline="") as reference:
    INSTRUCTIONS = reference.read().splitlines()

# Roles that only group or decorate; such a node with nothing in it says nothing to a listener.
DECORATION_ROLES = {"filler", "panel", "frame", "separator", "redundant object"}


def relation_targets(node, relation):
    targets = []
    for entry in node.getRelationSet():
        if entry.getRelationType() == relation:
            targets += [entry.getTarget(i) for i in range(entry.getNTargets())]
    return targets


def describe(node):
    states = [name for name, state in (("showing", pyatspi.STATE_SHOWING),
                                       ("focusable", pyatspi.STATE_FOCUSABLE),
                                       ("editable", pyatspi.STATE_EDITABLE))
              if node.getState().contains(state)]
    relations = []
    for entry in node.getRelationSet():
        kind = pyatspi.relationToString(entry.getRelationType())
        names = [entry.getTarget(i).name for i in range(entry.getNTargets())]
        relations.append(f"{kind} {names}")
    text = f"{node.getRoleName()} {node.name!r}"
    if states:
        text += f" [{', '.join(states)}]"
    if relations:
        text += f" ({'; '.join(relations)})"
    return text


def check_tree(application):
    nodes = list(walk(application))
    print("The tool as a screen reader sees it:")
    for node, depth, _ in nodes:
        print("  " * (depth + 1) + describe(node))

    windows = [child for child in application]
    check(len(windows) == 1, f"one top-level window expected, found {len(windows)}")
    window = windows[0]
    check(window.getRoleName() in MAIN_WINDOW_ROLES,
          f"the main window is announced as {window.getRoleName()!r}, not a frame or window")
    check(window.name == TITLE, f"the main window is named {window.name!r}, not {TITLE!r}")

    everything = [node for node, _, _ in nodes]
    fields = [node for node in everything if node.getRoleName() in ("text", "password text")
              and node.getState().contains(pyatspi.STATE_EDITABLE)]
    check([node.name for node in fields] == [name for name, _, _ in FIELDS],
          f"the fields are named {[node.name for node in fields]}")
    label_targets = set()
    for (name, role, start_text), node in zip(FIELDS, fields):
        check(node.getRoleName() == role, f"{name!r} is a {node.getRoleName()!r}, not {role!r}")
        check(showing(node), f"{name!r} is not showing")
        check(node.getState().contains(pyatspi.STATE_FOCUSABLE), f"{name!r} cannot take focus")
        if start_text is not None:
            check(text_of(node) == start_text,
                  f"{name!r} reads {text_of(node)!r}, not {start_text!r}")
        for label in relation_targets(node, pyatspi.RELATION_LABELLED_BY):
            check(label.name == name, f"{name!r} is labelled by {label.name!r}")
            label_targets.add(label)
            check(node in relation_targets(label, pyatspi.RELATION_LABEL_FOR),
                  f"the caption {label.name!r} does not name its field back (label-for)")

    buttons = [node for node in everything if node.getRoleName() == "push button"]
    shown = {node.name for node in buttons if showing(node)}
    hidden = {node.name for node in buttons if not showing(node)}
    check(shown == SHOWN_BUTTONS, f"the buttons shown are {sorted(shown)}, "
          f"expected {sorted(SHOWN_BUTTONS)}")
    check(hidden <= HIDDEN_BUTTONS, f"hidden buttons {sorted(hidden - HIDDEN_BUTTONS)}")

    memos = [node for node in everything if node.name == "Instructions"]
    check(len(memos) == 1, f"{len(memos)} nodes named 'Instructions', expected one")
    if memos:
        memo = memos[0]
        check(memo.getRoleName() == "text", f"the instructions are a {memo.getRoleName()!r}")
        check(showing(memo), "the instructions are not showing")
        check(not memo.getState().contains(pyatspi.STATE_EDITABLE),
              "the instructions are editable")
        read = text_of(memo).replace("\u2029", "\n").replace("\u2028", "\n")
        check(read.split("\n") == INSTRUCTIONS,
              f"the instructions read {read!r}")

    # Each heading is a group holding its own fields, in window order, and nothing else.
    groups = [node for node in everything
              if node.getRoleName() in GROUP_ROLES and node.name in HEADINGS]
    check([node.name for node in groups] == HEADINGS,
          f"the groups are {[describe(node) for node in groups]}, expected {HEADINGS}")
    for (heading, names), group in zip(SECTIONS, groups):
        held = [node.name for node in group]
        check(held == names, f"the group {heading!r} holds {held}, expected {names}")
        for child in group:
            check(child.parent == group, f"{child.name!r} names another parent than {heading!r}")

    # Captions and headings: said once, by the field they name (or a caption linked to it), or
    # by the group that holds the fields.
    for text in dict.fromkeys(HEADINGS + [name for name, _, _ in FIELDS]):
        extra = [node for node in everything if node.name == text
                 and node not in fields and node not in label_targets and node not in groups]
        check(not extra, f"{text!r} is announced again by {[describe(n) for n in extra]}")

    # Decorations (bands, separators, grooves) and empty containers are not in the tree. The
    # text controls' own insides (viewport, scroll bars) belong to the toolkit.
    for node, _, inside_text in nodes:
        if inside_text:
            continue
        role = node.getRoleName()
        if role == "separator":
            fail(f"a separator is in the tree: {describe(node)}")
        elif role in DECORATION_ROLES and node.childCount == 0 and not node.name:
            fail(f"an empty {role} is in the tree: {describe(node)}")
        elif node.getState().contains(pyatspi.STATE_FOCUSABLE) and not node.name:
            fail(f"a control without a name: {describe(node)}")


def main():
    process = start_tool(sys.argv[1], dict(os.environ, QT_ACCESSIBILITY="1"),
                         stdout=subprocess.DEVNULL)
    return drive(process, "accessibility: the tree as a screen reader sees it", check_tree)


if __name__ == "__main__":
    sys.exit(main())
