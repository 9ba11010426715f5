#!/usr/bin/env bash
# Runs the saver on a fresh Debian machine: installs what is missing, builds
# the saver and the sample desktop, and starts the saver full screen under
# Wine over the sample desktop (Wine's screen shows only Wine's own windows,
# so the saver needs a picture of ours to snow on). After 8 seconds it keeps
# a screenshot in build/win32/screenshots/.
#
#   tools/run.sh               the saver full screen (saver.bmp)
#   tools/run.sh /c            the settings dialog instead (dialog.bmp)
#   tools/run.sh /p            the small preview of the system's screen-saver
#                              settings, in a window of the sample desktop's
#                              made like it (preview.bmp)
#   tools/run.sh --monitors    over two monitors, the second smaller and right
#                              of the primary (saver-monitors.bmp, dialog-monitors.bmp)
#   tools/run.sh --set "Star Number=80" --set Blankscr=1
#                              stores settings first (any number of --set)
#   tools/run.sh --picture     no saver: writes the sample desktop's bare picture
#                              of 1920 x 1080 to tools/desktop/desktop.png
#
# On a real display (DISPLAY set) it runs until the user ends it. Without one,
# and always with --monitors, it runs on a virtual display (tools/monitors.sh
# for two monitors) and ends after the screenshot, which shows the whole
# virtual screen. Its Wine prefix, build/run-prefix, keeps the settings the
# dialog stores and those of --set; the tests never use it.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/run.sh [--monitors] [--set NAME=VALUE]... [/s | /c | /p]" >&2
    echo "       tools/run.sh --picture" >&2
    exit 2
}

# Wine maps the Unix root to drive Z:.
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

if [ "$*" = --picture ]; then
    tools/bootstrap.sh
    cmake --preset win32 >/dev/null
    cmake --build --preset win32 --target sample_desktop
    mkdir -p build/win32/screenshots
    bmp=build/win32/screenshots/desktop.bmp
    # The picture is painted in memory: any display will do.
    # shellcheck source=xvfb.sh
    . tools/xvfb.sh
    private_display 1024x768x24
    end_wine_before_display build/run-prefix
    export TAVRIN_WINE_DISPLAY=$DISPLAY
    tools/wine-run.sh build/run-prefix build/win32/tools/desktop/sample_desktop.exe \
        --picture 1920x1080 "$(windows_path "$bmp")"
    ffmpeg -hide_banner -loglevel error -i "$bmp" -fflags +bitexact -flags:v +bitexact -y tools/desktop/desktop.png
    echo "run: picture tools/desktop/desktop.png"
    exit 0
fi

mode=/s name=saver monitors=() settings=()
while [ $# -gt 0 ]; do
    case "$1" in
    /s | /S | -s) mode=/s name=saver ;;
    /c | /C | -c) mode=/c name=dialog ;;
    /p | /P | -p) mode=/p name=preview ;;
    --monitors) monitors=(1280x800+0+0 1024x768+1280+0) ;;
    --set)
        [ $# -ge 2 ] || usage
        settings+=("$2")
        shift
        ;;
    *) usage ;;
    esac
    shift
