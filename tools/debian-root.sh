#!/usr/bin/env bash
# A Debian root of another release, made from Debian's archive, for running
# the Win32 tests under that release's Wine: Debian 12 has Wine 8, Debian 13
# Wine 10. The build stays the host's (MinGW builds the .scr and the test
# programs once); only their run happens in the root.
#
#   tools/debian-root.sh SUITE make         makes the root unless it is there
#   tools/debian-root.sh SUITE run CMD...   runs CMD in it, in this clone
#   tools/debian-root.sh SUITE test [ARGS]  runs build/win32's tests in it
#   tools/debian-root.sh other              prints the suite to test besides
#                                           this machine's (bookworm/trixie)
#
# SUITE is bookworm (Debian 12) or trixie (Debian 13). The root is kept in
# ${XDG_CACHE_HOME:-~/.cache}/tavrin/debian-SUITE (TAVRIN_ROOT_CACHE names
# another folder than tavrin/), outside the clone, and reused while it is
# complete: made in a folder of its own and moved in place at the end, with
# a note of the packages it was given; a root that lacks some gets them.
# Making one takes 2 to 4 minutes and about 1.5 GB, and needs root, debootstrap
# and Debian's archive.
#
# "run" and "test" work in a mount namespace of their own, so that nothing
# they mount outlives them: /proc, /dev, /sys and /tmp (the X servers'
# sockets) of the host, and this clone at its own path. "test" copies
# build/win32, without its Wine prefixes, to build/win32-SUITE, binds that
# over build/win32 in the root and runs ctest's win32 preset there on a
# private Xvfb, as tools/test.sh runs it on the host: the paths the tests
# were built with hold, and the root's Wine gets prefixes of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# What the tests need in the root: 32-bit Wine and its fonts, the X servers
# (Xephyr and 32-bit Xinerama for several monitors), the X tools and
# ImageMagick that the test scripts call, and ctest. The tests labelled host
# (the release's, which builds with the host's cross compiler) run only on
# the host.
packages=(
    wine wine32:i386 wine64 fonts-wine
    xvfb xauth xserver-xephyr libxinerama1:i386 x11-utils x11-xserver-utils xdotool
    xserver-xorg-core xserver-xorg-video-dummy libxrandr2:i386
    imagemagick
    cmake
)
mirror=${TAVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}

usage() {
    sed -n '7,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

suite_number() {
    case "$1" in
    bookworm) echo 12 ;;
    trixie) echo 13 ;;
    *) return 1 ;;
    esac
}

cache_dir() {
    local home=${HOME:-}
    [ -n "$home" ] || home=$(getent passwd "$(id -u)" | cut -d: -f6)
    echo "${TAVRIN_ROOT_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/tavrin}/debian-$1"
}

# The suite of the other Debian release: this machine's codename decides.
other_suite() {
    local codename=
    [ -r /etc/os-release ] && codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    case "$codename" in
    bookworm) echo trixie ;;
    trixie) echo bookworm ;;
    *)
        echo "debian-root: this machine is not Debian 12 or 13 (\"${codename:-unknown}\"):" \
            "no other release to test under" >&2
        return 1
        ;;
    esac
}

# A folder with something mounted on or under it must never be removed.
mounted_under() {
    local dir
    dir=$(realpath -m "$1")
    awk -v d="$dir" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo
}

# in_root ROOT COMMAND...: COMMAND in ROOT, as root, in a namespace whose
# mounts end with it, with a plain environment.
in_root() {
    local root=$1
    shift
    unshare --mount --propagation private -- "$0" __inside "$root" "$@"
}

# The other half of in_root, in the new namespace.
inside() {
    local root=$1
    shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount --bind /tmp "$root/tmp"
    if [ -n "${BIND_CLONE:-}" ]; then
        mkdir -p "$root$here"
        mount --bind "$here" "$root$here"
        if [ -n "${BIND_BUILD:-}" ]; then
            mount --bind "$here/$BIND_BUILD" "$root$here/build/win32"
        fi
    fi
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    local -a keep=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
    local name
    for name in $(compgen -e); do
        case "$name" in TAVRIN_* | CI | TERM) keep+=("$name=${!name}") ;; esac
    done
    exec chroot "$root" /usr/bin/env -i "${keep[@]}" /bin/bash -c 'cd "$1" && shift && exec "$@"' \
        - "${CHDIR:-/}" "$@"
}

note_of() {
    printf '%s\n' "${packages[@]}"
}

