#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# The Wine prefix PREFIX belongs to the build tree and is created on first use
# (once, under a lock, however many tests start at the same time). Without a
# display the program gets a private Xvfb for the length of its run.
set -u
if [ $# -lt 2 ]; then
    echo "usage: wine-run.sh PREFIX PROGRAM [ARGS...]" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
shift

export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
use_display 1024x768x24 || exit 1

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        echo "wine-run: creating the Wine prefix $prefix" >&2
        wineboot -i >/dev/null 2>&1
        # Without a window manager on the display, Wine waits 2 s for one at
        # every destruction of a managed top-level window; let X leave them alone.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$prefix.lock"

wine "$@"
status=$?
exit $status
