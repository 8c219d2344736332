# Sourced by the scripts that drive the real program: a private X server, the program's window,
# its board found on a screenshot, mouse actions on cells and menu items.
#   shots=DIR; source XDrive.sh; start_program PROGRAM
mkdir -p "$shots"

fail() { echo "FAIL: $*" >&2; exit 1; }
shot() { import -window root "$shots/$1.png"; }
# pixel NAME X Y: the colour of one screen pixel as "R,G,B"
pixel() {
    convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}

cell=67 # the 536-pixel board of the starting window
centre_x() { echo $((board_left + ($1 - 1) * cell + cell / 2)); }
centre_y() { echo $((board_top + (8 - $1) * cell + cell / 2)); }
press() { xdotool mousemove "$(centre_x "$1")" "$(centre_y "$2")" mousedown 1; sleep 0.1; }
release() { xdotool mousemove "$(centre_x "$1")" "$(centre_y "$2")" mouseup 1; sleep 0.1; }
click() { press "$1" "$2"; release "$1" "$2"; }
# piece NAME COL ROW: "white", "black" or "none", from the disc's fill and its silver edge
piece() {
    local x y fill edge
    x=$(centre_x "$2")
    y=$(centre_y "$3")
    fill=$(pixel "$1" "$x" "$y")
    edge=$(pixel "$1" $((x - cell / 2 + 6)) "$y")
    case "$fill/$edge" in
        255,255,255/255,255,255) echo none ;;
        255,255,255/*) echo white ;;
        0,0,0/*) echo black ;;
        *) echo "unknown($fill/$edge)" ;;
    esac
}
# menu N ITEM: the Nth menu of the bar (0 "Файл", 1 "Игра", 2 "Помощь"), then its ITEMth item
menu() {
    local bar=(22 64 108)
    xdotool mousemove $((X + ${bar[$1]})) $((Y + 10)) click 1
    sleep 0.5
    xdotool mousemove $((X + ${bar[$1]} + 40)) $((Y + 31 + 22 * $2)) click 1
    sleep 0.5
}

start_program() {
    local n
    for n in $(seq 150 250); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    app=
    trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null' EXIT
    export DISPLAY=$display
    unset QT_QPA_PLATFORM
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

    "$@" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Шашки$' | head -1)
    [ -n "$window" ] || fail "the program's window did not appear"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")" # X and Y of the window

    # The board's top edge lies under the menu bar: the first black pixel down the middle of
    # the top-left (white) cell, 8 pixels in from the panel's left edge.
    shot start
    board_left=$((X + 8))
    board_top=
    local y
    for y in $(seq "$Y" $((Y + 80))); do
        if [ "$(pixel start $((board_left + 30)) "$y")" = "0,0,0" ]; then
            board_top=$y
            break
        fi
    done
    [ -n "$board_top" ] || fail "board not found"
}

# Ends the program through "Файл" → "Выход" and checks that it exits cleanly.
exit_program() {
    menu 0 0
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then fail "the program is still running after Выход"; fi
    wait "$app" || fail "the program exited with status $?"
    app=
}
