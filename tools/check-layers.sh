#!/usr/bin/env bash
# Checks that every include of the product's folders points down the layers:
#   snow/ <- winlib/ <- config/ <- window/ <- settings/ <- app/
# A folder includes its own headers and those of the folders below it; res/
# (the resource ids) is open to every folder but snow/, which includes only
# itself and the standard library. settings/layout/, the dialog's layout
# arithmetic, is held as snow/ is: only itself and the standard library, so
# that it builds natively. tests/, bench/ and tools/ are not checked
# and may include anything, but no product folder includes them.
# Prints file:line for each include that breaks the order; fails if any does.
#
# Usage: tools/check-layers.sh [source dir]   (default: this repository)
set -euo pipefail

root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

layers=(snow winlib config window settings app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
# Folders that are not layers but that an include may name.
others=(res tests bench tools cmake)

# The headers of the C++ standard library (to C++23) and the C headers it includes.
std_headers=" algorithm any array atomic barrier bit bitset charconv chrono codecvt
 compare complex concepts condition_variable coroutine deque exception execution
 expected filesystem flat_map flat_set format forward_list fstream functional future
 generator initializer_list iomanip ios iosfwd iostream istream iterator latch limits
 list locale map mdspan memory memory_resource mutex new numbers numeric optional
 ostream print queue random ranges ratio regex scoped_allocator semaphore set
 shared_mutex source_location span spanstream sstream stack stacktrace stdexcept
 stdfloat stop_token streambuf string string_view strstream syncstream system_error
 thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
 valarray variant vector version
 cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
 cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
 assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h
 signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h
 wctype.h "
std_headers=${std_headers//$'\n'/ }

is_layer() { [[ -n ${rank[$1]+x} ]]; }
is_known_folder() {
    is_layer "$1" && return 0
    local f
    for f in "${others[@]}"; do [[ $f == "$1" ]] && return 0; done
    return 1
}

# The path, relative to the root, of the header a quoted include finds: next
# to the including file first, then from the root, as the build's include path.
resolve_quoted() {
    local dir=$1 header=$2 candidate
    candidate=$(realpath -m --relative-to="$root" "$root/$dir/$header")
    if [[ -e $root/$candidate || $header != */* ]]; then
        echo "$candidate"
    else
        realpath -m --relative-to="$root" "$root/$header"
    fi
}

# A tree without the folders would pass with nothing checked.
for folder in "${layers[@]}"; do
    if [[ ! -d $folder ]]; then
        echo "layers: no folder $folder/ in $root" >&2
        exit 2
    fi
done

broken=0
checked=0
report() {
    echo "$1:$2: $3"
    broken=$((broken + 1))
}

mapfile -t files < <(find "${layers[@]}" res -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.c' -o -name '*.cpp' -o -name '*.rc' \) \
    2>/dev/null | LC_ALL=C sort)

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
for file in "${files[@]}"; do
    dir=$(dirname "$file")
    own=${file%%/*}
    # The platform-free part of settings/ is checked as a folder of its own.
    [[ $file == settings/layout/* ]] && own=settings/layout
    lineno=0
    while IFS= read -r line || [[ -n $line ]]; do
        lineno=$((lineno + 1))
        [[ $line =~ $include_re ]] || continue
        checked=$((checked + 1))
        delim=${BASH_REMATCH[1]}
        header=${BASH_REMATCH[2]}
        if [[ $delim == '"' ]]; then
            target=$(resolve_quoted "$dir" "$header")
        elif is_known_folder "${header%%/*}" && [[ $header == */* ]]; then
            target=$header
        else
            # A system header: any for the Win32 layers, the standard library for snow/.
            if [[ ($own == snow || $own == settings/layout) && $std_headers != *" $header "* ]]; then
                report "$file" "$lineno" "includes <$header>: $own/ includes only the standard library"
            fi
            continue
        fi
        to=${target%%/*}
        if [[ $own == settings/layout ]]; then
            [[ $target == settings/layout/* ]] ||
                report "$file" "$lineno" "includes $target: settings/layout/ includes only itself and the standard library"
        elif [[ $target == ../* || $target != */* ]] || ! is_known_folder "$to"; then
            report "$file" "$lineno" "includes $header, outside the product's folders"
        elif [[ $to == "$own" ]]; then
            :
        elif [[ $own == snow ]]; then
            report "$file" "$lineno" "includes $target: snow/ includes only itself and the standard library"
        elif [[ $own == res ]]; then
            report "$file" "$lineno" "includes $target: res/ includes only itself and system headers"
        elif [[ $to == res ]]; then
            :
        elif ! is_layer "$to"; then
            report "$file" "$lineno" "includes $target from $to/, which no product folder includes"
        elif ((rank[$to] > rank[$own])); then
            report "$file" "$lineno" "includes $target from $to/, a layer above $own/"
        fi
    done < "$file"
done

if ((broken > 0)); then
    echo "layers: $broken of $checked includes in ${#files[@]} files break the order ${layers[*]}"
    exit 1
fi
echo "layers: $checked includes in ${#files[@]} files point down the order ${layers[*]}"
