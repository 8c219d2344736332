#!/usr/bin/env bash
# Plays the real program against «Мастер» by keys under Debian's own screen reader and checks
# what Orca says, from its debug log: the dialog's level chosen by its letter is said checked,
# and the colour's buttons stepped by Down and Up;
# the board keeps the focus through the computer's turn, which is said once («компьютер
# думает»), and its reply is the first thing said after it, without the board's name, its size
# or a row of cells read again; the reading keys answer while the computer thinks; the name
# fields are read whole.
#   OrcaComputer.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
program=${1:?usage: OrcaComputer.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
wm=openbox
here=$(dirname "$0")
source "$here/XDrive.sh"
private_session "$0" "$program" "$shots"
source "$here/Orca.sh"
orca_and_program "$program"

# «Игра с компьютером...» by its letters (Alt held until the menu is open, as Qt may let Alt's
# release overtake the letter); «Мастер» by Alt+М, said checked.
mark
game_menu
xdotool key Cyrillic_ka
hear "Вы играете"
mark
xdotool key alt+Cyrillic_em
hear "Мастер"
sleep 0.5
never_said "not selected"
never_said "не выбрано"
# The colour's two buttons side by side: Down and Up step between them, each said checked.
mark
xdotool key shift+Tab
hear "белыми (первый ход)"
mark
xdotool key Down
hear "черными"
never_said "not selected"
mark
xdotool key Up
hear "белыми (первый ход)"
never_said "not selected"
shot dialog
mark
xdotool key Return
wait_for 10 "the dialog did not close" has_focus
hear "Компьютер (Мастер)"
never_said "Компьютер (Мастер."
mark
xdotool key Tab Tab
hear "Доска"
col=2 row=3

# turn_and_reply TURN: the player's turn by keys; then the computer's, said once, and its reply
# first after it, as one announcement with the player's next turn.
turn_and_reply() {
    local cells=(${1//-/ })
    play "${cells[0]:0:1}" "${cells[0]:1:1}"
    hear "выбрана"
    play "${cells[1]:0:1}" "${cells[1]:1:1}"
    hear "ходят черные"
    hear "компьютер думает"
    hear "ходят белые"
    local after
    after=$(words | sed -n '/компьютер думает/,$p' | tail -n +2)
    [ -n "$after" ] || after=$(words | grep -A100 -F "компьютер думает" | tail -n +2)
    grep -q -E '^[a-h][1-8](–|:)[a-h][1-8].*ходят белые' <<<"$(head -1 <<<"$after")" ||
        fail "the computer's reply was not the first thing said after its turn began: $(tr '\n' '|' <<<"$after")"
    [ "$(since | grep -c -F "компьютер думает")" -eq 1 ] || fail "«компьютер думает» said more than once: $(words | tr '\n' '|')"
    never_said "table with"
    never_said "таблица"
    never_said "Доска"
    # The focus stayed: no row of cells read again, only the cursor's cell as it was reached
    # and as its piece moved.
    [ "$(words | grep -c -E '^[a-h][1-8], ')" -le 2 ] || fail "Orca read cells again: $(words | tr '\n' '|')"
}
turn_and_reply 63-54
shot first-reply
# The reading keys answer on the board, the next turn read.
mark
xdotool key t
hear "ходят белые"
mark
xdotool key m
hear "ходы:"
# A second turn: any quiet turn white has, the first the keys read.
first=$(words | sed -n 's/.*ходы: \([a-h][1-8]\)–\([a-h][1-8]\).*/\1 \2/p' | head -1)
[ -n "$first" ] || fail "no quiet turn read by M: $(words | tr '\n' '|')"
cell_of() { echo "$((8 - ($(printf %d "'${1:0:1}") - 97)))${1:1:1}"; }
read -r from to <<<"$first"
turn_and_reply "$(cell_of "$from")-$(cell_of "$to")"

# The name fields read whole, the computer's too: Shift+Tab goes back to them.
mark
xdotool key shift+Tab
hear "Light Player"
never_said "Light Playe "
mark
xdotool key shift+Tab
hear "Компьютер (Мастер)"
never_said "Компьютер (Мастер."

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
echo "PASS: Orca said the level checked, the computer's turn once and each reply first, with the board kept; log in $log"
