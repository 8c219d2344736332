#!/usr/bin/env bash
# Plays the real program on a private X server as a user would, with or without a window
# manager: the window at its place, the menu's "Начать игру", the clock's first tick, a drag, a
# click-then-click move and a capture; the About window centred with its frame in the work area
# (under a window manager, one that a bar and a dock make smaller than the screen), closed by
# its close button and shown again where it was; the window maximised on a 2560 x 1600 screen
# with the whole board shown and a man moved from row 1; then "Выход". Everything is found and
# read on the screen.
#   EndToEnd.sh PROGRAM [SCREENSHOT-DIR [none|openbox]]
set -euo pipefail
program=${1:?usage: EndToEnd.sh PROGRAM [SCREENSHOT-DIR [none|openbox]]}
shots=${2:-$(mktemp -d)}
wm=${3:-none}
source "$(dirname "$0")/XDrive.sh"
start_x 2560x1600
[ "$wm" = none ] || add_bar_and_dock
start_program "$program"
shot start
# The main window keeps the place its form is laid out at on the screen, which the panels leave
# clear: it is not centred, neither on the screen nor in the work area.
wait_for 10 "the main window did not come to rest" settled "$window"
frame "$window"
[ "$fx $fy" = "242 114" ] || fail "the main window's frame stands at $fx $fy, not at 242 114"
# A window manager reading either title property shows the program's name, whatever the locale.
wait_for 5 "the window is not titled «Шашки»" has_title "$window" 'Шашки'
[ "$board_size" -eq 536 ] || fail "the starting window's board is $board_size pixels, not 536"

# The clock's box, where the side panel's layout puts it: 71 x 21 at (112, 224) of the panel on
# the window's right.
clock_x=$((cx + cw - 201 + 112)) clock_y=$((board_top - 8 + 224))
grab clock-before "$clock_x" "$clock_y" 71 21
clock_ticked() {
    grab clock "$clock_x" "$clock_y" 71 21
    ! cmp -s <(convert "$shots/clock.png" rgb:-) <(convert "$shots/clock-before.png" rgb:-)
}

menu 1 0 # "Игра" → "Начать игру"
expect_piece 4 3 white
expect_piece 7 6 black
shot started

# The first tick writes the time into the box, whole: no text pixel on the box's edges.
wait_for 5 "the clock did not tick" clock_ticked
read -r first last <<<"$(ink_runs clock x 20)"
[ "$first" -ge 2 ] && [ "$last" -le 68 ] || fail "the clock's text runs from $first to $last of its 71-pixel box"

# White drags (4, 3) to (5, 4); black clicks (7, 6) and then (6, 5); white must capture.
open_with_capture 4
shot captured

# Black's capture is marked in red on (6, 5) when its capturing man is pressed.
press 8 7
wait_for 5 "no red landing mark on (6, 5)" marked 6 5 FF0000
shot marked
release 8 7

# "Помощь" → "О программе...": the window and its frame centred in the work area.
menu 2 0
wait_for 10 "the About window did not appear" shown dialog
about=$(visible_window dialog)
wait_for 5 "the About window is not titled «О программе...»" has_title "$about" 'О программе...'
expect_centred "$about"
placed="$fx $fy"
shot about

# Its close button: under a window manager the rightmost button of the frame's title bar, found
# by its white cross, the last run of white in the middle of the bar's right end; without one,
# the OK button of its layout.
if [ "$wm" = none ]; then
    xdotool mousemove $((cx + 216 + 64)) $((cy + 256 + 12)) click 1
else
    bar=$((cy - fy))
    grab titlebar $((fx + fw - 48)) $((fy + bar / 4)) 48 $((bar / 2))
    read -r first last <<<"$(ink_runs titlebar x 1 white | tail -1)"
    [ -n "$last" ] || fail "no close button in the About window's title bar"
    xdotool mousemove $((fx + fw - 48 + (first + last) / 2)) $((fy + bar / 2)) click 1
fi
wait_for 5 "the About window is still open after its close button" gone dialog

# Shown again, it opens where it was; Return presses OK.
menu 2 0
wait_for 10 "the About window did not appear again" shown dialog
about=$(visible_window dialog)
wait_for 10 "the About window did not come to rest again" settled "$about"
frame "$about"
[ "$fx $fy" = "$placed" ] || fail "the About window came back at $fx $fy, not at $placed"
xdotool key Return
wait_for 5 "the About window is still open after Return" gone dialog

# Maximised on the big screen the board stops at its 1200-pixel surface, whole, with the
# panel's colour beyond it; a new game shows row 1 and a man moves from there.
if [ "$wm" = none ]; then
    xdotool windowmove "$window" 0 0 windowsize "$window" "$screen_w" "$screen_h"
else
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
fi
board_is() { find_board && [ "$board_size" -eq "$1" ]; }
wait_for 10 "the maximised window's board is not 1200 pixels" board_is 1200
shot maximised
grab beyond $((board_left + board_size + 2)) "$board_top" 40 "$board_size"
grab below "$board_left" $((board_top + board_size + 2)) "$board_size" 40
grab panel $((board_left - 4)) $((board_top + 100)) 1 1
panel=$(colours panel)
for part in beyond below; do
    seen=$(colours "$part" | tr '\n' ' ')
    [ "$seen" = "$panel " ] || fail "past the board's $part side there is more than the panel's colour $panel: $seen"
done
menu 1 0
expect_piece 2 1 white
expect_piece 8 1 white
move 2 3 1 4
move 1 6 2 5
move 1 2 2 3
move 7 6 8 5
move 2 1 1 2 # row 1
shot row-one

exit_program
echo "PASS ($wm): started from the menu, ticked, moved by drag and by clicks, captured, showed About centred and closed it, played on the maximised 1200-pixel board, and exited; shots in $shots"
