# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""What the saving tests share: running save_driver (as root or as nobody, under strace or in a
namespace), file systems made and removed by the test, and reading a file back with PHP."""
import contextlib
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

NOBODY = 65534
AS_NOBODY = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
# LeakSanitizer cannot work under ptrace; the sanitizer build's other checks still run.
ENV = dict(os.environ, LC_ALL="C.UTF-8",
           ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
CALL = re.compile(r"^(?:\[pid +\d+\] )?(?:\d+ +)?([a-z0-9_]+)\((.*)\) += (-?\d+|\?)")
# The C library's own texts: a refusal of the tool's own says something else.
SYSTEM_TEXTS = {os.strerror(code) for code in range(1, 134)}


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


def trace_save(driver, target, source, prefix=(), wrapper=(), strace_options=()):
    """Saves under strace; returns the verdict and the calls of the save."""
    with tempfile.NamedTemporaryFile(prefix="save-trace-", delete=False) as f:
        trace_file = f.name
    try:
        os.chmod(trace_file, 0o666)
        verdict = run_driver(driver, target, source,
                             prefix=[*wrapper, "strace", "-f", "-qq", *strace_options, "-o", trace_file,
                                     *prefix])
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


def lsattr_flags(path):
    """The inode flags as lsattr prints them, e.g. "---d---A---S"."""
    out = run(["lsattr", "-d", path]).stdout.decode()
    return out.split()[0]


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    raise TimeoutError(f"gave up waiting for {what}")


# Includes a file as a web server would, and reports what it printed and the variables it set.
PHP_READER = r"""
ob_start();
include $argv[1];
$printed = ob_get_clean();
$vars = get_defined_vars();
unset($vars['argv'], $vars['argc'], $vars['printed'], $vars['_GET'], $vars['_POST'],
      $vars['_COOKIE'], $vars['_FILES'], $vars['_SERVER'], $vars['_ENV'], $vars['_REQUEST']);
echo json_encode(['printed' => $printed, 'vars' => $vars]);
"""


def php_reading(path):
    """What PHP prints when it includes the file, and the variables it then holds; None if PHP
    does not parse it (which is harmless: the page fails and shows nothing of the file)."""
    result = subprocess.run(["php", "-d", "display_errors=stderr", "-r", PHP_READER, "--", path],
                            capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
    try:
        return json.loads(result.stdout.decode("utf-8", "replace"))
    except ValueError:
        return None if result.returncode != 0 else {"printed": result.stdout.decode(), "vars": {}}
