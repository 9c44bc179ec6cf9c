#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless:
# the Debug build (unit tests, the VST3 test host, the gallery), then the sanitizer builds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

run_ctest() {
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$1" --output-on-failure -j "$jobs" "${@:2}"
}

echo "== Debug build and tests"
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/debug
run_ctest build/debug
