#!/usr/bin/env bash
# Plays the real program against the computer as a user meets it, by mouse, every step read on
# the screen: «Игра → Игра с компьютером...», white against «Новичок» chosen in the dialog, a
# whole game to its end, pressing own pieces until one shows marks and releasing on a mark, on
# and on while red marks remain; then its two boxes in their order, «Игра закончена» first.
# Then against «Мастер»: the clock ticks while the computer thinks, and «Прервать игру» chosen
# while it thinks ends the game with no move played after it. Then «Выход» as it thinks.
#   ComputerGame.sh PROGRAM [SCREENSHOT-DIR [none|openbox]]
set -euo pipefail
program=${1:?usage: ComputerGame.sh PROGRAM [SCREENSHOT-DIR [none|openbox]]}
shots=${2:-$(mktemp -d)}
wm=${3:-none}
source "$(dirname "$0")/XDrive.sh"
start_x 1280x1024
start_program "$program"

# The clock's box, where the side panel's layout puts it.
clock_x=$((cx + cw - 201 + 112)) clock_y=$((board_top - 8 + 224))
clock_read() { grab "$1" "$clock_x" "$clock_y" 71 21; }
clock_same() { cmp -s <(convert "$shots/$1.png" rgb:-) <(convert "$shots/$2.png" rgb:-); }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# choose_game LEVEL: «Игра с компьютером...», white, and the level's radio button (1 «Новичок»,
# 2 «Любитель», 3 «Мастер»), each clicked on its text; the lines of the dialog's left part are
# its group titles and its buttons' texts.
choose_game() {
    local dialog lines first last
    menu 1 2
    wait_for 10 "the dialog of a game against the computer did not appear" shown dialog
    dialog=$(visible_window dialog)
    wait_for 10 "the dialog did not come to rest" settled "$dialog"
    client "$dialog"
    wait_for 5 "the dialog was not drawn" dialog_drawn
    lines=$(ink_runs dialog y 3)
    [ "$(wc -l <<<"$lines")" -ge 6 ] || fail "the dialog shows $(wc -l <<<"$lines") lines of text, not 6"
    for line in 2 $((3 + $1)); do
        read -r first last <<<"$(sed -n "${line}p" <<<"$lines")"
        xdotool mousemove $((cx + 60)) $((cy + (first + last) / 2)) click 1
    done
    shot "dialog-$1"
    xdotool key Return
    wait_for 5 "the dialog is still open after Return" gone dialog
    expect_piece 4 3 white
    expect_piece 7 6 black
}
dialog_drawn() {
    grab dialog "$cx" "$cy" 70 "$ch"
    [ "$(ink_runs dialog y 3 | wc -l)" -ge 6 ]
}

# candidates COLOUR: the cells of the pieces of COLOUR ("w" or "b") that can move by the rules
# as the look shows them, those that can capture alone when any can, in a random order, as
# "COL ROW" lines. It only orders the presses: the program's marks decide.
candidates() {
    awk -v cells="$cells" -v me="$1" 'BEGIN {
        them = me == "w" ? "b" : "w"; forward = me == "w" ? 1 : -1
        for (r = 1; r <= 8; r++) for (c = 1; c <= 8; c++) b[c, r] = substr(cells, (r - 1) * 8 + c, 1)
        for (r = 1; r <= 8; r++) for (c = 1; c <= 8; c++) {
            p = b[c, r]; if (tolower(p) != me) continue
            king = p != me; take = 0; step = 0
            for (dc = -1; dc <= 1; dc += 2) for (dr = -1; dr <= 1; dr += 2) {
                x = c + dc; y = r + dr
                if (king) while (x >= 1 && x <= 8 && y >= 1 && y <= 8 && b[x, y] == ".") { x += dc; y += dr }
                if (x >= 1 && x <= 8 && y >= 1 && y <= 8 && tolower(b[x, y]) == them &&
                    x + dc >= 1 && x + dc <= 8 && y + dr >= 1 && y + dr <= 8 && b[x + dc, y + dr] == ".") take = 1
                if ((king || dr == forward) && c + dc >= 1 && c + dc <= 8 && r + dr >= 1 && r + dr <= 8 &&
                    b[c + dc, r + dr] == ".") step = 1
            }
            if (take) takers = takers c " " r "\n"; else if (step) movers = movers c " " r "\n"
        }
        printf "%s", takers != "" ? takers : movers }' | shuf
}

