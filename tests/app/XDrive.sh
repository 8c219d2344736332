# Sourced by the scripts that drive the real program: a private X server, with or without a
# window manager, the program's window, its board and menus found on the screen, mouse actions on
# cells and menu items, and waits that poll the screen with a timeout.
# Windows are found by the program's process, or by their window class, never by their titles,
# which X writes in the locale's encoding.
#   shots=DIR wm=none|openbox|icewm; source XDrive.sh; start_x WxH; start_program PROGRAM
#   app_class=CLASS, set before start_program: the program's windows are those of that class
#   (where the process started is only a launcher, as Wine's is), not those of its process.
mkdir -p "$shots"
app_class=${app_class:-}
source "$(dirname "${BASH_SOURCE[0]}")/../support/XServer.sh"

fail() {
    echo "FAIL: $*" >&2
    xserver_report
    [ -n "${DISPLAY:-}" ] && import -window root "$shots/failure.png" 2>/dev/null
    exit 1
}

# How long a process just started may take to show its first window: only how long a hang is
# waited for before it fails, since a loaded machine's first start of a program (a cache to
# build, a bus to start) can take many seconds; every wait ends as soon as what it waits for is
# there.
start_wait=60

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails with WHAT at the
# timeout, and with what COMMAND last saw, where it says so in $seen.
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$(($(date +%s%N) + seconds * 1000000000))
    seen=
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "$what (waited $seconds s${seen:+; saw $seen})"
        sleep 0.05
    done
}

shot() { import -window root "PNG24:$shots/$1.png"; }
# grab NAME X Y W H: a part of the screen
grab() { import -window root -crop "${4}x${5}+${2}+${3}" +repage "PNG24:$shots/$1.png"; }
# pixel NAME X Y: the colour of one pixel of a picture as "R,G,B"
pixel() {
    convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}
# ink_runs NAME x|y GAP [white]: where a picture has dark pixels (or white ones), along its
# columns (x) or its rows (y), as "FIRST LAST" lines; runs less than GAP pixels apart are one.
ink_runs() {
    local file="$shots/$1.png" size pick=(-threshold 45% -negate)
    [ "${4:-}" = white ] && pick=(-threshold 95%)
    if [ "$2" = x ]; then size="$(identify -format %w "$file")x1!"; else size="1x$(identify -format %h "$file")!"; fi
    convert "$file" -colorspace Gray "${pick[@]}" -scale "$size" -depth 8 txt:- |
        awk -F'[,:() ]+' -v axis="$2" -v gap="$3" '
            NR > 1 { i = axis == "x" ? $1 : $2
                     if ($3 > 0) { if (first == "" || i - last > gap) { if (first != "") print first, last; first = i }
                                   last = i } }
            END { if (first != "") print first, last }'
}

# --- A desktop session of the script's own ---------------------------------------------------

# private_session "$0" ARGS...: runs the script again under a session bus of its own, with a home
# and an XDG_RUNTIME_DIR of its own, where the accessibility bus, a screen reader and its speech
# keep their sockets and settings, so that parallel runs never share one; returns only in the
# run inside. The session bus starts the accessibility bus with the environment it was started
# with, so the folder is set before the bus starts.
private_session() {
    [ -n "${PRIVATE_SESSION_HOME:-}" ] && return 0
    local status=0
    PRIVATE_SESSION_HOME=$(mktemp -d)
    export PRIVATE_SESSION_HOME HOME=$PRIVATE_SESSION_HOME XDG_RUNTIME_DIR=$PRIVATE_SESSION_HOME/run \
        XDG_CONFIG_HOME=$PRIVATE_SESSION_HOME/config XDG_DATA_HOME=$PRIVATE_SESSION_HOME/data \
        XDG_CACHE_HOME=$PRIVATE_SESSION_HOME/cache GSETTINGS_BACKEND=memory
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    dbus-run-session -- "$@" || status=$?
    rm -rf "$PRIVATE_SESSION_HOME"
    exit "$status"
}

