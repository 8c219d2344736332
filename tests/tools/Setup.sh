#!/usr/bin/env bash
# tools/setup as a plain user meets it, on a copy of it with a list of its own: with every
# package installed it only says so; with one missing and no sudo, or a sudo that refuses, it
# says in one line what to run as root, and why, and fails: sudo's refusal, a password it
# cannot ask for without a terminal, or a wrong one three times. With sudo it installs the
# missing one through sudo without what it recommends, running just the commands it asked sudo
# about (every sudo here allows apt-get alone), waiting while apt's lists are locked, and fails
# with apt's own words at once on any other refusal.
#   Setup.sh SOURCE-DIR
set -uo pipefail
source_dir=${1:?usage: Setup.sh SOURCE-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/tools"
cp "$source_dir/tools/setup" "$work/tools/"
printf '# installed everywhere\nbash\n' >"$work/tools/debian-packages-present"
printf 'bash\n\n# not a package anywhere\nzarvel-no-such-package\n' >"$work/tools/debian-packages-probe"
# What the script may use: the system's tools but sudo, and in the other folders a sudo that
# records its calls and answers as its folder's name says.
sudos=(sudo refusing-sudo password-sudo mistyped-sudo busy-sudo held-sudo unopenable-sudo failing-sudo)
for folder in bin "${sudos[@]}"; do
    mkdir -p "$work/$folder"
    for tool in bash dirname grep dpkg-query id sed paste ls env mktemp cat rm sleep; do
        ln -s "$(command -v "$tool")" "$work/$folder/$tool"
    done
done
for folder in "${sudos[@]}"; do
    cat >"$work/$folder/sudo" <<SUDO
#!/bin/bash
echo "sudo \$*" >>$work/sudo.log
# A rule for apt-get alone: anything else would want a password, and there is no terminal.
command=\$1
[ "\$1" != -l ] || command=\$2
[ "\$command" = apt-get ] || { echo "sudo: a password is required" >&2; exit 1; }
if [ "\$1" = -l ]; then
    case $folder in
    refusing-sudo) exit 1 ;;
    password-sudo)
        echo "sudo: a terminal is required to read the password; either use the -S option to read from standard input or configure an askpass helper" >&2
        echo "sudo: a password is required" >&2
        exit 1 ;;
    mistyped-sudo) echo "sudo: 3 incorrect password attempts" >&2; exit 1 ;;
    esac
    exit 0
fi
case $folder:\$* in
    busy-sudo:*update)
        # the lists are locked at the first try only
        [ -e $work/busy ] || { : >$work/busy; echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 7 (packagekitd)" >&2; exit 100; } ;;
    held-sudo:*update)
        # as apt says it where it cannot name the holder
        [ -e $work/held ] || { : >$work/held; echo "E: Could not get lock /var/lib/apt/lists/lock - open (11: Resource temporarily unavailable)" >&2; exit 100; } ;;
    unopenable-sudo:*update)
        echo "E: Could not open lock file /var/lib/apt/lists/lock - open (13: Permission denied)" >&2; exit 100 ;;
    failing-sudo:*install*)
        echo "E: Unable to locate package zarvel-no-such-package" >&2; exit 100 ;;
esac
SUDO
    chmod 755 "$work/$folder/sudo"
done
touch "$work/sudo.log" && chmod 666 "$work/sudo.log" && chmod 777 "$work"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
user=$("${as_user[@]}" id -un)

failed=0
# check NAME BIN LIST STATUS STDOUT STDERR SUDO-LOG
check() {
    local out err status log
    out=$("${as_user[@]}" env -i PATH="$work/$2" bash "$work/tools/setup" "$3" 2>"$work/err")
    status=$?
    err=$(cat "$work/err")
    log=$(cat "$work/sudo.log")
    : >"$work/sudo.log"
    if [ "$status" != "$4" ] || [ "$out" != "$5" ] || [ "$err" != "$6" ] || [ "$log" != "$7" ]; then
        printf 'FAIL (%s): status %s\nstdout: %s\nstderr: %s\nsudo: %s\n' "$1" "$status" "$out" "$err" "$log"
        failed=1
    else
        echo "ok ($1)"
    fi
}
advice="as root run: apt-get update && apt-get install --no-install-recommends zarvel-no-such-package"
installing="tools/setup: installing from tools/debian-packages-probe: zarvel-no-such-package"
update="sudo apt-get -o DPkg::Lock::Timeout=900 update"
install="sudo apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends zarvel-no-such-package"
asked="sudo -l ${update#sudo }
sudo -l ${install#sudo }"
missing="tools/setup: packages of tools/debian-packages-probe are missing"
check "all installed" bin present 0 "tools/setup: the packages of tools/debian-packages-present are installed" "" ""
check "one missing, no sudo" bin probe 1 "" "$missing; there is no sudo, so $advice" ""
check "one missing, sudo refuses" refusing-sudo probe 1 "" \
    "$missing; sudo does not let $user run apt-get, so $advice" "sudo -l ${update#sudo }"
check "one missing, sudo wants a password and has no terminal" password-sudo probe 1 "" \
    "$missing; sudo wants $user's password and there is no terminal to ask for it on, so $advice" \
    "sudo -l ${update#sudo }"
check "one missing, a wrong password three times" mistyped-sudo probe 1 "" \
    "$missing; sudo was not given $user's password, so $advice" "sudo -l ${update#sudo }"
check "one missing, with sudo" sudo probe 0 "$installing" "" "$asked
$update
$install"
check "one missing, the lists locked at first" busy-sudo probe 0 "$installing" \
    "tools/setup: apt is busy, waiting for it: E: Could not get lock /var/lib/apt/lists/lock. It is held by process 7 (packagekitd)" \
    "$asked
$update
$update
$install"
check "one missing, the lists locked by a holder apt cannot name" held-sudo probe 0 "$installing" \
    "tools/setup: apt is busy, waiting for it: E: Could not get lock /var/lib/apt/lists/lock - open (11: Resource temporarily unavailable)" \
    "$asked
$update
$update
$install"
check "one missing, the lists' lock cannot be opened" unopenable-sudo probe 100 "$installing" \
    "E: Could not open lock file /var/lib/apt/lists/lock - open (13: Permission denied)" "$asked
$update"
check "one missing, apt refuses it" failing-sudo probe 100 "$installing" \
    "E: Unable to locate package zarvel-no-such-package" "$asked
$update
$install"
exit $failed
