# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""What the AT-SPI drivers share: starting the tool with the toolkit's AT-SPI bridge on, finding
it on the accessibility bus, walking and reading its nodes, and one way to fail. A check that
does not hold is kept and the driver goes on; a step that later steps need raises Failure. At
the end each of them is printed on standard error as "FAIL: ...", and the driver exits 1."""
import subprocess
import sys
import time

import pyatspi

TITLE = "Orvane - Config.php Build"
# How a screen reader may announce the main window.
MAIN_WINDOW_ROLES = {"frame", "window"}

failures = []


class Failure(Exception):
    """A step failed, and the steps after it cannot run without it."""


def check(condition, message):
    """Keeps `message` as a failure unless `condition` holds; returns the condition."""
    if not condition:
        failures.append(message)
    return condition


def wait_for(condition, seconds, what):
    """Returns condition()'s first true result, polling until the deadline; raises Failure with
    `what` at the deadline."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"{what} (waited {seconds} s)")
        time.sleep(0.05)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def walk(node, enter=None, depth=0, in_text=False):
    """Yields (node, depth, in_text) for the node and everything under it; in_text tells that a
    text node holds it (its viewport and scroll bars are the toolkit's own). The children of a
    node for which enter(node) is false are left out."""
    yield node, depth, in_text
    if enter is not None and not enter(node):
        return
    holds_text = in_text or node.getRoleName() == "text"
    for child in node:
        if child is not None:
            yield from walk(child, enter, depth + 1, holds_text)


def start_tool(tool, environment, **options):
    """Starts the tool with the toolkit's AT-SPI bridge on."""
    return subprocess.Popen([tool], env=dict(environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                            stdin=subprocess.DEVNULL, **options)


def find_application(process, seconds=30):
    """The tool on the accessibility bus, once it has a window there."""
    def application():
        if process.poll() is not None:
            raise Failure(f"the tool ended with status {process.returncode} before it appeared")
        for candidate in pyatspi.Registry.getDesktop(0):
            if candidate is not None and candidate.get_process_id() == process.pid \
                    and candidate.childCount > 0:
                return candidate
        return None
    return wait_for(application, seconds, "the tool did not appear on the accessibility bus")


def drive(process, steps, done, log=None):
    """Runs steps(application) on the started tool, ends the tool if it still runs, and reports.
    On any failure, what the tool printed follows (from `log`, if it printed there) and the
    driver exits 1; else `done` is printed."""
    try:
        steps(find_application(process))
    except Failure as failure:
        failures.append(str(failure))
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=30)
    if not failures:
        print(done)
        return
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if log is not None:
        with open(log, encoding="utf-8", errors="replace") as printed:
            print(f"The tool printed:\n{printed.read()}", file=sys.stderr)
    sys.exit(1)
