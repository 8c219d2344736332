#!/usr/bin/env bash
# Two real programs on one private X server under openbox play each other over loopback: one
# waits on a free port, the other connects to it and plays white; the waiting one accepts the
# offer by its box. A quiet move each way and a capture are made by X events, each seen on the
# other program's board; then «Прервать игру» at one ends the game at both, with one box each.
# Where user namespaces allow, everything runs in a network namespace of its own, whose only
# interface is loopback. With --wine, the programs are the Windows one under Wine, in a prefix of
# the test's own with Wine's fonts, Qt's DLLs taken from QT-BIN.
#   NetworkEndToEnd.sh [--wine QT-BIN] PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
args=("$@")
qt_bin=
if [ "${1-}" = --wine ]; then
    qt_bin=${2:?usage: NetworkEndToEnd.sh [--wine QT-BIN] PROGRAM [SCREENSHOT-DIR]}
    shift 2
fi
program=${1:?usage: NetworkEndToEnd.sh [--wine QT-BIN] PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
if [ -z "${ZARVEL_OWN_NETWORK:-}" ] && command -v ip >/dev/null &&
        unshare -rn true 2>/dev/null; then
    ZARVEL_OWN_NETWORK=1 exec unshare -rn "$0" "${args[@]}"
fi
[ -n "${ZARVEL_OWN_NETWORK:-}" ] && ip link set lo up
wm=openbox
source "$(dirname "$0")/XDrive.sh"

# A port nobody listens on now; in a namespace of its own nobody else can take it meanwhile.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
listening() { ss -Hltn "sport = :$port" | grep -c LISTEN >/dev/null; }

if [ -n "$qt_bin" ]; then
    # Windows are found by their class, the file's name: Wine's process is only a launcher.
    app_class=zarvel.exe
    export WINEPREFIX=$shots/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEPATH="Z:$qt_bin" WINEQT_QPA_PLATFORM=windows
    rm -rf "$WINEPREFIX"
    env -u DISPLAY wineboot -i >/dev/null 2>&1
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # Made without a display, the prefix's desktop would have none for the programs.
    wineserver -w
fi
start_x 2560x1600
# The drive's helpers work on one program at a time: save_as NAME keeps the current one's
# process and window, use NAME brings them back with its board.
save_as() { eval "${1}_app=\$app ${1}_window=\$window"; }
# Unless a box of its own stands over it, it is made the active window too: Wine greys the menu
# bar of an inactive one.
use() {
    eval "app=\$${1}_app window=\$${1}_window"
    if no_dialog; then
        xdotool windowactivate "$window" 2>/dev/null || true
        wait_for 5 "the window of $1 did not take the focus" has_focus "$window"
    fi
    find_board || fail "the board of $1 is not on the screen"
}
# The X focus or the window manager's active window: under Wine one of the two may be on a
# window of Wine's own.
has_focus() {
    local focus active
    focus=$(xdotool getwindowfocus 2>/dev/null)
    active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    seen="the focus on $focus, the active window $active, not $1"
    [ "$focus" = "$1" ] || { [ -n "$active" ] && [ $((active)) -eq "$1" ]; }
}
# start NAME: the program started once more, its main window the one that was not there before.
new_main() { windows_of "${app_class:-$app}" main | grep -v -x -F "${waiting_window:-none}" | head -1; }
has_new_main() { [ -n "$(new_main)" ]; }
start() {
    if [ -n "$qt_bin" ]; then wine "$program" & else "$program" & fi
    app=$!
    wait_for "$start_wait" "the window of $1 did not appear" has_new_main
    window=$(new_main)
    wait_for 10 "the window manager did not frame the window of $1" framed "$window"
    wait_for 10 "the board of $1 was not drawn" find_board
    save_as "$1"
}
waiting_app= connecting_app=
trap 'kill $waiting_app $connecting_app 2>/dev/null || true; [ -n "$qt_bin" ] && wineserver -k 2>/dev/null; [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null; xserver_stop' EXIT
start waiting
start connecting
xdotool windowmove "$waiting_window" 0 0
xdotool windowmove "$connecting_window" 1200 0
wait_for 10 "the windows did not come to rest" settled "$waiting_window"
wait_for 10 "the windows did not come to rest" settled "$connecting_window"

# keys WINDOW KEY...: the window is raised and given the focus first, as a click would.
keys() {
    local w=$1
    shift
    xdotool windowactivate "$w" 2>/dev/null || true
    wait_for 5 "window $w did not take the focus" has_focus "$w"
    xdotool "$@"
}
# The current program's dialogs: the windows that stand over its main window.
dialogs() {
    local w over d all
    all=$(windows_of "${app_class:-$app}" dialog)
    for w in $all; do
        over=$(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
        [ -n "$over" ] || continue
        # over the window, or over one of its dialogs, as a box over the network dialog is
        for d in "$window" $all; do
            if [ $((over)) -eq $((d)) ]; then echo "$w"; break; fi
        done
    done
}
has_dialog() { [ -n "$(dialogs)" ]; }
no_dialog() { [ -z "$(dialogs)" ]; }
# The one dialog of the current program that is not the given one: its question or box.
other_dialog() { dialogs | grep -v -x "${1:-none}" | head -1; }
has_other_dialog() { [ -n "$(other_dialog "$@")" ]; }
# answer: Return in the box the current program shows, which then closes
answer() {
    local box
    wait_for 10 "no box was shown" has_other_dialog "${1:-none}"
    box=$(other_dialog "${1:-none}")
    keys "$box" key Return
    wait_for 5 "the box stayed open" window_gone "$box"
}
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -c 'IsViewable' >/dev/null; }

# «Игра» → «Сетевая игра...»: the port, then past this computer's addresses «Ждать».
use waiting
menu 1 3
wait_for 10 "the network dialog did not appear" has_dialog
waiting_dialog=$(dialogs)
keys "$waiting_dialog" key ctrl+a type "$port"
keys "$waiting_dialog" key Tab Tab space
wait_for 10 "nothing listens on port $port" listening
shot waiting

# The other: Tab past the addresses and «Ждать» to the address, the port, white, «Подключиться».
use connecting
menu 1 3
wait_for 10 "the network dialog did not appear" has_dialog
connecting_dialog=$(dialogs)
keys "$connecting_dialog" key Tab Tab Tab type 127.0.0.1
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

# «Прервать игру» at black: its own box; at white one box that says the game is over and why.
use waiting
menu 1 1
answer
use connecting
answer
sleep 1
has_other_dialog && fail "a second box followed the end's box"
is_piece 7 6 white || fail "the last position did not stay on the board"
shot ended

use waiting
exit_program
use connecting
exit_program
echo "PASS${qt_bin:+ (under Wine)}: two programs over loopback port $port: offered, accepted, a move each way and a capture seen on both boards, broken off with the boxes at both; shots in $shots"
