#!/usr/bin/env bash
# The installer's two modes under Wine, silently, in a fresh prefix of the test's own with a home
# of its own: for the user alone (/CurrentUser /Desktop) into the user's own programs folder,
# with the Start menu entries, a desktop shortcut and the uninstall entry in the user's part of
# the registry and nothing in Program Files or HKLM; then for all users (/AllUsers) into Program
# Files, with the entry in HKLM and no desktop shortcut. Each is uninstalled by the uninstall
# entry's own QuietUninstallString and leaves nothing behind: no file, entry, shortcut or key; of
# the uninstaller's copy of itself, only its empty folder in the temporary folder, which the next
# run (the second installation) removes.
#   WineInstallModes.sh PACKAGES-DIR WORK-DIR
set -euo pipefail
packages=${1:?usage: WineInstallModes.sh PACKAGES-DIR WORK-DIR}
work=${2:?usage: WineInstallModes.sh PACKAGES-DIR WORK-DIR}
installer=$(echo "$packages"/zarvel-*-win64.exe)
[ -f "$installer" ] || { echo "FAIL: no installer in $packages" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/home"
export HOME=$work/home WINEPREFIX=$work/wine WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
failed=0
fail() { echo "FAIL ($mode): $*" >&2; failed=1; }
wineboot -i >/dev/null 2>&1
wineserver -w
c=$WINEPREFIX/drive_c
user=$(ls "$c/users" | grep -v -x -e Public | head -n 1)
profile=$c/users/$user
temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp=$c/$(tr '\\' / <<<"${temp#[Cc]:\\}")
[ -d "$temp" ] || { echo "FAIL: no temporary folder $temp" >&2; exit 1; }
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvel'
# value ROOT NAME: a string of the uninstall entry, from an export (which reads the same in any
# locale, where "reg query" prints in the console's code page)
value() {
    rm -f "$work/entry.reg"
    wine reg export "$1\\$key" "$work/entry.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | sed -n "s/^\"$2\"=\"\(.*\)\"\$/\1/p" |
        sed -e 's/\\\\/\\/g' -e 's/\\"/"/g'
}
# windows_path FILE: the name Wine gives a file of drive C
windows_path() { echo "C:${1#"$c"}" | tr / '\\'; }
has_key() { wine reg query "$1" >/dev/null 2>&1; }

# check MODE OPTIONS ROOT FOLDER START-MENU DESKTOP OTHER-ROOT OTHER-FOLDER
check() {
    local folder=$4 menu=$5 desktop=$6 uninstall status=0
    mode=$1
    wine "$installer" /S $2 || status=$?
    wineserver -w
    [ "$status" -eq 0 ] || fail "the installer ended with $status"
    # No earlier uninstaller's copy is left in the temporary folder.
    [ -z "$(find "$temp" -mindepth 1 -maxdepth 1 -name '~nsu*')" ] ||
        fail "the installer left an earlier uninstaller's folder: $(find "$temp" -name '~nsu*' | tr '\n' ' ')"
    [ -f "$folder/Zarvel.exe" ] || fail "no Zarvel.exe in $folder"
    [ -f "$menu/Шашки.lnk" ] && [ -f "$menu/Удалить Шашки.lnk" ] || fail "no Start menu entries in $menu"
    if [ -n "$desktop" ]; then
        [ -f "$desktop/Шашки.lnk" ] || fail "no desktop shortcut in $desktop"
    fi
    for shortcut in "$c/users/Public/Desktop/Шашки.lnk" "$profile/Desktop/Шашки.lnk"; do
        [ "$shortcut" = "$desktop/Шашки.lnk" ] || [ ! -e "$shortcut" ] || fail "a desktop shortcut $shortcut not asked for"
    done
    [ "$(value "$3" InstallLocation)" = "$(windows_path "$folder")" ] ||
        fail "the uninstall entry in $3 names $(value "$3" InstallLocation), not $folder"
    ! has_key "$7\\$key" || fail "an uninstall entry in $7 too"
    [ ! -e "$8" ] || fail "$8 exists too"
    uninstall=$(value "$3" QuietUninstallString)
    [ -n "$uninstall" ] || fail "the uninstall entry has no QuietUninstallString"
    # The string as Windows runs it: the quoted program, then its options.
    eval "wine $(sed 's/\\/\\\\/g' <<<"$uninstall")" || fail "the uninstaller ended with $?"
    wineserver -w
    [ ! -e "$folder" ] || fail "the uninstaller left $(find "$folder" | head -n 5 | tr '\n' ' ')"
    [ ! -e "$menu" ] || fail "the uninstaller left the Start menu folder $menu"
    [ -z "$desktop" ] || [ ! -e "$desktop/Шашки.lnk" ] || fail "the uninstaller left the desktop shortcut"
    ! has_key "$3\\$key" || fail "the uninstaller left its entry in $3"
    ! has_key "$3\\Software\\Movrani Soft" || fail "the uninstaller left the maker's key in $3"
    # Its copy's folder stays, empty, until the next run of the installer or the uninstaller.
    left=$(find "$temp" -mindepth 1 -maxdepth 1 -name '~nsu*' | wc -l)
    [ "$left" -le 1 ] && [ -z "$(find "$temp" -mindepth 2 -path '*/~nsu*/*')" ] ||
        fail "the uninstaller left in the temporary folder: $(find "$temp" -path '*~nsu*' | tr '\n' ' ')"
    [ "$failed" -ne 0 ] || echo "ok ($mode): installed into $folder and uninstalled without a trace"
}
check "for the user alone" "/CurrentUser /Desktop" HKCU "$profile/AppData/Local/Programs/Шашки" \
    "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Шашки" "$profile/Desktop" \
    HKLM "$c/Program Files/Шашки"
check "for all users" /AllUsers HKLM "$c/Program Files/Шашки" \
    "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Шашки" "" \
    HKCU "$profile/AppData/Local/Programs/Шашки"
exit "$failed"
