#!/usr/bin/env bash
# The Windows program as a user gets it, under Wine on a private X server under openbox: the
# installer made by CPack installed silently into a fresh Wine prefix with Wine's own fonts, and
# again over itself; Zarvel.exe started from where it was installed, "Начать игру", a drag and a
# click-then-click move, a capture, the About window centred, a link of it handed to the shell
# (a stand-in browser records it); the installer and the uninstaller refusing to touch the
# running game, the uninstaller through its pages asking to close it, "Выход", «Повтор», and
# nothing left behind. With the native program at hand, its board and this one's are the same
# pixels.
#   WineEndToEnd.sh PACKAGES-DIR SITE-URL SHOTS-DIR RUN-WAIT [NATIVE-PROGRAM]
# RUN-WAIT is tests/windows/RunWait.cpp's program.
set -euo pipefail
packages=${1:?usage: WineEndToEnd.sh PACKAGES-DIR SITE-URL SHOTS-DIR RUN-WAIT [NATIVE-PROGRAM]}
site=${2:?}
shots=${3:?}
run_wait=${4:?}
native=${5:-}
wm=openbox
rm -rf "$shots"
mkdir -p "$shots"
source "$(dirname "$0")/../app/XDrive.sh"

# The zip and the installer, as the package test made them.
installer=$(echo "$packages"/zarvel-*-win64.exe)
zip=${installer%.exe}.zip
version=${installer##*/zarvel-}
version=${version%-win64.exe}
[ -f "$installer" ] && [ -f "$zip" ] ||
    fail "no installer or no zip in $packages: $(ls "$packages")"

# A prefix of the test's own. Debian's Wine leaves its fonts out of a new prefix; on Windows the
# layouts' "MS Sans Serif" is there, so Wine's own stands in for it.
export WINEPREFIX=$shots/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
env -u DISPLAY wineboot -i >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
# The shell hands web and mail addresses to Wine's browser, which runs the first of these.
printf '#!/bin/sh\necho "$*" >>"%s/opened"\n' "$shots" >"$shots/browser"
chmod +x "$shots/browser"
for kind in Browsers Mailers; do
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\WineBrowser' /v "$kind" /d "$shots/browser" /f \
        >/dev/null 2>&1
done
# Under a window manager Windows' frame is not drawn: the program is told of a frame of Wine's
# metrics (its caption 5 pixels taller than openbox's title bar), and centres that. A caption of
# 13 pixels makes it the size of openbox's frame, which is the one on the screen.
env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v CaptionHeight /d 13 /f \
    >/dev/null 2>&1
# Made without a display, the prefix's desktop would have none for the program: it ends first.
wineserver -w

start_x 1280x1024
add_bar_and_dock

wine "$installer" /S
installed="$WINEPREFIX/drive_c/Program Files/Шашки"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Шашки"
[ -f "$installed/Zarvel.exe" ] || fail "the installer put no Zarvel.exe into $installed"
[ -f "$entry/Шашки.lnk" ] || fail "the installer made no Start menu entry Шашки"
[ -f "$entry/Удалить Шашки.lnk" ] || fail "the installer made no Start menu entry «Удалить Шашки»"
# The installed folder is the zip's, with the uninstaller.
(cd "$installed" && find . -type f | sed 's|^\./||' | sort) >"$shots/installed-files"
{ cmake -E tar tf "$zip" | sed -n "s|^zarvel-$version-win64/\(.*[^/]\)\$|\1|p"; echo Uninstall.exe; } |
    sort >"$shots/zip-files"
cmp -s "$shots/installed-files" "$shots/zip-files" ||
    fail "the installed files are not the zip's: $(diff "$shots/zip-files" "$shots/installed-files" | tr '\n' ' ')"
# Programs and Features reads numbers as DWORDs. An export is UTF-16 whatever the locale.
uninstall_key="HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvel"
wine reg export "$uninstall_key" "$shots/uninstall-key.reg" /y >/dev/null 2>&1 ||
    fail "the installer left no uninstall entry"
iconv -f UTF-16 -t UTF-8 "$shots/uninstall-key.reg" | tr -d '\r' >"$shots/uninstall-key.txt"
value() { sed -n "s/^\"$1\"=//p" "$shots/uninstall-key.txt"; }
for name in NoModify NoRepair; do
    [ "$(value "$name")" = dword:00000001 ] || fail "$name is $(value "$name"), not the DWORD 1"
done
size=$(value EstimatedSize)
kib=$(du -s -k "$installed" | cut -f1)
[[ $size =~ ^dword:[0-9a-f]{8}$ ]] && (( 0x${size#dword:} * 10 > kib * 9 &&
                                        0x${size#dword:} * 10 < kib * 11 )) ||
    fail "EstimatedSize is $size, not a DWORD near the folder's $kib KiB"
[ "$(value InstallLocation)" = '"C:\\Program Files\\Шашки"' ] ||
    fail "InstallLocation is $(value InstallLocation)"
[ "$(value DisplayName)" = '"Шашки"' ] || fail "DisplayName is $(value DisplayName)"

# Installed again over itself, as an update is: the earlier copy is uninstalled first, in its
# own folder, and the same files and entries stand.
wine "$installer" /S
(cd "$installed" && find . -type f | sed 's|^\./||' | sort) >"$shots/installed-files-again"
cmp -s "$shots/installed-files" "$shots/installed-files-again" ||
    fail "installed again, the files differ: $(diff "$shots/installed-files" "$shots/installed-files-again" | tr '\n' ' ')"
[ -f "$entry/Удалить Шашки.lnk" ] || fail "installed again, the Start menu entry is gone"
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "installed again, the uninstall entry is gone"

# program_window main|dialog [OTHER]: the program's visible window (its class is the file's
# name), the main one or one that stands over it; with OTHER, the same of another Windows
# program's (the uninstaller's copy of itself, whose name NSIS chooses).
program_window() {
    local w
    for w in $(xdotool search --onlyvisible --class '\.exe$' 2>/dev/null); do
        if xprop -id "$w" WM_CLASS | grep -q -i '"zarvel\.exe"'; then
            [ -z "${2-}" ] || continue
        else
            [ -n "${2-}" ] || continue
        fi
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && continue
        if xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id'; then
            [ "$1" = dialog ] && echo "$w" && return 0
        else
            [ "$1" = main ] && echo "$w" && return 0
        fi
    done
    return 1
}
no_dialog() { ! program_window dialog >/dev/null; }

wine 'C:\Program Files\Шашки\Zarvel.exe' &
app=$!
has_window() { program_window "$1" >/dev/null; }
wait_for 60 "the program's window did not appear" has_window main
window=$(program_window main)
wait_for 10 "the window manager did not frame the window" framed "$window"
wait_for 10 "the program's board was not drawn" find_board
shot start
[ "$board_size" -eq 536 ] || fail "the board is $board_size pixels, not 536"

menu 1 0 # "Игра" → "Начать игру"
expect_piece 6 3 white
expect_piece 7 6 black
grab board-wine "$board_left" "$board_top" "$board_size" "$board_size"
shot started

# White drags (6, 3) to (5, 4); black clicks (7, 6) and then (6, 5); white must capture.
open_with_capture 6
shot captured

# "Помощь" → "О программе...": centred in the work area with its frame, as natively.
menu 2 0
wait_for 10 "the About window did not appear" has_window dialog
about=$(program_window dialog)
expect_centred "$about"
shot about

# The site's link, where the layout puts it (7, 256), goes to the shell's open call.
xdotool mousemove $((cx + 7 + 12)) $((cy + 256 + 6)) click 1
opened() { grep -q -x -F "$site" "$shots/opened" 2>/dev/null; }
wait_for 15 "the site link did not reach the browser (it got: $(cat "$shots/opened" 2>/dev/null))" opened
# Its OK button closes it.
xdotool mousemove $((cx + 216 + 64)) $((cy + 256 + 12)) click 1
wait_for 10 "the About window is still open after OK" no_dialog

# With the game running, neither the installer nor the uninstaller (run in place, so that it
# ends when it is done) touches it: both stop before they change anything.
status=0
wine "$installer" /S || status=$?
[ "$status" -eq 2 ] || fail "the installer, run over the running game, ended with $status, not 2"
status=0
wine "$run_wait" 'C:\Program Files\Шашки\Uninstall.exe' '/S _?=C:\Program Files\Шашки' || status=$?
[ "$status" -eq 2 ] || fail "the uninstaller, run with the game running, ended with $status, not 2"
(cd "$installed" && find . -type f | sed 's|^\./||' | sort) >"$shots/installed-files-after"
cmp -s "$shots/installed-files" "$shots/installed-files-after" ||
    fail "with the game running, the files changed: $(diff "$shots/installed-files" "$shots/installed-files-after" | tr '\n' ' ')"
[ -f "$entry/Шашки.lnk" ] || fail "with the game running, the Start menu entry went"
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "with the game running, the uninstall entry went"
kill -0 "$app" 2>/dev/null || fail "the game ended while the installer ran"

# Uninstalled through its pages with the game running: once asked to, it names the running game
# and waits; the game is closed, «Повтор» goes on, and it removes everything.
uninstaller=other
has_uninstaller() { program_window "$1" "$uninstaller" >/dev/null; }
wine "$installed/Uninstall.exe" &
wait_for 30 "the uninstaller's window did not appear" has_uninstaller main
shot uninstall-confirm
xdotool windowactivate --sync "$(program_window main "$uninstaller")" key Return
wait_for 15 "the uninstaller did not ask to close the running game" has_uninstaller dialog
shot uninstall-game-running
(cd "$installed" && find . -type f | sed 's|^\./||' | sort) >"$shots/installed-files-asked"
cmp -s "$shots/installed-files" "$shots/installed-files-asked" ||
    fail "the uninstaller removed files before it asked to close the game"
# An inactive window's menu titles are grey; the user comes back to the game to close it.
xdotool windowactivate --sync "$window"
exit_program
xdotool windowactivate --sync "$(program_window dialog "$uninstaller")" key Return

# The uninstaller's copy removes the files, the Start menu entry and the registry keys in turn:
# each is awaited, then its last page is closed.
gone_folder() {
    [ ! -e "$installed" ] || { seen=$(find "$installed" | head -5 | tr '\n' ' '); false; }
}
gone_entry() { [ ! -e "$entry" ]; }
gone_key() { ! wine reg query "$1" >/dev/null 2>&1; }
wait_for 30 "the uninstaller left files" gone_folder
wait_for 30 "the uninstaller left the Start menu entry" gone_entry
wait_for 30 "the uninstaller left its registry entry" gone_key "$uninstall_key"
wait_for 30 "the uninstaller left the maker's registry key" gone_key 'HKLM\Software\Movrani Soft'
shot uninstalled
xdotool windowactivate --sync "$(program_window main "$uninstaller")" key Return
no_uninstaller() { ! has_uninstaller main; }
wait_for 15 "the uninstaller's window stayed open" no_uninstaller

# The same position natively, on the same screen: the same board, pixel for pixel.
if [ -x "$native" ]; then
    "$native" &
    app=$!
    native_window() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1 | grep .; }
    has_native_window() { native_window >/dev/null; }
    wait_for 30 "the native program's window did not appear" has_native_window
    window=$(native_window)
    wait_for 10 "the native program's board was not drawn" find_board
    menu 1 0
    expect_piece 7 6 black
    grab board-native "$board_left" "$board_top" "$board_size" "$board_size"
    differ=$(compare -metric AE "$shots/board-wine.png" "$shots/board-native.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "$differ pixels of the board differ from the native program's"
    exit_program
    compared="its board is the native one's"
else
    compared="no native program given, so the boards were not compared"
fi

echo "PASS: installed silently, started from its folder, played by drag and clicks with a" \
     "capture, showed About centred, opened its link through the shell, kept its files while" \
     "installer and uninstaller met it running, exited when the uninstaller asked, uninstalled" \
     "without a trace; $compared; shots in $shots"
