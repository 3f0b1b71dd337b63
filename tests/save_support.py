# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""What the saving tests share: running save_driver (as root, as nobody or as an ordinary user,
under strace or in a namespace), file systems made and removed by the test, a FUSE mirror without
O_TMPFILE and locks held by another process. Their checks, skips and waits are harness.py's."""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from harness import fail, in_ci

NOBODY = 65534
AS_NOBODY = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
# An ordinary user who owns the site's files, as a web site's own account does.
USER = 2001
AS_USER = ["setpriv", f"--reuid={USER}", f"--regid={USER}", "--clear-groups"]
# What a file rewritten in place begins with until the new text is complete.
INERT_START = b"<?php __halt_compiler();"
# A temporary of the tool's own that has a name, where the file system cannot make unnamed ones.
TEMPORARY_NAME = re.compile(r"^\.ov-[a-z0-9]{8}\.tmp$")
# LeakSanitizer cannot work under ptrace; the sanitizer build's other checks still run.
ENV = dict(os.environ, LC_ALL="C.UTF-8",
           ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
CALL = re.compile(r"^(?:\[pid +\d+\] )?(?:\d+ +)?([a-z0-9_]+)\((.*)\) += (-?\d+|\?)")
# The C library's own texts: a refusal of the tool's own says something else.
SYSTEM_TEXTS = {os.strerror(code) for code in range(1, 134)}


def fail_unless_root_in_ci(what):
    """Cases that need root fail in CI rather than pass unseen."""
    if os.geteuid() != 0 and in_ci():
        fail(f"{what} is run as root in CI")


def verdict_of(result):
    lines = result.stdout.decode("utf-8", "replace").splitlines()
    return lines[-1] if lines else "(no output: %r)" % result.stderr[-300:]


def new_text_file(folder, data):
    """A file with the new bytes that any user may read."""
    path = os.path.join(folder, ".new-text")
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, 0o644)
    return path


def run_driver(driver, target, source, prefix=(), cwd=None, preexec=None, timeout=120):
    """Runs save_driver, returns its last line ("saved" or the message)."""
    result = subprocess.run([*prefix, driver, target, source], env=ENV, capture_output=True,
                            stdin=subprocess.DEVNULL, timeout=timeout, cwd=cwd,
                            preexec_fn=preexec)
    return verdict_of(result)


def traced_calls(trace_lines):
    """The calls between save_driver's two getppid() calls: (name, n-th of that name, text)."""
    counts = {}
    inside = False
    calls = []
    for line in trace_lines:
        match = CALL.match(line)
        if not match:
            continue
        name = match.group(1)
        counts[name] = counts.get(name, 0) + 1
        if name == "getppid":
            if inside:
                break
            inside = True
            continue
        if inside:
            calls.append((name, counts[name], line))
    return calls


def trace_save(driver, target, source, prefix=(), wrapper=(), strace_options=(), follow=True):
    """Saves under strace; returns the verdict and the calls of the save. With follow=False only
    the driver's own thread is traced, as strace's fault injection counts its calls: the
    sanitizer build's helper threads make calls of their own."""
    with tempfile.NamedTemporaryFile(prefix="save-trace-", delete=False) as f:
        trace_file = f.name
    try:
        os.chmod(trace_file, 0o666)
        verdict = run_driver(driver, target, source,
                             prefix=[*wrapper, "strace", *(["-f"] if follow else []), "-qq",
                                     *strace_options, "-o", trace_file, *prefix])
        with open(trace_file, encoding="utf-8", errors="replace") as f:
            return verdict, traced_calls(f.read().splitlines())
    finally:
        os.unlink(trace_file)


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, stdin=subprocess.DEVNULL,
                          **kwargs)


def kernel_has(file_system):
    with open("/proc/filesystems") as f:
        if any(line.split()[-1] == file_system for line in f if line.strip()):
            return True
    if shutil.which("modprobe"):
        subprocess.run(["modprobe", file_system], capture_output=True)
        with open("/proc/filesystems") as f:
            return any(line.split()[-1] == file_system for line in f if line.strip())
    return False


