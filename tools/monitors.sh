#!/usr/bin/env bash
# A virtual display of several monitors, as Wine sees them. Each monitor is
# given as WIDTHxHEIGHT+X+Y, its place in virtual-screen pixels; the first is
# the primary, which Wine puts at (0, 0), and offsets may be negative, so
# 800x600+0+0 640x480-640+0 puts a smaller monitor left of the primary.
#
# Wine 8 reads the monitors through Xinerama: a host Xvfb and, nested in it,
# an Xephyr with one Xinerama head per monitor and RandR off (with RandR on,
# or without 32-bit libXinerama, Wine sees one monitor). Wine 10 takes each
# monitor's rectangle from its RandR CRTC and gives every Xinerama head the
# primary's; Xvfb and Xephyr have one CRTC each. So for Wine 9 and later the
# display is an Xorg server with the dummy video driver, whose 16 RandR
# outputs each get a mode and a place (xrandr). TAVRIN_MONITORS_SERVER=xephyr
# or =xorg picks one instead of the Wine version.
#
# Run:      tools/monitors.sh LAYOUT... -- COMMAND [ARGS...]
#           runs COMMAND on such a display and exits with its status. When
#           WINEPREFIX is set, the prefix's Wine programs are ended before
#           the display goes: they would report its loss, and Wine's server
#           reads the monitors only when it starts, so the next Wine start on
#           that prefix needs a server of its own.
# Sourced:  start_monitors LAYOUT... exports DISPLAY and TAVRIN_WINE_DISPLAY
#           (the display Wine runs on; tools/wine-run.sh runs on the latter)
#           and sets MONITORS_PIDS; stop_monitors ends the servers, after the
#           Wine of the prefixes named with end_wine_before_display (from
#           tools/xvfb.sh, which this sources).
# shellcheck source=xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
MONITORS_PIDS=()

start_monitors() {
    if [ $# -eq 0 ]; then
        echo "monitors: no monitor given (WIDTHxHEIGHT+X+Y ...)" >&2
        return 2
    fi
    local layout re='^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$'
    local -a widths=() heights=() xs=() ys=()
    for layout in "$@"; do
        if ! [[ $layout =~ $re ]]; then
            echo "monitors: \"$layout\" is not WIDTHxHEIGHT+X+Y" >&2
            return 2
        fi
        widths+=("${BASH_REMATCH[1]}")
        heights+=("${BASH_REMATCH[2]}")
        xs+=($((BASH_REMATCH[3])))
        ys+=($((BASH_REMATCH[4])))
    done
    # X has no negative coordinates: the leftmost and topmost edges go to 0.
    local i left=${xs[0]} top=${ys[0]} right=0 bottom=0
    for i in "${!xs[@]}"; do
        ((xs[i] < left)) && left=${xs[i]}
        ((ys[i] < top)) && top=${ys[i]}
    done
    local -a heads=()
    for i in "${!xs[@]}"; do
        ((xs[i] + widths[i] - left > right)) && right=$((xs[i] + widths[i] - left))
        ((ys[i] + heights[i] - top > bottom)) && bottom=$((ys[i] + heights[i] - top))
        heads+=(-origin "$((xs[i] - left)),$((ys[i] - top))" -screen "${widths[i]}x${heights[i]}")
    done

    if [ "$(monitors_server)" = xorg ]; then
        start_randr_monitors || return 1
    else
        start_x_server Xvfb -screen 0 "${right}x${bottom}x24" -noreset || return 1
        MONITORS_PIDS+=("$X_SERVER_PID")
        DISPLAY=$X_SERVER_DISPLAY start_x_server Xephyr +xinerama -extension RANDR "${heads[@]}" -noreset || {
            stop_monitors
            return 1
        }
        MONITORS_PIDS+=("$X_SERVER_PID")
    fi
    export DISPLAY=$X_SERVER_DISPLAY
    export TAVRIN_WINE_DISPLAY=$X_SERVER_DISPLAY
}

# Which server shows Wine the monitors: xephyr (Xinerama) or xorg (RandR).
monitors_server() {
    if [ -n "${TAVRIN_MONITORS_SERVER:-}" ]; then
        echo "$TAVRIN_MONITORS_SERVER"
        return
    fi
    local version
    version=$(wine --version 2>/dev/null)
    version=${version#wine-}
    version=${version%%[!0-9]*}
    if [ "${version:-0}" -ge 9 ]; then echo xorg; else echo xephyr; fi
}

# An Xorg server with the dummy driver, one RandR output per monitor of the
# arrays that start_monitors filled, the layout moved to X's origin.
start_randr_monitors() {
    local config log i name fb=${right}x${bottom}
    config=$(mktemp --suffix=.conf)
    log=$(mktemp --suffix=.log)
    # Video memory (kB) for a frame buffer of the whole layout.
    cat >"$config" <<CONFIG
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam $((right * bottom * 4 / 1024 + 4096))
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual $right $bottom
    EndSubSection
EndSection
CONFIG
    start_x_server Xorg -config "$config" -logfile "$log" -noreset -novtswitch -sharevts || {
        echo "monitors: Xorg with the dummy driver did not start; its log:" >&2
        tail -n 20 "$log" >&2
        rm -f "$config" "$log"
        return 1
    }
    MONITORS_PIDS+=("$X_SERVER_PID")
    rm -f "$config" "$log"
    # One mode per size (the timings only need to be consistent), each
    # output given its mode and place; the first one is the primary.
    local -a args=(--fb "$fb")
    local -A made=()
    for i in "${!widths[@]}"; do
        name=tavrin-${widths[i]}x${heights[i]}
        if [ -z "${made[$name]:-}" ]; then
            DISPLAY=$X_SERVER_DISPLAY xrandr --newmode "$name" 60 \
                "${widths[i]}" $((widths[i] + 8)) $((widths[i] + 16)) $((widths[i] + 24)) \
                "${heights[i]}" $((heights[i] + 1)) $((heights[i] + 2)) $((heights[i] + 3)) || {
                stop_monitors
                return 1
            }
            made[$name]=1
        fi
        DISPLAY=$X_SERVER_DISPLAY xrandr --addmode "DUMMY$i" "$name" || {
            stop_monitors
            return 1
        }
        args+=(--output "DUMMY$i" --mode "$name" --pos "$((xs[i] - left))x$((ys[i] - top))")
        [ "$i" -eq 0 ] && args+=(--primary)
    done
    DISPLAY=$X_SERVER_DISPLAY xrandr "${args[@]}" || {
        echo "monitors: xrandr could not lay out the outputs" >&2
        stop_monitors
        return 1
    }
    # An output counts as connected from its first mode on, but RandR tells
    # so only after a probe: Wine asks without one.
    DISPLAY=$X_SERVER_DISPLAY xrandr --query >/dev/null
}

stop_monitors() {
    local pid i
    [ ${#MONITORS_PIDS[@]} -gt 0 ] && end_display_wine
    # The nested server first, while its host is still there.
    for ((i = ${#MONITORS_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${MONITORS_PIDS[i]}
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    MONITORS_PIDS=()
    return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    layouts=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        layouts+=("$1")
        shift
    done
    if [ $# -lt 2 ] || [ ${#layouts[@]} -eq 0 ]; then
        echo "usage: tools/monitors.sh WIDTHxHEIGHT+X+Y... -- COMMAND [ARGS...]" >&2
        exit 2
    fi
    shift
    [ -n "${WINEPREFIX:-}" ] && end_wine_before_display "$WINEPREFIX"
    trap stop_monitors EXIT
    start_monitors "${layouts[@]}" || exit 1
    "$@"
fi
