#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless:
# the Debug build (unit tests, the VST3 test host, the gallery), then the sanitizer builds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

ctest_log=$(mktemp)
trap 'rm -f "$ctest_log"' EXIT

run_ctest() {
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$1" --output-on-failure -j "$jobs" "${@:2}" |
        tee "$ctest_log"
}

stage() {
    echo "== $1 (${SECONDS}s since start)"
}

stage "Debug build and tests"
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/debug
run_ctest build/debug

# ---------------------------------------------------------------------------------------------
# Sanitizer builds, with clang. Each builds only the unit tests (and the fuzzer); everything in
# them, JUCE included, is instrumented (cmake/Sanitizers.cmake).
# ---------------------------------------------------------------------------------------------

run_headless() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}

sanitizer_build() { # <folder> <address|thread> [extra cmake options...]
    CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DTORVANE_SANITIZER="$2" -DTORVANE_BUILD_BENCH=OFF "${@:3}"
}

stage "AddressSanitizer and UBSan: unit tests"
sanitizer_build build/asan address -DTORVANE_BUILD_FUZZ=ON
cmake --build build/asan --target TorvaneTests TorvaneStateFuzzer -- -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_headless build/asan/tests/TorvaneTests

stage "State fuzzer: seeds from real states, then a bounded run (fails on any crash)"
fuzz_dir=build/asan/state-fuzz
rm -rf "$fuzz_dir" && mkdir -p "$fuzz_dir/corpus"
(
    cd "$fuzz_dir"
    TORVANE_WRITE_SEEDS=seeds ../tests/fuzz/TorvaneStateFuzzer
    # Leak checks per input are off: every restore leaves a 100 ms notification timer pending,
    # which libFuzzer would take for a leak and scan for on every run. Leaks are still reported
    # by the unit tests above.
    ../tests/fuzz/TorvaneStateFuzzer -max_total_time=90 -detect_leaks=0 -print_final_stats=1 corpus seeds
)

stage "ThreadSanitizer: unit tests"
sanitizer_build build/tsan thread
cmake --build build/tsan --target TorvaneTests -- -j "$jobs"
# Without address-space randomisation: ThreadSanitizer's fixed memory layout clashes with the
# large mmap randomisation of recent kernels.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_headless setarch "$(uname -m)" -R build/tsan/tests/TorvaneTests

# ---------------------------------------------------------------------------------------------
# Windows x64: the cross-built program and VST3 module, read back and run under Wine.
# ---------------------------------------------------------------------------------------------

stage "Windows x64: cross-build, built files, VST3 host and program under Wine"
bash scripts/test-windows.sh

stage "All passed"
# The Debug run's count, as the closing line.
sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)/\2 passed, \1 failed/p' "$ctest_log" |
    awk '{ print $1 - $3, "passed,", $3, "failed" }'
