#!/usr/bin/env bash
# The link check on small trees: each case adds one file to a tree whose
# links all lead somewhere, and states what the check must say of it.
# Usage: check-links-test.sh path/to/check-links.sh
set -uo pipefail

# shellcheck source=../check-cases.sh
. "$(dirname "$0")/../check-cases.sh"

# A tree in which every link leads somewhere.
make_base() {
    local t=$1
    mkdir -p "$t"/{docs/pictures,tools}
    printf 'one\ntwo\nthree\n' > "$t/tools/run.sh"
    printf 'PNG' > "$t/docs/pictures/a.png"
    cat > "$t/README.md" <<'EOF'
# Sample

See [the guide](docs/guide.md), [its modes](docs/guide.md#the-s-mode-and-more)
[the second](docs/guide.md#notes-1)
and [both](docs/guide.md#memory--power), ![a picture](docs/pictures/a.png),
[a folder](docs/pictures/), [a line](tools/run.sh#L2), [lines](tools/run.sh#L1-L3),
[the web](https://example.com/missing.md) and [mail](mailto:someone@example.com).
A link [whose text
runs over two lines](docs/guide.md "with a title") and <img src="docs/pictures/a.png">.

`[code](nowhere.md)` and ``a `[code](nowhere.md)` span``, and one that
runs over `two [lines](nowhere.md)
of a paragraph` are code.

```sh
echo "[fenced](nowhere.md)"
```

~~~~
[tilde fence](nowhere.md)
```
~~~~

[A reference][guide] and [guide][].

[guide]: docs/guide.md
EOF
    cat > "$t/docs/guide.md" <<'EOF'
# Guide

Back to [the top](../README.md#sample) and [here](#guide), [with angle brackets](<pictures/a.png>).

## The `/s` mode, and more!

## Notes

## Notes

## Memory & power

Setext heading
--------------

[Setext](#setext-heading), <a id="custom"></a>[custom](#custom).
EOF
}

# name | file written (added, or replacing the base's) | its text (\n between
# lines) | expected: ok, or file:line of the one link that leads nowhere
cases=(
    'clean tree|docs/extra.md|# Extra\n\n[guide](guide.md#notes)|ok'
    'a missing file|docs/extra.md|# Extra\n\n[gone](gone.md)|docs/extra.md:3'
    'a path read from the root instead of the file|docs/extra.md|# Extra\n\n[guide](docs/guide.md)|docs/extra.md:3'
    'a missing picture|docs/extra.md|# Extra\n\nText.\n![shot](pictures/b.png)|docs/extra.md:4'
    'a missing heading|docs/extra.md|# Extra\n\n[guide](guide.md#no-such-heading)|docs/extra.md:3'
    'a heading of another file|docs/extra.md|# Extra\n\n[guide](guide.md#sample)|docs/extra.md:3'
    'a heading of the same file|docs/extra.md|# Extra\n\n[here](#extras)|docs/extra.md:3'
    'a heading repeated more often than there are|docs/extra.md|# Extra\n\n[guide](guide.md#notes-2)|docs/extra.md:3'
    'a fragment of a file that is no Markdown|docs/extra.md|# Extra\n\n[run](../tools/run.sh#usage)|docs/extra.md:3'
    'a line after the end of a file|docs/extra.md|# Extra\n\n[run](../tools/run.sh#L4)|docs/extra.md:3'
    'a link out of the repository|docs/extra.md|# Extra\n\n[up](../../elsewhere.md)|docs/extra.md:3'
    'a link whose text runs over lines|docs/extra.md|# Extra\n\n[a long\ntext](gone.md)|docs/extra.md:4'
    'a link with a title|docs/extra.md|# Extra\n\n[gone](gone.md "the title")|docs/extra.md:3'
    'a link in angle brackets|docs/extra.md|# Extra\n\n[gone](<gone file.md>)|docs/extra.md:3'
    'a reference without its label|docs/extra.md|# Extra\n\n[text][nowhere]|docs/extra.md:3'
    'a label that leads nowhere|docs/extra.md|# Extra\n\n[text][label]\n\n[label]: gone.md|docs/extra.md:5'
    'an HTML picture that is missing|docs/extra.md|# Extra\n\n<img alt="x" src="pictures/b.png">|docs/extra.md:3'
    'a backtick that opens no code span|docs/extra.md|# Extra\n\nA lone ` and [gone](gone.md).|docs/extra.md:3'
    'a link after a fence has closed|docs/extra.md|# Extra\n\n```\ncode\n```\n[gone](gone.md)|docs/extra.md:6'
    'a fence that never closes|docs/extra.md|# Extra\n\n```\n[gone](gone.md)|docs/extra.md:3'
    'a file in a folder under docs|docs/sub/extra.md|# Extra\n\n[guide](../guide.md) [gone](../gone.md)|docs/sub/extra.md:3'
    'the README itself|README.md|# Sample\n\n[guide](docs/guide.md) and [gone](docs/gone.md)|README.md:3'
)

run_cases

# Without the files it reads, the check fails rather than pass on nothing.
mkdir -p "$work/empty"
if "$check" "$work/empty" > /dev/null 2>&1; then
    echo "FAIL: a tree without README.md or docs/ passed"
    failed=$((failed + 1))
else
    echo "ok: a tree without README.md or docs/ fails"
fi

expect_every_fault docs/a.md '# A\n\n[gone](gone.md)' docs/b.md '# B\n\n[guide](guide.md#gone)'

end_cases
