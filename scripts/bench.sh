#!/usr/bin/env bash
# Builds the benchmark in Release (its own build folder) and runs it. The table at the end gives
# processBlock's time per stereo sample next to the bare filters' and their ratio. Extra
# arguments go to the benchmark, e.g. --benchmark_filter=processBlock or --benchmark_repetitions=1.
# Not part of CI: timings need a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=ON
cmake --build "$build" --target TorvaneBench

"$build/bench/TorvaneBench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
