#!/usr/bin/env bash
# Builds the test programs that run threads with clang's ThreadSanitizer and runs their threaded tests:
# the connection tracer and its hand-over to the UI thread, the NetworkManager watcher on its own thread,
# the kernel-link network's netlink thread,
# the simulated network's notifier and its file shared between instances and with the modem tool. Fails
# on any report; the only suppressions are in tests/tsan/suppressions.txt, each with the reason it is no
# race. Child processes start through posix_spawn (tests/support/Process.h): QProcess's vfork-style
# clone stops this runtime in its fork handler.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_TSAN_BUILD:-$root/build-tsan}"
. "$root/scripts/werror.sh"
# One compilation per batch of files, line tables only: what the reports need, at a part of the cost.
CC=clang-14 CXX=clang++-14 test_build "$build" -S "$root" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
  -DKALDOMETER_TSAN=ON -DKALDOMETER_BENCH=OFF
cmake --build "$build" --target tests_app tests_platform kaldometer-modem
# exitcode: a report fails the test even when the test itself passed.
# ignore_noninstrumented_modules: Qt is not instrumented (see the suppressions file).
export TSAN_OPTIONS="suppressions=$root/tests/tsan/suppressions.txt second_deadlock_stack=1 exitcode=66 \
ignore_noninstrumented_modules=1"
export QT_QPA_PLATFORM=offscreen
# This build holds only the threaded tests of these two programs (tests/CMakeLists.txt): all of them run.
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300 -R '^(app|platform)\.')
