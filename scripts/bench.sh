#!/usr/bin/env bash
# Builds the benchmark in Release (its own build folder) and runs it. The tables at the end give
# processBlock's time per stereo sample next to the bare JUCE filters' and a hand-written filter's,
# with both ratios, and the time to save and restore a state with 0, 16 and 64 presets. Extra
# arguments go to the benchmark, e.g. --benchmark_filter=processBlock or --benchmark_repetitions=1.
# Not part of CI: timings need a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=ON
cmake --build "$build" --target TorvaneBench TorvaneEditorBench

# The variants run interleaved in a random order, so that a change in the machine's load falls
# on all of them alike; the tables compare medians.
"$build/bench/TorvaneBench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"

# The plug-in window needs a display for its fonts and images only, not for a window.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$build/bench/TorvaneEditorBench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
