#!/usr/bin/env bash
# The real program left alone on a private X server and watched from outside: what it marks for
# repainting (Qt's own painting log, on its standard error), the CPU time the kernel charges it
# and how often its threads wake. Three periods of SECONDS each, every one begun once what led to
# it has settled: no game and the window not focused; the window focused, a name field's caret
# blinking; a game, its clock ticking. Prints a table; exits 3 if a row falls short, 1 if the
# program could not be watched.
#   Idle.sh PROGRAM [SHOT-DIR [SECONDS]]
set -euo pipefail
program=${1:?usage: Idle.sh PROGRAM [SHOT-DIR [SECONDS]]}
shots=${2:-$(mktemp -d)}
seconds=${3:-3}
wm=none
source "$(dirname "$0")/XDrive.sh"

# No session bus and a runtime folder of its own: the program alone, whatever else runs.
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime QT_LOGGING_RULES=qt.widgets.painting=true
unset DBUS_SESSION_BUS_ADDRESS
start_x 1280x1024
trap 'stop_started; rm -rf "$runtime"' EXIT
log=$shots/painting.log
start_program bash -c 'exec "$0" 2>"$1"' "$program" "$log"

ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
wakeups() { cat /proc/"$app"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
# The widgets marked for repainting since the log held $1 bytes, one name a line.
marked_since() { tail -c +$(($1 + 1)) "$log" | sed -n 's/.*Marking .* of [A-Za-z]*(0x[0-9a-f]*, name="\([^"]*\)") dirty.*/\1/p'; }
# quiet: neither the log nor the threads moved for half a second
quiet() {
    local before
    before="$(stat -c %s "$log") $(wakeups)"
    sleep 0.5
    [ "$before" = "$(stat -c %s "$log") $(wakeups)" ]
}
# marked_at_least N NAME: the log has marked NAME N times since the period's start
marked_at_least() { [ "$(marked_since "$from" | grep -c -x "$2")" -ge "$1" ]; }

# measure: the counters over one period from the log's size log0, left in marked, spent and woken
measure() {
    local ticks0 wakeups0
    ticks0=$(ticks) wakeups0=$(wakeups)
    sleep "$seconds"
    marked=$(marked_since "$log0" | sort | uniq -c | awk '{ printf "%s%s ×%d", (NR > 1 ? ", " : ""), $2, $1 }')
    spent=$(($(ticks) - ticks0)) woken=$(($(wakeups) - wakeups0))
}
# The kernel charges CPU time in ticks of 1/CLK_TCK s.
hz=$(getconf CLK_TCK)
cpu() { echo "$((spent * 1000 / hz)) ms in $seconds s"; }
# only NAME MIN MAX: the period marked NAME alone, MIN to MAX times
only() {
    local n
    n=$(marked_since "$log0" | grep -c -x "$1" || true)
    [ -z "$(sed "s/$1 ×[0-9]*//" <<<"$marked" | tr -d ', ')" ] && [ "$n" -ge "$2" ] && [ "$n" -le "$3" ]
}
short=0
rows=()
# row FIGURE MEASURED TARGET COMMAND...: the row passes if COMMAND succeeds
row() {
    local verdict=PASS
    "${@:4}" || { verdict="FALLS SHORT"; short=1; }
    rows+=("| $1 | $2 |  |  | $3 | $verdict |")
}

wait_for 10 "the program did not settle after its start" quiet
log0=$(stat -c %s "$log")
measure
row "No game, the window not focused: widgets marked for repainting" "${marked:-none}" none test -z "$marked"
row "No game, the window not focused: CPU time" "$(cpu)" 0 test "$spent" -eq 0
row "No game, the window not focused: wake-ups of its threads" "$woken in $seconds s" 0 test "$woken" -eq 0

# Focused, the window gives the focus to a name field, whose caret blinks on and off.
xdotool windowfocus --sync "$window"
from=$(stat -c %s "$log")
wait_for 10 "no name field's caret blinked" marked_at_least 2 'lbed[A-Za-z]*Name'
edit=$(marked_since "$from" | grep -m1 -x 'lbed[A-Za-z]*Name')
log0=$(stat -c %s "$log")
measure
# The caret's timer turns it on or off twice in each of the desktop's flash periods, a second by
# default.
row "No game, $edit focused: widgets marked for repainting" "${marked:-none}" \
    "only $edit, ≤ 2 a second" only "$edit" 0 $((2 * seconds + 1))
row "No game, $edit focused: CPU time" "$(cpu)" "≤ 20 ms a second" test $((spent * 50)) -le $((seconds * hz))

xdotool key ctrl+n
from=$(stat -c %s "$log")
wait_for 10 "the game's clock did not tick" marked_at_least 1 stTimer
log0=$(stat -c %s "$log")
measure
# The names are read-only in a game, and a read-only field shows no caret.
row "Game: widgets marked for repainting" "${marked:-none}" "only stTimer, 1 a second" \
    only stTimer $((seconds - 1)) $((seconds + 1))
row "Game: CPU time" "$(cpu)" "≤ 20 ms a second" test $((spent * 50)) -le $((seconds * hz))

printf '\nIdle (xcb, %s s each): the program left alone, watched from outside\n\n' "$seconds"
printf '| Figure | Measured | Baseline | Ratio | Target | |\n|---|---:|---:|---:|---:|---|\n'
printf '%s\n' "${rows[@]}"

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
# A row that falls short ends the script with status 3, which the speed run tells apart from a
# failure to run at all.
[ "$short" = 0 ] || { echo "FAIL: the program did work while left alone" >&2; exit 3; }
