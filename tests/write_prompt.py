#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""orvane-config --write on a terminal: it asks for the three passwords without echoing them,
the file gets exactly what was typed, and the terminal's echo is back afterwards, also when
Ctrl+C ends the tool at a prompt.

Usage: write_prompt.py <orvane-config> <work folder>"""
import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time

TOOL, WORK = sys.argv[1], sys.argv[2]
PROMPTS = [b"Database Password: ", b"Admin Password: ", b"Add Member Page Password: "]
failures = []


class Terminal:
    """The tool on a new pseudo-terminal: everything it shows is collected in `shown`."""

    def __init__(self, path):
        self.master, self.slave = pty.openpty()
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.process = subprocess.Popen(
            [TOOL, "--write", path], stdin=self.slave, stdout=self.slave, stderr=self.slave,
            env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.shown = b""

    def wait_for(self, text, seconds=20):
        deadline = time.monotonic() + seconds
        while text not in self.shown:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"{text!r} never shown; shown: {self.shown!r}")
            if select.select([self.master], [], [], left)[0]:
                try:
                    self.shown += os.read(self.master, 4096)
                except OSError:  # the tool ended and the terminal closed
                    raise TimeoutError(f"{text!r} never shown; shown: {self.shown!r}")

    def echo_is_on(self):
        return bool(termios.tcgetattr(self.slave)[3] & termios.ECHO)

    def finish(self):
        status = self.process.wait(timeout=20)
        while select.select([self.master], [], [], 0.2)[0]:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                break
            if not chunk:
                break
            self.shown += chunk
        return status


# Three passwords typed, each ended with Enter as a terminal sends it (CR, made LF by the
# terminal's line discipline).
passwords = [b"typed-secret-1", b" two \"$\\ ", b"dr\xc3\xbc"]
path = os.path.join(WORK, "prompted.php")
terminal = Terminal(path)
try:
    for prompt, password in zip(PROMPTS, passwords):
        terminal.wait_for(prompt)
        if terminal.echo_is_on():
            failures.append(f"echo is on at the prompt {prompt!r}")
        os.write(terminal.master, password + b"\r")
    status = terminal.finish()
    if status != 0:
        failures.append(f"status {status}: {terminal.shown!r}")
    for password in passwords:
        if password in terminal.shown:
            failures.append(f"the terminal showed the password {password!r}: {terminal.shown!r}")
    expected = b"".join(p + b"\r\n" for p in PROMPTS)
    if terminal.shown != expected:
        failures.append(f"the terminal showed {terminal.shown!r}, expected {expected!r}")
    if not terminal.echo_is_on():
        failures.append("echo is still off after the tool ended")
    with open(path, "rb") as file:
        text = file.read()
    for variable, password in zip([b"$dbpassword", b"$adminpassword", b"$addmemberpwrd"],
                                  passwords):
        escaped = password.replace(b"\\", b"\\\\").replace(b'"', b'\\"').replace(b"$", b"\\$")
        if b'\r\n' + variable + b' = "' + escaped + b'";' not in text:
            failures.append(f"{variable!r} does not hold {password!r}")
except TimeoutError as error:
    failures.append(str(error))
    terminal.process.kill()

# Ctrl+C at the second prompt: the tool ends by SIGINT, writes nothing, and echo is back.
path = os.path.join(WORK, "interrupted.php")
terminal = Terminal(path)
try:
    terminal.wait_for(PROMPTS[0])
    os.write(terminal.master, b"first\r")
    terminal.wait_for(PROMPTS[1])
    os.write(terminal.master, b"sec\x03")
    status = terminal.finish()
    if status != -signal.SIGINT:
        failures.append(f"Ctrl+C: status {status}, expected the signal SIGINT")
    if not terminal.echo_is_on():
        failures.append("Ctrl+C: echo is still off")
    if os.path.exists(path):
        failures.append("Ctrl+C: a file was written")
except TimeoutError as error:
    failures.append(str(error))
    terminal.process.kill()

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
