#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments go to cmake --build.
# Warnings stay warnings, so that a newer compiler's new ones do not stop the build; scripts/test.sh builds
# with KALDOMETER_WERROR=ON, which makes them errors (and stays so in that build folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
if [ "${KALDOMETER_WERROR:-}" = ON ]; then
  . "$root/scripts/werror.sh"
  test_build "$build" -S "$root" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
elif [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$build" "$@"
