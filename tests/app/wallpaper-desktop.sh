#!/usr/bin/env bash
# The built saver full screen on a desktop named "Screen-saver", where a
# secure screen saver runs and nothing of the user's desktop can be seen:
# it shows the user's wallpaper, laid out as the desktop lays it out, with
# snow falling and settling on its white; with "Blankscr" set, black.
#
# Usage: wallpaper-desktop.sh PREFIX SAVER WORKDIR
# Runs on the display that tools/xvfb.sh gives (1280x720 or larger), in the
# Wine prefix PREFIX, which it leaves as it found it. Pictures and
# screenshots go to WORKDIR.
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: wallpaper-desktop.sh PREFIX SAVER WORKDIR" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
saver=$(realpath "$2")
work=$(realpath -m "$3")
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.jpg

wine_run() { "$tools/wine-run.sh" "$prefix" "$@"; }
end_wine() { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; WINEPREFIX=$prefix wineserver -w 2>/dev/null || true; }
windows_path() { echo "Z:${1//\//\\}"; }

desktop_key='HKCU\Control Panel\Desktop'
saver_key='HKCU\Software\Olvenmark\Tavrin'
restore() {
    end_wine
    wine_run reg add "$desktop_key" /v Wallpaper /t REG_SZ /d "" /f >/dev/null 2>&1 || true
    wine_run reg delete "$desktop_key" /v WallpaperStyle /f >/dev/null 2>&1 || true
    wine_run reg delete "$desktop_key" /v TileWallpaper /f >/dev/null 2>&1 || true
    wine_run reg delete "$saver_key" /f >/dev/null 2>&1 || true
    end_wine
}
trap restore EXIT

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The pixels of the screenshot's area (WxH+X+Y), one "r g b" a line: read
# as raw bytes, since ImageMagick's text format writes a grey screenshot's
# pixels with one value each from version 7 on.
pixels() {
    convert "$1" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '{ print $1, $2, $3 }'
}

# How many pixels of the screenshot's w x h area at x, y are within tol of
# the colour r g b in every channel.
count_near() {
    local shot=$1 x=$2 y=$3 w=$4 h=$5 r=$6 g=$7 b=$8 tol=$9
    pixels "$shot" "${w}x${h}+${x}+${y}" |
        awk -v r="$r" -v g="$g" -v b="$b" -v t="$tol" '
            function abs(v) { return v < 0 ? -v : v }
            abs($1 - r) <= t && abs($2 - g) <= t && abs($3 - b) <= t { n++ }
            END { print n + 0 }'
}

# Whether most of a 9 x 9 patch around x, y is the colour: a flake may pass over it.
patch_is() {
    local shot=$1 x=$2 y=$3
    shift 3
    [ "$(count_near "$shot" $((x - 4)) $((y - 4)) 9 9 "$@")" -ge 60 ]
}

shoot() { import -display "$DISPLAY" -window root "$1" 2>/dev/null; }

# Runs the saver on the "Screen-saver" desktop until check NAME passes for a
# screenshot (or 90 s have gone); leaves the last screenshot as NAME.png.
run_saver_until() {
    local name=$1 check=$2
    wine_run explorer /desktop=Screen-saver,1280x720 "$(windows_path "$saver")" /s >/dev/null 2>&1 &
    local deadline=$((SECONDS + 90)) passed=1
    while :; do
        sleep 1
        if shoot "$work/$name.png" && "$check" "$work/$name.png"; then
            passed=0
            break
        fi
        [ $SECONDS -lt $deadline ] || break
    done
    end_wine
    wait 2>/dev/null || true
    return $passed
}

# The settings that make snow settle soon: many fast flakes.
wine_run reg add "$saver_key\\Config" /v "Star Number" /t REG_DWORD /d 10 /f >/dev/null 2>&1
wine_run reg add "$saver_key\\Config" /v "Star Speed" /t REG_DWORD /d 100 /f >/dev/null 2>&1

set_wallpaper() {
    wine_run reg add "$desktop_key" /v Wallpaper /t REG_SZ /d "$(windows_path "$1")" /f >/dev/null 2>&1
    wine_run reg add "$desktop_key" /v WallpaperStyle /t REG_SZ /d "$2" /f >/dev/null 2>&1
    wine_run reg add "$desktop_key" /v TileWallpaper /t REG_SZ /d "$3" /f >/dev/null 2>&1
}