done
[ ${#monitors[@]} -gt 0 ] && name=$name-monitors

# Each --set NAME=VALUE: NAME one of the settings table's value names, VALUE a
# whole number as the saver reads a REG_DWORD, -2147483648 to 2147483647.
# Anything else ends the run here, before anything is built or stored.
mapfile -t known_names < <(sed -n 's/^constexpr SettingValue kSetting[A-Za-z]* = {L"\([^"]*\)", .*/\1/p' \
    config/SettingsTable.h)
if [ ${#settings[@]} -gt 0 ] && [ ${#known_names[@]} -eq 0 ]; then
    echo "run: cannot read the settings' names from config/SettingsTable.h" >&2
    exit 2
fi
set_names=() set_values=()
for setting in "${settings[@]}"; do
    setting_name=${setting%%=*}
    value=${setting#*=}
    known=0
    for known_name in "${known_names[@]}"; do
        [ "$setting_name" = "$known_name" ] && known=1
    done
    if [[ $setting != *=* ]] || [ $known -eq 0 ]; then
        echo "run: --set takes NAME=VALUE with NAME one of:$(printf ' "%s"' "${known_names[@]}"); not \"$setting\"" >&2
        exit 2
    fi
    if [[ ! $value =~ ^(-?)0*([0-9]+)$ ]]; then
        echo "run: \"$setting_name\" takes a whole number, not \"$value\"" >&2
        exit 2
    fi
    digits=${BASH_REMATCH[2]}
    number=0
    [ ${#digits} -le 10 ] && number=$((10#$digits))
    [ -n "${BASH_REMATCH[1]}" ] && number=$((-number))
    if [ ${#digits} -gt 10 ] || ((number < -2147483648 || number > 2147483647)); then
        echo "run: \"$setting_name\" takes a number from -2147483648 to 2147483647, not $value" >&2
        exit 2
    fi
    set_names+=("$setting_name")
    set_values+=("$number")
done

tools/bootstrap.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Tavrin sample_desktop

build=build/win32
prefix=build/run-prefix
shots=$build/screenshots
bmp=$shots/$name.bmp
png=$shots/$name.png
mkdir -p "$shots"
rm -f "$bmp" "$png"

# shellcheck source=monitors.sh
. tools/monitors.sh  # and with it tools/xvfb.sh
end=()
virtual=0
if [ ${#monitors[@]} -gt 0 ]; then
    # Wine's server reads the monitors when it starts: none of the prefix may
    # still run on another display.
    end_wine "$prefix"
    end_wine_before_display "$prefix"
    trap stop_monitors EXIT
    start_monitors "${monitors[@]}"
    virtual=1
    end=(--end)
elif [ -z "${DISPLAY:-}" ]; then
    private_display 1920x1080x24
    end_wine_before_display "$prefix"
    virtual=1
    end=(--end)
fi
export TAVRIN_WINE_DISPLAY=$DISPLAY

# reg add takes a REG_DWORD as its 32 bits, unsigned.
for i in "${!set_names[@]}"; do
    if ! tools/wine-run.sh "$prefix" reg add 'HKCU\Software\Olvenmark\Tavrin\Config' /v "${set_names[$i]}" \
        /t REG_DWORD /d $((set_values[i] & 0xFFFFFFFF)) /f >/dev/null; then
        echo "run: cannot store \"${set_names[$i]}\" in $prefix" >&2
        exit 1
    fi
    echo "run: stored \"${set_names[$i]}\" = ${set_values[$i]} in $prefix"
done

# What the end after the screenshot closes: with /c the dialog is the program.
ended=saver
[ $mode = /c ] && ended=dialog
[ $mode = /p ] && ended=preview
if [ ${#monitors[@]} -gt 0 ]; then
    echo "run: starting the sample desktop and the saver ($mode) on a virtual display of monitors ${monitors[*]}; screenshot after 8 s, then the $ended is ended"
elif [ $virtual -eq 1 ]; then
    echo "run: starting the sample desktop and the saver ($mode) on a virtual display; screenshot after 8 s, then the $ended is ended"
elif [ $mode = /s ]; then
    echo "run: starting the sample desktop and the saver on $DISPLAY; screenshot after 8 s; a key, a click or a mouse movement ends it"
elif [ $mode = /p ]; then
    echo "run: starting the sample desktop and the saver's preview on $DISPLAY; screenshot after 8 s; closing the preview's window ends it"
else
    echo "run: starting the sample desktop and the settings dialog on $DISPLAY; screenshot after 8 s; OK, Cancel or Esc ends it"
fi

# The preview's window is the sample desktop's; it gives the saver its handle.
preview=()
[ $mode = /p ] && preview=(--preview)

status=0
tools/wine-run.sh "$prefix" "$build/tools/desktop/sample_desktop.exe" "${preview[@]}" \
    --seconds 8 --screenshot "$(windows_path "$bmp")" "${end[@]}" \
    -- "$(windows_path "$build/app/Tavrin.scr")" "$mode" || status=$?

if [ -f "$bmp" ]; then
    echo "run: screenshot $bmp"
    if command -v convert >/dev/null && convert "$bmp" "$png"; then
        echo "run: screenshot $png"
    fi
elif [ $virtual -eq 1 ]; then
    echo "run: no screenshot was taken" >&2
    [ $status -eq 0 ] && status=1
fi
exit $status
