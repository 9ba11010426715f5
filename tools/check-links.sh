#!/usr/bin/env bash
# Checks that every relative link of the documentation leads somewhere: in
# README.md and every Markdown file under docs/, each link and image
# ([text](target), ![alt](target), [label]: target, href="..." and src="..."
# of HTML) that is not a URL must name a file or folder of the repository,
# and a #fragment must name a heading (as GitHub makes its anchor) or an
# id/name anchor of the Markdown file it leads to, or a line (#L12) of any
# other file; a [text][label] link needs its label defined. Links inside code
# (fenced blocks and `spans`) are text, not links. No network.
# Prints file:line for each link that leads nowhere; fails if any does.
#
# Usage: tools/check-links.sh [root]   (default: this repository)
set -euo pipefail

root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

files=()
[[ -f README.md ]] && files+=(README.md)
if [[ -d docs ]]; then
    mapfile -t -O ${#files[@]} files < <(find docs -type f -name '*.md' | LC_ALL=C sort)
fi
if ((${#files[@]} == 0)); then
    echo "links: no README.md and no docs/*.md in $root" >&2
    exit 2
fi

# One record per line, fields separated by tabs:
#   L file line target   a link to check
#   A file anchor        an anchor the file has
#   E file line message  a fault found while reading
# Reads each file by blocks (a paragraph, a heading, a fence), so that a code
# span or a link's text may run over several lines.
extract() {
    LC_ALL=C awk '
    function emit_anchor(name, text,    slug, n, inner) {
        slug = tolower(text)
        # The rendered text: a link shows its text, markup is punctuation.
        while (match(slug, /\[[^]]*\]\([^)]*\)/)) {
            inner = substr(slug, RSTART + 1, RLENGTH - 1)
            sub(/\]\(.*$/, "", inner)
            slug = substr(slug, 1, RSTART - 1) inner substr(slug, RSTART + RLENGTH)
        }
        # GitHub keeps letters, digits, spaces, hyphens and underscores (and
        # here every non-ASCII character, as letters are), then makes each
        # space a hyphen; a repeated heading gets -1, -2, ...
        gsub(/[^a-z0-9 _\200-\377-]/, "", slug)
        gsub(/ /, "-", slug)
        n = seen[name, slug]++
        if (n > 0) slug = slug "-" n
        print "A\t" name "\t" slug
    }
    # The text with every code span blanked (newlines kept), as CommonMark
    # reads them: a run of n backticks up to the next run of exactly n.
    function blank_code(s,    out, i, j, k, n, m, len, c, closing) {
        out = ""
        len = length(s)
        i = 1
        while (i <= len) {
            c = substr(s, i, 1)
            if (c == "\\") { out = out substr(s, i, 2); i += 2; continue }
            if (c != "`") { out = out c; i++; continue }
            n = 0
            while (substr(s, i + n, 1) == "`") n++
            # Look for the closing run of exactly n.
            j = i + n
            closing = 0
            while (j <= len) {
                if (substr(s, j, 1) == "`") {
                    m = 0
                    while (substr(s, j + m, 1) == "`") m++
                    if (m == n) { closing = j; break }
                    j += m
                } else j++
            }
            if (!closing) {
                out = out substr(s, i, n)
                i += n
                continue
            }
            for (k = i; k < closing + n; k++) {
                c = substr(s, k, 1)
                out = out (c == "\n" ? "\n" : " ")
            }
            i = closing + n
        }
        return out
    }
    function line_of(s, pos,    pre) {
        pre = substr(s, 1, pos - 1)
        return block_line + gsub(/\n/, "\n", pre)
    }
    function flush(    s, rest, pos, at, dest, c, depth, i, ch, label, t) {
        if (block == "") return
        s = blank_code(block)
        # Inline links and images: ](destination "title")
        rest = s
        pos = 0
        while ((i = index(rest, "](")) > 0) {
            at = pos + i
            t = substr(rest, i + 2)
            sub(/^[ \t\n]*/, "", t)
            if (substr(t, 1, 1) == "<") {
                dest = substr(t, 2)
                sub(/>.*$/, "", dest)
            } else {
                dest = ""
                depth = 0
                for (c = 1; c <= length(t); c++) {
                    ch = substr(t, c, 1)
                    if (ch ~ /[ \t\n]/) break
                    if (ch == "(") depth++
                    if (ch == ")") { if (depth == 0) break; depth-- }
                    dest = dest ch
                }
            }
            if (dest != "") print "L\t" file "\t" line_of(s, at) "\t" dest
            pos += i + 1
            rest = substr(rest, i + 2)
        }
        # Reference links: [text][label] and [label][]
        rest = s
        pos = 0
        while (match(rest, /\]\[[^]]*\]/)) {
            at = pos + RSTART
            label = substr(rest, RSTART + 2, RLENGTH - 3)
            if (label == "") {
                t = substr(rest, 1, RSTART - 1)
                sub(/^.*\[/, "", t)
                label = t
            }
            label = tolower(label)
            gsub(/[ \t\n]+/, " ", label)
            print "R\t" file "\t" line_of(s, at) "\t" label
            pos += RSTART + RLENGTH - 1
            rest = substr(rest, RSTART + RLENGTH)
        }
        # HTML: href="..." and src="...", and the anchors it names.
        rest = s
        pos = 0
        while (match(rest, /[ \t\n](href|src|id|name)=("[^"]*"|\047[^\047]*\047)/)) {
            at = pos + RSTART + 1
            t = substr(rest, RSTART + 1, RLENGTH - 1)
            dest = t
            sub(/^[a-z]*=./, "", dest)
            dest = substr(dest, 1, length(dest) - 1)
            if (t ~ /^(href|src)/) print "L\t" file "\t" line_of(s, at) "\t" dest
            else print "A\t" file "\t" dest
            pos += RSTART + RLENGTH - 1
            rest = substr(rest, RSTART + RLENGTH)
        }
        block = ""
    }
    function add(line) {
        if (block == "") { block = line; block_line = FNR }
        else block = block "\n" line
    }
    function end_file() {
        flush()
        if (fence != "") print "E\t" file "\t" fence_line "\ta code fence that never closes"
        fence = ""
        prev_text = ""
    }
    FNR == 1 { if (file != "") end_file(); file = FILENAME }
    {
        line = $0
        sub(/\r$/, "", line)
        if (fence != "") {
            t = line
            sub(/^ */, "", t)
            if (index(t, fence) == 1 && substr(t, length(fence) + 1) ~ /^[`~]*[ \t]*$/) fence = ""
            next
        }
        if (match(line, /^ ? ? ?(```+|~~~+)/)) {
            flush()
            fence = substr(line, RSTART, RLENGTH)
            sub(/^ */, "", fence)
            fence_line = FNR
            prev_text = ""
            next
        }
        if (line ~ /^[ \t]*$/) { flush(); prev_text = ""; next }
        if (match(line, /^ ? ? ?#+([ \t]|$)/)) {
            flush()
            t = line
            sub(/^ *#+[ \t]*/, "", t)
            sub(/[ \t]+#+[ \t]*$/, "", t)
            sub(/[ \t]+$/, "", t)
            emit_anchor(file, t)
            add(line)
            flush()
            prev_text = ""
            next
        }
        # A setext heading: its text, then a line of = or -.
        if (prev_text != "" && line ~ /^ ? ? ?(=+|-+)[ \t]*$/) {
            emit_anchor(file, prev_text)
            flush()
            prev_text = ""
            next
        }
        if (match(line, /^ ? ? ?\[[^]]+\]:[ \t]*[^ \t]+/)) {
            flush()
            label = line
            sub(/^ *\[/, "", label)
            sub(/\]:.*$/, "", label)
            dest = line
            sub(/^ *\[[^]]+\]:[ \t]*/, "", dest)
            sub(/[ \t].*$/, "", dest)
            sub(/^</, "", dest)
            sub(/>$/, "", dest)
            label = tolower(label)
            gsub(/[ \t]+/, " ", label)
            print "D\t" file "\t" label
            print "L\t" file "\t" FNR "\t" dest
            prev_text = ""
            next
        }
        t = line
        sub(/^[ \t]+/, "", t)
        sub(/[ \t]+$/, "", t)
        prev_text = t
        add(line)
    }
    END { end_file() }
    ' "$@"
}

declare -A anchors labels
links=()
broken=0
report() {
    echo "$1:$2: $3"
    broken=$((broken + 1))
}

while IFS=$'\t' read -r kind file a b; do
    case $kind in
    A) anchors["$file#$a"]=1 ;;
    D) labels["$file#$a"]=1 ;;
    L | R) links+=("$kind"$'\t'"$file"$'\t'"$a"$'\t'"$b") ;;
    E) report "$file" "$a" "$b" ;;
    esac
