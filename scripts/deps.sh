#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine (as root). Idempotent: when everything is
# there it checks and returns without touching the network.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
deps_dir=$top/build/deps
jpeg_root=$deps_dir/libjpeg-turbo

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format dpkg-dev
    g++-mingw-w64-i686 libz-mingw-w64-dev
    wine wine32:i386 fonts-wine xvfb xauth xfonts-base
    zlib1g-dev libjpeg62-turbo-dev nlohmann-json3-dev googletest libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed'; then
        missing+=("$p")
    fi
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_updated=0
apt_update() {
    if [ $apt_updated -eq 0 ]; then
        as_root apt-get update -q
        apt_updated=1
    fi
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "deps: installing ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    apt_update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian ships no libjpeg for mingw: cross-build it from Debian's own source package.
if [ ! -f "$jpeg_root/lib/libjpeg.a" ] || [ ! -f "$jpeg_root/include/jpeglib.h" ]; then
    echo "deps: cross-building libjpeg-turbo for i686-w64-mingw32 into $jpeg_root"
    work=$deps_dir/src
    rm -rf "$work"
    mkdir -p "$work"
    if ! ls "$work"/../libjpeg-turbo_*.dsc >/dev/null 2>&1; then
        if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
            # Add a source entry for the archive the binary packages come from.
            src_list=/etc/apt/sources.list.d/vantrope-deb-src.sources
            if [ -f /etc/apt/sources.list.d/debian.sources ]; then
                sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$src_list" >/dev/null
            else
                grep -E '^deb ' /etc/apt/sources.list | grep -v 'cloud\|nodesource' | sed 's/^deb /deb-src /' |
                    as_root tee /etc/apt/sources.list.d/vantrope-deb-src.list >/dev/null
            fi
            apt_updated=0
        fi
        apt_update
        (cd "$deps_dir" && apt-get source --download-only -q libjpeg-turbo)
    fi
    (cd "$work" && dpkg-source -x "$(ls "$deps_dir"/libjpeg-turbo_*.dsc | head -n 1)" libjpeg-turbo >/dev/null)
    cmake -S "$work/libjpeg-turbo" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$jpeg_root" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_SIMD=OFF -Wno-dev >/dev/null
    cmake --build "$work/build" -j "$(nproc)" >/dev/null
    cmake --install "$work/build" >/dev/null
    rm -rf "$work"
fi
