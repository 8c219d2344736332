#!/usr/bin/env bash
# Plays the real program with keys only, under openbox and a session bus, reading the window as
# a screen reader does, through the accessibility bus: Alt+И opens «Игра» and leaves the name
# alone, Ctrl+N starts a game, Tab brings the focus onto a board cell, arrows and Space play
# c3–d4 ((6, 3) → (5, 4)) and the screen shows it; the board is a table of 64 cells named by
# coordinate and contents, the piece's cell selected (and so named) after the first Space; the
# turn box and the clock are labelled, and the clock keeps quiet while it ticks; Ctrl+Q ends the
# program. It runs in a session of its own.
#   KeysAndScreenReader.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
program=${1:?usage: KeysAndScreenReader.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
wm=openbox
here=$(dirname "$0")
source "$here/XDrive.sh"
private_session "$0" "$program" "$shots"
reader() { "${PYTHON:-/usr/bin/python3}" "$here/atspi_board.py" "$app" "$@"; }
# expect WHAT COMMAND...: waits until COMMAND prints WHAT among its lines
expect() {
    local what=$1
    shift
    wait_for 5 "\"$what\" not in what $* reads: $("$@" 2>&1 | tr '\n' ';')" has_line "$what" "$@"
}
has_line() {
    local what=$1
    shift
    "$@" 2>/dev/null | grep -Fx -- "$what" >/dev/null
}

# The accessibility bus is running before the program looks for it, as on a desktop.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
start_x 1280x1024
# The server's keymap has no «И». xdotool would lend one of its free keys for the moment of the
# press, and a busy program can read the press after the key has been given back: the key stays
# the program's from its start instead.
free_key=$(xmodmap -pke | awk 'NF == 3 { key = $2 } END { print key }')
xmodmap -e "keycode $free_key = Cyrillic_i Cyrillic_I"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
app=$!
main_window() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1; }
has_window() { [ -n "$(main_window)" ]; }
wait_for "$start_wait" "the program's window did not appear" has_window
window=$(main_window)
wait_for 10 "the window manager did not frame the window" framed "$window"
wait_for 10 "the program's board was not drawn" find_board
on_bus() { reader board >/dev/null 2>&1; }
wait_for 10 "the program is not on the accessibility bus" on_bus
shot start

# Keys go where the X input focus is: to the program once the window manager has given it.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
wait_for 10 "the program's window did not take the input focus" has_focus

# The names have the focus; Alt+И opens the game menu and types nothing.
xdotool key alt+Cyrillic_i
wait_for 5 "Alt+И opened no menu" menu_open
expect "Начать игру" reader menu
expect "Прервать игру" reader menu
shot game-menu
xdotool key Escape Escape
wait_for 5 "the menu stayed open after Escape" no_menu_popup
expect "Dark Player" reader text "Черные:"

# Ctrl+N starts a game; Tab twice passes the names and lands on a board cell.
xdotool key ctrl+n
expect_piece 6 3 white
xdotool key Tab Tab
expect "g3, белая шашка" reader focused
# The cursor's cell wears the focus frame, a colour of neither the board nor its pieces.
framed_cell() {
    grab_cell cursor "$1" "$2"
    case "$(pixel cursor 1 1)" in 0,0,0 | 255,255,255 | 192,192,192) return 1 ;; esac
}
wait_for 5 "the cursor's cell g3 shows no focus frame" framed_cell 2 3
[ "$(reader cells | wc -l)" -eq 64 ] || fail "the board does not have 64 cells: $(reader cells | tr '\n' ';')"
expect "c3, белая шашка" reader cells
expect "d4, пусто" reader cells
expect "f6, черная шашка" reader cells
expect "table|Доска|8|8|" reader board

# Four steps right to c3; Space selects the man and marks d4 on the screen and for the reader.
xdotool key Right Right Right Right
expect "c3, белая шашка" reader focused
xdotool key space
wait_for 5 "(5, 4) shows no lime mark after Space on c3" marked 5 4 00FF00
expect "c3, белая шашка, выбрана|selected|focused" reader cells
expect "d4, пусто, можно пойти" reader cells
shot selected

# Left and up to d4, and Space moves the man there; what a reader hears of it, OrcaSpeaks.sh
# checks with Orca itself.
xdotool key Left Up
expect "d4, пусто, можно пойти" reader focused
xdotool key space
expect_piece 5 4 white
expect_piece 6 3 none
expect "d4, белая шашка|focused" reader cells
expect "c3, пусто" reader cells
shot moved

# The turn box and the clock are labelled by the texts before them; the clock ticks quietly.
expect "Сейчас ходят: -> Черные" reader labelled
labelled=$(reader labelled)
grep -E '^Время игры: -> [0-9]+:[0-9]{2}:[0-9]{2}$' <<<"$labelled" >/dev/null ||
    fail "the clock is not labelled by «Время игры:»: $(tr '\n' ';' <<<"$labelled")"
heard=$(reader listen 2.5 true)
! grep -E '[0-9]+:[0-9]{2}:[0-9]{2}$' <<<"$heard" >/dev/null ||
    fail "the clock told the reader of its ticks: $(tr '\n' ';' <<<"$heard")"
[ "$(reader labelled | grep '^Время игры:')" != "$(grep '^Время игры:' <<<"$labelled")" ] ||
    fail "the clock did not tick in 2.5 seconds, so its quiet proves nothing"

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
echo "PASS: menu key, Ctrl+N, Tab to the board, c3–d4 by keys, read through AT-SPI, Ctrl+Q; shots in $shots"
