#!/usr/bin/env bash
# The full-screen saver as it runs under Wine, on a virtual display of each
# screen size: the default "Star Number" and 100, over the black that Wine's
# screen capture gives and over the sample desktop. One run per case. Prints
# figures, then each figure that has a goal beside that goal, in words; a
# benchmark is no test, so a missed goal fails nothing and the exit code is 0.
#
#   tools/saver-bench.sh [EXE]               the table, for one build
#   tools/saver-bench.sh EXE_A EXE_B ROUNDS  the same cases for two builds in
#                                            interleaved rounds: medians, min-max
#
# SIZES, STARS, PICTURES, WARMUP and MEASURE (seconds) narrow or lengthen the runs.
# Without EXE it builds build/win32/bench/saver_benchmark.exe first. The load
# average stands before the table and before the goals.
set -euo pipefail
cd "$(dirname "$0")/.."

PREFIX=build/win32/wineprefix
SIZES=${SIZES:-"1024x768 1920x1080 2560x1440 3840x2160"}
STARS=${STARS:-"6 100"}
PICTURES=${PICTURES:-"black desktop"}
WARMUP=${WARMUP:-6}
MEASURE=${MEASURE:-5}

# shellcheck source=xvfb.sh
. tools/xvfb.sh
# shellcheck source=load.sh
. tools/load.sh

if [ $# -eq 0 ]; then
    echo "saver-bench: building saver_benchmark (build/win32)"
    tools/bootstrap.sh
    cmake --preset win32 -DTAVRIN_BENCHMARKS=ON >/dev/null
    cmake --build --preset win32 --target saver_benchmark >/dev/null
fi
exes=("${1:-build/win32/bench/saver_benchmark.exe}")
[ $# -ge 2 ] && exes+=("$2")
for exe in "${exes[@]}"; do
    if [ ! -f "$exe" ]; then
        echo "saver-bench: no $exe (cmake --build --preset win32 --target saver_benchmark builds it)" >&2
        exit 2
    fi
done

# Each run's output, and the rows and goals as they come.
tmp=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$tmp"' EXIT
: >"$tmp/goals"

# A display of the given size, and a Wine server of this prefix that has seen
# no other: one that outlived the last display would report that one's size.
display() {  # GEOMETRY
    prefix_display "$1x24" "$PREFIX"
}

# run EXE STAR PICTURE: one line of name=value figures; a run without them
# ends the benchmark with what the program said.
run() {
    tools/wine-run.sh "$PREFIX" "$1" "$2" "$3" "$WARMUP" "$MEASURE" "$XVFB_PID" >"$tmp/run.log" 2>&1 || true
    if ! tr -d '\r' <"$tmp/run.log" | grep '^size='; then
        echo "saver-bench: $1 gave no figures for Star Number $2 over $3; it said:" >&2
        tail -n 20 "$tmp/run.log" >&2
        return 1
    fi
}

# An awk function: figures(LINE, F, ORDER) puts each NAME=VALUE of LINE into
# F[NAME] and the names in their order into ORDER, and returns their number.
FIGURES_AWK='
function figures(line, f, order,    n, kv, i, p, k) {
    for (k in f) delete f[k]
    n = split(line, kv, " ")
    for (i = 1; i <= n; i++) { split(kv[i], p, "="); f[p[1]] = p[2]; order[i] = p[1] }
    return n
}'

# The goals, by size, star number and picture: "FIELD OP LIMIT WORDS", one a
# line, OP being >= or <=; WORDS say what the figure is.
goals_of() {  # SIZE STAR PICTURE
    case "$1:$2:$3" in
    1920x1080:6:black)
        echo "cpu_pct <= 12 the saver's CPU, % of a core"
        echo "xserver_pct <= 5 the X server's CPU, % of a core"
        ;;
    1920x1080:100:black)
        echo "ticks_per_s >= 99.5 ticks per second (the timer's full 100, steady)"
        echo "tick_ms <= 6 median tick, ms"
        ;;
    3840x2160:100:black)
        echo "ticks_per_s >= 50 ticks per second (75 is the stretch)"
        ;;
    esac
}

# One table row from a line of figures ("-" for a figure the build does not
# report). A build that does not count its presents shows the picture at every
# tick, as builds before the present at the display's rate did.
row() {
    awk -v line="$1" "$FIGURES_AWK"'
    BEGIN {
        figures(line, f)
        if (f["presents_per_s"] == "" && f["ticks_per_s"] !~ /-/) f["presents_per_s"] = f["ticks_per_s"]
        if (f["xserver_ms_per_present"] == "" && f["xserver_pct"] !~ /-/ && f["presents_per_s"] + 0 > 0)
            f["xserver_ms_per_present"] = sprintf("%.2f", f["xserver_pct"] * 10 / f["presents_per_s"])
        printf "%-9s %4s %-7s %6s %10s %10s %10s %10s %10s %10s %10s %10s %4s %7s %6s %10s %10s %12s %8s\n",
            f["size"], f["star"], f["picture"], f["flakes"], v("ticks_per_s"), v("steps_per_s"), v("tick_ms"), v("tick_p90_ms"),
            v("advance_ms"), v("step_ms"), v("present_ms"), v("presents_per_s"), v("refresh_hz"), v("blits"),
            v("shown_pct"), v("cpu_pct"), v("xserver_pct"), v("xserver_ms_per_present"), v("peak_ws_mb")
    }
    function v(key) { return f[key] == "" ? "-" : f[key] }'
}

