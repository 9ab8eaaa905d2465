#!/usr/bin/env bash
# Builds the test programs that run threads with clang's ThreadSanitizer and runs their threaded tests:
# the connection tracer and its hand-over to the UI thread, the simulated network's notifier and its file
# shared between instances. Fails on any report; the only suppressions are in tests/tsan/suppressions.txt,
# each with the reason it is no race. The NetworkManager and modem tool tests start their helpers with
# QProcess, whose clone() this sanitizer's runtime cannot follow (it stops in its fork handler), so they
# are not among them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_TSAN_BUILD:-$root/build-tsan}"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKALDOMETER_TSAN=ON -DKALDOMETER_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tests_app tests_platform kaldometer-modem
# exitcode: a report fails the test even when the test itself passed.
export TSAN_OPTIONS="suppressions=$root/tests/tsan/suppressions.txt second_deadlock_stack=1 exitcode=66"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300 \
  -R '^(app\.(TraceFixture|ConnTrace)|platform\.(QtUiInvoker|SimNet)\.)')
