# Sourced: start_xvfb WIDTHxHEIGHTxDEPTH starts a virtual X display on a free
# display number (Xvfb picks it itself, so parallel starts do not collide),
# exports DISPLAY and sets XVFB_PID; stop_xvfb ends it, after ending the Wine
# programs of the prefixes named with end_wine_before_display, whose Wine
# processes would otherwise report the display's loss ("X connection to :N
# broken"). use_display GEOMETRY starts one unless DISPLAY is set;
# private_display GEOMETRY starts one in any case; both end it when the script
# exits.
XVFB_PID=
XVFB_WINE_PREFIXES=()

start_xvfb() {
    local fifo display_number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r display_number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display_number" ]; then
        echo "xvfb: Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=:$display_number
}

end_wine_before_display() {
    XVFB_WINE_PREFIXES+=("$(realpath -m "$1")")
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        local prefix
        for prefix in "${XVFB_WINE_PREFIXES[@]}"; do
            [ -f "$prefix/system.reg" ] || continue
            WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
            WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
        done
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
    return 0
}

use_display() {
    trap stop_xvfb EXIT
    if [ -z "${DISPLAY:-}" ]; then
        start_xvfb "$1" || return 1
    fi
}

private_display() {
    trap stop_xvfb EXIT
    start_xvfb "$1"
}
