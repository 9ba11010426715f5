#!/usr/bin/env bash
# The release as tools/release.sh makes it, from two copies of the sources in
# folders of their own, built at other times, in other time zones and with
# another umask: the same saver and the same zip, byte for byte, as the
# saver the tests ran; then signed with a certificate made here, a signature
# that verifies and checksums taken after it.
#
#   release-test.sh SOURCE_DIR TESTED_SCR WORK_DIR
#
# Each run works in a folder of its own under WORK_DIR, so that two runs at
# once (a release's test run beside a developer's ctest) leave each other
# alone; it is removed when every case passed.
set -u
if [ $# -ne 3 ]; then
    echo "usage: release-test.sh SOURCE_DIR TESTED_SCR WORK_DIR" >&2
    exit 2
fi
src=$(realpath "$1")
tested=$(realpath "$2")
mkdir -p "$3"
work=$(mktemp -d "$(realpath "$3")/run.XXXXXX")

passed=0 failed=0
fails() { ! "$@"; }
check() {  # NAME COMMAND...: one case
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok      $name"
    else
        failed=$((failed + 1))
        echo "FAILED  $name"
    fi
}

# The files git would check out, uncommitted changes included.
copy_sources() {  # DEST
    mkdir -p "$1"
    git -C "$src" ls-files -z --cached --others --exclude-standard |
        tar -C "$src" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$1" -xf -
}

# The test's own certificate, or none: not the one a release run that runs
# this test was given.
unset TAVRIN_SIGN_CERT TAVRIN_SIGN_KEY TAVRIN_SIGN_PKCS12 TAVRIN_SIGN_PASSWORD_FILE TAVRIN_SIGN_TIMESTAMP_URL \
    TAVRIN_SIGN_CA

# The copies are no git checkouts, nor inside the source's, so the date of
# the zip's files comes from here, as the source's commit has it.
export GIT_CEILING_DIRECTORIES=$work
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)

first=$work/a/Tavrin
second=$work/another/folder/deeper/Tavrin-copy
copy_sources "$first"
copy_sources "$second"

release() {  # SOURCE OUT LOG [ENV...]: tools/release.sh of that copy
    local source=$1 out=$2 log=$3
    shift 3
    (cd "$source" && env "$@" tools/release.sh --skip-tests --out "$out") >"$log" 2>&1
    local status=$?
    [ $status -eq 0 ] || cat "$log"
    return $status
}

echo "release-test: the release of two copies of the sources, one after the other"
check "the release of the first copy" release "$first" "$work/out-first" "$work/first.log" TZ=UTC
with_umask() {  # MASK COMMAND...
    (umask "$1" && shift && "$@")
}
check "the release of the second copy, in another folder, time zone and umask" \
    with_umask 077 release "$second" "$work/out-second" "$work/second.log" TZ=Pacific/Kiritimati
