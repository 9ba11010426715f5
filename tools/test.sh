#!/usr/bin/env bash
# The whole test run on a fresh Debian machine: installs what is missing,
# then configures, builds and tests every preset (native, native with
# sanitizers, and 32-bit Windows under Wine). Fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/bootstrap.sh

# One virtual display for every Wine test of the run, unless there is one.
# shellcheck source=xvfb.sh
. tools/xvfb.sh
use_display 1920x1080x24

for preset in native native-sanitize win32; do
    echo "=== $preset"
    cmake --workflow --preset "$preset"
done
tools/fuzz.sh 60
