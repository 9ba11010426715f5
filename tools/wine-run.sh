#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# The Wine prefix PREFIX belongs to the build tree and is created on first use
# (once, under a lock, however many tests start at the same time).
# The program runs on the X display TAVRIN_WINE_DISPLAY names. Without it, it
# runs on a private Xvfb for the length of its run (tools/xvfb.sh), and the
# prefix's Wine ends with it: a prefix's programs run on one display at a time,
# so no other may run meanwhile (ctest holds a lock per prefix). DISPLAY is
# not used: as ctest's emulator this runs the tests, whose windows a user's
# key or mouse would disturb on a real desktop.
# With TAVRIN_WINE_DESKTOP=WIDTHxHEIGHT every program of the prefix runs in a
# Wine virtual desktop of that first size.
set -u
if [ $# -lt 2 ]; then
    echo "usage: wine-run.sh PREFIX PROGRAM [ARGS...]" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
if [ -z "${TAVRIN_WINE_DISPLAY:-}" ]; then
    WINEPREFIX=$prefix exec "$(dirname "$0")/xvfb.sh" 1024x768x24 -- "$0" "$@"
fi
shift

export DISPLAY=$TAVRIN_WINE_DISPLAY
export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The major version of this Wine: "wine-10.0 (Debian ...)" gives 10.
wine_major() {
    local version
    version=$(wine --version 2>/dev/null)
    version=${version#wine-}
    echo "${version%%[!0-9]*}"
}

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        echo "wine-run: creating the Wine prefix $prefix (once; 20 to 60 s)" >&2
        wineboot -i >/dev/null 2>&1
        # Without a window manager on the display, Wine 8 waits 2 s for one
        # at every destruction of a managed top-level window; let X leave them
        # alone there. Wine 10 no longer waits, and with unmanaged windows a
        # program that shows a screen-sized popup stops.
        if [ "$(wine_major)" -lt 9 ]; then
            wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        fi
        wineserver -w
    fi
    # Debian's Wine does not load the fonts of fonts-wine from where the
    # package puts them; in the prefix's font folder it does. Without them
    # dialogs fall back to another font and caption buttons show letters
    # where Marlett has its glyphs.
    fonts=$prefix/drive_c/windows/Fonts
    if [ ! -e "$fonts/marlett.ttf" ] && [ -d /usr/share/wine/fonts ]; then
        mkdir -p "$fonts"
        ln -sf /usr/share/wine/fonts/* "$fonts/"
    fi
    # Read as the desktop starts, so the prefix's server goes first.
    if [ -n "${TAVRIN_WINE_DESKTOP:-}" ] && ! grep -qF 'Explorer\\Desktops' "$prefix/user.reg"; then
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$TAVRIN_WINE_DESKTOP" /f >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$prefix.lock"

exec wine "$@"
