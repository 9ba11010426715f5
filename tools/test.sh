#!/usr/bin/env bash
# The whole test run on a fresh Debian machine: installs what is missing,
# then configures, builds and tests every preset (native, native with
# sanitizers, and 32-bit Windows under Wine). Fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/bootstrap.sh

# One virtual display for every Wine test of the run, unless there is one.
xvfb_pid=
stop_display() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    return 0
}
trap stop_display EXIT
if [ -z "${DISPLAY:-}" ]; then
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r display_number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=:$display_number
fi

for preset in native native-sanitize win32; do
    echo "=== $preset"
    cmake --workflow --preset "$preset"
done
