#!/usr/bin/env bash
# Starts the real program in a private X server and plays it with real X events: the menu's
# "Начать игру", a drag, a click-then-click move and a capture, the About window, then "Выход". The result is read
# from screenshots' pixels.
#   EndToEnd.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
program=${1:?usage: EndToEnd.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
source "$(dirname "$0")/XDrive.sh"
start_program "$program"

menu 1 0 # "Игра" → "Начать игру"
shot started
[ "$(piece started 4 3)" = white ] || fail "no white man on (4, 3) after the start: $(piece started 4 3)"
[ "$(piece started 7 6)" = black ] || fail "no black man on (7, 6) after the start: $(piece started 7 6)"

# White drags (4, 3) to (5, 4); black clicks (7, 6) and then (6, 5).
press 4 3
xdotool mousemove "$(centre_x 5)" "$(centre_y 4)"
release 5 4
click 7 6
click 6 5
shot moved
[ "$(piece moved 5 4)" = white ] || fail "white man did not reach (5, 4)"
[ "$(piece moved 4 3)" = none ] || fail "(4, 3) not empty after the move"
[ "$(piece moved 6 5)" = black ] || fail "black man did not reach (6, 5)"

# White must capture: (5, 4) jumps (6, 5) and lands on (7, 6).
press 5 4
release 7 6
shot captured
[ "$(piece captured 7 6)" = white ] || fail "the capturing man is not on (7, 6)"
[ "$(piece captured 6 5)" = none ] || fail "the jumped man is still on (6, 5)"
[ "$(piece captured 5 4)" = none ] || fail "(5, 4) not empty after the capture"

# Black's capture is marked in red on (6, 5) when its capturing man is pressed.
press 8 7
shot marked
red=$(convert "$shots/marked.png" -crop "${cell}x${cell}+$((board_left + 5 * cell))+$((board_top + 3 * cell))" \
    -depth 8 txt:- | grep -c '#FF0000' || true)
[ "$red" -gt 0 ] || fail "no red landing mark on (6, 5)"
release 8 7

# "Помощь" → "О программе..." shows the About window modally; Return presses its OK button.
menu 2 0
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^О программе\.\.\.$' | head -1)
[ -n "$about" ] || fail "the About window did not appear"
shot about
xdotool key Return
sleep 0.5
if xdotool search --onlyvisible --name '^О программе\.\.\.$' >/dev/null; then
    fail "the About window is still open after Return"
fi

exit_program
echo "PASS: started from the menu, moved by drag and by clicks, captured, showed About, and exited; shots in $shots"
