#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""orvane-config --write on a terminal: it asks for the three passwords without echoing them,
the file gets exactly what was typed, and the terminal's echo is back afterwards, also when
Ctrl+C ends the tool at a prompt. Ctrl+Z at a prompt gives the echo back while the tool is
stopped; once it goes on (as fg does), the echo is off again and the prompt shown anew.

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
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "read-config.php")
PROMPTS = [b"Database Password: ", b"Admin Password: ", b"Add Member Page Password: "]
failures = []

# A shell's part: runs the command as the terminal's foreground job, in a process group of its
# own whose parent stays in the session. The kernel drops Ctrl+Z in a group without such a
# parent (an orphaned group), so a tool that is the session's leader itself would never stop.
JOB_SHELL = """
import os, signal, sys
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
code = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
sys.exit(code if code >= 0 else 128 - code)
"""


class Terminal:
    """The tool on a new pseudo-terminal: everything it shows is collected in `shown`."""

    def __init__(self, path, as_job=False, stderr=None):
        self.master, self.slave = pty.openpty()
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        command = [TOOL, "--write", path]
        if as_job:
            command = [sys.executable, "-c", JOB_SHELL] + command
        self.process = subprocess.Popen(
            command, stdin=self.slave, stdout=self.slave,
            stderr=self.slave if stderr is None else stderr,
            env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.shown = b""

    def wait_for(self, text, seconds=20, times=1):
        deadline = time.monotonic() + seconds
        while self.shown.count(text) < times:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"{text!r} not shown {times} time(s); shown: {self.shown!r}")
            if select.select([self.master], [], [], left)[0]:
                try:
                    self.shown += os.read(self.master, 4096)
                except OSError:  # the tool ended and the terminal closed
                    raise TimeoutError(f"{text!r} not shown {times} time(s); shown: {self.shown!r}")

    def echo_is_on(self):
        return bool(termios.tcgetattr(self.slave)[3] & termios.ECHO)

    def foreground_job(self):
        """The process group that the terminal's keys signal (Linux answers this on the
        master's side)."""
        return os.tcgetpgrp(self.master)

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


def stopped(pid):
    """Whether process `pid` is stopped by a signal."""
    with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"


def wait_until(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.05)


def php_passwords(path):
    """The three passwords as PHP reads them from the file (the reader prints values in hex)."""
    values = subprocess.run(["php", "-n", "-d", "display_errors=stderr", READER, path],
                            capture_output=True, timeout=20, check=True).stdout.split()
    return [bytes.fromhex(values[line].decode()) for line in (3, 5, 6)]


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

# Standard error elsewhere (2>/dev/null, a log): the prompts still reach the person at the
# terminal, as getpass shows them, and nothing of them goes to standard error.
path = os.path.join(WORK, "quiet-stderr.php")
with open(os.path.join(WORK, "prompt-stderr"), "wb+") as error_file:
    terminal = Terminal(path, stderr=error_file)
    try:
        for prompt, password in zip(PROMPTS, passwords):
            terminal.wait_for(prompt)
            os.write(terminal.master, password + b"\r")
        status = terminal.finish()
        if status != 0:
            failures.append(f"standard error elsewhere: status {status}: {terminal.shown!r}")
        error_file.seek(0)
        if error_file.read():
            failures.append("standard error elsewhere: the prompts went to standard error")
        if php_passwords(path) != passwords:
            failures.append(f"standard error elsewhere: PHP read {php_passwords(path)!r}")
    except (TimeoutError, subprocess.SubprocessError, OSError) as error:
        failures.append(f"standard error elsewhere: {error}")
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

# Ctrl+Z at the first prompt of a foreground job, as a shell runs it: the tool stops with the
# echo back on, so that the shell's own line shows what is typed. Continued as fg does it (the
# job still in the foreground, SIGCONT to its group), it hides the echo again and shows the
# prompt again, and the passwords typed then are neither shown nor lost.
path = os.path.join(WORK, "resumed.php")
terminal = Terminal(path, as_job=True)
job = None
try:
    terminal.wait_for(PROMPTS[0])
    job = terminal.foreground_job()
    if job == terminal.process.pid:
        raise RuntimeError("the tool did not run as a job of its own")
    os.write(terminal.master, b"\x1a")
    wait_until(lambda: stopped(job), "Ctrl+Z did not stop the tool at its prompt")
    if not terminal.echo_is_on():
        failures.append("Ctrl+Z: echo is still off while the tool is stopped")
    os.killpg(job, signal.SIGCONT)
    terminal.wait_for(PROMPTS[0], times=2)
    if terminal.echo_is_on():
        failures.append("Ctrl+Z: echo is on at the prompt shown again after fg")
    os.write(terminal.master, passwords[0] + b"\r")
    for prompt, password in zip(PROMPTS[1:], passwords[1:]):
        terminal.wait_for(prompt)
        os.write(terminal.master, password + b"\r")
    status = terminal.finish()
    if status != 0:
        failures.append(f"Ctrl+Z: status {status}: {terminal.shown!r}")
    for password in passwords:
        if password in terminal.shown:
            failures.append(f"Ctrl+Z: the terminal showed the password {password!r}")
    if not terminal.echo_is_on():
        failures.append("Ctrl+Z: echo is still off after the tool ended")
    if php_passwords(path) != passwords:
        failures.append(f"Ctrl+Z: PHP read {php_passwords(path)!r}, typed {passwords!r}")
except (TimeoutError, RuntimeError, subprocess.SubprocessError, OSError) as error:
    failures.append(f"Ctrl+Z: {error}")
    if job is not None:
        try:
            os.killpg(job, signal.SIGKILL)
        except ProcessLookupError:
            pass
    terminal.process.kill()

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