header() {  # [PREFIX]: what stands before each row
    printf "${1:-}%-9s %4s %-7s %6s %10s %10s %21s %32s %15s %14s %21s %12s %8s\n" "" "" "" "" \
        "ticks" "steps" "tick, ms" "the parts of a tick, ms" "presents, at" "a present" "CPU, % of a core" \
        "X server per" "peak"
    printf "${1:-}%-9s %4s %-7s %6s %10s %10s %10s %10s %10s %10s %10s %10s %4s %7s %6s %10s %10s %12s %8s\n" \
        size star picture flakes "per second" "per second" median p90 advance step present "per second" Hz blits shown% \
        saver "X server" "present, ms" MB
}

# What each figure with a goal came to, in words: the case once (unless WHO
# is "B: ", whose case A has just named), then a line per goal. LINE holds the
# figures (medians), SPREAD their min-max, or is empty.
verdicts() {  # WHO SIZE STAR PICTURE LINE SPREAD
    [ "$1" = "B: " ] || [ -z "$(goals_of "$2" "$3" "$4")" ] || echo "$2, Star Number $3, over $4:"
    goals_of "$2" "$3" "$4" | while read -r field op limit words; do
        awk -v who="$1" -v line="$5" -v spread="$6" -v field="$field" -v op="$op" -v limit="$limit" \
            -v words="$words" "$FIGURES_AWK"'
        BEGIN {
            figures(line, f)
            figures(spread, s)
            value = f[field]
            met = op == ">=" ? value + 0 >= limit + 0 : value + 0 <= limit + 0
            range = s[field] == "" ? "" : " (" s[field] ")"
            printf "  %-3s%-48s %-20s goal %-12s %s\n", who, words, value range,
                (op == ">=" ? "at least " : "at most ") limit, met ? "met" : "missed"
        }'
    done
}

# Medians and spreads of several lines of figures for one case: each figure
# becomes "median" and a second line gives min-max.
summarise() {
    awk "$FIGURES_AWK"'
    {
        nk = figures($0, f, order)
        for (i = 1; i <= nk; i++) { v[order[i], NR] = f[order[i]]; if (NR == 1) keys[i] = order[i] }
        n = NR
    }
    END {
        line = ""; spread = ""
        for (k = 1; k <= nk; k++) {
            key = keys[k]
            if (key == "size" || key == "star" || key == "picture") { line = line key "=" v[key, 1] " "; continue }
            m = 0; for (r = 1; r <= n; r++) a[++m] = v[key, r] + 0
            for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            line = line key "=" a[int((m + 1) / 2)] " "
            spread = spread key "=" a[1] "-" a[m] " "
        }
        print line
        print spread
    }'
}

verdict_header() {
    echo
    echo "=== the goals: each figure against its goal (figures only: a missed goal fails nothing, and the exit code stays 0)"
    echo "=== $(load_line)"
}

if [ $# -le 1 ]; then
    exe=${1:-build/win32/bench/saver_benchmark.exe}
    echo "=== the saver at the timer's rate: warm-up ${WARMUP} s in fast-forward, then ${MEASURE} s measured"
    echo "=== $(load_line)"
    header
    for size in $SIZES; do
        display "$size"
        for star in $STARS; do
            for picture in $PICTURES; do
                line=$(run "$exe" "$star" "$picture")
                row "$line"
                verdicts "" "$size" "$star" "$picture" "$line" "" >>"$tmp/goals"
            done
        done
    done
    verdict_header
    cat "$tmp/goals"
    exit 0
fi

exe_a=$1 exe_b=$2 rounds=${3:-5}
echo "=== A: $exe_a"
echo "=== B: $exe_b"
echo "=== $rounds interleaved rounds per case; each row the medians, the next row min-max"
echo "=== $(load_line)"
header "   "
for size in $SIZES; do
    display "$size"
    for star in $STARS; do
        for picture in $PICTURES; do
            : >"$tmp/a"
            : >"$tmp/b"
            for ((r = 0; r < rounds; r++)); do
                # Alternate which goes first, so neither always meets a warmer machine.
                if ((r % 2 == 0)); then
                    run "$exe_a" "$star" "$picture" >>"$tmp/a"
                    run "$exe_b" "$star" "$picture" >>"$tmp/b"
                else
                    run "$exe_b" "$star" "$picture" >>"$tmp/b"
                    run "$exe_a" "$star" "$picture" >>"$tmp/a"
                fi
            done
            for which in a b; do
                { read -r median; read -r spread; } < <(summarise <"$tmp/$which")
                echo "$which: $(row "$median")"
                echo "   $(row "$spread")"
                verdicts "${which^^}: " "$size" "$star" "$picture" "$median" "$spread" >>"$tmp/goals"
            done
        done
    done
done
verdict_header
cat "$tmp/goals"
