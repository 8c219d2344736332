#!/usr/bin/env bash
# Two real programs on one private X server under openbox play each other over loopback: one
# waits on a free port, the other connects to it and plays white; the waiting one accepts the
# offer by its box. A quiet move each way and a capture are made by X events, each seen on the
# other program's board; then «Прервать игру» at one ends the game at both, with their boxes.
# Where user namespaces allow, everything runs in a network namespace of its own, whose only
# interface is loopback.
#   NetworkEndToEnd.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
program=${1:?usage: NetworkEndToEnd.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
if [ -z "${ZARVEL_OWN_NETWORK:-}" ] && command -v ip >/dev/null &&
        unshare -rn true 2>/dev/null; then
    ZARVEL_OWN_NETWORK=1 exec unshare -rn "$0" "$program" "$shots"
fi
[ -n "${ZARVEL_OWN_NETWORK:-}" ] && ip link set lo up
wm=openbox
source "$(dirname "$0")/XDrive.sh"

# A port nobody listens on now; in a namespace of its own nobody else can take it meanwhile.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
listening() { ss -Hltn "sport = :$port" | grep -c LISTEN >/dev/null; }

start_x 2560x1600
# The drive's helpers work on one program at a time: save_as NAME keeps the current one's
# process, window and board, use NAME brings them back.
save_as() { eval "${1}_app=\$app ${1}_window=\$window"; }
use() {
    eval "app=\$${1}_app window=\$${1}_window"
    find_board || fail "the board of $1 is not on the screen"
}
start_program "$program"
save_as waiting
app=
start_program "$program"
save_as connecting
trap 'kill $waiting_app $connecting_app 2>/dev/null || true; [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null; kill "$xvfb" 2>/dev/null' EXIT
xdotool windowmove "$waiting_window" 0 0
xdotool windowmove "$connecting_window" 1200 0
wait_for 10 "the windows did not come to rest" settled "$waiting_window"
wait_for 10 "the windows did not come to rest" settled "$connecting_window"

# keys WINDOW KEY...: the window is raised and given the focus first, as a click would.
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
keys() {
    local w=$1
    shift
    xdotool windowactivate "$w" 2>/dev/null || true
    wait_for 5 "window $w did not take the focus" has_focus "$w"
    xdotool "$@"
}
# The one dialog of the current program that is not the network dialog: its question or box.
other_dialog() { windows_of "$app" dialog | grep -v -x "${1:-none}" | head -1; }
has_other_dialog() { [ -n "$(other_dialog "$@")" ]; }
dialogs() { windows_of "$app" dialog | wc -l; }
no_dialog() { [ "$(dialogs)" -eq 0 ]; }
# answer: Return in the box the current program shows, which then closes
answer() {
    local box
    wait_for 10 "no box was shown" has_other_dialog "${1:-none}"
    box=$(other_dialog "${1:-none}")
    keys "$box" key Return
    wait_for 5 "the box stayed open" window_gone "$box"
}
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -c 'IsViewable' >/dev/null; }

# «Игра» → «Сетевая игра...»: the port, then «Ждать».
use waiting
menu 1 2
wait_for 10 "the network dialog did not appear" shown dialog
waiting_dialog=$(visible_window dialog)
keys "$waiting_dialog" key ctrl+a type "$port"
keys "$waiting_dialog" key Tab space
wait_for 10 "nothing listens on port $port" listening
shot waiting

# The other: Tab to the address, the port, white, «Подключиться».
use connecting
menu 1 2
wait_for 10 "the network dialog did not appear" shown dialog
connecting_dialog=$(visible_window dialog)
keys "$connecting_dialog" key Tab Tab type 127.0.0.1
keys "$connecting_dialog" key Tab ctrl+a type "$port"
keys "$connecting_dialog" key Tab Tab space

# The waiting program asks; Return is «Да». Both dialogs close and the port with them.
use waiting
answer "$waiting_dialog"
wait_for 10 "the waiting program's dialog stayed" no_dialog
use connecting
wait_for 10 "the connecting program's dialog stayed" no_dialog
listening && fail "port $port still listens once the game has begun"
shot started

# White, here, moves (4, 3) to (5, 4); black sees it, answers (7, 6) to (6, 5); white takes.
use connecting
move 4 3 5 4
use waiting
expect_piece 5 4 white
expect_piece 4 3 none
move 7 6 6 5
use connecting
expect_piece 6 5 black
expect_piece 7 6 none
press 5 4
wait_for 5 "no red landing mark on (7, 6)" marked 7 6 FF0000
release 7 6
expect_piece 7 6 white
use waiting
expect_piece 7 6 white
expect_piece 6 5 none
expect_piece 5 4 none
shot captured

# «Прервать игру» at black: its own box; at white «Игра закончена», then «Соперник прервал игру».
use waiting
menu 1 1
answer
use connecting
answer
answer
is_piece 7 6 white || fail "the last position did not stay on the board"
shot ended

use waiting
exit_program
use connecting
exit_program
echo "PASS: two programs over loopback port $port: offered, accepted, a move each way and a capture seen on both boards, broken off with the boxes at both; shots in $shots"
