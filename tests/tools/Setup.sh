#!/usr/bin/env bash
# tools/setup as a plain user meets it, on a copy of it with a list of its own: with every
# package installed it only says so; with one missing and no sudo it says in one line what to
# run as root and fails; with sudo it installs the missing one through sudo.
#   Setup.sh SOURCE-DIR
set -uo pipefail
source_dir=${1:?usage: Setup.sh SOURCE-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/tools" "$work/bin" "$work/bin-sudo"
cp "$source_dir/tools/setup" "$work/tools/"
printf '# installed everywhere\nbash\n' >"$work/tools/debian-packages-present"
printf 'bash\n\n# not a package anywhere\nzarvel-no-such-package\n' >"$work/tools/debian-packages-probe"
# What the script may use: the system's tools but sudo, and in one folder a sudo that records.
for tool in bash dirname grep dpkg-query id sed paste ls env; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
    ln -s "$(command -v "$tool")" "$work/bin-sudo/$tool"
done
printf '#!/bin/bash\necho "sudo $*" >>%q/sudo.log\n' "$work" >"$work/bin-sudo/sudo"
chmod 755 "$work/bin-sudo/sudo"
touch "$work/sudo.log" && chmod 666 "$work/sudo.log"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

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
check "all installed" bin present 0 "tools/setup: the packages of tools/debian-packages-present are installed" "" ""
check "one missing, no sudo" bin probe 1 "" \
    "tools/setup: packages of tools/debian-packages-probe are missing; as root run: apt-get install zarvel-no-such-package" ""
check "one missing, with sudo" bin-sudo probe 0 \
    "tools/setup: installing from tools/debian-packages-probe: zarvel-no-such-package" "" \
    "sudo apt-get -o DPkg::Lock::Timeout=900 update
sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y zarvel-no-such-package"
exit $failed
