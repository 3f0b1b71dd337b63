#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""orvane-config --write on a terminal: it asks for the three passwords without echoing them,
the file gets exactly what was typed, and the terminal's echo is back afterwards, also when
Ctrl+C or a signal from another process ends the tool at a prompt, and what was typed of the
password is then dropped. Ctrl+Z at a prompt gives the echo back while the tool is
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

from harness import Failure, config_values, exit_status, fail, run_case, wait_for

TOOL, WORK = sys.argv[1], sys.argv[2]
PROMPTS = [b"Database Password: ", b"Admin Password: ", b"Add Member Page Password: "]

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
    """The tool on a new pseudo-terminal: everything it shows is collected in `shown`. As a
    context, it ends the tool (and the job it runs as) and closes the terminal on leaving."""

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
        self.path = path
        self.shown = b""
        self.job = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        for group in {self.process.pid, self.job} - {None}:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.wait(timeout=20)
        os.close(self.master)
        os.close(self.slave)

    def wait_for(self, text, seconds=20, times=1):
        def shown_enough():
            still_open = self.read_shown()
            if self.shown.count(text) >= times:
                return True
            if not still_open:
                raise Failure("the tool ended and its terminal closed")
            return False
        try:
            wait_for(shown_enough, seconds, f"{text!r} not shown {times} time(s)")
        except Failure as failure:
            raise Failure(f"{failure}; shown: {self.shown!r}") from None

    def read_shown(self):
        """Adds what the terminal shows by now to `shown`; false once the terminal closed."""
        while select.select([self.master], [], [], 0)[0]:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                return False
            if not chunk:
                return False
            self.shown += chunk
        return True

    def answer(self, prompts, typed):
        """Types each password at its prompt, ended with Enter as a terminal sends it (CR, made
        LF by the terminal's line discipline). Returns the prompts at which the echo was on."""
        echoed = []
        for prompt, password in zip(prompts, typed):
            self.wait_for(prompt)
            if self.echo_is_on():
                echoed.append(prompt)
            os.write(self.master, password + b"\r")
        return echoed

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

    def finish_typed(self, typed):
        """Lets the tool end and checks what every finished prompt run must give: status 0, no
        password shown, the echo back on, and the file holding what was typed as PHP reads it."""
        status = self.finish()
        if status != 0:
            fail(f"status {status}: {self.shown!r}")
        for password in typed:
            if password in self.shown:
                fail(f"the terminal showed the password {password!r}: {self.shown!r}")
        if not self.echo_is_on():
            fail("echo is still off after the tool ended")
        read = php_passwords(self.path)
        if read != typed:
            fail(f"PHP read {read!r}, typed {typed!r}")


def stopped(pid):
    """Whether process `pid` is stopped by a signal."""
    with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"


def php_passwords(path):
    """The three passwords as PHP reads them from the file."""
    values = config_values(path)
    return [values[index] for index in (3, 5, 6)]


def case(name):
    """Runs the function at once as the case `name`; it gets the path of its file."""
    def run(function):
        run_case(name, lambda: function(os.path.join(WORK, function.__name__ + ".php")))
        return function
    return run


PASSWORDS = [b"typed-secret-1", b" two \"$\\ ", b"dr\xc3\xbc"]


@case("typed at the prompts")
def typed(path):
    """The three prompts without echo, the terminal showing nothing but them, and each password
    in its assignment, escaped as PHP needs it."""
    with Terminal(path) as terminal:
        for prompt in terminal.answer(PROMPTS, PASSWORDS):
            fail(f"echo is on at the prompt {prompt!r}")
        terminal.finish_typed(PASSWORDS)
        expected = b"".join(p + b"\r\n" for p in PROMPTS)
        if terminal.shown != expected:
            fail(f"the terminal showed {terminal.shown!r}, expected {expected!r}")
    with open(path, "rb") as file:
        text = file.read()
    for variable, password in zip([b"$dbpassword", b"$adminpassword", b"$addmemberpwrd"],
                                  PASSWORDS):
        escaped = password.replace(b"\\", b"\\\\").replace(b'"', b'\\"').replace(b"$", b"\\$")
        if b'\r\n' + variable + b' = "' + escaped + b'";' not in text:
            fail(f"{variable!r} does not hold {password!r}")