done < <(extract "${files[@]}")

checked=0
for record in "${links[@]}"; do
    IFS=$'\t' read -r kind file line target <<< "$record"
    checked=$((checked + 1))
    if [[ $kind == R ]]; then
        [[ -n ${labels["$file#$target"]+x} ]] || report "$file" "$line" "[$target]: no such link label"
        continue
    fi
    # A URL (a scheme, or //host) leads outside: not checked.
    if [[ $target =~ ^[A-Za-z][A-Za-z0-9+.-]*: || $target == //* ]]; then
        continue
    fi
    path=${target%%#*}
    fragment=
    [[ $target == *"#"* ]] && fragment=${target#*#}
    path=${path%%\?*}
    path=${path//%20/ }
    if [[ -z $path ]]; then
        resolved=$file
    elif [[ $path == /* ]]; then
        resolved=$(realpath -m --relative-to="$root" "$root$path")
    else
        resolved=$(realpath -m --relative-to="$root" "$root/$(dirname "$file")/$path")
    fi
    if [[ $resolved == ../* || $resolved == .. ]]; then
        report "$file" "$line" "$target: outside the repository"
        continue
    fi
    if [[ ! -e $resolved ]]; then
        report "$file" "$line" "$target: no file $resolved"
        continue
    fi
    [[ -n $fragment ]] || continue
    if [[ $resolved == *.md ]]; then
        if [[ -z ${anchors["$resolved#$fragment"]+x} ]]; then
            report "$file" "$line" "$target: no heading or anchor #$fragment in $resolved"
        fi
    elif [[ $fragment =~ ^L([0-9]+)(-L([0-9]+))?$ ]]; then
        last=${BASH_REMATCH[3]:-${BASH_REMATCH[1]}}
        if [[ -d $resolved ]] || ((last < 1 || last > $(wc -l < "$resolved"))); then
            report "$file" "$line" "$target: no line $last in $resolved"
        fi
    else
        report "$file" "$line" "$target: #$fragment names nothing in $resolved, which is no Markdown file"
    fi
done

if ((broken > 0)); then
    echo "links: $broken of $checked links in ${#files[@]} files lead nowhere"
    exit 1
fi
echo "links: $checked links in ${#files[@]} files lead to what they name"
