#!/usr/bin/env bash
# Uses «Сетевая игра» by keys alone under Debian's own screen reader and checks what Orca says,
# from its debug log: this computer's addresses reached by Tab and read; the address field named
# the first time it has the focus; the colour to play said on the focus, as Down changes it and
# by where-am-I; a failed connection's box, after which the dialog has the focus back and Escape
# closes it; «Ожидание соперника…» said once after «Ждать». Everything runs in a network
# namespace of its own, whose only interface is loopback, where user namespaces allow; nothing
# ever connects.
#   OrcaNetwork.sh PROGRAM [SCREENSHOT-DIR]
set -euo pipefail
args=("$@")
program=${1:?usage: OrcaNetwork.sh PROGRAM [SCREENSHOT-DIR]}
shots=${2:-$(mktemp -d)}
if [ -z "${ZARVEL_OWN_NETWORK:-}" ] && command -v ip >/dev/null &&
        unshare -rn true 2>/dev/null; then
    ZARVEL_OWN_NETWORK=1 exec unshare -rn "$0" "${args[@]}"
fi
[ -n "${ZARVEL_OWN_NETWORK:-}" ] && ip link set lo up
wm=openbox
here=$(dirname "$0")
source "$here/XDrive.sh"
private_session "$0" "$program" "$shots"
source "$here/Orca.sh"
orca_and_program "$program"

# «Игра → Сетевая игра...» by its letters, Alt held until the menu is open.
mark
game_menu
xdotool key Cyrillic_es
hear "Сетевая игра"
wait_for 10 "the network dialog did not appear" shown dialog
dialog=$(visible_window dialog)
dialog_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]; }
wait_for 10 "the network dialog did not take the focus" dialog_focused

# The port has the focus; Tab reaches this computer's addresses, which are read.
mark
xdotool key Tab
hear "Адреса этого компьютера"
hear "127.0.0.1"
shot addresses

# The address field is named the first time it has the focus; an address typed; the colour to
# play said on the focus, as Down changes it and by where-am-I.
mark
xdotool key alt+Cyrillic_a
hear "Адрес или имя"
mark
xdotool type --delay 30 127.0.0.1
# Each key reaches the field only once Orca has let it pass, which a loaded machine can hold back
# behind the keys that follow, and even Orca's echo of the last one comes before it reaches the
# field: the next key waits until the field, read through the accessibility bus, holds them all.
address_typed() {
    seen=$("${PYTHON:-/usr/bin/python3}" "$here/atspi_board.py" "$app" text "Адрес или имя:" 2>&1)
    [ "$seen" = 127.0.0.1 ]
}
wait_for 30 "the address field did not come to hold 127.0.0.1" address_typed
mark
xdotool key alt+Cyrillic_i
hear "Играть"
hear "белыми"
mark
xdotool key Down
hear "черными"
shot colour
# Where-am-I (the keypad's Enter) names the box and the colour now chosen.
mark
xdotool key KP_Enter
hear "combo box"
hear "черными"

# A connection that fails (nobody waits yet on the protocol's port) is told in a box over the
# dialog, which has the focus back after it.
mark
xdotool key alt+Cyrillic_ka
hear "Соединение с 127.0.0.1, порт 27531..."
hear "Не удалось соединиться с 127.0.0.1, порт 27531"
xdotool key Return
wait_for 10 "the network dialog did not have the focus back after the box" dialog_focused
shot after-box

# «Ждать» says what it waits for, once: Orca has spoken all it had for «Ждать» by the time it
# echoes the next key.
mark
xdotool key alt+Cyrillic_zhe
hear "Ожидание соперника на порту"
shot waiting

# Escape closes the dialog, and the window has the focus again.
xdotool key Escape
hear "escape"
waits=$(since | grep -c -F "Ожидание соперника на порту" || true)
[ "$waits" -eq 1 ] || fail "Orca said «Ожидание соперника» $waits times ($(since | tr '\n' '|'))"
wait_for 10 "the network dialog did not close on Escape" gone dialog
wait_for 10 "the program's window did not have the focus back" has_focus

xdotool key ctrl+q
wait_for 10 "the program is still running after Ctrl+Q" program_ended
wait "$app" || fail "the program exited with status $?"
app=
echo "PASS: Orca said the addresses, the address field, the colour, the failed connection and the waiting, and the dialog kept the focus; log in $log"