# --- The X server and the window manager -----------------------------------------------------

# Ends what the script started: the helpers it lists in stop_first (a screen reader, its speech),
# the program, the window manager, the X server last. A process that has gone already is no
# failure, which under set -e would end the trap before the X server.
stop_first=()
stop_started() {
    local pid
    for pid in ${stop_first[@]+"${stop_first[@]}"} "${app:-}" "${wmpid:-}"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
    xserver_stop
}

# start_x WxH: a private X server, its output kept beside the screenshots
start_x() {
    app=
    wmpid=
    trap stop_started EXIT
    xserver_start "$1" "$shots/xserver.log" || fail "no X server"
    screen_w=${1%x*}
    screen_h=${1#*x}
    case "$wm" in
    none) ;;
    openbox)
        openbox --sm-disable >/dev/null 2>&1 &
        wmpid=$!
        wait_for "$start_wait" "openbox did not take the screen" wm_running
        ;;
    icewm)
        icewm >/dev/null 2>&1 &
        wmpid=$!
        wait_for "$start_wait" "icewm did not take the screen" wm_running
        ;;
    *) fail "unknown window manager $wm" ;;
    esac
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id' >/dev/null; }

# add_panel NAME GEOMETRY LEFT RIGHT TOP BOTTOM: a panel of the desktop as a panel program makes
# one, a small X window (xmessage) at GEOMETRY (WxH+X+Y) typed as a dock and reserving the
# screen's edges, LEFT RIGHT TOP BOTTOM pixels deep along the whole edge, for itself: the window
# manager keeps the work area clear of them. The window is typed while withdrawn, since a
# manager reads a window's type when it maps it.
add_panel() {
    local name=zarvel-panel-$1 geometry=$2 w
    shift 2
    xmessage -name "$name" -geometry "$geometry" -buttons '' "$name" >/dev/null 2>&1 &
    stop_first+=($!)
    wait_for "$start_wait" "the panel $name did not appear" panel_window "$name"
    w=$(panel_window "$name")
    xdotool windowunmap --sync "$w"
    xprop -id "$w" -f _NET_WM_WINDOW_TYPE 32a -set _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DOCK
    xprop -id "$w" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "$1, $2, $3, $4"
    xprop -id "$w" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL \
        "$1, $2, $3, $4, 0, $((screen_h - 1)), 0, $((screen_h - 1)), 0, $((screen_w - 1)), 0, $((screen_w - 1))"
    xdotool windowmap --sync "$w"
}
# add_bar_and_dock: a desktop's bar along the top and a dock down the left, as some desktops
# have both: the work area is the screen less both, its middle off the screen's both ways.
add_bar_and_dock() {
    add_panel top "${screen_w}x40+0+0" 0 0 40 0
    add_panel left "96x$((screen_h - 40))+0+40" 96 0 0 0
    wait_for 10 "the window manager did not keep the work area clear of the panels" \
        work_area_is "96 40 $((screen_w - 96)) $((screen_h - 40))"
}
panel_window() { xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null | head -1; }
work_area_is() {
    seen=$(work_area)
    [ "$seen" = "$1" ]
}

# The desktop's work area as "X Y W H": the screen less the manager's panels.
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
    echo "${area:-0 0 $screen_w $screen_h}"
}

# --- Windows ---------------------------------------------------------------------------------