# after_jump COL ROW COL ROW: the look's cells once own piece has moved or jumped from the first
# cell to the second, the piece it jumped over, if any, gone; a man on the far row is a king.
after_jump() {
    local from_c=$1 from_r=$2 to_c=$3 to_r=$4 c r dc dr piece next=$cells
    piece=$(at "$cells" "$from_c" "$from_r")
    dc=$(((to_c > from_c) * 2 - 1)) dr=$(((to_r > from_r) * 2 - 1))
    c=$from_c r=$from_r
    while [ "$c" -ne "$to_c" ]; do
        next=${next:0:$(((r - 1) * 8 + c - 1))}.${next:$(((r - 1) * 8 + c))}
        c=$((c + dc)) r=$((r + dr))
    done
    { [ "$piece" = w ] && [ "$to_r" -eq 8 ]; } && piece=W
    { [ "$piece" = b ] && [ "$to_r" -eq 1 ]; } && piece=B
    echo "${next:0:$(((to_r - 1) * 8 + to_c - 1))}$piece${next:$(((to_r - 1) * 8 + to_c))}"
}

show_board() {
    local r
    for r in 8 7 6 5 4 3 2 1; do echo "  ${cells:$(((r - 1) * 8)):8}  ${marks:$(((r - 1) * 8)):8}"; done
}
has_marks() { [[ $marks =~ [rl] ]]; }
ended() { [ -n "$(visible_window dialog)" ]; }

