# Sourced by every script that needs a private X server: the end-to-end tests, the Windows tests
# under Wine, the package's trial and the bench.
#   source XServer.sh; xserver_start WxH [LOG]; ...; xserver_stop
# xserver_start sets DISPLAY and xvfb, the server's process; the server's output goes to LOG (by
# default a file of its own, removed by xserver_stop), which xserver_report shows.

# xserver_start WxH [LOG]: other scripts start theirs at the same time, so the server picks a
# free display itself and names it. An X server resets itself when its last client leaves, and
# refuses clients meanwhile: each check of the screen made before the program has connected is
# such a last client, hence -noreset.
xserver_start() {
    local size=$1 numberfile
    xserver_own_log=
    xserver_log=${2:-}
    if [ -z "$xserver_log" ]; then
        xserver_log=$(mktemp "${TMPDIR:-/tmp}/xserver.XXXXXX")
        xserver_own_log=yes
    fi
    numberfile=$(mktemp)
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$numberfile" >"$xserver_log" 2>&1 &
    xvfb=$!
    # The server names its display once it takes clients, or exits: either comes, however long a
    # loaded machine takes to compile its keymap.
    until [ -s "$numberfile" ]; do
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$numberfile" ]; then
        rm -f "$numberfile"
        echo "the X server did not start" >&2
        xserver_report whole
        xserver_stop
        return 1
    fi
    export DISPLAY=:$(head -1 "$numberfile")
    rm -f "$numberfile"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# xserver_report [whole]: for a failure's message, the server's output if it has exited (or if
# asked for the whole), else where that output is: a running server's is mostly the keyboard
# compiler's warnings.
xserver_report() {
    [ -n "${xserver_log:-}" ] || return 0
    if [ "${1:-}" != whole ] && [ -n "${xvfb:-}" ] && kill -0 "$xvfb" 2>/dev/null; then
        echo "the X server (process $xvfb) runs; its output is in $xserver_log" >&2
        return 0
    fi
    echo "the X server's output ($xserver_log):" >&2
    sed 's/^/    /' "$xserver_log" >&2
}

# xserver_stop: ends the server and waits for it, so that its display number is free again
xserver_stop() {
    if [ -n "${xvfb:-}" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    xvfb=
    [ -z "${xserver_own_log:-}" ] || rm -f "$xserver_log"
    xserver_own_log=
}
