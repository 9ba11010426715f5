#!/usr/bin/env bash
# Installs what a fresh Debian 12 or Debian 13 machine lacks to build and test
# the saver: the host toolchain, the i686 MinGW cross compiler, 32-bit Wine
# with the fonts its window captions draw with, Xvfb and the X tools the test
# scripts call (xprop, xrandr), ImageMagick (screenshots to PNG), clang-format
# (the formatting check), clang with its libFuzzer runtime (the fuzz target),
# for displays of several monitors Xephyr, an Xorg server with the dummy
# driver and the 32-bit Xinerama and RandR libraries that Wine reads them
# through, ffmpeg (the snowfall renderer's pictures and animations), and
# debootstrap (a root of the other Debian release, whose Wine the tests run
# under too: tools/debian-root.sh).
# Does nothing when everything is already there. On another system it installs
# nothing: it names what the build and the tests need and checks that the
# commands are there.
set -euo pipefail

packages=(
    cmake g++ ninja-build googletest libgtest-dev libbenchmark-dev
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    wine wine32:i386 wine64 fonts-wine
    xvfb xauth x11-utils x11-xserver-utils imagemagick clang-format
    xserver-xephyr libxinerama1:i386
    xserver-xorg-core xserver-xorg-video-dummy libxrandr2:i386
    clang libclang-rt-dev
    ffmpeg osslsigncode zip debootstrap
)

codename=
[ -r /etc/os-release ] && codename=$(. /etc/os-release && echo "${ID:-}-${VERSION_CODENAME:-}")
case "$codename" in
debian-bookworm | debian-trixie) ;;
*)
    echo "bootstrap: this is not Debian 12 or 13 (${codename:-no /etc/os-release}): installing nothing." >&2
    echo "bootstrap: the build and the tests need (Debian's names): ${packages[*]}" >&2
    missing=()
    for command in cmake ninja i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine wineserver Xvfb xprop; do
        command -v "$command" >/dev/null || missing+=("$command")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "bootstrap: missing commands: ${missing[*]}" >&2
        exit 1
    fi
    echo "bootstrap: the commands the build needs are there; going on" >&2
    exit 0
    ;;
esac

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# 32-bit Wine comes from the i386 architecture.
need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

install_command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: missing packages: ${missing[*]}" >&2
    echo "bootstrap: run as root:" >&2
    if [ $need_i386 -eq 1 ]; then
        echo "  dpkg --add-architecture i386 && apt-get update && $install_command" >&2
    else
        echo "  apt-get update && $install_command" >&2
    fi
    exit 1
fi

echo "bootstrap: installing ${missing[*]}"
[ $need_i386 -eq 1 ] && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
