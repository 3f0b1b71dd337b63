# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
"""What every Python test driver shares: one way to fail, skip and wait, and one reading of a
written file by the real PHP.

A driver runs its cases with run_case. Inside a case, check and fail record a failure and the
case goes on; raising Failure records it and ends the case, for a step that the later steps
need; skip (or raising Skip) ends the case as skipped, with its reason. Each case prints its
verdict ("pass", "FAIL" or "skip (reason)") when it ends, and the driver exits with
exit_status() (1 when any check failed). A driver that cannot run here at all calls skip before
its cases, under run_main: it then ends with SKIP_STATUS, which CTest counts as skipped (in CI,
where everything is meant to run, with 1)."""
import json
import os
import subprocess
import sys
import time
from typing import NamedTuple

# CTest's SKIP_RETURN_CODE for the drivers.
SKIP_STATUS = 77
# How often wait_for asks again.
POLL_SECONDS = 0.05

# Every failed check of the run, in order.
failures = []


class Skip(Exception):
    """A case (or a whole driver) that cannot run here; the reason is printed."""


class Failure(Exception):
    """A step failed, and the steps after it cannot run without it: ends the case."""


def fail(text):
    """Records a failed check and goes on."""
    failures.append(text)
    print("FAIL:", text if len(text) < 700 else text[:700] + " ...", flush=True)


def check(condition, text):
    """Fails with `text` unless `condition` holds; returns the condition."""
    if not condition:
        fail(text)
    return condition


def skip(reason):
    raise Skip(reason)


def run_case(name, case):
    """Runs case() and prints how it ended: "pass", "FAIL" or "skip (reason)", which it returns.
    A Failure or any other error fails the case without hiding the cases after it."""
    before = len(failures)
    try:
        case()
        verdict = "pass" if len(failures) == before else "FAIL"
    except Skip as reason:
        verdict = f"skip ({reason})" if len(failures) == before else "FAIL"
    except Failure as failure:
        fail(f"{name}: {failure}")
        verdict = "FAIL"
    except Exception as error:  # one broken case does not hide the others
        fail(f"{name}: {error!r}")
        verdict = "FAIL"
    print(f"{verdict:>6}  {name}", flush=True)
    return verdict


def exit_status():
    return 1 if failures else 0


def in_ci():
    return bool(os.environ.get("CI"))


def run_main(main):
    """Exits with main()'s status; a Skip that ends main (before any case) exits with
    SKIP_STATUS, and in CI with 1."""
    try:
        status = main()
    except Skip as reason:
        print(f"skip: {reason}", flush=True)
        status = 1 if in_ci() else SKIP_STATUS
    sys.exit(status)


def wait_for(condition, seconds, what):
    """Returns condition()'s first true result, asking every POLL_SECONDS; raises Failure with
    `what` (what did not happen) once `seconds` have passed."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"{what} (waited {seconds} s)")
        time.sleep(POLL_SECONDS)


class PhpReading(NamedTuple):
    """What PHP printed when it included a file, and every variable it then held, as bytes."""
    printed: bytes
    variables: dict


# Includes a file as a web server would, and reports what it printed and the variables it set,
# each in hex so that every byte comes back as it is (a value that is no string as PHP exports
# it).
PHP_READER = r"""
ob_start();
include $argv[1];
$printed = ob_get_clean();
$vars = get_defined_vars();
unset($vars['argv'], $vars['argc'], $vars['printed'], $vars['_GET'], $vars['_POST'],
      $vars['_COOKIE'], $vars['_FILES'], $vars['_SERVER'], $vars['_ENV'], $vars['_REQUEST']);
$hex = fn($value) => bin2hex(is_string($value) ? $value : var_export($value, true));
echo json_encode(['printed' => bin2hex($printed), 'vars' => array_map($hex, $vars)]);
"""


def php_reading(path):
    """The file as PHP reads it (a PhpReading); None if PHP does not parse it (which is
    harmless: the page fails and shows nothing of the file)."""
    result = subprocess.run(["php", "-d", "display_errors=stderr", "-r", PHP_READER, "--", path],
                            capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
    try:
        reading = json.loads(result.stdout.decode("ascii", "replace"))
    except ValueError:
        if result.returncode != 0:
            return None
        return PhpReading(result.stdout, {})
    # PHP encodes an empty array of variables as a list.
    variables = reading["vars"] or {}
    return PhpReading(bytes.fromhex(reading["printed"]),
                      {name: bytes.fromhex(value) for name, value in variables.items()})


# The eight variables of a config.php, in the order of the window's fields.
CONFIG_VARIABLES = ("dbhost", "dbname", "dbusername", "dbpassword",
                    "adminusername", "adminpassword", "addmemberpwrd", "tblprefix")


def config_values(path):
    """The eight values as PHP reads the file, in CONFIG_VARIABLES' order (None for one it does
    not set); raises Failure when PHP cannot include it or prints anything."""
    reading = php_reading(path)
    if reading is None:
        raise Failure(f"PHP cannot include {path}")
    if reading.printed:
        raise Failure(f"PHP prints {reading.printed[:80]!r} from {path}")
    return [reading.variables.get(name) for name in CONFIG_VARIABLES]