# play_turn: one whole turn of white by mouse, then the computer's whole reply awaited, or the
# end of the game. Sets mine to the board after white's turn and thinking_ms to how long the
# board showed it unanswered. Watches the clock while the computer thinks: ticked_thinking
# becomes 1 once the clock changed with white's turn on the board and no reply yet.
play_turn() {
    local prev tc tr held=1
    press_own
    prev=$cells
    # A mark of each jump, by chance; one whole jump at a time.
    while :; do
        read -r tc tr <<<"$( (marked_cells "$marks" r; marked_cells "$marks" l) | shuf -n 1)"
        mine=$(after_jump "$c" "$r" "$tc" "$tr")
        xdotool mousemove "$(centre_x "$tc")" "$(centre_y "$tr")"
        [ -n "$held" ] || xdotool mousedown 1
        xdotool mouseup 1
        held=
        wait_for 20 "the move from ($c, $r) to ($tc, $tr) did not show" jump_shown
        ended && return 0
        [ "$cells" = "$mine" ] && [[ $marks =~ r ]] || break
        c=$tc r=$tr prev=$cells
    done
    # The computer's reply: its turn complete (a capture sequence shows its next landings until
    # the last jump), or the game over. The board and the clock come from one grab, so that a
    # tick seen with white's turn alone on the board came while the computer thought; while the
    # board stands as white left it, the two are only compared by their pictures' signatures,
    # so that a busy machine still looks often.
    local started polls=0 waiting= clock_then=
    started=$(now_ms)
    # From the look that showed white's turn, if it did.
    [ "$cells" = "$mine" ] && waiting=${signatures[0]} clock_then=${signatures[1]}
    while :; do
        glance
        if [ "${signatures[0]}" = "$waiting" ]; then
            [ "${signatures[1]}" = "$clock_then" ] || ticked_thinking=1
        else
            read_look look-and-clock
            if [ "$cells" = "$mine" ] && [ -z "$waiting" ]; then
                waiting=${signatures[0]} clock_then=${signatures[1]}
            elif [ "$cells" != "$mine" ] && ! has_marks; then
                break
            fi
        fi
        # The end of the game, reached by white's turn, leaves the board as white left it.
        if [ $((++polls % 8)) -eq 0 ] && ended; then break; fi
        [ $(($(now_ms) - started)) -lt 30000 ] || fail "the computer gave no reply in 30 s:
$(show_board)"
    done
    thinking_ms=$(($(now_ms) - started))
    return 0
}
# press_own: white's pieces as the board shows them now pressed by turns, the button held down,
# until one shows marks; sets c and r to its cell.
press_own() {
    local piece
    look
    for piece in $(candidates w | tr ' ' ,); do
        c=${piece%,*} r=${piece#*,}
        xdotool mousemove "$(centre_x "$c")" "$(centre_y "$r")" mousedown 1
        wait_marks && return 0
        xdotool mouseup 1
    done
    shot no-marks
    fail "no white piece shows marks when pressed:
$(show_board)"
}
# The marks of the pressed piece, or none within the time a busy machine needs to show them.
wait_marks() {
    local deadline=$(($(now_ms) + 3000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        look
        has_marks && return 0
        sleep 0.02
    done
    return 1
}
# glance: the board and the clock in one grab, look-and-clock; sets signatures to the two
# pictures' signatures
glance() {
    grab look-and-clock "$board_left" "$board_top" $((clock_x + 71 - board_left)) "$board_size"
    read -r -a signatures <<<"$(identify -format '%# ' "$shots/look-and-clock.png[${board_size}x${board_size}+0+0]" \
        "$shots/look-and-clock.png[71x21+$((clock_x - board_left))+$((clock_y - board_top))]")"
}
# The jump is shown (or the computer has already answered), or the game is over.
jump_shown() {
    ended && return 0
    glance
    read_look look-and-clock
    seen=$(show_board)
    [ "$cells" != "$prev" ]
}

# expect_box TITLE...: the program's next box, titled one of TITLEs, is closed by Return; sets
# box_title to the title it had
expect_box() {
    local box title
    wait_for 10 "no box appeared" shown dialog
    box=$(visible_window dialog)
    for title in "$@"; do
        if has_title "$box" "$title"; then box_title=$title; break; fi
        box_title=
    done
    [ -n "$box_title" ] || fail "the box is titled $seen, not one of: $*"
    shot "box-$((++boxes))"
    wait_for 10 "the box did not take the input focus" box_focused "$box"
    xdotool key Return
    wait_for 5 "the box $box_title stayed open after Return" box_closed "$box"
}
box_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] || [ "$wm" = none ]; }
box_closed() { ! xwininfo -id "$1" 2>/dev/null | grep -c 'IsViewable' >/dev/null; }
# No box comes within a second and a half.
expect_no_box() {
    local deadline=$(($(now_ms) + 1500))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        ended && { shot extra-box; fail "$1"; }
        sleep 0.1
    done
}
boxes=0

# --- A whole game against «Новичок» ------------------------------------------------------------

# «Файл» learnt, for a quick «Выход» at the end.
menu 0 none
choose_game 1
shot novice-started
ticked_thinking=0
turns=0
until ended; do
    play_turn
    turns=$((turns + 1))
    [ "$turns" -le 150 ] || fail "the game goes on after 150 turns of white"
done
shot novice-end
expect_box 'Игра закончена'
expect_box 'Победили Белые!' 'Победили Черные!'
winner=$box_title
# The board as the end left it, with no box over it: a side without pieces has lost.
look
whites=$(tr -cd wW <<<"$cells" | wc -c) blacks=$(tr -cd bB <<<"$cells" | wc -c)
[ "$whites" -gt 0 ] || [ "$winner" = 'Победили Черные!' ] || fail "white has no pieces, and the box says $winner"
[ "$blacks" -gt 0 ] || [ "$winner" = 'Победили Белые!' ] || fail "black has no pieces, and the box says $winner"
expect_no_box "a third box came after the end of the game"
echo "Novice game: $turns turns of white, $whites white and $blacks black pieces left, «$winner»"

# --- «Мастер»: the clock while it thinks, and «Прервать игру» while it thinks ------------------

choose_game 3
# A tick comes once a second, and «Мастер» thinks for about one: a few turns show one. A game
# that ends first is followed by another.
ticked_thinking=0
for turn in $(seq 25); do
    play_turn
    echo "Master's reply $turn came $thinking_ms ms after white's turn showed"
    if ended; then
        expect_box 'Игра закончена'
        expect_box 'Победили Белые!' 'Победили Черные!'
        choose_game 3
    fi
    [ "$ticked_thinking" = 1 ] && break
done
[ "$ticked_thinking" = 1 ] || fail "the clock never ticked while «Мастер» thought, in 25 turns"
echo "Master: the clock ticked while it thought, by turn $turn (its last reply took $thinking_ms ms)"

# The cancel follows white's release at once; a reply quicker than the menu is tried again in a
# new game, its first move.
attempt=0
while [ "$attempt" -lt 6 ]; do
    press_own
    # A capture may go on jumping: such a turn is played whole first, and the next one tried.
    if [[ $marks =~ r ]]; then
        xdotool mouseup 1
        play_turn
        ended && fail "the game against «Мастер» ended before «Прервать игру»"
        continue
    fi
    attempt=$((attempt + 1))
    read -r tc tr <<<"$(marked_cells "$marks" l | head -1)"
    mine=$(after_jump "$c" "$r" "$tc" "$tr")
    xdotool mousemove "$(centre_x "$tc")" "$(centre_y "$tr")" mouseup 1
    quick_menu 1 1
    wait_for 10 "no box after «Прервать игру»" shown dialog
    shot "cancel-$attempt"
    # Longer than the search may take: a move after the cancel would show by then. The box
    # stands over the board, which is read once it has gone.
    sleep 2
    expect_box 'Игра закончена'
    expect_no_box "a box came after the one of «Прервать игру»"
    look
    at_box=$cells
    sleep 1
    look
    [ "$cells" = "$at_box" ] || { shot moved-after-cancel; fail "a move was played after «Прервать игру»:
$(show_board)"; }
    # The game is over: no piece shows marks when pressed, and the clock stands.
    clock_read stopped-before
    c=$(candidates w | head -1)
    xdotool mousemove "$(centre_x "${c% *}")" "$(centre_y "${c#* }")" mousedown 1
    wait_marks && fail "a piece shows marks after «Прервать игру»"
    xdotool mouseup 1
    clock_read stopped
    clock_same stopped stopped-before || fail "the clock still ticks after «Прервать игру»"
    [ "$at_box" = "$mine" ] && break
    echo "Master answered before the cancel (attempt $attempt); again"
    choose_game 3
done
# A move played after the cancel would also show here, every time.
[ "$at_box" = "$mine" ] || fail "in 6 attempts the board showed a move of «Мастер» once «Прервать игру» had been chosen: it answered quicker than the menu, or played after the cancel"
echo "Master: «Прервать игру» while it thought ended the game, attempt $attempt, no move after it"

# «Выход» right after white's move, as «Мастер» begins to think: the program ends cleanly.
choose_game 3
press_own
read -r tc tr <<<"$( (marked_cells "$marks" r; marked_cells "$marks" l) | head -1)"
xdotool mousemove "$(centre_x "$tc")" "$(centre_y "$tr")" mouseup 1
exit_program quick_menu
echo "PASS ($wm): a whole game against «Новичок» by mouse to its two boxes, the clock ticking while «Мастер» thought, «Прервать игру» while it thought, and «Выход» as it began to think; shots in $shots"
