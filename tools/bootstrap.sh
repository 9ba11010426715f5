#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the saver:
# the host toolchain, the i686 MinGW cross compiler, 32-bit Wine and Xvfb.
# Does nothing when everything is already there.
set -euo pipefail

# command-to-check:package pairs; a package is wanted when its command is missing.
host_tools=(
    cmake:cmake
    g++:g++
    ninja:ninja-build
    i686-w64-mingw32-g++-posix:g++-mingw-w64-i686
    i686-w64-mingw32-windres:binutils-mingw-w64-i686
    Xvfb:xvfb
    xauth:xauth
    xdotool:xdotool
    convert:imagemagick
)

missing=()
for pair in "${host_tools[@]}"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing+=("${pair#*:}")
done
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)

# 32-bit Wine: the wine32 package of the i386 architecture carries the loader.
need_i386=0
if ! command -v wine >/dev/null 2>&1 || ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
    missing+=(wine wine32:i386 wine64)
    need_i386=1
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

apt_command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: missing packages: ${missing[*]}" >&2
    echo "bootstrap: run as root:" >&2
    if [ $need_i386 -eq 1 ]; then
        echo "  dpkg --add-architecture i386 && apt-get update && $apt_command" >&2
    else
        echo "  apt-get update && $apt_command" >&2
    fi
    exit 1
fi

echo "bootstrap: installing ${missing[*]}"
if [ $need_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends ${missing[*]}
