#!/usr/bin/env bash
# Runs a Windows test program under Wine as on Windows: Qt's own windows platform, on a private X
# server, in a Wine prefix of its own that holds Wine's fonts, so the forms meet the fonts a
# Windows user has ("MS Sans Serif" among them) rather than the host's stand-ins, at a scale of
# SCALE per cent (Windows' display setting: 100, 150, 200...).
#   WithWineFonts.sh QT-BIN PREFIX SCALE PROGRAM [ARGUMENTS...]
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 QT-BIN PREFIX SCALE PROGRAM [ARGUMENTS...]" >&2; exit 2; }
qt_bin=$1 prefix=$2 scale=$3
shift 3
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/zarvel-ready" ]; then
    rm -rf "$WINEPREFIX"
    env -u DISPLAY wineboot -i >/dev/null 2>&1
    # Debian's Wine leaves its fonts out of a new prefix.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # The screen's pixels per inch, 96 at 100 %, where Windows keeps them and where Wine does.
    dpi=$((96 * scale / 100))
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
        env -u DISPLAY wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    done
    # Text smoothed as Windows smooths it by default (ClearType): Wine's grey smoothing loses
    # strokes of its own Tahoma, the boxes' and menus' font, at most sizes.
    env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD \
        /d 2 /f >/dev/null 2>&1
    # No window manager runs on the private display: Wine would wait two seconds for one at
    # every window it maps.
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # The prefix's desktop, made without a display, would have none for the program.
    wineserver -w
    touch "$WINEPREFIX/zarvel-ready"
fi

source "$(dirname "$0")/../support/XServer.sh"
trap xserver_stop EXIT
xserver_start 1280x1024 "$WINEPREFIX/xserver.log"

# Wine hands QT_ variables to Windows programs only under the name WINEQT_...
export WINEPATH="Z:$qt_bin" WINEQT_QPA_PLATFORM=windows WINEQT_FORCE_STDERR_LOGGING=1
status=0
wine "$@" || status=$?
wineserver -k 2>/dev/null || true
[ "$status" -eq 0 ] || xserver_report
exit "$status"