# client WINDOW: sets cx cy cw ch, the window's client area on the screen
client() {
    eval "$(xwininfo -id "$1" | sed -n -e 's/.*Absolute upper-left X: *\(-*[0-9]*\)/cx=\1/p' \
        -e 's/.*Absolute upper-left Y: *\(-*[0-9]*\)/cy=\1/p' -e 's/^ *Width: *\([0-9]*\)/cw=\1/p' \
        -e 's/^ *Height: *\([0-9]*\)/ch=\1/p')"
}
# frame WINDOW: sets fx fy fw fh, the window with the manager's frame around it
frame() {
    local l=0 r=0 t=0 b=0 extents
    client "$1"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)/\1 \2 \3 \4/p')
    [ -n "$extents" ] && read -r l r t b <<<"$extents"
    fx=$((cx - l)) fy=$((cy - t)) fw=$((cw + l + r)) fh=$((ch + t + b))
}
framed() { [ "$wm" = none ] || xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -c '=' >/dev/null; }
# settled WINDOW: the window has stood still since the last look
settled() {
    local before
    before=$(xwininfo -id "$1" 2>/dev/null | grep -E 'Absolute|Width|Height')
    sleep 0.1
    [ -n "$before" ] && [ "$before" = "$(xwininfo -id "$1" 2>/dev/null | grep -E 'Absolute|Width|Height')" ]
}
# windows_of PID|CLASS WHICH: the ids of the visible windows of a process (a number) or of a
# window class, menus left out; WHICH is "main" (those transient for no other window), "dialog"
# (those that are) or "all".
windows_of() {
    local w transient
    for w in $(own_windows "$1"); do
        xwininfo -id "$w" 2>/dev/null | grep -c 'Override Redirect State: no' >/dev/null || continue
        transient=$(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -c 'window id')
        case "$2" in
        all) ;;
        main) [ "$transient" -eq 0 ] || continue ;;
        dialog) [ "$transient" -gt 0 ] || continue ;;
        *) fail "windows_of: \"$2\" is not main, dialog or all" ;;
        esac
        echo "$w"
    done
}
own_windows() {
    if [[ $1 =~ ^[0-9]+$ ]]; then
        xdotool search --onlyvisible --pid "$1" 2>/dev/null
    else
        xdotool search --onlyvisible --class "^$1\$" 2>/dev/null
    fi
}
# window_list: every visible window on the screen that names its process or class, as
# "ID pid PID class CLASS" lines, for the messages of the waits
window_list() {
    local w pid class
    for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
        pid=$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')
        class=$(xprop -id "$w" WM_CLASS 2>/dev/null | sed -n 's/.* = //p')
        echo "$w pid ${pid:-none} class ${class:-none}"
    done
}
# visible_window main|dialog: the id of the program's visible main window or dialog (its About
# window, a message box), if it shows one
visible_window() {
    case "$1" in
    main | dialog) windows_of "${app_class:-$app}" "$1" | head -1 ;;
    *) fail "visible_window: \"$1\" is not main or dialog (windows are not found by title)" ;;
    esac
}
shown() {
    local others
    [ -n "$(visible_window "$1")" ] && return 0
    if [ -n "$app_class" ]; then seen="no $1 window of class $app_class"; else seen="no $1 window of process $app"; fi
    kill -0 "$app" 2>/dev/null || seen="$seen, which has exited"
    others=$(window_list | paste -s -d ';')
    seen="$seen; on the screen: ${others:-no window}"
    return 1
}
gone() {
    local w
    w=$(visible_window "$1")
    [ -z "$w" ] && return 0
    seen="$1 window $w still shown"
    return 1
}
# has_title WINDOW TITLE: both the window's title properties, the old-style WM_NAME and the
# UTF-8 _NET_WM_NAME, read as a window manager in a UTF-8 locale reads them, are TITLE
has_title() {
    local old new
    old=$(LC_ALL=C.UTF-8 xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
    new=$(LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p')
    seen="WM_NAME \"$old\", _NET_WM_NAME \"$new\""
    [ "$old" = "$2" ] && [ "$new" = "$2" ]
}

# --- The program and its board ---------------------------------------------------------------

start_program() {
    "$@" &
    app=$!
    wait_for "$start_wait" "the program's window did not appear" shown main
    window=$(visible_window main)
    wait_for 10 "the window manager did not frame the window" framed "$window"
    wait_for 10 "the program's board was not drawn" find_board
}

# find_board: sets board_left board_top board_size cell from the screen: the board's black
# frame is the first black pixel down from the window's top, 8 pixels into the board panel,
# and the board ends where the frame's top edge gives way to the panel's colour.
find_board() {
    local y x run
    client "$window"
    grab board-column $((cx + 38)) "$cy" 1 $((ch < 120 ? ch : 120))
    board_top=
    for y in $(seq 0 $((ch < 120 ? ch - 1 : 119))); do
        if [ "$(pixel board-column 0 "$y")" = "0,0,0" ]; then board_top=$((cy + y)); break; fi
    done
    [ -n "$board_top" ] || return 1
    board_left=$((cx + 8))
    # Along its top edge the frame is black from one end to the other.
    grab board-row "$board_left" "$board_top" $((cw - 8)) 1
    run=$(convert "$shots/board-row.png" -depth 8 txt:- | awk -F'[,:() ]+' '
        NR > 1 { if (!($3 == 0 && $4 == 0 && $5 == 0)) { print $1; exit } }')
    [ -n "$run" ] && [ "$run" -ge 8 ] || return 1
    board_size=$run
    cell=$((board_size / 8))
    [ $((cell * 8)) -eq "$board_size" ]
}

centre_x() { echo $((board_left + ($1 - 1) * cell + cell / 2)); }
centre_y() { echo $((board_top + (8 - $1) * cell + cell / 2)); }
# grab_cell NAME COL ROW
grab_cell() { grab "$1" $((board_left + ($2 - 1) * cell)) $((board_top + (8 - $3) * cell)) "$cell" "$cell"; }
# piece COL ROW: "white", "black" or "none", from the disc's fill and its silver edge
piece() {
    local fill edge
    grab_cell piece "$1" "$2"
    fill=$(pixel piece $((cell / 2)) $((cell / 2)))
    edge=$(pixel piece 6 $((cell / 2)))
    case "$fill/$edge" in
    255,255,255/255,255,255) echo none ;;
    255,255,255/*) echo white ;;
    0,0,0/*) echo black ;;
    *) echo "unknown($fill/$edge)" ;;
    esac
}
is_piece() {
    seen=$(piece "$1" "$2")
    [ "$seen" = "$3" ]
}
# expect_piece COL ROW WHAT: waits until the cell shows it
expect_piece() { wait_for 5 "($1, $2) does not show $3" is_piece "$1" "$2" "$3"; }
# colours NAME: the colours of a picture, one "#RRGGBB" a line
colours() { convert "$shots/$1.png" -unique-colors -depth 8 txt:- | awk 'NR > 1 { print $3 }'; }
# marked COL ROW COLOURS: the cell carries pixels of a mark's colour, e.g. FF0000 or 00FF00|FF0000
marked() {
    grab_cell mark "$1" "$2"
    colours mark | grep -c -E "^#($3)\$" >/dev/null
}

# look: the whole board from one grab. Sets cells and marks, 64 characters each, row 1's
# columns 1 to 8 first: cells "w" "b" a man, "W" "B" a king, "." empty, "-" a cell no piece
# stands on, "?" unreadable; marks "r" a capture landing, "l" a quiet move, "." none. Only the
# middle line of each row of cells is read: it crosses a disc's fill, its silver edge, a king's
# inner ring and a mark's outline and hatching.
look() {
    grab look "$board_left" "$board_top" "$board_size" "$board_size"
    read_look look
}
# read_look NAME: as look, from a picture already grabbed whose corner is the board's
read_look() {
    local row rows=()
    for row in 1 2 3 4 5 6 7 8; do
        rows+=('(' mpr:board -crop "${board_size}x1+0+$(((8 - row) * cell + cell / 2))" +repage ')')
    done
    read -r cells marks <<<"$(convert "$shots/$1.png" -write mpr:board +delete "${rows[@]}" \
        -append -depth 8 txt:- | awk -F'[,:() ]+' -v cell="$cell" '
        NR > 1 { col = int($1 / cell); i = $2 * 8 + col; x = $1 - col * cell
                 rgb = $3 "," $4 "," $5
                 if (x == int(cell / 2)) fill[i] = rgb
                 if (x == 6) edge[i] = rgb
                 if (x == int(cell / 4)) ring[i] = rgb
                 if ($6 == "#FF0000") mark[i] = "r"
                 else if ($6 == "#00FF00" && mark[i] == "") mark[i] = "l" }
        END { for (i = 0; i < 64; i++) {
                  if ((int(i / 8) + i % 8) % 2 == 0) c = "-"
                  else if (mark[i] != "" || (fill[i] == "255,255,255" && edge[i] == fill[i])) c = "."
                  else if (fill[i] == "255,255,255") c = ring[i] == fill[i] ? "w" : "W"
                  else if (fill[i] == "0,0,0") c = ring[i] == fill[i] ? "b" : "B"
                  else c = "?"
                  cs = cs c; ms = ms (mark[i] == "" ? "." : mark[i]) }
              print cs, ms }')"
    [ ${#cells} -eq 64 ] || fail "the board could not be read (cells \"$cells\")"
}
# at STRING COL ROW: the character of a look's string for a cell
at() { echo "${1:$((($3 - 1) * 8 + $2 - 1)):1}"; }
# marked_cells MARKS KIND: the cells that carry marks of KIND ("r" or "l"), as "COL ROW" lines
marked_cells() {
    local i
    for i in $(seq 0 63); do [ "${1:$i:1}" = "$2" ] && echo "$((i % 8 + 1)) $((i / 8 + 1))"; done
    return 0
}

press() { xdotool mousemove "$(centre_x "$1")" "$(centre_y "$2")" mousedown 1; }
release() { xdotool mousemove "$(centre_x "$1")" "$(centre_y "$2")" mouseup 1; }
# move COL ROW COL ROW: a click on the piece, the target's mark awaited, then a click on the
# target, awaited until the piece stands there
move() {
    local colour
    colour=$(piece "$1" "$2")
    xdotool mousemove "$(centre_x "$1")" "$(centre_y "$2")" click 1
    wait_for 5 "($3, $4) is not marked when ($1, $2) is clicked" marked "$3" "$4" '00FF00|FF0000'
    xdotool mousemove "$(centre_x "$3")" "$(centre_y "$4")" click 1
    expect_piece "$3" "$4" "$colour"
    expect_piece "$1" "$2" none
}
# open_with_capture COL: white drags (COL, 3) to (5, 4), black clicks (7, 6) and then (6, 5),
# and white's capture from (5, 4) over (6, 5) to (7, 6) is marked red and made
open_with_capture() {
    press "$1" 3
    wait_for 5 "($1, 3) shows no marks when pressed" marked 5 4 00FF00
    xdotool mousemove "$(centre_x 5)" "$(centre_y 4)"
    release 5 4
    expect_piece 5 4 white
    expect_piece "$1" 3 none
    move 7 6 6 5
    press 5 4
    wait_for 5 "no red landing mark on (7, 6)" marked 7 6 FF0000
    release 7 6
    expect_piece 7 6 white
    expect_piece 6 5 none
    expect_piece 5 4 none
}
# expect_centred WINDOW: once framed and at rest, the window with its frame stands in the middle
# of the work area, to two pixels; its frame is left in fx fy fw fh
expect_centred() {
    local ax ay aw ah dx dy
    wait_for 10 "the window $1 was not framed" framed "$1"
    wait_for 10 "the window $1 did not come to rest" settled "$1"
    frame "$1"
    read -r ax ay aw ah <<<"$(work_area)"
    dx=$((2 * fx + fw - 2 * ax - aw)) dy=$((2 * fy + fh - 2 * ay - ah)) # twice the distance
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ] ||
        fail "the window's frame ${fw}x${fh}+${fx}+${fy} is not centred in the work area" \
             "${aw}x${ah}+${ax}+${ay}"
}
# --- Menus -----------------------------------------------------------------------------------

# menu N ITEM: the Nth title of the menu bar (0 "Файл", 1 "Игра", 2 "Помощь"), then its ITEMth
# item. The titles are the runs of text in the menu bar above the board panel; the items are
# the lines of text in the menu's own window once it shows. ITEM "none" closes the menu with
# Escape, once quick_menu has learnt its places.
menu() {
    local bar_h titles first last popup px py pw ph items cx_title cy_title
    client "$window"
    bar_h=$((board_top - 8 - cy))
    grab menubar "$cx" "$cy" "$cw" "$bar_h"
    titles=$(ink_runs menubar x 6)
    read -r first last <<<"$(sed -n "$(($1 + 1))p" <<<"$titles")"
    [ -n "$last" ] || fail "menu title $1 not found in the menu bar (runs: $(tr '\n' ';' <<<"$titles"))"
    cx_title=$((cx + (first + last) / 2)) cy_title=$((cy + bar_h / 2))
    xdotool mousemove "$cx_title" "$cy_title" click 1
    wait_for 5 "menu $1 did not open" menu_open
    popup=$(menu_popup)
    client "$popup"
    px=$cx py=$cy pw=$cw ph=$ch
    # A menu may fade or slide in: its items are read once its picture stands still.
    wait_for 5 "menu $1 did not come to rest" popup_still
    items=$(ink_runs popup y 3)
    menu_places[$1]="$cx_title $cy_title $((px + pw / 2)) $py $(awk '{ printf "%d ", ($1 + $2) / 2 }' <<<"$items")"
    if [ "$2" = none ]; then
        xdotool key Escape
    else
        read -r first last <<<"$(sed -n "$(($2 + 1))p" <<<"$items")"
        [ -n "$last" ] || fail "item $2 of menu $1 not found (lines: $(tr '\n' ';' <<<"$items"))"
        xdotool mousemove $((px + pw / 2)) $((py + (first + last) / 2)) click 1
    fi
    wait_for 5 "menu $1 did not close" no_menu_popup
}
declare -A menu_places
# quick_menu N ITEM: as menu, quicker, once menu has opened the same menu before and learnt
# where its title and items are: nothing is read but whether the menu is open.
quick_menu() {
    local places
    read -r -a places <<<"${menu_places[$1]:-}"
    [ "${#places[@]}" -gt $(($2 + 4)) ] || fail "quick_menu: menu $1 has not been opened by menu"
    xdotool mousemove "${places[0]}" "${places[1]}" click 1
    wait_for 5 "menu $1 did not open" menu_open
    xdotool mousemove "${places[2]}" $((places[3] + places[$2 + 4])) click 1
    wait_for 5 "menu $1 did not close" no_menu_popup
}
popup_still() {
    grab popup-before "$px" "$py" "$pw" "$ph"
    sleep 0.05
    grab popup "$px" "$py" "$pw" "$ph"
    cmp -s <(convert "$shots/popup.png" rgb:-) <(convert "$shots/popup-before.png" rgb:-)
}
# The program's visible override-redirect window: an open menu.
menu_popup() {
    local w
    for w in $(own_windows "${app_class:-$app}"); do
        if xwininfo -id "$w" | grep -c 'Override Redirect State: yes' >/dev/null; then
            echo "$w"
            return 0
        fi
    done
    return 1
}
menu_open() { menu_popup >/dev/null; }
no_menu_popup() { ! menu_popup >/dev/null; }

# Ends the program through "Файл" → "Выход" and checks that it exits cleanly; exit_program
# quick_menu chooses it as quick_menu does.
exit_program() {
    ${1:-menu} 0 0
    wait_for 10 "the program is still running after Выход" program_ended
    wait "$app" || fail "the program exited with status $?"
    app=
}
program_ended() { ! kill -0 "$app" 2>/dev/null; }
