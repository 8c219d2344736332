#!/usr/bin/env bash
# The real program, watched from outside on a private X server, opens the network module and Qt
# Network only when «Сетевая игра...» is chosen: from its start until its window is drawn and
# has settled, none of them, nor any library that Qt Network alone brings; with the dialog, the
# module and Qt Network. Natively the opening of files is traced by strace; with --wine the
# program is the Windows one, Qt's DLLs taken from QT-BIN, and Wine logs every DLL it loads.
#   NetworkOnDemand.sh [--wine QT-BIN] PROGRAM MODULE [SHOT-DIR]
set -euo pipefail
usage="usage: NetworkOnDemand.sh [--wine QT-BIN] PROGRAM MODULE [SHOT-DIR]"
qt_bin=
if [ "${1-}" = --wine ]; then
    qt_bin=${2:?$usage}
    shift 2
fi
program=${1:?$usage}
module=${2:?$usage}
shots=${3:-$(mktemp -d)}
wm=none
# The window is found by its class: the process started is strace, or Wine's launcher.
app_class=$(basename "$program" | tr '[:upper:]' '[:lower:]')
source "$(dirname "$0")/XDrive.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset DBUS_SESSION_BUS_ADDRESS
trap 'stop_started; [ -z "$qt_bin" ] || wineserver -k 2>/dev/null; rm -rf "$runtime"' EXIT

log=$shots/opened.log
if [ -z "$qt_bin" ]; then
    # The libraries that come with Qt Network: itself and what it needs beyond Qt Widgets (on
    # Debian 12 Kerberos, libproxy, libresolv...).
    libraries() { ldd "$1" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u; }
    network=$(libraries "$module" | grep '/libQt6Network\.so')
    widgets=$(libraries "$module" | grep '/libQt6Widgets\.so')
    [ -n "$network" ] && [ -n "$widgets" ] || fail "the module $module needs no Qt Network or Widgets"
    watched=$( (echo "$network"; comm -23 <(libraries "$network") <(libraries "$widgets")) | sort -u)
    [ "$(wc -l <<<"$watched")" -ge 2 ] || fail "found nothing that Qt Network brings (ldd $network)"
    # opened FILE: a file of that name (any of its links) has been opened, and not failed
    opened() { grep -v ' = -1 ' "$log" | grep -F -q "/$(basename "$1")\""; }
    run=(strace -f -qq -e trace=open,openat -o "$log" "$program")
    # Under the sanitizers: the leak check cannot run under a tracer; the other end-to-end tests
    # make it.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
else
    # Qt's Windows build brings no DLL of its own to Qt Network.
    network=Qt6Network.dll watched=Qt6Network.dll widgets=Qt6Widgets.dll
    # opened DLL: Wine has loaded it
    opened() { grep -i -q "Loaded L\".*\\\\$(basename "$1")\"" "$log"; }
    export WINEPREFIX=$shots/wine WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEPATH="Z:$qt_bin" WINEQT_QPA_PLATFORM=windows
    rm -rf "$WINEPREFIX"
    env -u DISPLAY WINEDEBUG=-all wineboot -i >/dev/null 2>&1
    wineserver -w
    run=(env WINEDEBUG=-all,+loaddll bash -c 'exec wine "$0" 2>"$1"' "$program" "$log")
fi

start_x 1280x1024
start_program "${run[@]}"
wait_for 30 "the program did not settle after its start" settled "$window"
sleep 1
# A log that saw the start sees Qt Widgets loaded.
opened "$widgets" || fail "$log does not show the start: no $(basename "$widgets") in it"
for library in $watched "$module"; do
    opened "$library" && fail "the start opened $library"
done

menu 1 3
wait_for 10 "the network dialog did not appear" shown dialog
shot network-dialog
for library in "$network" "$module"; do
    opened "$library" || fail "«Сетевая игра...» did not open $library"
done
xdotool key Escape
wait_for 10 "the network dialog did not close" gone dialog
exit_program
echo "PASS${qt_bin:+ (under Wine)}: the start opened none of: $(echo $watched "$module" | xargs -n1 basename | paste -s -d ' '); «Сетевая игра...» opened $(basename "$network") and $(basename "$module")"
