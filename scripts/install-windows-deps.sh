#!/usr/bin/env bash
# Installs what the Windows cross-build and its checks under Wine need, on top of
# scripts/install-deps.sh, and makes Debian's source packages reachable for the image libraries
# that Debian ships no mingw build of. Run as root.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-tools libz-mingw-w64-dev
    wine wine64
    icoutils librsvg2-bin
    dpkg-dev xz-utils
)

export DEBIAN_FRONTEND=noninteractive
updated=0

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    # apt waits for another package manager still at work on the machine instead of failing at once.
    apt-get -o DPkg::Lock::Timeout=600 update
    updated=1
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

# `apt-get source` needs deb-src entries; add them beside the existing deb entries if there are none.
has_deb_src() {
    grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if ! has_deb_src; then
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -e "$list" ] || continue
        sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
    done
    if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/torvane-deb-src.list
    fi
    updated=0
fi

if ! has_deb_src; then
    echo "install-windows-deps.sh: no deb-src entries could be added" >&2
    exit 1
fi

# Source indices are needed once after the entries appear.
if [ "$updated" -eq 0 ] && ! apt-cache showsrc libpng1.6 >/dev/null 2>&1; then
    apt-get -o DPkg::Lock::Timeout=600 update
fi
