#!/usr/bin/env bash
# Makes the release: runs every test (tools/test.sh), builds the saver alone
# (the "release" preset, build/release), signs it when a code-signing
# certificate is given, and packs Tavrin-VERSION.zip with the saver, the
# install text, the licence and SHA256SUMS, and beside the zip its own
# checksum. The same commit gives the same .scr and, unsigned, the same zip,
# whatever the folder, the time or the machine with the same Debian packages.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'USAGE'
usage: tools/release.sh [--skip-tests] [--allow-dirty] [--out DIR]
                        [--cert FILE --key FILE | --pkcs12 FILE]

Runs every test (tools/test.sh), builds the saver in build/release, and packs
DIR/Tavrin-VERSION.zip (DIR is build/release unless given): Tavrin.scr,
INSTALL.txt, LICENSE.txt, NOTICES.txt (the licences of the runtime linked
into the saver) and SHA256SUMS; beside it Tavrin-VERSION.zip.sha256 for the
release page. The version is the project's, from CMakeLists.txt.

Signing: with a certificate and its key (--cert and --key, or the variables
TAVRIN_SIGN_CERT and TAVRIN_SIGN_KEY; PEM or DER) or one PKCS#12 file
(--pkcs12, TAVRIN_SIGN_PKCS12), the saver is signed with Authenticode
(osslsigncode, SHA-256) before any checksum is taken, and the signature is
verified against TAVRIN_SIGN_CA (default: the certificate file itself).
TAVRIN_SIGN_PASSWORD_FILE holds the key's password, TAVRIN_SIGN_TIMESTAMP_URL
a time-stamping server (without one the signature is not trusted once the
certificate expires). Without a certificate the saver is packed unsigned, and
the release and its INSTALL.txt say so.

  --skip-tests    pack without running the tests (a trial, not a release)
  --allow-dirty   pack a working tree with uncommitted changes
  --out DIR       put the zip and its checksum in DIR
  --help, -h      print this and end

SOURCE_DATE_EPOCH, when set, dates the files in the zip; else the commit's
time does.
USAGE
}

bad_usage() {
    echo "release: $1" >&2
    echo "release: tools/release.sh --help lists the options" >&2
    exit 2
}

run_tests=1 allow_dirty=0 out=build/release
cert=${TAVRIN_SIGN_CERT:-} key=${TAVRIN_SIGN_KEY:-} pkcs12=${TAVRIN_SIGN_PKCS12:-}
while [ $# -gt 0 ]; do
    case "$1" in
    --skip-tests) run_tests=0 ;;
    --allow-dirty) allow_dirty=1 ;;
    --out | --cert | --key | --pkcs12)
        [ $# -ge 2 ] || bad_usage "$1 needs a value"
        case "$1" in
        --out) out=$2 ;;
        --cert) cert=$2 ;;
        --key) key=$2 ;;
        --pkcs12) pkcs12=$2 ;;
        esac
        shift
        ;;
    --help | -h)
        usage
        exit 0
        ;;
    *) bad_usage "unknown option '$1'" ;;
    esac
    shift
done

if [ -n "$pkcs12" ] && { [ -n "$cert" ] || [ -n "$key" ]; }; then
    bad_usage "give either a certificate and a key or a PKCS#12 file, not both"
fi
if { [ -n "$cert" ] && [ -z "$key" ]; } || { [ -z "$cert" ] && [ -n "$key" ]; }; then
    bad_usage "a certificate needs its key and a key its certificate (--cert and --key)"
fi
for file in "$cert" "$key" "$pkcs12" "${TAVRIN_SIGN_PASSWORD_FILE:-}" "${TAVRIN_SIGN_CA:-}"; do
    if [ -n "$file" ] && [ ! -r "$file" ]; then
        echo "release: cannot read $file" >&2
        exit 2
    fi
done

tools/bootstrap.sh

# The commit the release is made of, and the time its files carry.
commit=
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    commit=$(git rev-parse HEAD)
    if [ -n "$(git status --porcelain)" ]; then
        if [ $allow_dirty -eq 0 ]; then
            echo "release: the working tree has changes that commit ${commit:0:12} does not hold:" >&2
            git status --short >&2
            echo "release: commit them, or --allow-dirty for a trial zip" >&2
            exit 1
        fi
        echo "release: WARNING: the working tree differs from commit ${commit:0:12}: this zip is no commit's"
        commit="$commit, with uncommitted changes"
    fi
    : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "release: not a git checkout: set SOURCE_DATE_EPOCH to date the files in the zip" >&2
    exit 2
