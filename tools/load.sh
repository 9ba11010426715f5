# shellcheck shell=bash
# Sourced by the benchmarks: load_line prints the machine's load average
# beside its number of cores, with a word when it is high. Other programs
# then share the cores, the caches and the memory: the figures come out
# slower than on a quiet machine, and a missed goal may be the load's alone.
load_line() {
    local one cores
    read -r one _ </proc/loadavg
    cores=$(nproc)
    if awk -v load="$one" -v cores="$cores" 'BEGIN { exit !(load > cores / 2) }'; then
        echo "load average $one over the last minute on $cores cores: HIGH; these figures are slower than a quiet machine's, and a goal missed now may be met there"
    else
        echo "load average $one over the last minute on $cores cores"
    fi
}
