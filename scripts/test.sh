#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs every test headless:
# the Debug build (unit tests, allocation tests, the VST3 test host, the standalone program's
# end-to-end test), the unit tests and three fuzzers under AddressSanitizer with UBSan, the unit
# tests under ThreadSanitizer, and the Windows stage (scripts/test-windows.sh).
#
# A passing run prints one line per stage and closes with "N passed, N failed, N skipped", over
# every test it ran. The run fails on any failed test and on any skipped test whose name does not
# match TORVANE_EXPECTED_SKIPS (an extended regular expression; empty by default, so that no test
# may be skipped on a machine set up by scripts/install-deps.sh). What the package manager, the
# builds and the tests print goes to the stage logs in build/test-logs; the screen shows what
# failed, with the lines that say why.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
expected_skips=${TORVANE_EXPECTED_SKIPS:-}
logs=build/test-logs

passed=0 failed=0 skipped=0
unexpected_skips=()
breakdown=()

# Wall and CPU time per stage, printed at the end. The CPU time is what the stage's finished child
# processes used (user and system): the work a stage did, whatever else the machine was doing.
clock_ticks=$(getconf CLK_TCK)
stage_timings=()
stage_name="" stage_started=0 stage_cpu_started=0

children_cpu_ticks() {
    local fields
    read -r -a fields <"/proc/$$/stat"
    echo $((fields[15] + fields[16]))
}

end_stage() {
    [ -n "$stage_name" ] || return 0
    local cpu=$(($(children_cpu_ticks) - stage_cpu_started))
    stage_timings+=("$(printf '%6d %6d   %s' $((SECONDS - stage_started)) $((cpu / clock_ticks)) "$stage_name")")
}

stage() {
    end_stage
    stage_name=$1 stage_started=$SECONDS stage_cpu_started=$(children_cpu_ticks)
    echo "== $1 (${SECONDS}s since start)"
}

die() {
    echo "FAILED: $*" >&2
    exit 1
}

# Xvfb starts over whenever its last client leaves, and refuses connections meanwhile: with
# -noreset a test opening its own connection between two others cannot meet that moment.
headless() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}

# Adds a run's counts to the totals: <label> <passed> <failed> <skipped> [skipped test names...]
count() {
    local label=$1
    passed=$((passed + $2)) failed=$((failed + $3)) skipped=$((skipped + $4))
    breakdown+=("$label $2/$3/$4")

    for name in "${@:5}"; do
        if [ -z "$expected_skips" ] || ! [[ $name =~ $expected_skips ]]; then
            unexpected_skips+=("$label: $name")
        fi
    done
}

# The lines that show a long output in short: all of it up to 60 lines; beyond that the lines that
# say what went wrong (GoogleTest's failures and skips, sanitizer and leak reports) with the 12
# after each, and the last <tail> lines, each gap counted. awk functions, for the reports below.
# shellcheck disable=SC2016
awk_show='
    function show(lines, n, tail, logname,   i, j, keep, gap) {
        for (i = 1; i <= n; i++)
            keep[i] = n <= 60 || i > n - tail
        if (n > 60)
            for (i = 1; i <= n; i++)
                if (lines[i] ~ /: Failure$|: Skipped$|Sanitizer|runtime error|Leaked objects/)
                    for (j = i; j <= n && j <= i + 12; j++)
                        keep[j] = 1
        gap = 0
        for (i = 1; i <= n; i++) {
            if (!keep[i]) {
                gap++
                continue
            }
            if (gap > 0)
                printf "   ... %d lines left out (the whole output is in %s)\n", gap, logname
            gap = 0
            print lines[i]
        }
        if (gap > 0)
            printf "   ... %d lines left out (the whole output is in %s)\n", gap, logname
    }'

# What a failed build shows from its log: the compiler's messages from ninja's first failed step on,
# or the end of the log when the configure failed.
show_build_failure() { # <log>
    if grep -q '^FAILED: ' "$1"; then
        sed -n '/^FAILED: /,$p' "$1" | head -80
    else
        tail -50 "$1"
    fi
}

