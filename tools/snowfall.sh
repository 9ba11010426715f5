#!/usr/bin/env bash
# Renders the saver's snow over a picture as an animation, natively (no
# Wine): installs what is missing, builds render_snowfall and runs it with
# the arguments given. tools/snowfall.sh --help lists them. The README's
# animation:
#
#   tools/snowfall.sh --seconds 30 --frame-ticks 10 --width 640 --star-number 10 \
#       --star-speed 100 tools/desktop/desktop.png docs/snowfall.gif
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
echo "snowfall: building render_snowfall (build/native)"
cmake --preset native >/dev/null
cmake --build --preset native --target render_snowfall >/dev/null
# Under this script's name, which its usage and messages then give.
exec -a tools/snowfall.sh build/native/tools/snowfall/render_snowfall "$@"
