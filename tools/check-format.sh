#!/usr/bin/env bash
# Checks that the C++ sources of the repository are formatted as .clang-format
# says, and lists the files that are not; with --fix, formats them in place.
#   tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
fix=0
case "${1:-}" in
"") ;;
--fix) fix=1 ;;
*)
    echo "usage: tools/check-format.sh [--fix]" >&2
    exit 2
    ;;
esac

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)
if [ $fix -eq 1 ]; then
    echo "check-format: formatting ${#files[@]} files with $clang_format"
    "$clang_format" -i -- "${files[@]}"
    exit 0
fi

echo "check-format: checking ${#files[@]} files with $clang_format (a few seconds)"
differ=()
for file in "${files[@]}"; do
    "$clang_format" --dry-run -Werror -- "$file" >/dev/null 2>&1 || differ+=("$file")
done
if [ ${#differ[@]} -ne 0 ]; then
    echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format (tools/check-format.sh --fix formats them):"
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format says"