# What a ctest log shows on screen: each test that did not pass, with its own output (ctest keeps
# only those), and ctest's list of the failed ones; a passing test's output is not shown, whatever
# it printed.
ctest_report() { # <log>
    awk -v logname="$1" "$awk_show"'
        function flush() {
            while (n > 0 && output[n] == "")
                n--
            if (n > 0)
                show(output, n, 30, logname)
            n = 0
            collecting = 0
        }
        /^ +Start +[0-9]+: / { flush(); next }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            flush()
            if ($0 ~ / Passed +[0-9.]+ sec$/ || $0 ~ /Not Run \(Disabled\)/)
                next
            print
            collecting = 1
            next
        }
        /^[0-9]+% tests passed/ { flush(); summary = 1; next }
        summary && /^The following tests FAILED:/ { listing = 1; print; next }
        summary && listing && /^\t/ { print; next }
        summary { listing = 0; next }
        collecting { output[++n] = $0 }
        END { flush() }' "$1"
}

mkdir -p "$logs"

stage "Packages (scripts/install-deps.sh)"
bash scripts/install-deps.sh </dev/null >"$logs/packages.log" 2>&1 ||
    { tail -30 "$logs/packages.log"; die "installing the packages (the whole output: $logs/packages.log)"; }

# ---------------------------------------------------------------------------------------------
stage "Formatting (clang-format --dry-run --Werror over the tracked sources)"
# The sources are the files git tracks. A tree without git's records (an export made with git
# archive) or without git is checked over the C++ files found in it, the build folders left out.
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h' >"$logs/formatted-files"
else
    echo "   no git work tree here ($(command -v git >/dev/null && echo "no .git folder" || echo "git is not installed")):" \
        "checking the *.cpp and *.h files found in the tree instead, build folders left out"
    find . \( -path './build*' -o -path './out' -o -path './.*' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0 >"$logs/formatted-files"
fi
[ -s "$logs/formatted-files" ] || die "no C++ sources found to check"
if ! xargs -0 clang-format --dry-run --Werror <"$logs/formatted-files" >"$logs/formatting.log" 2>&1; then
    mapfile -t unformatted < <(sed -n -E 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' \
        "$logs/formatting.log" | sort -u)
    if [ "${#unformatted[@]}" -gt 0 ]; then
        printf '   %s\n' "${unformatted[@]}"
        die "${#unformatted[@]} source(s) not formatted (clang-format -i formats them; the differences: $logs/formatting.log)"
    fi
    tail -20 "$logs/formatting.log"
    die "clang-format could not check the sources (the whole output: $logs/formatting.log)"
fi

# ---------------------------------------------------------------------------------------------
# The Debug tree is built with clang, as the sanitizer trees are: with its precompiled copy of
# JUCE's headers a source compiles in less than half the time (GCC still builds the deliverables:
# scripts/run.sh, and the Windows stage with mingw-w64's GCC). The gallery and the benchmarks are
# left out: no test runs them (scripts/bench.sh builds its own).
stage "Debug build"
{
    CC=clang CXX=clang++ cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DTORVANE_BUILD_GALLERY=OFF -DTORVANE_BUILD_BENCH=OFF &&
        cmake --build build/debug -- -j "$jobs"
} >"$logs/debug-build.log" 2>&1 || { show_build_failure "$logs/debug-build.log"; die "Debug build"; }

# The Windows cross-build (and, on a new machine, its packages) runs from here on in the
# background at the lowest priority: the test stages below leave the cores idle about half the
# time (the tests wait for windows, timers and the display), and the cross-build takes only what
# they leave. The Windows stage waits for it. It runs in a session of its own (so that it can be
# stopped as a whole); where the kernel schedules each session as a group (autogroups), a nice
# value counts only inside its group, so the group itself is given the lowest priority too.
# shellcheck disable=SC2016
setsid bash -c '
    [ ! -w /proc/self/autogroup ] || echo 19 >/proc/self/autogroup 2>/dev/null
    exec nice -n 19 env TORVANE_JOBS="$1" bash scripts/build-windows.sh' _ "$jobs" </dev/null >"$logs/windows-build.log" 2>&1 &
windows_build=$!
trap 'kill -- -"$windows_build" 2>/dev/null' EXIT

stage "Debug tests (ctest under Xvfb)"
# The state-exchange tests need the other platform's blocks: the Windows stage runs them.
headless ctest --test-dir build/debug --output-on-failure -j "$jobs" -E '^CrossPlatformState\.' \
    >"$logs/debug-ctest.log" 2>&1
ctest_status=$?
ctest_report "$logs/debug-ctest.log"
result_line() { # <status pattern> <log>: names of the tests whose result line matches
    sed -n -E "s/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: (.*[^ .]) \.* *\*{0,3}($1).*/\1/p" "$2"
}
# A test disabled in its source (DISABLED_ prefix) is a developer's decision, not a skip: it is
# reported on its own line and fails nothing. "Not Run" without "(Disabled)" is a missing program.
mapfile -t ctest_skipped < <(result_line 'Skipped|Not Run +[0-9]' "$logs/debug-ctest.log")
ctest_disabled=$(result_line 'Not Run \(Disabled\)' "$logs/debug-ctest.log" | wc -l)
[ "$ctest_disabled" -eq 0 ] || echo "   $ctest_disabled disabled test(s) not run"
ctest_failed=$(result_line 'Failed|Timeout|Exception|SEGFAULT|Subprocess|Child' "$logs/debug-ctest.log" | wc -l)
# ctest failing without a failed test (no tests found, say) still fails the run.
if [ "$ctest_status" -ne 0 ] && [ "$ctest_failed" -eq 0 ]; then
    tail -20 "$logs/debug-ctest.log"
    ctest_failed=1
fi
count "Debug" "$(result_line 'Passed' "$logs/debug-ctest.log" | wc -l)" "$ctest_failed" \
    "${#ctest_skipped[@]}" "${ctest_skipped[@]}"

# ---------------------------------------------------------------------------------------------
# Sanitizer builds, with clang. Each builds only the unit tests (and the fuzzers); everything in
# them, JUCE included, is instrumented (cmake/Sanitizers.cmake).
# ---------------------------------------------------------------------------------------------

sanitizer_build() { # <folder> <address|thread> <targets> [extra cmake options...]
    {
        CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
            -DTORVANE_SANITIZER="$2" -DTORVANE_BUILD_BENCH=OFF "${@:4}" &&
            cmake --build "$1" --target $3 -- -j "$jobs"
    } >"$logs/$(basename "$1")-build.log" 2>&1 || { show_build_failure "$logs/$(basename "$1")-build.log"; die "$1 build"; }
}

# Counts a finished GoogleTest run's summary: <label> <log> <exit status>. Shown: each failed test
# with its own output, each skipped test's reason, and, when the program did not end as a passing
# run does (a crash, a sanitizer report, JUCE's leak report at exit), the end of what it printed.
# A passing test's output stays in the log, whatever it printed. The JUCE assertions that passing
# tests printed are listed in <log>.assertions, one a line (place and test), for the stage's note.
gtest_count() {
    local label=$1 log=$2 status=$3
    local leaked=0
    ! grep -q 'Leaked objects detected' "$log" || leaked=1

    rm -f "$log.assertions"
    awk -v logname="$log" -v status="$status" -v leaked="$leaked" -v notes="$log.assertions" "$awk_show"'
        /^\[ RUN      \] / { running = 1; test = substr($0, 14); n = 0; next }
        running && /^\[       OK \] / {
            for (i = 1; i <= n; i++)
                if (match(output[i], /JUCE Assertion failure in [^ ]+/))
                    print substr(output[i], RSTART + 26, RLENGTH - 26) "\t" test >notes
            running = 0
            next
        }
        running && /^\[  FAILED  \] / {
            print "[ RUN      ] " test
            show(output, n, 30, logname)
            print
            running = 0
            next
        }
        running && /^\[  SKIPPED \] / {
            for (i = 1; i <= n && output[i] !~ /: Skipped$/; i++)
                ;
            for (j = i; j <= n && j < i + 10; j++)
                print output[j]
            print
            running = 0
            next
        }
        running { output[++n] = $0; next }
        !/^\[-+\]|^\[=+\]|^\[  PASSED  \]|^JUCE v[0-9.]+$|^Note: This is test shard [0-9]+ of [0-9]+\.$|^$/ {
            after[++m] = $0
        }
        END {
            if (running && status != 0) {
                print "[ RUN      ] " test
                show(output, n, 40, logname)
                print "   (the program ended inside " test ")"
            }
            if (status != 0 || leaked)
                show(after, m, 40, logname)
        }' "$log"

    local ok fail skip
    ok=$(sed -n -E 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -1)
    fail=$(sed -n -E 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' "$log" | tail -1)
    skip=$(sed -n -E 's/^\[  SKIPPED \] ([0-9]+) tests?, listed below.*/\1/p' "$log" | tail -1)
    mapfile -t names < <(sed -n -E 's/^\[  SKIPPED \] ([^ ]+)$/\1/p' "$log")

    # A crash or a sanitizer report ends the binary before its summary, and JUCE objects left alive
    # at the end (as the Debug tree's ctest counts them): one failure at least.
    if { [ "$status" -ne 0 ] || [ "$leaked" -eq 1 ]; } && [ -z "$fail" ]; then
        fail=1
    fi

    count "$label" "${ok:-0}" "${fail:-0}" "${skip:-0}" "${names[@]}"
}

# One line on the JUCE assertions that passing tests printed, if any: <log prefix>. JUCE's debug
# checks log a line and carry on; a test that expects one captures it (it is not printed), and
# the tests check their results whatever JUCE logged, so these count as no failure. The line says
# where they fired and in which tests, so that a new one is seen.
assertion_note() {
    local prefix=$1
    cat "$prefix"-*.log.assertions 2>/dev/null >"$prefix.assertions"
    [ -s "$prefix.assertions" ] || return 0
    local total places tests
    total=$(wc -l <"$prefix.assertions")
    places=$(cut -f1 "$prefix.assertions" | sort | uniq -c | sort -rn |
        awk '{ printf "%s%s x%d", (NR > 1 ? ", " : ""), $2, $1 }')
    tests=$(cut -f2 "$prefix.assertions" | sort -u |
        awk '{ n++; if (n <= 3) printf "%s%s", (n > 1 ? ", " : ""), $0 } END { if (n > 3) printf " and %d more", n - 3 }')
    echo "   note: $total JUCE assertion(s) in tests that passed (JUCE logs a failed debug check and carries" \
        "on; the tests check the results, so these fail nothing): $places, in $tests; the lines: $prefix-*.log"
}

# Runs a GoogleTest binary dealt out over four shards per core, as many side by side as there are
# cores, on one display, and counts each shard: <label> <log prefix> <command...>. Every test still
# runs once, in a process with others (ctest's parallel runs already share the display and the
# files: the tests do not depend on running alone). Four per core, so that a shard holding one of
# the few long tests does not leave a core idle at the end.
sharded_gtest_run() {
    local label=$1 prefix=$2 shards=$((jobs * 4)) shard
    rm -f "$prefix"-*.log "$prefix"-*.status "$prefix"-*.log.assertions
    # shellcheck disable=SC2016
    headless bash -c '
        shards=$1 parallel=$2 prefix=$3
        shift 3
        for ((shard = 0; shard < shards; shard++)); do
            while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
                wait -n
            done
            (
                GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "$@" >"$prefix-$shard.log" 2>&1
                echo $? >"$prefix-$shard.status"
            ) &
        done
        wait' _ "$shards" "$jobs" "$prefix" "${@:3}"

    for ((shard = 0; shard < shards; shard++)); do
        gtest_count "$label-$((shard + 1))/$shards" "$prefix-$shard.log" "$(cat "$prefix-$shard.status" 2>/dev/null || echo 1)"
    done

    assertion_note "$prefix"
}

# The sanitizers name functions in their reports through llvm-symbolizer (package llvm-14, which
# installs it under its own folder only).
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_SYMBOLIZER_PATH=$symbolizer

stage "AddressSanitizer and UBSan: build"
sanitizer_build build/asan address \
    "TorvaneTests TorvaneStateReaderFuzzer TorvaneStateFuzzer TorvaneProcessFuzzer TorvaneComponentStateFuzzer" \
    -DTORVANE_BUILD_FUZZ=ON

stage "AddressSanitizer and UBSan: unit tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer \
    sharded_gtest_run "ASan" "$logs/asan-tests" build/asan/tests/TorvaneTests

# Each fuzzer starts from the seeds (real states and damaged blocks) and runs for a fixed time;
# any crash, sanitizer report, failed check or input that runs longer than the time-out (a reader
# that loops for ever) fails the run. Leak checks per input are off (a restore leaves a 100 ms
# notification timer pending, which libFuzzer would take for a leak); the process is still
# checked for leaks at its exit.
# Each run draws a new random seed, so that every CI run tries inputs no run has tried before; a
# finding is a fault in the code, never a flaky test. The seed is printed in the fuzzer's line:
# TORVANE_FUZZ_SEED=<seed> repeats a run's inputs (the corpus a run finds stays in build/asan/fuzz).
# The four run side by side for the time that gave each of the first three 30 seconds of one core
# (45 s on 2 cores): the component-state fuzzer shares that time rather than adding to it.
fuzz_start() { # <target> <seconds> [seed folders...]
    local name=$1 seconds=$2 dir=build/asan/fuzz/$1
    local seed=${TORVANE_FUZZ_SEED:-$(( (RANDOM << 15 | RANDOM) + 1 ))}
    rm -rf "$dir" && mkdir -p "$dir/corpus"
    echo "$seed" >"$dir/seed"
    (
        build/asan/tests/fuzz/"$name" -seed="$seed" -max_total_time="$seconds" -timeout=20 -detect_leaks=0 \
            -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "${@:3}" >"$logs/$name.log" 2>&1
        echo $? >"$dir/status"
    ) &
    fuzzers+=($!)
}

fuzz_check() { # <target> <seconds>
    local name=$1 seconds=$2 dir=build/asan/fuzz/$1 log=$logs/$1.log
    local seed status
    seed=$(cat "$dir/seed")
    status=$(cat "$dir/status" 2>/dev/null || echo 1)

    if [ "$status" -ne 0 ]; then
        tail -60 "$log"
        echo "   $name: seed $seed (TORVANE_FUZZ_SEED=$seed repeats it); the input is in $dir"
        count "$name" 0 1 0
        return
    fi

    local inputs rate
    inputs=$(sed -n -E 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log")
    rate=$(sed -n -E 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log")
    echo "   $name: ${inputs:-?} inputs in ${seconds} s, ${rate:-?} inputs/s, seed $seed"
    grep -E '^JUCE assertions reached by the inputs' "$log" | sed 's/^/   /' || true
    count "$name" 1 0 0
}

stage "Fuzzers (AddressSanitizer and UBSan)"
seeds=$PWD/build/asan/fuzz/seeds
rm -rf "$seeds" && mkdir -p "$(dirname "$seeds")"
(cd "$(dirname "$seeds")" && TORVANE_WRITE_SEEDS=seeds "$PWD/../tests/fuzz/TorvaneStateFuzzer" >/dev/null 2>&1) ||
    die "writing the fuzz seeds"
# Whole component states: the module's own saved states, and the blocks above as the module saves
# them once restored with its section behind them.
component_seeds=$PWD/build/asan/fuzz/component-seeds
rm -rf "$component_seeds"
(cd "$(dirname "$seeds")" && TORVANE_WRITE_SEEDS=component-seeds TORVANE_PROCESSOR_SEEDS=seeds \
    "$PWD/../tests/fuzz/TorvaneComponentStateFuzzer" >/dev/null 2>&1) || die "writing the component-state seeds"
fuzz_seconds=$((30 * 3 / (jobs < 3 ? jobs : 3)))
fuzzers=()
fuzz_start TorvaneStateReaderFuzzer "$fuzz_seconds" "$seeds"
fuzz_start TorvaneStateFuzzer "$fuzz_seconds" "$seeds"
fuzz_start TorvaneProcessFuzzer "$fuzz_seconds"
fuzz_start TorvaneComponentStateFuzzer "$fuzz_seconds" "$component_seeds"
wait "${fuzzers[@]}"
for name in TorvaneStateReaderFuzzer TorvaneStateFuzzer TorvaneProcessFuzzer TorvaneComponentStateFuzzer; do
    fuzz_check "$name" "$fuzz_seconds"
done

# ---------------------------------------------------------------------------------------------
stage "ThreadSanitizer: build"
sanitizer_build build/tsan thread TorvaneTests

stage "ThreadSanitizer: unit tests"
# Without address-space randomisation: ThreadSanitizer's fixed memory layout clashes with the
# large mmap randomisation of recent kernels.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:external_symbolizer_path=$symbolizer \
    sharded_gtest_run "TSan" "$logs/tsan-tests" setarch "$(uname -m)" -R build/tsan/tests/TorvaneTests

# ---------------------------------------------------------------------------------------------
# Windows x64: the cross-built program and VST3 module, read back and run under Wine.
# ---------------------------------------------------------------------------------------------

stage "Windows x64: cross-build, built files, VST3 host and program under Wine"
if wait "$windows_build"; then
    bash scripts/test-windows.sh </dev/null >"$logs/windows.log" 2>&1
    windows_status=$?
else
    show_build_failure "$logs/windows-build.log" >"$logs/windows.log"
    windows_status=1
fi
trap - EXIT
grep -E '^   - ' "$logs/windows.log"
# The GoogleTest runs inside it count test by test; the program under Wine counts as one test.
windows_passed=$(sed -n -E 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$logs/windows.log" | awk '{ s += $1 } END { print s + 0 }')
windows_skipped=$(sed -n -E 's/^\[  SKIPPED \] ([0-9]+) tests?, listed below.*/\1/p' "$logs/windows.log" | awk '{ s += $1 } END { print s + 0 }')
mapfile -t windows_skip_names < <(sed -n -E 's/^\[  SKIPPED \] ([^ ]+)$/\1/p' "$logs/windows.log")
if [ "$windows_status" -eq 0 ]; then
    count "Windows" $((windows_passed + 1)) 0 "$windows_skipped" "${windows_skip_names[@]}"
else
    tail -60 "$logs/windows.log"
    count "Windows" "$windows_passed" 1 "$windows_skipped" "${windows_skip_names[@]}"
fi

# ---------------------------------------------------------------------------------------------
stage "Done"
echo "   passed/failed/skipped per run: ${breakdown[*]}"
echo "   seconds per stage (wall, CPU of its processes):"
printf '   %s\n' "${stage_timings[@]}"

status=0
if [ "${#unexpected_skips[@]}" -gt 0 ]; then
    echo "Skipped tests that must run on this machine:"
    printf '   %s\n' "${unexpected_skips[@]}"
    status=1
fi
[ "$failed" -eq 0 ] || status=1

echo "$passed passed, $failed failed, $skipped skipped"
exit $status
