#!/usr/bin/env bash
# Fuzzes the simulation for SECONDS (default 60) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, where clang has libFuzzer;
# says so and skips where it has not. Fails when the fuzzer finds a fault: the
# input that shows it is left in build/fuzz/artifacts/.
#   tools/fuzz.sh [SECONDS]     fuzz; what it learns stays in build/fuzz/corpus/
#   tools/fuzz.sh coverage      replay both corpora and report the coverage of snow/
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/fuzz.sh [SECONDS | coverage | --help]   (60 seconds unless given)"
}
arg=${1:-60}
case "$arg" in
--help | -h)
    usage
    exit 0
    ;;
coverage) ;;
*[!0-9]* | "")
    echo "fuzz: unknown argument '$arg'" >&2
    usage >&2
    exit 2
    ;;
esac

echo "fuzz: looking for clang++ with libFuzzer"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "fuzz: skipped: no clang++ with libFuzzer (Debian: clang libclang-rt-dev)"
    exit 0
fi

configure() {  # build dir, extra cache settings
    local dir=$1
    shift
    if [ -f "$dir/build.ninja" ]; then
        echo "fuzz: building snow_fuzzer in $dir"
    else
        echo "fuzz: configuring and building snow_fuzzer in $dir (the first time: 10 to 30 s)"
    fi
    [ -f "$dir/build.ninja" ] || cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "$@" >/dev/null
    cmake --build "$dir" -j8 >/dev/null
}

if [ "$arg" = coverage ]; then
    configure build/fuzz-coverage -DTAVRIN_FUZZ_COVERAGE=ON
    mkdir -p build/fuzz/corpus
    inputs=$(find build/fuzz/corpus fuzz/corpus -type f | wc -l)
    echo "fuzz: replaying the $inputs inputs of build/fuzz/corpus and fuzz/corpus, then reading their coverage"
    rm -f build/fuzz-coverage/*.profraw
    LLVM_PROFILE_FILE=build/fuzz-coverage/replay.profraw \
        build/fuzz-coverage/snow_fuzzer -runs=0 build/fuzz/corpus fuzz/corpus >/dev/null 2>&1
    llvm-profdata-14 merge -sparse build/fuzz-coverage/replay.profraw -o build/fuzz-coverage/replay.profdata
    echo "fuzz: what they reach of snow/, by file: covered of all, and the share"
    # llvm-cov's columns, by kind: the total, the missed and the share of regions,
    # functions, lines and branches; here lines first, the count covered.
    llvm-cov-14 report build/fuzz-coverage/snow_fuzzer -instr-profile=build/fuzz-coverage/replay.profdata snow/ |
        awk 'function kind(total, missed, share) { return sprintf("%5d/%-5d %7s", total - missed, total, share) }
             NR == 1 { printf "%-20s %-19s %-19s %-19s %s\n", "file", "lines", "functions", "regions", "branches" }
             NF == 13 && $1 != "Filename" {
                 printf "%-20s %s %s %s %s\n", $1, kind($8, $9, $10), kind($5, $6, $7), kind($2, $3, $4), kind($11, $12, $13)
             }'
    exit 0
fi

seconds=$arg
configure build/fuzz
mkdir -p build/fuzz/corpus build/fuzz/artifacts
echo "fuzz: snow_fuzzer for ${seconds} s"
# New inputs go to the first folder; the repository's seeds are only read.
build/fuzz/snow_fuzzer -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus fuzz/corpus 2>build/fuzz/last-run.log || {
    tail -n 40 build/fuzz/last-run.log
    echo "fuzz: FAILED; the input is in build/fuzz/artifacts/"
    exit 1
}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' build/fuzz/last-run.log)
last=$(grep -E '^#[0-9]+' build/fuzz/last-run.log | tail -n 1)
echo "fuzz: passed: ${runs} executions; last status: ${last}"
