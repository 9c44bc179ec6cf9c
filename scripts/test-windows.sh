#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds the Windows deliverables and the Windows
# VST3 test host (scripts/build-windows.sh), reads the built files back (exports, imports,
# resources, that they ship stripped), runs the VST3 host checks and the standalone program under Wine on Xvfb, and
# exchanges state blocks between the Linux and the Windows module in both directions.
# Uses the test host and state tool of a Linux build tree: TORVANE_LINUX_TREE if set, else
# build/debug (the tree the test command has built, so they are up to date there), configured
# here if missing. They are built here if they are not up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TORVANE_JOBS:-$(nproc)}
linux=${TORVANE_LINUX_TREE:-build/debug}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

# The stage's own lines (the test command prints these, and none of the tools' output).
step() {
    echo "   - $1 (${SECONDS}s into the Windows stage)"
}

step "Cross-build"
bash scripts/build-windows.sh

step "Linux tools for the cross checks"
[ -f "$linux/build.ninja" ] || cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$linux" --target StandaloneStateTool TorvaneHostTests -- -j "$jobs"

release=build/windows/Torvane_artefacts/Release
exe=$release/Standalone/Torvane.exe
module=$release/VST3/Torvane_64.vst3/Contents/x86_64-win/Torvane_64.vst3

step "Built files: exports, imports, resources, stripped"
bash tests/windows/check_binaries.sh "$exe" "$module"

# Xvfb starts over whenever its last client leaves, and refuses connections meanwhile: with
# -noreset a test opening its own connection between two others cannot meet that moment.
headless() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}

# Wine: a prefix of its own under the build tree, no Mono or Gecko installers, quiet.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=$PWD/build/windows/wine-host
if [ ! -d "$WINEPREFIX" ]; then
    wineboot --init >/dev/null 2>&1
fi

step "VST3 host checks under Wine, and state blocks between Linux and Windows"
exchange=$PWD/build/windows/state-exchange
rm -rf "$exchange" && mkdir -p "$exchange"
windows_exchange=$(winepath -w "$exchange")
# wineboot and winepath run without a display, and the Wine session they start keeps a desktop
# without one for a while: a program started in it could make no window ("no driver could be
# loaded") and then took 90 s to quit. Once that session has ended, the next program starts one
# on the test display.
wineserver -w
TORVANE_STATE_EXCHANGE=$exchange headless "$linux/tests/TorvaneHostTests" \
    --gtest_filter='CrossPlatformState.SavesABlockForTheOtherPlatform'
TORVANE_STATE_EXCHANGE=$windows_exchange headless wine build/windows/tests/windows/TorvaneHostTests.exe
TORVANE_STATE_EXCHANGE=$exchange headless "$linux/tests/TorvaneHostTests" \
    --gtest_filter='CrossPlatformState.LoadsTheBlocksOtherPlatformsSaved'
wineserver -k 2>/dev/null || true

step "The standalone program under Wine"
headless bash tests/windows/standalone_under_wine.sh "$exe" "$linux/tests/StandaloneStateTool" \
    "$PWD/build/windows/wine-standalone"

step "Windows stage passed"
