#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under the address and undefined-behaviour
# sanitizers and runs each for SECONDS (default 15), two at a time; fails on any crash, leak, undefined
# behaviour, broken promise or hang. New inputs go to a scratch folder, never into the seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-15}
shift || true
build="${KALDOMETER_FUZZ_BUILD:-$root/build-fuzz}"
. "$root/scripts/werror.sh"
# Optimised and with line tables as fuzzing builds usually are; one compilation per batch of files.
CC=clang-14 CXX=clang++-14 test_build "$build" -S "$root" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
  -DKALDOMETER_FUZZ=ON -DKALDOMETER_TESTS=OFF -DKALDOMETER_BENCH=OFF
cmake --build "$build" --target fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$root"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
  done
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The same language as the ctest runs (tests/CMakeLists.txt).
export LANGUAGE=da

run_one() {
  local t=$1
  mkdir -p "$scratch/$t/new" "$scratch/$t/crash"
  if "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$scratch/$t/crash/" "$scratch/$t/new" "$root/tests/fuzz/corpus/$t" \
       >"$scratch/$t/log" 2>&1; then
    echo "$t: ok, $(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t/log") runs"
  else
    echo "$t: FEJL"
    grep -v '^#[0-9]' "$scratch/$t/log" | tail -n 60
    for a in "$scratch/$t/crash"/*; do
      [ -e "$a" ] && { echo "input (base64):"; base64 "$a" | head -c 4000; echo; }
    done
    return 1
  fi
}
export -f run_one
export build seconds scratch root
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one {}'
