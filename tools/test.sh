#!/usr/bin/env bash
# The whole test run on a fresh Debian machine: installs what is missing,
# then runs every step below and ends with one summary line per step and the
# total, "N passed, N failed", alone on the last line. Exits non-zero when
# anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'USAGE'
usage: tools/test.sh [--display-own] [--one-wine] [--help]

Runs every test: the formatting check, the documentation's links, the
native build, the native build with AddressSanitizer and
UndefinedBehaviorSanitizer, the 32-bit Windows build under this machine's
Wine and again under the other Debian release's (Wine 8 on Debian 12,
Wine 10 on Debian 13; tools/debian-root.sh), and a minute of the
simulation's fuzz target. Then one summary line per step and,
alone on the last line, "N passed, N failed" for the whole run. The exit
code is non-zero when anything failed.

The Wine tests open real windows. They run on a private virtual display
(Xvfb, 1920 x 1080), so that nothing on your desktop disturbs them, and in
the Wine prefix build/win32/wineprefix, apart from tools/run.sh's.

  --display-own   run the Wine tests on DISPLAY instead (your desktop; keep
                  your hands off the mouse and keys); TAVRIN_TEST_DISPLAY=own
                  does the same
  --one-wine      leave out the run under the other release's Wine (which
                  needs root, and the first time Debian's archive and 2 to 4
                  minutes); TAVRIN_OTHER_WINE=no does the same
  --help, -h      print this and end
USAGE
}

display=${TAVRIN_TEST_DISPLAY:-private}
other_wine=${TAVRIN_OTHER_WINE:-yes}
for arg in "$@"; do
    case "$arg" in
    --display-own) display=own ;;
    --one-wine) other_wine=no ;;
    --help | -h)
        usage
        exit 0
        ;;
    *)
        echo "test.sh: unknown argument '$arg'" >&2
        usage >&2
        exit 2
        ;;
    esac
done

tools/bootstrap.sh || exit 1

# shellcheck source=xvfb.sh
. tools/xvfb.sh
if [ "$display" = own ]; then
    if [ -z "${DISPLAY:-}" ]; then
        echo "test.sh: --display-own needs DISPLAY" >&2
        exit 2
    fi
    trap stop_xvfb EXIT
    end_wine_before_display build/win32/wineprefix
    export TAVRIN_WINE_DISPLAY=$DISPLAY
else
    # One virtual display for every Wine test of the run.
    private_display 1920x1080x24 build/win32/wineprefix || exit 1
fi

summary=()
total_passed=0
total_failed=0

# step NAME COMMAND...: runs COMMAND and counts its results. They are read
# from ctest's "tests passed, N tests failed out of M" line, or from a last
# line "N passed, N failed" of the command's own; without either, the step
# counts as one check, passed or failed by its exit code.
step() {
    local name=$1 log status passed failed line
    shift
    echo "=== $name"
    log=$(mktemp)
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    passed=
    failed=
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -n "$line" ]; then
        failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
        passed=$(($(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line") - failed))
    else
        line=$(tail -n 1 "$log")
        if [[ $line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
            passed=${BASH_REMATCH[1]}
            failed=${BASH_REMATCH[2]}
        fi
    fi
    rm -f "$log"
    local note=
    if [ -z "$passed" ]; then
        if [ "$status" -eq 0 ]; then
            passed=1 failed=0
        else
            passed=0 failed=1 note=" (exit code $status)"
        fi
    elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
        # Counted tests all passed, but something else failed (a build, a
        # configure, a test that never ran).
        failed=1
        note=" (exit code $status)"
    fi
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    summary+=("$(printf '%-16s %s passed, %s failed%s' "$name:" "$passed" "$failed" "$note")")
}

# The steps of the run, in order; a further check is one more line here.
step format tools/check-format.sh
step links tools/check-links.sh
for preset in native native-sanitize win32; do
    step "$preset" cmake --workflow --preset "$preset"
done
# The same Win32 build's tests under the other Debian release's Wine, in a
# root of that release (made once, kept outside the clone).
if [ "$other_wine" != no ]; then
    if ! suite=$(tools/debian-root.sh other); then
        echo "test.sh: no run under another Wine on this system" >&2
    elif [ "$(id -u)" -ne 0 ]; then
        echo "test.sh: the run under Debian's other Wine needs root (sudo tools/debian-root.sh $suite test)" >&2
    else
        step "win32-$suite" tools/debian-root.sh "$suite" test
    fi
fi
step fuzz tools/fuzz.sh 60

echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
