#!/usr/bin/env bash
# Builds and runs the benchmarks: the simulation frame natively (Google
# Benchmark), the whole tick of a real window and the saver's CPU with the
# display on and off under Wine, on a 1920 x 1080 virtual display of their own
# (in the tests' Wine prefix), then full screen on two 1920 x 1080 monitors
# beside one (tools/monitors.sh, in the Wine prefix of the tests of several
# monitors). Prints figures and the goals they are measured against, with the
# load average beside each part; checks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/bootstrap.sh

for preset in native win32; do
    cmake --preset "$preset" -DTAVRIN_BENCHMARKS=ON >/dev/null
    cmake --build --preset "$preset"
done

prefix=build/win32/wineprefix
# shellcheck source=xvfb.sh
. tools/xvfb.sh
# shellcheck source=load.sh
. tools/load.sh
private_display 1920x1080x24 "$prefix"

echo "=== simulation frame, native: a row per case as it ends"
echo "=== $(load_line)"
# Debian builds its Google Benchmark library without NDEBUG, so the library
# warns of a debug build whatever the flags of the code it measures. Into a
# pipe the library's lines would come only at its end: line by line here.
note="(the library's own build, not ours: Debian builds Google Benchmark without NDEBUG; the code measured is built with -O2 -DNDEBUG)"
stdbuf -oL build/native/bench/snow_step_benchmark 2>&1 |
    sed -u "s/^\*\*\*WARNING\*\*\* Library was built as DEBUG.*/$note/"
echo "=== whole tick, i686 under Wine"
echo "=== $(load_line)"
tools/wine-run.sh "$prefix" build/win32/bench/tick_benchmark.exe
echo "=== the saver's CPU with the display on and off, i686 under Wine"
echo "=== $(load_line)"
tools/wine-run.sh "$prefix" build/win32/bench/display_off_benchmark.exe
echo "=== full screen on two monitors beside one, i686 under Wine"
echo "=== $(load_line)"
monitors_prefix=build/win32/wineprefix-monitors
WINEPREFIX=$monitors_prefix tools/monitors.sh 1920x1080+0+0 1920x1080+1920+0 -- \
    tools/wine-run.sh "$monitors_prefix" build/win32/bench/tick_benchmark.exe --monitors

cat <<'GOALS'
=== goals
A tick of at most 1 ms at the default number of flakes and 10 ms at the
largest on 1920 x 1080; the capture of the background under 1 ms; the
construction of a full-screen window under 50 ms; with the display off, no
tick and no measurable CPU.
GOALS

# The saver itself at every screen size, each on a display of its own; its
# goals stand beside its figures.
stop_xvfb
tools/saver-bench.sh