@case("standard error elsewhere")
def quiet_stderr(path):
    """Standard error elsewhere (2>/dev/null, a log): the prompts still reach the person at the
    terminal, as getpass shows them, and nothing of them goes to standard error."""
    with open(os.path.join(WORK, "prompt-stderr"), "wb+") as error_file, \
            Terminal(path, stderr=error_file) as terminal:
        terminal.answer(PROMPTS, PASSWORDS)
        terminal.finish_typed(PASSWORDS)
        error_file.seek(0)
        if error_file.read():
            fail("the prompts went to standard error")


@case("Ctrl+C")
def interrupted(path):
    """Ctrl+C at the second prompt: the tool ends by SIGINT, writes nothing, and echo is back."""
    with Terminal(path) as terminal:
        terminal.answer(PROMPTS[:1], [b"first"])
        terminal.wait_for(PROMPTS[1])
        os.write(terminal.master, b"sec\x03")
        status = terminal.finish()
        if status != -signal.SIGINT:
            fail(f"status {status}, expected the signal SIGINT")
        if not terminal.echo_is_on():
            fail("echo is still off")
    if os.path.exists(path):
        fail("a file was written")


def typed_ahead(terminal):
    """What is left queued on the terminal for the next reader, the unfinished line too: a shell
    reads it without canonical mode, so it is read so here."""
    attributes = termios.tcgetattr(terminal.slave)
    attributes[3] &= ~termios.ICANON
    attributes[6][termios.VMIN] = 0
    attributes[6][termios.VTIME] = 0
    termios.tcsetattr(terminal.slave, termios.TCSANOW, attributes)
    left = b""
    while select.select([terminal.slave], [], [], 0.3)[0]:
        chunk = os.read(terminal.slave, 4096)
        if not chunk:
            break
        left += chunk
    return left


@case("a signal from outside")
def signalled(path):
    """SIGTERM or SIGHUP from another process while a password is half typed: the tool ends by
    that signal, writes nothing, the echo is back, and the typed half is dropped rather than left
    for the shell to show on its command line."""
    for number in (signal.SIGTERM, signal.SIGHUP):
        with Terminal(path) as terminal:
            terminal.wait_for(PROMPTS[0])
            os.write(terminal.master, b"Zq7sec")
            time.sleep(0.3)
            terminal.process.send_signal(number)
            status = terminal.finish()
            name = signal.Signals(number).name
            if status != -number:
                fail(f"{name}: status {status}")
            if not terminal.echo_is_on():
                fail(f"{name}: echo is still off")
            left = typed_ahead(terminal)
            if left:
                fail(f"{name}: the terminal still holds {left!r} for the shell")
        if os.path.exists(path):
            fail(f"{name}: a file was written")


@case("Ctrl+Z")
def resumed(path):
    """Ctrl+Z at the first prompt of a foreground job, as a shell runs it: the tool stops with
    the echo back on, so that the shell's own line shows what is typed. Continued as fg does it
    (the job still in the foreground, SIGCONT to its group), it hides the echo again and shows
    the prompt again, and the passwords typed then are neither shown nor lost."""
    with Terminal(path, as_job=True) as terminal:
        terminal.wait_for(PROMPTS[0])
        terminal.job = terminal.foreground_job()
        if terminal.job == terminal.process.pid:
            raise Failure("the tool did not run as a job of its own")
        os.write(terminal.master, b"\x1a")
        wait_for(lambda: stopped(terminal.job), 20, "Ctrl+Z did not stop the tool at its prompt")
        if not terminal.echo_is_on():
            fail("echo is still off while the tool is stopped")
        os.killpg(terminal.job, signal.SIGCONT)
        terminal.wait_for(PROMPTS[0], times=2)
        for prompt in terminal.answer(PROMPTS, PASSWORDS):
            fail(f"echo is on at the prompt {prompt!r} shown again after fg")
        terminal.finish_typed(PASSWORDS)


sys.exit(exit_status())
