# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# shellcheck shell=bash
# Sourced by the checks that a build is reproducible: the checkout, copied into another folder at
# another clock and built there, must give the same bytes. Needs `root`, the checkout's folder.
# copy_at FOLDER TIME copies the checkout into FOLDER (scripts/copy-checkout) with the clock at
# TIME. run_at FOLDER TIME SCRIPT [ARGUMENTS...] runs the copy's scripts/SCRIPT with the clock at
# TIME: its standard output passes through, its standard error goes to FOLDER.log, whose end is
# shown when it fails. same_bytes FILE OTHER fails, naming the file, unless the two are the same.
copy_at() {
    rm -rf "$1"
    faketime "$2" "${root:?}/scripts/copy-checkout" "$1"
}

run_at() {
    local folder=$1 time=$2 script=$3
    shift 3
    faketime "$time" "$folder/scripts/$script" "$@" 2>"$folder.log" || {
        tail -n 40 "$folder.log" >&2
        echo "FAIL: scripts/$script in $folder (its output: $folder.log)" >&2
        return 1
    }
}

same_bytes() {
    sha256sum "$1" "$2"
    cmp "$1" "$2" || {
        echo "FAIL: two builds differ in $(basename "$1") (try diffoscope on the two)" >&2
        return 1
    }
}
