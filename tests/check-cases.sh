# Sourced by the tests of the project's checks, with the check's path as the
# test's first argument: runs a table of cases, each a file added to a tree
# that make_base makes, against the check.
# Sets: check (the check's path), work (a scratch folder, removed at exit).
# Needs: make_base TREE, and the array cases of "name | file added | its text
# (\n between lines) | expected: ok, or file:line of the one fault the check
# must name". Counts what failed in failed.
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

run_cases() {
    local c name file text expected tree output status problem n=0
    for c in "${cases[@]}"; do
        IFS='|' read -r name file text expected <<< "$c"
        n=$((n + 1))
        tree=$work/$n
        make_base "$tree"
        mkdir -p "$(dirname "$tree/$file")"
        printf '%b\n' "$text" > "$tree/$file"
        output=$("$check" "$tree" 2>&1)
        status=$?
        problem=
        if [[ $expected == ok ]]; then
            ((status == 0)) || problem="failed on a tree without fault"
        elif ((status == 0)); then
            problem="passed"
        elif ! grep -q "^$expected: " <<< "$output"; then
            problem="did not name $expected"
        elif (($(grep -c '^[^ ]*:[0-9]*: ' <<< "$output") != 1)); then
            problem="named more than the one fault"
        fi
        if [[ -n $problem ]]; then
            echo "FAIL: $name: the check $problem (exit $status)"
            sed 's/^/    /' <<< "$output"
            failed=$((failed + 1))
        else
            echo "ok: $name"
        fi
    done
}

# expect_every_fault FILE1 TEXT1 FILE2 TEXT2: a tree with two faults, one in
# each file, has both named, not just the first one.
expect_every_fault() {
    local tree=$work/all output
    make_base "$tree"
    printf '%b\n' "$2" > "$tree/$1"
    printf '%b\n' "$4" > "$tree/$3"
    output=$("$check" "$tree" 2>&1)
    if grep -q "^$1:[0-9]*: " <<< "$output" && grep -q "^$3:[0-9]*: " <<< "$output"; then
        echo "ok: every fault of a tree is reported"
    else
        echo "FAIL: two faults, not both reported:"
        sed 's/^/    /' <<< "$output"
        failed=$((failed + 1))
    fi
}

# Ends the test: non-zero when any case failed.
end_cases() {
    if ((failed > 0)); then
        echo "$failed case(s) failed"
        exit 1
    fi
    exit 0
}
