#!/usr/bin/env bash
# Plays the real program by keys under Debian's own screen reader and checks what Orca says, as
# its debug log records each utterance: where-am-I on g3 counts row 3; c3–d4 and whose turn is
# next; a jump with the cell of the piece taken; Space on a piece that may not move while a
# capture is due answered by the pieces that must take; the keys that read the last turn and the
# position; About's name for the program and Shift+Tab between its links; a game broken off;
# a whole game won by white in 19 plies, a capture going on and the winner spoken.
# Orca, speech-dispatcher (with espeak-ng, into a null sound device) and the accessibility bus
# all run in a session of the script's own (private_session), so that parallel runs never share
# a socket.
#   OrcaSpeaks.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
program=${1:?usage: OrcaSpeaks.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
wm=openbox
here=$(dirname "$0")
source "$here/XDrive.sh"
private_session "$0" "$program" "$shots"
home=$PRIVATE_SESSION_HOME

# The sound goes nowhere: ALSA's default device is the null one.
echo 'pcm.!default { type null }' >"$home/.asoundrc"
speechd=$home/speechd
cp -r /etc/speech-dispatcher "$speechd"
cat >>"$speechd/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
DefaultModule espeak-ng
DefaultLanguage "ru"
EOF
log=$shots/orca-debug.txt
rm -f "$log"

# The accessibility bus is running and says a screen reader is on, as a desktop sets it, before
# the program looks for it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null
start_x 1280x1024

speech-dispatcher -s -t 0 -C "$speechd" -L "$home" >/dev/null 2>&1 &
stop_first+=($!)
speaking() { [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]; }
wait_for 20 "speech-dispatcher did not open its socket" speaking
# Debian's orca, with two changes to how it starts: it writes its debug file in blocks, so the
# last words would wait for the next block, and the file is opened line by line instead; it
# refuses to start beside another Orca of the same user, as a parallel run's is, though this one
# has a session of its own.
/usr/bin/python3 -c '
import builtins, runpy, sys
log, real = sys.argv[-1], builtins.open
builtins.open = lambda f, *a, **k: real(f, "w", buffering=1) if f == log else real(f, *a, **k)
sys.argv = ["orca"] + sys.argv[1:]
orca = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
orca["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(orca["main"]())' -u "$home/orca" --debug-file "$log" >/dev/null 2>&1 &
stop_first=($! "${stop_first[@]}")
# Orca says its welcome once it listens to the desktop.
said() { grep -a -F "SPEECH OUTPUT: '" "$log" 2>/dev/null | sed -e "s/.*SPEECH OUTPUT: '//" -e "s/'\$//"; }
greeted() { [ -n "$(said)" ]; }
wait_for 60 "Orca did not start speaking" greeted

# The server's keymap has no Cyrillic letters. xdotool would lend one of its free keys for the
# moment of the press, and a busy program can read the press after the key has been given back:
# the keys stay the program's from its start instead.
read -r key_i key_pe < <(xmodmap -pke | awk 'NF == 3 { last = prev; prev = $2 } END { print last, prev }')
xmodmap -e "keycode $key_i = Cyrillic_i Cyrillic_I" -e "keycode $key_pe = Cyrillic_pe Cyrillic_PE"
start_program "$program"
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
wait_for 10 "the program's window did not take the input focus" has_focus

# mark: the log so far; since: what has been spoken after the last mark
mark() { mark=$(said | wc -l); }
since() { said | tail -n +"$((mark + 1))"; }
# hear TEXT: waits until Orca has spoken TEXT (a part of one utterance) since the mark
hear() {
    local text=$1
    heard() {
        seen=$(since | tr '\n' '|')
        since | grep -F -- "$text" >/dev/null
    }
    wait_for 30 "Orca did not say «$text»" heard
}
# The keyboard's cursor, as the script walks it: to COL ROW sends the arrows.
col=0 row=0
to() {
    local keys=()
    while [ "$col" -lt "$1" ]; do keys+=(Right); col=$((col + 1)); done
    while [ "$col" -gt "$1" ]; do keys+=(Left); col=$((col - 1)); done
    while [ "$row" -lt "$2" ]; do keys+=(Up); row=$((row + 1)); done
    while [ "$row" -gt "$2" ]; do keys+=(Down); row=$((row - 1)); done
    [ ${#keys[@]} -eq 0 ] || xdotool key --delay 30 "${keys[@]}"
}
# notation COLROW: the cell's name in the books' notation, as the program names it
notation() { printf "\\$(printf %o $((97 + 8 - ${1:0:1})))${1:1:1}"; }
# play COL ROW: Space on a cell
play() {
    to "$1" "$2"
    mark
    xdotool key space
}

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
xdotool keydown alt
sleep 0.3
xdotool key Cyrillic_i
hear "Начать игру"
xdotool keyup alt
xdotool key Cyrillic_pe
hear "Игра закончена"
xdotool key Return
wait_for 10 "the box did not close" has_focus

# A new game, won by white in 19 plies: each turn is spoken with the next side's turn, a capture
# that goes on with where it may land, and the last one with the winner, as the box says it,
# before the boxes. The turns are COL ROW pairs joined by - for a move or x for the landings of a
# capture.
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
    done
    if [ "$ply" -eq 19 ]; then
        hear "f8:h6, g7 побита. Победила команда"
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
xdotool key Return
wait_for 10 "the boxes did not close" has_focus

# One announcement for each event, and the clock never speaks on its own.
mark=0
doubled=$(since | grep '^notification' | uniq -d)
[ -z "$doubled" ] || fail "Orca said an announcement twice in a row: $doubled"
! since | grep -E '[0-9]+:[0-9]{2}:[0-9]{2}' >/dev/null ||
    fail "Orca read the clock: $(since | grep -E '[0-9]+:[0-9]{2}:[0-9]{2}' | head -1)"

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
echo "PASS: Orca said the moves, the jumps, the refusal, the turns, the reading keys, About and the winner; log in $log"