@contextlib.contextmanager
def mounted(kind, size="200M", options=None):
    """A fresh file system, mounted on a new folder, unmounted and removed afterwards.
    kind: "tmpfs", or a file system made on a loop image ("ext4", "btrfs")."""
    work = tempfile.mkdtemp(prefix=f"save-{kind}-")
    os.chmod(work, 0o755)  # other users reach the mount through it
    point = os.path.join(work, "mnt")
    os.mkdir(point)
    mounted_here = False
    try:
        if kind == "tmpfs":
            run(["mount", "-t", "tmpfs", "-o", options or "size=64m", "tmpfs", point])
        else:
            image = os.path.join(work, "disk.img")
            with open(image, "wb") as f:
                f.truncate(int(size.rstrip("M")) << 20)
            make = {"ext4": ["mkfs.ext4", "-q", "-F"], "btrfs": ["mkfs.btrfs", "-q", "-f"]}[kind]
            run([*make, image])
            run(["mount", "-o", ",".join(filter(None, ["loop", options])), image, point])
        mounted_here = True
        yield point
    finally:
        if mounted_here:
            if subprocess.run(["umount", point], capture_output=True).returncode != 0:
                subprocess.run(["umount", "-l", point], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


def give_to_nobody(*paths):
    for path in paths:
        os.chown(path, NOBODY, NOBODY, follow_symlinks=False)


def write_file(path, data, mode=0o640):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def read_leaving_atime(path):
    """Reads a file without giving it a new access time, which would take a temporary's mark
    off it (relatime updates an access time older than the last change)."""
    fd = os.open(path, os.O_RDONLY | os.O_NOATIME)
    with open(fd, "rb") as f:
        return f.read()


def lsattr_flags(path):
    """The inode flags as lsattr prints them, e.g. "---d---A---S"."""
    out = run(["lsattr", "-d", path]).stdout.decode()
    return out.split()[0]


def give_to(uid, *paths):
    for path in paths:
        os.chown(path, uid, uid, follow_symlinks=False)


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if TEMPORARY_NAME.match(n))


@contextlib.contextmanager
def fuse_mirror(point):
    """A bindfs mount (no O_TMPFILE, no RENAME_NOREPLACE) of a new folder under `point`:
    yields (the folder beneath, the mounted one). The folder beneath belongs to USER."""
    if not shutil.which("bindfs") or not os.path.exists("/dev/fuse"):
        raise RuntimeError("bindfs or /dev/fuse is missing")
    under, over = os.path.join(point, "under"), os.path.join(point, "over")
    os.mkdir(under)
    os.mkdir(over)
    give_to(USER, under)
    run(["bindfs", under, over])
    try:
        yield under, over
    finally:
        if subprocess.run(["umount", over], capture_output=True).returncode != 0:
            subprocess.run(["umount", "-l", over], capture_output=True)


def has_tmpfile(folder):
    try:
        os.close(os.open(folder, os.O_TMPFILE | os.O_WRONLY, 0o600))
        return True
    except OSError:
        return False


def run_measured(driver, target, source, prefix=(), timeout=300):
    """Runs save_driver under /usr/bin/time: its verdict, seconds taken and peak RSS in KiB."""
    with tempfile.NamedTemporaryFile(prefix="save-time-", delete=False) as f:
        figures = f.name
    try:
        verdict = run_driver(driver, target, source, timeout=timeout,
                             prefix=["/usr/bin/time", "-f", "%e %M", "-o", figures, *prefix])
        with open(figures) as f:
            seconds, kib = f.read().split()[-2:]
        return verdict, float(seconds), int(kib)
    finally:
        os.unlink(figures)


def nth_after(calls, names, start, containing=""):
    """The index in `calls` of the first call named in `names` after index `start` whose text
    holds `containing`; None if there is none."""
    return next((i for i in range(start + 1, len(calls))
                 if calls[i][0] in names and containing in calls[i][2]), None)


# Holds a lock of one kind on a file, as another program would; each line read on standard input
# asks what its descriptor now shows (inode and content).
F_OFD_SETLK = 37
LOCKER = r"""
import fcntl, os, struct, sys
path, kind = sys.argv[1:]
fd = os.open(path, os.O_RDONLY)
if kind == "lockf shared":
    fcntl.lockf(fd, fcntl.LOCK_SH | fcntl.LOCK_NB)
elif kind == "OFD read lock":
    fcntl.fcntl(fd, %d, struct.pack("hhqqi4x", fcntl.F_RDLCK, os.SEEK_SET, 0, 0, 0))
elif kind == "flock shared":
    fcntl.flock(fd, fcntl.LOCK_SH | fcntl.LOCK_NB)
elif kind == "flock exclusive":
    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
elif kind != "open":
    raise SystemExit("unknown lock " + kind)
print("held", flush=True)
for line in sys.stdin:
    os.lseek(fd, 0, os.SEEK_SET)
    print(os.fstat(fd).st_ino, os.read(fd, 1 << 20).hex(), flush=True)
""" % F_OFD_SETLK
LOCK_KINDS = ("lockf shared", "OFD read lock", "flock shared", "flock exclusive")


class Holder:
    def __init__(self, process):
        self.process = process

    def sees(self):
        """The inode and the bytes that the holder's descriptor shows now."""
        self.process.stdin.write(b"?\n")
        self.process.stdin.flush()
        parts = self.process.stdout.readline().split() or [b"0"]
        return int(parts[0]), bytes.fromhex(parts[1].decode()) if len(parts) > 1 else b""


@contextlib.contextmanager
def holding(path, kind):
    """Another process that holds the file open with a lock of `kind` ("open": none)."""
    process = subprocess.Popen([sys.executable, "-c", LOCKER, path, kind],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        if process.stdout.readline() != b"held\n":
            raise RuntimeError(f"could not take a {kind} on {path}")
        yield Holder(process)
    finally:
        process.stdin.close()
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=30)
