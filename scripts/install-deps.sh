#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Run as root.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache patch
    juce-modules-source
    libgtest-dev libbenchmark-dev
    fonts-inter
    xvfb xauth imagemagick xdotool x11-utils libxtst-dev libxcomposite-dev
    clang libclang-rt-14-dev llvm-14 clang-format
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    # apt waits for another package manager still at work on the machine instead of failing at once.
    apt-get -o DPkg::Lock::Timeout=600 update
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi
