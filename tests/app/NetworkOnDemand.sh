#!/usr/bin/env bash
# The real program, traced from outside by strace on a private X server, opens the network
# module and Qt Network only when «Сетевая игра...» is chosen: from its start until its window is
# drawn and has settled, none of them, nor any library that Qt Network alone brings; with the
# dialog, the module and Qt Network.
#   NetworkOnDemand.sh PROGRAM MODULE [SHOT-DIR]
set -euo pipefail
program=${1:?usage: NetworkOnDemand.sh PROGRAM MODULE [SHOT-DIR]}
module=${2:?usage: NetworkOnDemand.sh PROGRAM MODULE [SHOT-DIR]}
shots=${3:-$(mktemp -d)}
wm=none
# The window is found by its class: the process started is strace.
app_class=$(basename "$program")
source "$(dirname "$0")/XDrive.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset DBUS_SESSION_BUS_ADDRESS
trap 'stop_started; rm -rf "$runtime"' EXIT

# The libraries that come with Qt Network: itself and what it needs beyond Qt Widgets (on
# Debian 12 Kerberos, libproxy, libresolv...).
libraries() { ldd "$1" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u; }
network=$(libraries "$module" | grep '/libQt6Network\.so')
widgets=$(libraries "$module" | grep '/libQt6Widgets\.so')
[ -n "$network" ] && [ -n "$widgets" ] || fail "the module $module needs no Qt Network or Widgets"
watched=$( (echo "$network"; comm -23 <(libraries "$network") <(libraries "$widgets")) | sort -u)
[ "$(wc -l <<<"$watched")" -ge 2 ] || fail "found nothing that Qt Network brings (ldd $network)"

log=$shots/strace.log
start_x 1280x1024
start_program strace -f -qq -e trace=open,openat -o "$log" "$program"
wait_for 10 "the program did not settle after its start" settled "$window"
sleep 1
# opened NAME: a file of that name (any of its links) has been opened, and not failed.
opened() { grep -v ' = -1 ' "$log" | grep -F -q "/$(basename "$1")\""; }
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
echo "PASS: the start opened none of: $(echo $watched "$module" | xargs -n1 basename | paste -s -d ' '); «Сетевая игра...» opened $(basename "$network") and $(basename "$module")"
