#!/usr/bin/env bash
# The settings dialog and the full-screen saver at the display scalings of
# Windows, under Wine, each screen size on a virtual display of its own:
#
#   scaling-table.sh PREFIX SETTINGS_TESTS MONITORS_TESTS [SHOTS_DIR]
#
# Wine takes the scale (LogPixels) and the monitors from where its server
# starts, and has one scale for every monitor. So each scaling sets LogPixels
# in the Wine prefix PREFIX, and each screen starts the prefix's server
# afresh on an Xvfb of that size. The X desktop's work area (_NET_WORKAREA,
# which Wine gives as the monitor's work area) leaves room at the bottom for a
# taskbar of 48 pixels at 100 %, as on Windows 11. SETTINGS_TESTS runs its
# scaling tests on every screen at every scaling that leaves it at least 360
# pixels high at 100 %, and leaves screenshots of
# the dialog on two of the screens in SHOTS_DIR; MONITORS_TESTS runs the
# saver full screen at 125 % and 150 %. On the largest screen, where the
# dialog never gives up height, it must be wider at every scale than at the
# one before. One line per case; fails if any does.
set -u
if [ $# -lt 3 ]; then
    echo "usage: scaling-table.sh PREFIX SETTINGS_TESTS MONITORS_TESTS [SHOTS_DIR]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(realpath -m "$1")
settings_tests=$2
monitors_tests=$3
shots=${4:-}

# shellcheck source=../../tools/xvfb.sh
. "$root/tools/xvfb.sh"

scales=(96 120 144 168 192 288)
screens=(1280x720 1366x768 1920x1080 2560x1440 3840x2160)
shot_screens=" 1366x768 1920x1080 "
shot_scales=" 96 120 144 192 288 "
# The full-screen saver at 125 % and 150 %.
saver_cases=" 1366x768@120 1920x1080@144 "

failed=0
lines=()
# The largest screen's dialog widths, one for each scale, in the scales' order.
grow_screen=${screens[-1]}
widths=()

# set_scale DPI: the prefix's LogPixels, for the servers started after it.
set_scale() {
    "$root/tools/wine-run.sh" "$prefix" \
        reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    end_wine "$prefix"
}

# run_on_screen WIDTH HEIGHT DPI PROGRAM [ARGS...]: PROGRAM under Wine on a
# display of that size with a taskbar's room at its bottom, the prefix's
# server started for it and ended after it.
run_on_screen() {
    local width=$1 height=$2 dpi=$3 holder status
    shift 3
    prefix_display "${width}x${height}x24" "$prefix" || return 1
    # Xvfb drops the root window's properties when its last client goes: one
    # stays, and has connected once it has printed what it watches.
    exec {watch}< <(exec xprop -root -spy _XKB_RULES_NAMES 2>/dev/null)
    holder=$!
    read -r -t 10 -u "$watch" _ || true
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $width, $((height - 48 * dpi / 96))"
    "$root/tools/wine-run.sh" "$prefix" "$@"
    status=$?
    end_wine "$prefix"
    kill "$holder" 2>/dev/null
    exec {watch}<&-
    stop_xvfb
    return $status
}

# case_result NAME STATUS OUTPUT: counts and keeps one line of the case.
case_result() {
    local name=$1 status=$2 output=$3 summary
    summary=$(grep -E ' dpi: work area ' <<<"$output" | tail -n 1)
    if [ "$status" -ne 0 ]; then
        failed=$((failed + 1))
        echo "$output"
        lines+=("FAILED  $name ${summary}")
    else
        lines+=("ok      $name ${summary:-}")
    fi
}

for dpi in "${scales[@]}"; do
    set_scale "$dpi"
    for screen in "${screens[@]}"; do
        width=${screen%x*} height=${screen#*x}
        # A scale that leaves the screen less than 360 pixels high at 100 %
        # is none Windows offers it (1920 x 1080 at 300 % is the least here).
        ((height * 96 / dpi >= 360)) || continue
        name="$screen at $((dpi * 100 / 96)) %:"
        shot=
        if [ -n "$shots" ] && [[ $shot_screens == *" $screen "* && $shot_scales == *" $dpi "* ]]; then
            mkdir -p "$shots"
            shot=$(windows_path "$shots/dialog-$screen-$((dpi * 100 / 96)).bmp")
        fi
        output=$(TAVRIN_SCALING="$screen@$dpi" TAVRIN_SCALING_SHOT=$shot \
            run_on_screen "$width" "$height" "$dpi" "$settings_tests" --gtest_filter='SettingsScalingTest.*' 2>&1)
        case_result "$name" $? "$output"
        if [ "$screen" = "$grow_screen" ]; then
            widths+=("$(sed -n 's/.* dpi: work area .*, dialog \([0-9]*\)x.*/\1/p' <<<"$output" | tail -n 1)")
        fi
        if [[ $saver_cases == *" $screen@$dpi "* ]]; then
            output=$(run_on_screen "$width" "$height" "$dpi" "$monitors_tests" 2>&1)
            case_result "$name full screen" $? "$output"
        fi
    done
done

grows=ok
for ((i = 1; i < ${#widths[@]}; i++)); do
    [ -n "${widths[i]}" ] && [ -n "${widths[i - 1]}" ] && ((widths[i] > widths[i - 1])) || grows=FAILED
done
[ ${#widths[@]} -eq ${#scales[@]} ] || grows=FAILED
[ $grows = ok ] || failed=$((failed + 1))
lines+=("$(printf '%-7s %s' $grows "$grow_screen: wider at each scale than at the one before: ${widths[*]}")")

printf '%s\n' "${lines[@]}"
echo "$((${#lines[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
