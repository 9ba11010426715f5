#!/usr/bin/env bash
# Builds and runs the benchmarks: the simulation frame natively (Google
# Benchmark) and the whole tick of a real window under Wine, on a 1920 x 1080
# virtual display. Prints figures only.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/bootstrap.sh

# shellcheck source=xvfb.sh
. tools/xvfb.sh
use_display 1920x1080x24

for preset in native win32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

echo "=== simulation frame, native"
build/native/bench/snow_step_benchmark
echo "=== whole tick, i686 under Wine"
tools/wine-run.sh build/win32/wineprefix build/win32/bench/tick_benchmark.exe
# Stops its own display first: the saver runs at each screen size on one of its own.
stop_xvfb
tools/saver-bench.sh
