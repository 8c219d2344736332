#!/usr/bin/env bash
# Plays the real program by keys under Debian's own screen reader and checks what Orca says, as
# its debug log records each utterance: where-am-I on g3 counts row 3; a step to another row
# says the cursor's cell first and alone, Q and C step diagonally, a key at the edge says so;
# c3–d4 and whose turn is next; a jump with the cell of the piece taken; Space on a piece that
# may not move while a capture is due answered by the pieces that must take; the keys that read
# the last turn and the position; About's name for the program and Shift+Tab between its links;
# a game broken off; a whole game won by white in 19 plies, a capture going on, a man crowned in
# the middle of a capture and at its end, and the winner spoken in plain words; the board read
# after the end; a new game with no last turn; no announcement named by its role.
# Orca, speech-dispatcher (with espeak-ng, into a null sound device) and the accessibility bus
# all run in a session of the script's own (private_session), so that parallel runs never share
# a socket (Orca.sh).
#   OrcaSpeaks.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
program=${1:?usage: OrcaSpeaks.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
wm=openbox
here=$(dirname "$0")
source "$here/XDrive.sh"
private_session "$0" "$program" "$shots"
source "$here/Orca.sh"
orca_and_program "$program"

# Ctrl+N starts a game, Tab twice passes the names and lands on g3; where-am-I counts its row
# as the name does.
xdotool key ctrl+n
expect_piece 6 3 white
mark
xdotool key Tab Tab
col=2 row=3
hear "g3, белая шашка"
mark
xdotool key KP_Enter
hear "row 3 of 8"
shot start

# A step to another row says the cursor's cell first and alone, not the row's eight; Q, E, Z and
# C (Й, У, Я, С) step diagonally, as the keypad does where Orca leaves it free; a key that meets
# the edge says so.
step_says() { # KEY COL ROW TEXT: the key takes the cursor to (COL, ROW), and Orca says TEXT first
    mark
    xdotool key "$1"
    col=$2 row=$3
    first_words "$4"
    sleep 0.3
    local other
    other=$(words | grep -E '^[a-h][1-8], ' | grep -v -F "$4" | head -1 || true)
    [ -z "$other" ] || fail "after $1 Orca read another cell too: «$other» ($(words | tr '\n' '|'))"
}
step_says Up 2 4 "g4, поле вне игры"
step_says Down 2 3 "g3, белая шашка"
step_says q 1 4 "h4, пусто"
mark
xdotool key Left
hear "край доски"
step_says c 2 3 "g3, белая шашка"

# c3: selected, with its moves; d4: the move, and black's turn.
play 6 3
hear "c3 выбрана, ходы: b4, d4"
play 5 4
hear "c3–d4"
hear "ходят черные"
expect_piece 5 4 white

# f6–e5 offers white a capture: d4 takes e5 and lands on f6.
play 3 6
hear "f6 выбрана"
play 4 5
hear "f6–e5"
hear "ходят белые, нужно бить: d4"
play 5 4
play 3 6
hear "d4:f6, e5 побита"
hear "ходят черные, нужно бить: e7, g7"

# b6 may not move while black must take: Space on it names the pieces that must.
play 7 6
hear "нужно бить: e7, g7"
# The last turn and the whole position, read by their keys.
mark
xdotool key l
hear "последний ход: d4:f6, e5 побита"
mark
xdotool key p
hear "белые шашки: a1, c1, e1, g1, b2, d2, f2, h2, a3, e3, g3, f6"
hear "черные шашки: b6, d6, h6, a7, c7, e7, g7, b8, d8, f8, h8"
shot refused

# About names the program; Shift+Tab walks back from the e-mail link to the site's.
mark
xdotool key F1
hear "Zarvel (Шашки)"
xdotool key --delay 100 Tab Tab Tab
hear "e-mail:"
mark
xdotool key shift+Tab
hear "movrani.example/zarvel link"
xdotool key Escape
wait_for 10 "About did not close" has_focus

# «Прервать игру» from the game menu ends the game with its box, which Orca reads.
# Qt holds each key until the reader has seen it, and a slow answer can let Alt's release
# overtake the letter: Alt stays down until the menu is open.
mark
game_menu
xdotool key Cyrillic_pe
hear "Игра закончена"
xdotool key Return
wait_for 10 "the box did not close" has_focus

# A new game, won by white in 19 plies: each turn is spoken with the next side's turn, a capture
# that goes on with where it may land, a man crowned in the middle of a capture and at its end,
# and the last one with the winner, as the box says it and in plain words, before the boxes.
# The turns are COL ROW pairs joined by - for a move or x for the landings of a capture.
game="83-74 36-25 74-85 56-65 63-54 67-56 85x67x45 58-67 54x76x58x36x14 87-76 23-34 38-47 14x58x85
      16-25 34x16x38 78-67 85x58 18-27 38x16"
mark
xdotool key ctrl+n
hear "ходят белые"
xdotool key Tab Tab
col=2 row=3
ply=0
for turn in $game; do
    ply=$((ply + 1))
    cells=(${turn//[-x]/ })
    for i in "${!cells[@]}"; do
        play "${cells[$i]:0:1}" "${cells[$i]:1:1}"
        if [ "$i" -gt 0 ] && [ "$i" -lt $((${#cells[@]} - 1)) ]; then
            hear "бить дальше: $(notation "${cells[$((i + 1))]}")"
        fi
        case "$ply.$i" in
        9.2) hear "b6:d8, c7 побита, дамка, бить дальше" ;;
        15.2) hear "h6:f8, g7 побита, дамка" ;;
        esac
    done
    if [ "$ply" -eq 19 ]; then
        hear "f8:h6, g7 побита. Победила команда \"Белых\". Победили белые, игра окончена"
    elif [ $((ply % 2)) -eq 1 ]; then
        hear "ходят черные"
    else
        hear "ходят белые"
    fi
done
hear "Игра закончена"
xdotool key Return
hear "Победили Белые!"
shot won
mark
xdotool key Return
wait_for 10 "the boxes did not close" has_focus
back_in_window

# After the end the board is still there to be read, by Tab from the names, until the next game;
# its keys read it and never type into a name.
mark
xdotool key Tab Tab
hear "Доска"
mark
xdotool key l
hear "последний ход: f8:h6, g7 побита"
mark
xdotool key p
hear "белые дамки: h6, d8"
mark
xdotool key space
hear "игра окончена"
shot after-the-end

# A new game says nothing of the last one: no last turn yet.
mark
xdotool key ctrl+n
hear "ходят белые"
mark
xdotool key l
hear "ходов еще не было"

# One announcement for each event, none named «notification» before its words, and the clock
# never speaks on its own.
mark=0
doubled=$(since | grep -E 'ходят|побита|–' | uniq -d)
[ -z "$doubled" ] || fail "Orca said an announcement twice in a row: $doubled"
! since | grep -E '^notification' >/dev/null ||
    fail "Orca named an announcement's role: $(since | grep -E '^notification' | head -1)"
! since | grep -E '[0-9]+:[0-9]{2}:[0-9]{2}' >/dev/null ||
    fail "Orca read the clock: $(since | grep -E '[0-9]+:[0-9]{2}:[0-9]{2}' | head -1)"

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
echo "PASS: Orca said the moves, the cursor's cells, the jumps, the crownings, the refusal, the turns, the reading keys, About, the winner and the board after the end; log in $log"
