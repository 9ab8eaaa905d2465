#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${KALDOMETER_BUILD:-$root/build}"
cd "$build"
# Widgets in the tests draw offscreen; no display is needed.
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
