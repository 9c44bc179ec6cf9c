#!/usr/bin/env bash
# Cross-builds the Windows x64 deliverables on Debian with mingw-w64, in Release:
#   build/windows/Torvane_artefacts/Release/Standalone/Torvane.exe
#   build/windows/Torvane_artefacts/Release/VST3/Torvane_64.vst3/Contents/x86_64-win/Torvane_64.vst3
# plus the VST3 test host for Windows (build/windows/tests/windows/TorvaneHostTests.exe).
# Both deliverables are linked statically: they need no DLL that Windows does not ship.
#
# Debian has no mingw builds of libpng and libjpeg; they are built here once, as static
# libraries, from Debian's own source packages, into build/windows/deps.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/install-windows-deps.sh

jobs=${TORVANE_JOBS:-$(nproc)}
root=$PWD
build=build/windows
deps=$root/$build/deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

# Fetches a Debian source package into the current folder; falls back to older versions that are
# still listed when the mirror no longer holds the newest one.
fetch_source() { # <source package>
    local version
    for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -Vr | uniq); do
        if apt-get source -qq "$1=$version" >/dev/null 2>&1; then
            return 0
        fi
    done
    echo "build-windows.sh: could not fetch the source package $1" >&2
    return 1
}

cmake_deps() { # <source folder> <build folder> [options...]
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$deps" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_POSITION_INDEPENDENT_CODE=ON "${@:3}" >/dev/null
    cmake --build "$2" -j "$jobs" >/dev/null
    cmake --install "$2" >/dev/null
}

if [ ! -f "$deps/.complete" ]; then
    echo "== Static libpng and libjpeg for mingw, from Debian's source packages"
    rm -rf "$deps" && mkdir -p "$deps/src"
    (
        cd "$deps/src"
        fetch_source libpng1.6
        fetch_source libjpeg-turbo
    )
    png_src=$(find "$deps/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
    jpeg_src=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)

    cmake_deps "$png_src" "$deps/build/png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
    # No SIMD: it would need nasm, and image decoding is not on any hot path here.
    cmake_deps "$jpeg_src" "$deps/build/jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF
    # JUCE compiles its JPEG loader with JPEG_INTERNALS, which pulls in the library's private header.
    cp "$jpeg_src/jpegint.h" "$deps/include/"
    touch "$deps/.complete"
fi

echo "== Windows cross-build (Release)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTORVANE_WINDOWS_DEPS="$deps" \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF -DTORVANE_BUILD_WINDOWS_HOST=ON
cmake --build "$build" --target Torvane_Standalone Torvane_VST3 TorvaneHostTests -j "$jobs"
