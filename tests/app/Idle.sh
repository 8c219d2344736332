#!/usr/bin/env bash
# The real program left alone on a private X server and watched from outside: what it marks for
# repainting (Qt's own painting log, on its standard error), the CPU time the kernel charges it
# and how often its threads wake. Three periods of SECONDS each, every one begun once what led to
# it has settled: no game and the window not focused; the window focused, a name field's caret
# blinking; a game, its clock ticking. Prints a table and fails if any row falls short.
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

# measure: the counters over one period, left in marked, spent and woken
measure() {
    local log0 ticks0 wakeups0
    log0=$(stat -c %s "$log") ticks0=$(ticks) wakeups0=$(wakeups)
    sleep "$seconds"
    marked=$(marked_since "$log0" | sort | uniq -c | awk '{ printf "%s%s ×%d", NR > 1 ? ", " : "", $2, $1 }')
    spent=$(($(ticks) - ticks0)) woken=$(($(wakeups) - wakeups0))
}
hz=$(getconf CLK_TCK)
short=0
rows=()
# row FIGURE MEASURED TARGET PASSES
row() {
    local verdict=PASS
    [ "$4" = 1 ] || { verdict="FALLS SHORT"; short=1; }
    rows+=("| $1 | $2 |  |  | $3 | $verdict |")
}
count_of() { marked_since "$log0" | grep -c -x "$1" || true; }
only() { [ -z "$(sed "s/$1 ×[0-9]*//" <<<"$marked" | tr -d ', ')" ] && echo 1 || echo 0; }
cpu() { echo "$1 ticks of $((1000 / hz)) ms in $seconds s"; }

# The whole table is one period's rows after another; a CPU tick is the kernel's 1/CLK_TCK s.
wait_for 10 "the program did not settle after its start" quiet
measure
row "No game, the window not focused: widgets marked for repainting" "${marked:-none}" none "$([ -z "$marked" ] && echo 1 || echo 0)"
row "No game, the window not focused: CPU time" "$(cpu "$spent")" 0 "$([ "$spent" -eq 0 ] && echo 1 || echo 0)"
row "No game, the window not focused: wake-ups of its threads" "$woken in $seconds s" 0 "$([ "$woken" -eq 0 ] && echo 1 || echo 0)"

# Focused, the window gives the focus to a name field, whose caret blinks on and off.
xdotool windowfocus --sync "$window"
from=$(stat -c %s "$log")
wait_for 10 "no name field's caret blinked" marked_at_least 2 'lbed[A-Za-z]*Name'
edit=$(marked_since "$from" | grep -m1 -x 'lbed[A-Za-z]*Name')
log0=$(stat -c %s "$log")
measure
blinks=$(count_of "$edit")
# The caret's timer turns it on or off twice in each of the desktop's flash periods, a second by
# default.
row "No game, $edit focused: widgets marked for repainting" "${marked:-none}" "only $edit, ≤ 2 a second" \
    "$([ "$(only "$edit")" = 1 ] && [ "$blinks" -le $((2 * seconds + 1)) ] && echo 1 || echo 0)"
row "No game, $edit focused: CPU time" "$(cpu "$spent")" "≤ 1 tick a second" "$([ "$spent" -le "$seconds" ] && echo 1 || echo 0)"

xdotool key ctrl+n
from=$(stat -c %s "$log")
wait_for 10 "the game's clock did not tick" marked_at_least 1 stTimer
log0=$(stat -c %s "$log")
measure
clock=$(count_of stTimer)
# The names are read-only in a game, and a read-only field shows no caret.
row "Game: widgets marked for repainting" "${marked:-none}" "only stTimer, 1 a second" \
    "$([ "$(only stTimer)" = 1 ] && [ "$clock" -ge $((seconds - 1)) ] && [ "$clock" -le $((seconds + 1)) ] && echo 1 || echo 0)"
row "Game: CPU time" "$(cpu "$spent")" "≤ 1 tick a second" "$([ "$spent" -le "$seconds" ] && echo 1 || echo 0)"

printf '\nIdle (xcb, %s s each): the program left alone, watched from outside\n\n' "$seconds"
printf '| Figure | Measured | Baseline | Ratio | Target | |\n|---|---:|---:|---:|---:|---|\n'
printf '%s\n' "${rows[@]}"

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
[ "$short" = 0 ] || fail "the program did work while left alone"
