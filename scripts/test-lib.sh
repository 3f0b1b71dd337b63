# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# shellcheck shell=bash
# What the shell test drivers share, sourced by them (and by xvfb-lib.sh).
# Failing: fail TEXT says "FAIL: TEXT" on standard error, counts it in $failures and the script
# goes on; give_up TEXT says the same and ends the script with status 1, for a step that the
# later steps need. A script ends with status 1 when $failures is not 0. skip_test REASON: the
# whole script cannot run here; it ends with CTest's skip status (in CI, with 1).
# Waiting: wait_until SECONDS COMMAND... runs COMMAND every $poll_seconds until it succeeds, and
# is false once SECONDS have passed.
# The tool's windows, for the process $tool_pid (xdotool): tool_windows counts its visible
# top-level windows; windows_up N, windows_more_than N; has_focus WINDOW; tool_ended.
# Locks: hold_read_lock FILE takes another program's POSIX read lock on FILE (false if it could
# not), held until stop_locker or for two minutes at most.

poll_seconds=0.05
failures=0
locker_pid=
locker_fd=

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

give_up() {
    echo "FAIL: $*" >&2
    exit 1
}

skip_test() {
    echo "skip: $*" >&2
    [ -z "${CI:-}" ] || exit 1
    exit 77
}

wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep "$poll_seconds"
    done
}

# The tool's main window, a dialog, a popup list, a message box.
# shellcheck disable=SC2154 # tool_pid is the driver's: the tool it started
tool_windows() { xdotool search --onlyvisible --pid "$tool_pid" 2>/dev/null | wc -l; }
windows_up() { [ "$(tool_windows)" -eq "$1" ]; }
windows_more_than() { [ "$(tool_windows)" -gt "$1" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# shellcheck disable=SC2154 # as above
tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }

# The holder says "locked" on a pipe once it holds the lock: it leaves no file behind.
hold_read_lock() {
    local said
    exec {locker_fd}< <(exec python3 -c 'import fcntl, sys, time
file = open(sys.argv[1], "rb")
fcntl.lockf(file, fcntl.LOCK_SH)
print("locked", flush=True)
time.sleep(120)' "$1")
    locker_pid=$!
    read -r -t 20 -u "$locker_fd" said && [ "$said" = locked ]
}

stop_locker() {
    if [ -n "$locker_pid" ]; then
        kill "$locker_pid" 2>/dev/null || true
        wait "$locker_pid" 2>/dev/null || true
    fi
    if [ -n "$locker_fd" ]; then
        exec {locker_fd}<&-
    fi
    locker_pid=
    locker_fd=
}
