# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""What the AT-SPI drivers share: starting the tool with the toolkit's AT-SPI bridge on, finding
it on the accessibility bus, walking and reading its nodes, and driving it as a case of
harness.py's."""
import subprocess

import pyatspi

from harness import Failure, exit_status, run_case, wait_for

TITLE = "Orvane - Config.php Build"
# How a screen reader may announce the main window.
MAIN_WINDOW_ROLES = {"frame", "window"}
# How much of what the tool printed a failed case shows.
LOG_LIMIT = 1 << 16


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


def end_tool(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=30)


def drive(process, name, steps, log=None):
    """Runs steps(application) on the started tool as the case `name`, and ends the tool if it
    still runs. When the case fails, what the tool printed follows (from `log`, if it printed
    there). Returns the driver's exit status."""
    def case():
        try:
            steps(find_application(process))
        finally:
            end_tool(process)
    if run_case(name, case) == "FAIL" and log is not None:
        with open(log, encoding="utf-8", errors="replace") as printed:
            print(f"The tool printed:\n{printed.read(LOG_LIMIT)}", flush=True)
    return exit_status()