# A 4:3 JPEG, filled over the 16:9 screen: 1280 x 960, 120 rows cut at the
# top and at the bottom. Its upper part is dark red on the left half and
# dark green on the right, the rest below row 300 white: on the screen that
# edge lies at 2 x 300 - 120 = 480 (stretched it would lie at 450).
convert -size 640x300 xc:'rgb(128,32,32)' \( -size 320x300 xc:'rgb(32,112,32)' \) -geometry +320+0 -composite \
    \( -size 640x180 xc:white \) -append -quality 95 "$work/wallpaper.jpg"

# Snow: white where the picture has none, which only the saver draws.
snow_over() { [ "$(count_near "$@" 255 255 255 0)" -ge 1 ]; }

red_green_white() {
    local shot=$1
    patch_is "$shot" 320 200 128 32 32 12 && patch_is "$shot" 960 200 32 112 32 12 &&
        patch_is "$shot" 320 465 128 32 32 12 && patch_is "$shot" 640 600 255 255 255 0 &&
        snow_over "$shot" 0 0 1280 470
}
# And white that stays along the edge where the picture's white begins, in
# two screenshots a second apart: snow settled on the white.
snow_settles() {
    local shot=$1
    patch_is "$shot" 320 200 128 32 32 12 && patch_is "$shot" 960 200 32 112 32 12 &&
        patch_is "$shot" 640 600 255 255 255 0 || return 1
    sleep 1
    shoot "$work/again.png" || return 1
    local settled
    convert "$shot" "$work/again.png" -compose multiply -composite "$work/both.png" || return 1
    settled=$(pixels "$work/both.png" 1280x10+0+470 | grep -c '^255 255 255$' || true)
    [ "$settled" -ge 3 ]
}

set_wallpaper "$work/wallpaper.jpg" 10 0
if run_saver_until jpeg-fill red_green_white; then
    echo "jpeg-fill: the wallpaper is shown, filled"
else
    fail "jpeg-fill: the screen does not show the filled JPEG (see $work/jpeg-fill.png)"
fi
if run_saver_until jpeg-snow snow_settles; then
    echo "jpeg-snow: snow falls and settles on the wallpaper's white"
else
    fail "jpeg-snow: no snow settling on the white (see $work/jpeg-snow.png)"
fi

# A 400 x 300 PNG, centred: (440, 210)-(840, 510), its left half blue and its
# right half white; the desktop's colour around it.
convert -size 200x300 xc:'rgb(40,40,200)' -size 200x300 xc:white +append "$work/wallpaper.png"
centred_png() {
    local shot=$1 r g b
    patch_is "$shot" 540 360 40 40 200 0 && patch_is "$shot" 740 360 255 255 255 0 &&
        snow_over "$shot" 440 210 200 300 || return 1
    # Around the picture, the desktop's colour: one colour at the corners
    # and beside each edge, neither of the picture's. (Away from the white
    # half's columns, where snow settles on its top edge.)
    read -r r g b < <(pixels "$shot" 1x1+100+100) || return 1
    patch_is "$shot" 100 100 "$r" "$g" "$b" 0 && patch_is "$shot" 1180 600 "$r" "$g" "$b" 0 &&
        patch_is "$shot" 430 360 "$r" "$g" "$b" 0 && patch_is "$shot" 850 360 "$r" "$g" "$b" 0 &&
        patch_is "$shot" 540 195 "$r" "$g" "$b" 0 && patch_is "$shot" 540 525 "$r" "$g" "$b" 0 &&
        ! patch_is "$shot" 100 100 40 40 200 30 && ! patch_is "$shot" 100 100 255 255 255 30
}
set_wallpaper "$work/wallpaper.png" 0 0
if run_saver_until png-centre centred_png; then
    echo "png-centre: the wallpaper is shown, centred on the desktop's colour"
else
    fail "png-centre: the screen does not show the centred PNG (see $work/png-centre.png)"
fi

# "Blank screen" still means black, wallpaper or not.
wine_run reg add "$saver_key\\Config" /v Blankscr /t REG_DWORD /d 1 /f >/dev/null 2>&1
black() {
    local shot=$1
    patch_is "$shot" 540 360 0 0 0 0 && patch_is "$shot" 100 100 0 0 0 0 && patch_is "$shot" 1180 620 0 0 0 0 &&
        snow_over "$shot" 0 0 1280 400
}
if run_saver_until blank black; then
    echo "blank: black with Blankscr set"
else
    fail "blank: the screen is not black with Blankscr set (see $work/blank.png)"
fi

if [ $failures -ne 0 ]; then
    echo "wallpaper-desktop: $failures failed"
    exit 1
fi
echo "wallpaper-desktop: all passed"
