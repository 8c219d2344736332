#!/usr/bin/env bash
# Starts the program where no display can be opened, in the ways a user meets it: no display
# named at all, a display that is not there, a Wayland platform without a compositor. Each time
# the program must print one line of its own, in Russian and English, and exit with status 1.
#   NoDisplay.sh PROGRAM
set -uo pipefail
program=${1:?usage: NoDisplay.sh PROGRAM}
expected="zarvel: не удаётся открыть экран для окна программы / cannot open a display for the program's window"
failed=0
check() {
    local name=$1 out status
    shift
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1 </dev/null)
    status=$?
    if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
        echo "FAIL ($name): status $status, output:"
        printf '%s\n' "$out"
        failed=1
    else
        echo "ok ($name)"
    fi
}
check "no display named"
check "a display that is not there" DISPLAY=:4093
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
check "wayland without a compositor" QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$runtime"
exit $failed