version=$(sed -n 's/^project(Tavrin VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
zip_name=Tavrin-$version.zip
check "the zip is named after the project's version ($zip_name)" test -f "$work/out-first/$zip_name"

unpack() {  # ZIP DEST
    mkdir -p "$2" && unzip -q -o "$1" -d "$2"
}
unpack "$work/out-first/$zip_name" "$work/unpacked-first"
unpack "$work/out-second/$zip_name" "$work/unpacked-second"
scr=$work/unpacked-first/Tavrin.scr

check "the two copies build the same Tavrin.scr" cmp "$scr" "$work/unpacked-second/Tavrin.scr"
check "the two copies pack the same zip" cmp "$work/out-first/$zip_name" "$work/out-second/$zip_name"
check "the released Tavrin.scr is the one the tests ran" cmp "$scr" "$tested"

holds_no_folder() {  # FILE
    local folder
    for folder in "$first" "$second" "$src"; do
        if grep -a -q -F "$folder" "$1"; then
            echo "$1 holds $folder"
            return 1
        fi
    done
}
check "Tavrin.scr holds no folder of the build" holds_no_folder "$scr"

# The PE header: its time stamp, 8 bytes into the COFF header, and its
# checksum, 88 bytes in (64 into the optional header).
pe_field() {  # FILE OFFSET_FROM_PE_SIGNATURE
    local pe
    pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tu4 -j$((pe + $2)) -N4 "$1" | tr -d ' '
}
# The checksum as the platform's documentation defines it: the file's 16-bit
# words without the checksum field, added with the carry folded back in, plus
# the file's length.
pe_checksum() {  # FILE
    local field
    field=$(($(od -An -tu4 -j60 -N4 "$1" | tr -d ' ') + 88))
    od -An -v -tu2 -w2 "$1" | awk -v skip=$((field / 2)) -v size="$(stat -c %s "$1")" '
        NR - 1 == skip || NR - 1 == skip + 1 { next }
        { sum += $1; if (sum >= 65536) sum = sum % 65536 + int(sum / 65536) }
        END { sum = sum % 65536 + int(sum / 65536); print sum + size }'
}
checksum_is_right() {  # FILE
    local stored computed
    stored=$(pe_field "$1" 88)
    computed=$(pe_checksum "$1")
    [ "$stored" = "$computed" ] || { echo "$1: checksum field $stored, computed $computed"; return 1; }
}
check "Tavrin.scr has no time stamp in its PE header" test "$(pe_field "$scr" 8)" = 0
check "Tavrin.scr's PE checksum is right" checksum_is_right "$scr"

sums_hold() {  # FOLDER
    (cd "$1" && sha256sum --quiet -c SHA256SUMS)
}
check "SHA256SUMS holds for the unpacked files" sums_hold "$work/unpacked-first"
zip_sum_holds() {  # FOLDER
    (cd "$1" && sha256sum --quiet -c "$zip_name.sha256")
}
check "the zip's own checksum holds" zip_sum_holds "$work/out-first"
check "the zip holds the saver, the install text, the licence, the notices and SHA256SUMS" test \
    "$(unzip -Z1 "$work/out-first/$zip_name" | sort | tr '\n' ' ')" = \
    "INSTALL.txt LICENSE.txt NOTICES.txt SHA256SUMS Tavrin.scr "
check "unsigned, the release says so" grep -q 'Tavrin.scr is UNSIGNED' "$work/first.log"
check "unsigned, INSTALL.txt says so" grep -q 'This Tavrin.scr is not signed' "$work/unpacked-first/INSTALL.txt"

echo "release-test: the release signed with a certificate made for the test"
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 30 -subj "/CN=Tavrin test signer" \
    -addext keyUsage=digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 30 -subj "/CN=Someone else" \
    -keyout "$work/other-key.pem" -out "$work/other-cert.pem" >/dev/null 2>&1
check "the signed release" release "$first" "$work/out-signed" "$work/signed.log" \
    TAVRIN_SIGN_CERT="$work/cert.pem" TAVRIN_SIGN_KEY="$work/key.pem"
unpack "$work/out-signed/$zip_name" "$work/unpacked-signed"
signed=$work/unpacked-signed/Tavrin.scr
verifies() {  # FILE CA
    osslsigncode verify -in "$1" -CAfile "$2" >"$work/verify.log" 2>&1
}
check "signed, the release says so" grep -q 'Tavrin.scr is signed' "$work/signed.log"
says() {  # TEXT FILE: the file says it, its lines joined
    tr -d '\r' <"$2" | tr '\n' ' ' | grep -q -F "$1"
}
check "signed, INSTALL.txt names the signer" says 'signed with Authenticode by CN = Tavrin test signer' \
    "$work/unpacked-signed/INSTALL.txt"
check "the signed Tavrin.scr verifies against the test certificate" verifies "$signed" "$work/cert.pem"
check "... and against no other certificate" fails verifies "$signed" "$work/other-cert.pem"
cp "$signed" "$work/tampered.scr"
printf 'X' | dd of="$work/tampered.scr" bs=1 seek=$((0x2000)) conv=notrunc status=none
check "... and not once one byte of it has changed" fails verifies "$work/tampered.scr" "$work/cert.pem"
check "the signed Tavrin.scr's PE checksum is right" checksum_is_right "$signed"
check "SHA256SUMS holds for the signed files" sums_hold "$work/unpacked-signed"
check "signing changed the saver's bytes" fails cmp -s "$signed" "$scr"
# So a signed release can be checked against a build of one's own.
osslsigncode remove-signature -in "$signed" -out "$work/signature-removed.scr" >/dev/null 2>&1
check "without its signature, the signed Tavrin.scr is the unsigned one" cmp "$work/signature-removed.scr" "$scr"

refused() {  # SOURCE OUT ARGS...: tools/release.sh ends at once, with nothing made
    local source=$1 out=$2
    shift 2
    (cd "$source" && fails tools/release.sh --skip-tests --out "$out" "$@" >/dev/null 2>&1) && [ ! -e "$out" ]
}
check "a certificate without its key is refused before anything is built" \
    refused "$first" "$work/out-refused" --cert "$work/cert.pem"

echo "$passed passed, $failed failed"
if [ $failed -ne 0 ]; then
    echo "release-test: the copies, builds and zips are kept in $work"
    exit 1
fi
rm -rf "$work"