fi
if [[ ! $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || ((SOURCE_DATE_EPOCH < 315532800)); then
    # A zip's dates start in 1980.
    echo "release: SOURCE_DATE_EPOCH is seconds since 1970, from 1980 on; not \"$SOURCE_DATE_EPOCH\"" >&2
    exit 2
fi

if [ $run_tests -eq 1 ]; then
    echo "release: running every test first (tools/test.sh)"
    if ! tools/test.sh; then
        echo "release: the tests failed: no release" >&2
        exit 1
    fi
else
    echo "release: --skip-tests: the tests were not run"
fi

echo "release: building the saver (preset release, build/release)"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
if [ -z "$version" ]; then
    echo "release: no project version in build/release/CMakeCache.txt" >&2
    exit 1
fi

name=Tavrin-$version
stage=build/release/stage
rm -rf "$stage"
mkdir -p "$stage" "$out"

# Windows' editors of old show a text without carriage returns as one line.
crlf() { sed 's/\r*$/\r/' "$@"; }

if [ -n "$cert$pkcs12" ]; then
    sign=(osslsigncode sign -h sha256 -n "Tavrin snow screen saver")
    if [ -n "$pkcs12" ]; then
        sign+=(-pkcs12 "$pkcs12")
        ca=${TAVRIN_SIGN_CA:-}
    else
        sign+=(-certs "$cert" -key "$key")
        ca=${TAVRIN_SIGN_CA:-$cert}
    fi
    [ -n "${TAVRIN_SIGN_PASSWORD_FILE:-}" ] && sign+=(-readpass "$TAVRIN_SIGN_PASSWORD_FILE")
    [ -n "${TAVRIN_SIGN_TIMESTAMP_URL:-}" ] && sign+=(-ts "$TAVRIN_SIGN_TIMESTAMP_URL")
    echo "release: signing Tavrin.scr with Authenticode (osslsigncode)"
    if ! "${sign[@]}" -in build/release/app/Tavrin.scr -out "$stage/Tavrin.scr" >"$stage/sign.log" 2>&1; then
        cat "$stage/sign.log" >&2
        echo "release: signing failed: no release" >&2
        exit 1
    fi
    verify=(osslsigncode verify -in "$stage/Tavrin.scr")
    [ -n "$ca" ] && verify+=(-CAfile "$ca")
    if ! "${verify[@]}" >"$stage/verify.log" 2>&1; then
        cat "$stage/verify.log" >&2
        echo "release: the signature does not verify${ca:+ against $ca}: no release" >&2
        exit 1
    fi
    rm -f "$stage/sign.log" "$stage/verify.log"
    signer=
    if [ -n "$cert" ]; then
        signer=$(openssl x509 -noout -subject -nameopt oneline,-esc_msb -in "$cert" 2>/dev/null ||
            openssl x509 -inform DER -noout -subject -nameopt oneline,-esc_msb -in "$cert" 2>/dev/null || true)
        signer=${signer#subject=}
        signer=${signer# }
    fi
    signature="This Tavrin.scr is signed with Authenticode${signer:+ by $signer}: its Properties show a Digital Signatures tab."
    status="signed"
else
    cp build/release/app/Tavrin.scr "$stage/Tavrin.scr"
    signature="This Tavrin.scr is not signed: Windows names no publisher for it, and SmartScreen may warn before it first runs. Check it against SHA256SUMS instead."
    status="UNSIGNED (no certificate given: TAVRIN_SIGN_CERT and TAVRIN_SIGN_KEY, or TAVRIN_SIGN_PKCS12)"
fi

signature=$(fold -s -w 72 <<<"$signature" | sed 's/ *$//')
install_text=$(<tools/release/INSTALL.txt)
install_text=${install_text//@VERSION@/"$version"}
install_text=${install_text//@SIGNATURE@/"$signature"}
crlf <<<"$install_text" >"$stage/INSTALL.txt"
crlf LICENSE >"$stage/LICENSE.txt"
{
    cat tools/release/NOTICES.txt
    echo
    echo "----- /usr/share/doc/mingw-w64-i686-dev/copyright -----"
    echo
    cat /usr/share/doc/mingw-w64-i686-dev/copyright
} | crlf >"$stage/NOTICES.txt"
files=(Tavrin.scr INSTALL.txt LICENSE.txt NOTICES.txt)
(cd "$stage" && sha256sum "${files[@]}" >SHA256SUMS)
files+=(SHA256SUMS)

# The same bytes of zip for the same files: fixed dates in UTC (a zip keeps
# local times), fixed modes, no extra fields, a fixed order.
chmod 0644 "${files[@]/#/$stage/}"
touch -d "@$SOURCE_DATE_EPOCH" "${files[@]/#/$stage/}"
out=$(realpath "$out")
zip_file=$out/$name.zip
rm -f "$zip_file"
(cd "$stage" && TZ=UTC zip -q -X -D "$zip_file" "${files[@]}")
(cd "$out" && sha256sum "$name.zip" >"$name.zip.sha256")

echo "release: $zip_file"
echo "release: version $version, commit ${commit:-unknown}"
echo "release: Tavrin.scr is $status"
echo "release: built with $(i686-w64-mingw32-g++-posix -dumpversion) (g++-mingw-w64-i686-posix" \
    "$(dpkg-query -W -f='${Version}' g++-mingw-w64-i686-posix 2>/dev/null), binutils-mingw-w64-i686" \
    "$(dpkg-query -W -f='${Version}' binutils-mingw-w64-i686 2>/dev/null), mingw-w64-i686-dev" \
    "$(dpkg-query -W -f='${Version}' mingw-w64-i686-dev 2>/dev/null))"
echo "release: SHA256SUMS:"
sed 's/^/  /' "$stage/SHA256SUMS"
echo "release: the zip: $(cut -d' ' -f1 "$out/$name.zip.sha256")"
