#!/usr/bin/env bash
# Installs what is missing, builds the standalone program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF
cmake --build build/release --target Torvane_Standalone Torvane_VST3

app=build/release/Torvane_artefacts/Release/Standalone/Torvane
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: starting Torvane under Xvfb." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app"
fi
exec "$app"
