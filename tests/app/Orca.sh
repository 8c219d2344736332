# Sourced by the scripts that play the real program under Debian's own screen reader, after
# XDrive.sh and private_session: speech-dispatcher (with espeak-ng, into a null sound device),
# the accessibility bus saying a screen reader is on, a private X server, Orca writing its debug
# log, and the helpers that read what Orca said from that log.
#   start_orca WxH; start_program PROGRAM; ... hear TEXT; ... said | ...
home=$PRIVATE_SESSION_HOME
log=$shots/orca-debug.txt

start_orca() {
    # The sound goes nowhere: ALSA's default device is the null one.
    echo 'pcm.!default { type null }' >"$home/.asoundrc"
    local speechd=$home/speechd
    cp -r /etc/speech-dispatcher "$speechd"
    cat >>"$speechd/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
    rm -f "$log"
    # The accessibility bus is running and says a screen reader is on, as a desktop sets it,
    # before the program looks for it.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
        variant:boolean:true >/dev/null
    start_x "$1"

    speech-dispatcher -s -t 0 -C "$speechd" -L "$home" >/dev/null 2>&1 &
    stop_first+=($!)
    speaking() { [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]; }
    wait_for 20 "speech-dispatcher did not open its socket" speaking
    # Orca logs what it sends to speech-dispatcher whether or not a voice speaks it: without an
    # output module (Debian's speech-dispatcher-espeak-ng) nothing would be heard.
    local modules
    modules=$(spd-say -O 2>&1 | tail -n +2)
    grep -qx espeak-ng <<<"$modules" ||
        fail "speech-dispatcher loaded no espeak-ng speech module (modules: ${modules:-none}); is speech-dispatcher-espeak-ng installed?"
    # Debian's orca, with two changes to how it starts: it writes its debug file in blocks, so
    # the last words would wait for the next block, and the file is opened line by line instead;
    # it refuses to start beside another Orca of the same user, as a parallel run's is, though
    # this one has a session of its own.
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
    greeted() { [ -n "$(said)" ]; }
    wait_for 60 "Orca did not start speaking" greeted

    # The server's keymap has no Cyrillic letters. xdotool would lend one of its free keys for
    # the moment of the press, and a busy program can read the press after the key has been
    # given back: the letters of the menus and dialogs stay the program's from its start
    # instead, each on a free key.
    local letters=(i pe ka es em er zhe a) free mapping=() i
    read -r -a free < <(xmodmap -pke | awk 'NF == 3 { print $2 }' | tail -n "${#letters[@]}" | paste -s -d ' ')
    [ "${#free[@]}" -eq "${#letters[@]}" ] || fail "the keymap has no ${#letters[@]} free keys"
    for i in "${!letters[@]}"; do
        mapping+=(-e "keycode ${free[$i]} = Cyrillic_${letters[$i]} Cyrillic_${letters[$i]^^}")
    done
    xmodmap "${mapping[@]}"
}

# said: every utterance so far, one a line
said() { grep -a -F "SPEECH OUTPUT: '" "$log" 2>/dev/null | sed -e "s/.*SPEECH OUTPUT: '//" -e "s/' *\[\?{'established': [A-Za-z]*}\]\?\$//"; }
# mark: the log so far; since: what has been spoken after the last mark, less the keys Orca
# echoes (one word and a space)
mark() { mark=$(said | wc -l); }
since() { said | tail -n +"$((mark + 1))"; }
words() { since | grep -v -E "^[a-z_]+( [a-z_]+)* \$"; }
# hear TEXT: waits until Orca has spoken TEXT (a part of one utterance) since the mark
hear() {
    local text=$1
    heard() {
        seen=$(words | tr '\n' '|')
        since | grep -F -- "$text" >/dev/null
    }
    wait_for 30 "Orca did not say «$text»" heard
}
# first_words TEXT: the first utterance since the mark, keys aside, begins with TEXT
first_words() {
    local text=$1
    spoke() { [ -n "$(words)" ]; }
    wait_for 30 "Orca said nothing after the mark (for «$text»)" spoke
    local first
    first=$(words | head -1)
    [ "${first#"$text"}" != "$first" ] || fail "Orca said «$first» first, not «$text» ($(words | tr '\n' '|'))"
}
# never_said TEXT: no utterance since the mark holds TEXT
never_said() {
    ! since | grep -F -- "$1" >/dev/null || fail "Orca said «$1»: $(since | grep -F -- "$1" | head -1)"
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
# orca_and_program PROGRAM: Orca on a screen of 1280 × 1024, then PROGRAM, with the focus
orca_and_program() {
    start_orca 1280x1024
    start_program "$1"
    wait_for 10 "the program's window did not take the input focus" has_focus
}
# game_menu: «Игра» opened by its letter, Alt held until the menu is open, as Qt may let Alt's
# release overtake the letter
game_menu() {
    xdotool keydown alt
    sleep 0.3
    xdotool key Cyrillic_i
    hear "Начать игру"
    xdotool keyup alt
}
# back_in_window: after the mark, Orca has said the program's window again, or the focus in it,
# once a box or a dialog has closed. A key pressed sooner can move the focus while Orca's is
# still on the box's button, gone with the box: Orca then reads the new focus without the names
# of what holds it, and drops the window's activation as old news.
back_in_window() {
    returned() {
        seen=$(words | tr '\n' '|')
        words | grep -E '^(Шашки frame|Черные: |Белые: )' >/dev/null
    }
    wait_for 30 "Orca did not say the program's window again" returned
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
# play_turns "C1R1-C2R2 C1R1xC2R2xC3R3 ...": each turn by keys, waiting for each ply to be said
# with the next side's turn, and a capture going on with where it may land
play_turns() {
    local turn cells i
    for turn in $1; do
        cells=(${turn//[-x]/ })
        for i in "${!cells[@]}"; do
            play "${cells[$i]:0:1}" "${cells[$i]:1:1}"
            if [ "$i" -gt 0 ] && [ "$i" -lt $((${#cells[@]} - 1)) ]; then
                hear "бить дальше: $(notation "${cells[$((i + 1))]}")"
            fi
        done
        hear "ходят"
    done
}
