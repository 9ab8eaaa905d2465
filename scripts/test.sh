#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest; then the core tests once more under the address
# and undefined-behaviour sanitizers (KALDOMETER_SKIP_SANITIZERS=1 leaves that out), and every reader of
# outside bytes under libFuzzer for 15 s each (KALDOMETER_SKIP_FUZZ=1 leaves that out); the threaded
# tests run under ThreadSanitizer (KALDOMETER_SKIP_TSAN=1 leaves that out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/werror.sh"
"$root/scripts/setup.sh"
# Every build of the tests treats warnings as errors.
KALDOMETER_WERROR=ON "$root/scripts/build.sh"
build="${KALDOMETER_BUILD:-$root/build}"
# Widgets in the tests draw offscreen; no display is needed.
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@")

if [ "${KALDOMETER_SKIP_SANITIZERS:-0}" != 1 ]; then
  asan="${KALDOMETER_ASAN_BUILD:-$root/build-asan}"
  # clang, the core library compiled in batches of files: a third of the time of a file-by-file build.
  CC=clang-14 CXX=clang++-14 test_build "$asan" -S "$root" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_UNITY_BUILD=ON -DKALDOMETER_ASAN=ON -DKALDOMETER_BENCH=OFF
  core_tests=(tests_common tests_settings tests_tariffs tests_metering tests_calllog tests_app)
  cmake --build "$asan" --target "${core_tests[@]}"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd "$asan" && ctest --output-on-failure -j "$(nproc)" --timeout 300 \
    -R '^(common|settings|tariffs|metering|calllog|app)\.')
fi

if [ "${KALDOMETER_SKIP_TSAN:-0}" != 1 ]; then
  bash "$root/scripts/tsan.sh"
fi

if [ "${KALDOMETER_SKIP_FUZZ:-0}" != 1 ]; then
  bash "$root/scripts/fuzz.sh" "${KALDOMETER_FUZZ_SECONDS:-15}"
fi
