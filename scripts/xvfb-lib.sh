# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# shellcheck shell=bash
# Sourced by the scripts that need a real X server. start_xvfb DIR starts Xvfb on a free display
# (writing its files into DIR), exports DISPLAY and QT_QPA_PLATFORM=xcb, and sets xvfb_pid;
# stop_xvfb ends it. wait_for_window TITLE prints the id of the first visible window whose name
# is exactly TITLE, waiting up to 20 seconds.
# shellcheck source=scripts/test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/test-lib.sh"

start_xvfb() {
    local dir=$1
    exec 9>"$dir/display"
    # -noreset: a client that connects and leaves (a display check, the accessibility bus)
    # must not make the server reset under the others.
    Xvfb -displayfd 9 -noreset -screen 0 1400x900x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 9>&-
    if ! wait_until 10 test -s "$dir/display"; then
        echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$dir/display")"
    export DISPLAY QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

stop_xvfb() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

wait_for_window() {
    local pattern
    # The title as a regular expression that matches only itself.
    # shellcheck disable=SC2016 # the $ is one of the characters escaped, not an expansion
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    wait_until 20 first_window_named "$pattern"
}

# first_window_named PATTERN: prints the first visible window whose name matches PATTERN, or is
# false. A window that closes while xdotool looks at it (Wine opens and closes some at start)
# ends xdotool with BadWindow; then there is none this time.
first_window_named() {
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && echo "$id"
}
