#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the saver:
# the host toolchain, the i686 MinGW cross compiler, 32-bit Wine with the
# fonts its window captions draw with, Xvfb, ImageMagick (screenshots to PNG),
# clang-format (the formatting check), clang with its libFuzzer runtime (the
# fuzz target), for displays of several monitors Xephyr and the 32-bit
# Xinerama library that Wine reads them through, and ffmpeg (the snowfall
# renderer's pictures and animations).
# Does nothing when everything is already there.
set -euo pipefail

packages=(
    cmake g++ ninja-build googletest libgtest-dev libbenchmark-dev
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    wine wine32:i386 wine64 fonts-wine
    xvfb xauth imagemagick clang-format
    xserver-xephyr libxinerama1:i386
    clang libclang-rt-14-dev
    ffmpeg osslsigncode zip
)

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