make_root() {
    local suite=$1 root partial
    root=$(cache_dir "$suite")
    if [ -f "$root/.tavrin-packages" ]; then
        if [ "$(cat "$root/.tavrin-packages")" = "$(note_of)" ]; then
            return 0
        fi
        echo "debian-root: giving the Debian $(suite_number "$suite") root in $root its packages" >&2
        in_root "$root" sh -c "apt-get update -q -o Acquire::Retries=3 &&
            apt-get install -y -q --no-install-recommends -o Acquire::Retries=3 ${packages[*]} && apt-get clean" >&2 || {
            echo "debian-root: installing the packages in $root failed" >&2
            return 1
        }
        note_of >"$root/.tavrin-packages"
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "debian-root: making the root needs root (debootstrap, chroot)" >&2
        return 1
    fi
    if ! command -v debootstrap >/dev/null; then
        echo "debian-root: debootstrap is missing (apt-get install debootstrap; tools/bootstrap.sh installs it)" >&2
        return 1
    fi
    partial=$root.partial
    if [ -e "$partial" ]; then
        if mounted_under "$partial"; then
            echo "debian-root: something is mounted under $partial; not removing it" >&2
            return 1
        fi
        rm -rf "$partial"
    fi
    mkdir -p "$(dirname "$root")"
    echo "debian-root: making a Debian $(suite_number "$suite") root in $root (once; 2 to 4 minutes)" >&2
    local log=$partial.log attempt
    # The archive is reached over the network: a failed download is tried
    # again, from nothing, twice, after a pause.
    for attempt in 1 2 3; do
        debootstrap --variant=minbase "$suite" "$partial" "$mirror" >"$log" 2>&1 && break
        tail -n 20 "$log" >&2
        if [ $attempt -eq 3 ] || mounted_under "$partial"; then
            echo "debian-root: debootstrap failed; its log: $log" >&2
            return 1
        fi
        echo "debian-root: debootstrap failed; once more in 10 s" >&2
        rm -rf "$partial"
        sleep 10
    done
    if ! in_root "$partial" sh -c "dpkg --add-architecture i386 && apt-get update -q -o Acquire::Retries=3 &&
            apt-get install -y -q --no-install-recommends -o Acquire::Retries=3 ${packages[*]} &&
            apt-get clean" >>"$log" 2>&1; then
        tail -n 20 "$log" >&2
        echo "debian-root: installing the packages failed; the log: $log" >&2
        return 1
    fi
    note_of >"$partial/.tavrin-packages"
    if [ -e "$root" ]; then
        if mounted_under "$root"; then
            echo "debian-root: something is mounted under $root; not replacing it" >&2
            return 1
        fi
        rm -rf "$root"
    fi
    mv "$partial" "$root"
    rm -f "$log"
}

run_in_root() {
    local suite=$1
    shift
    make_root "$suite"
    BIND_CLONE=1 CHDIR=$here in_root "$(cache_dir "$suite")" "$@"
}

test_in_root() {
    local suite=$1 build=build/win32-$1
    shift
    if [ ! -f "$here/build/win32/CTestTestfile.cmake" ]; then
        echo "debian-root: build/win32 is not built (cmake --workflow --preset win32)" >&2
        return 1
    fi
    make_root "$suite"
    # The build without the host Wine's prefixes and test records; this
    # root's prefixes stay in the copy from one run to the next.
    mkdir -p "$here/$build"
    (cd "$here/build/win32" && find . -mindepth 1 -maxdepth 1 ! -name 'wineprefix*' ! -name Testing \
        -exec cp -a --remove-destination -t "$here/$build" {} +)
    local wine
    wine=$(BIND_CLONE=1 in_root "$(cache_dir "$suite")" wine --version)
    echo "debian-root: the Win32 tests under $wine (Debian $(suite_number "$suite"))"
    BIND_CLONE=1 BIND_BUILD=$build CHDIR=$here in_root "$(cache_dir "$suite")" \
        env WINEPREFIX="$here/build/win32/wineprefix" \
        tools/xvfb.sh 1920x1080x24 -- ctest --preset win32 --label-exclude host "$@"
}

[ $# -ge 1 ] || usage
case "$1" in
__inside)
    shift
    inside "$@"
    ;;
other)
    other_suite
    ;;
*)
    suite=$1
    suite_number "$suite" >/dev/null || {
        echo "debian-root: unknown suite \"$suite\" (bookworm or trixie)" >&2
        exit 2
    }
    [ $# -ge 2 ] || usage
    action=$2
    shift 2
    case "$action" in
    make) make_root "$suite" ;;
    run)
        [ $# -ge 1 ] || usage
        run_in_root "$suite" "$@"
        ;;
    test) test_in_root "$suite" "$@" ;;
    *) usage ;;
    esac
    ;;
esac
