#!/usr/bin/env bash
# Virtual X displays for Wine programs, and the end of a Wine prefix's
# programs before the display they run on goes.
#
# One wineserver serves every program of a prefix, whatever display each is
# on. It keeps the desktop window, with X windows on the display of the
# program that started it, and one cursor position for them all: a program on
# another display ends with an X error as its full-screen window takes the
# focus, or sees the mouse where another display has it. So a prefix's
# programs run on one display at a time, and its Wine ends before that
# display does (also since they would report its loss).
#
# Run:     tools/xvfb.sh WIDTHxHEIGHTxDEPTH -- COMMAND [ARGS...]
#          runs COMMAND on a display of its own (DISPLAY and
#          TAVRIN_WINE_DISPLAY; tools/wine-run.sh runs on the latter) and exits
#          with its status; with WINEPREFIX set, that prefix's Wine ends
#          before the display goes.
# Sourced: start_xvfb WIDTHxHEIGHTxDEPTH starts a display on a free number
#          (the server picks it, so parallel starts do not collide), exports
#          DISPLAY and sets XVFB_PID; stop_xvfb ends it, after the Wine of the
#          prefixes named with end_wine_before_display; prefix_display
#          GEOMETRY PREFIX gives the Wine programs of PREFIX a display of
#          their own in place of the last one; private_display GEOMETRY
#          [PREFIX] does so and ends it when the script exits. windows_path
#          gives a file's name as Wine's programs see it.
#          start_x_server and end_wine serve tools/monitors.sh too.
XVFB_PID=
DISPLAY_WINE_PREFIXES=()

# start_x_server SERVER [ARGS...]: starts the X server, which picks its own
# display number; sets X_SERVER_PID and X_SERVER_DISPLAY.
start_x_server() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$@" -displayfd 3 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    X_SERVER_PID=$!
    read -r number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        echo "xvfb: $1 did not start" >&2
        kill "$X_SERVER_PID" 2>/dev/null
        wait "$X_SERVER_PID" 2>/dev/null
        return 1
    fi
    X_SERVER_DISPLAY=:$number
}

# Ends the Wine programs of the prefix and its server, if it has any.
end_wine() {
    local prefix
    prefix=$(realpath -m "$1")
    [ -f "$prefix/system.reg" ] || return 0
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
}

end_wine_before_display() {
    local prefix named
    prefix=$(realpath -m "$1")
    for named in "${DISPLAY_WINE_PREFIXES[@]}"; do [ "$named" = "$prefix" ] && return 0; done
    DISPLAY_WINE_PREFIXES+=("$prefix")
}

# The Wine of the prefixes named with end_wine_before_display; for the
# functions that end a display.
end_display_wine() {
    local prefix
    for prefix in "${DISPLAY_WINE_PREFIXES[@]}"; do end_wine "$prefix"; done
}

start_xvfb() {
    start_x_server Xvfb -screen 0 "$1" || return 1
    XVFB_PID=$X_SERVER_PID
    export DISPLAY=$X_SERVER_DISPLAY
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        end_display_wine
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
    return 0
}

# prefix_display GEOMETRY PREFIX: a display for the Wine programs of PREFIX
# (tools/wine-run.sh runs on TAVRIN_WINE_DISPLAY), and a Wine server of the
# prefix that has seen no other: the display this script started last goes
# first, with the Wine of the prefixes named for it. The prefix's Wine ends
# before this display goes too.
prefix_display() {
    stop_xvfb
    [ -n "${2:-}" ] && end_wine_before_display "$2"
    start_xvfb "$1" || return 1
    export TAVRIN_WINE_DISPLAY=$DISPLAY
}

# private_display GEOMETRY [PREFIX]: the same, ended when the script exits.
private_display() {
    trap stop_xvfb EXIT
    prefix_display "$@"
}

# Wine maps the Unix root to drive Z:.
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    if [ $# -lt 3 ] || [ "$2" != "--" ]; then
        echo "usage: tools/xvfb.sh WIDTHxHEIGHTxDEPTH -- COMMAND [ARGS...]" >&2
        exit 2
    fi
    geometry=$1
    shift 2
    private_display "$geometry" "${WINEPREFIX:-}" || exit 1
    "$@"
fi
