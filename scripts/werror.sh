# Sourced by the test scripts. test_build DIR CMAKE-ARGS...: configures DIR once with the arguments and
# warnings as errors; a DIR configured before without them gets them (its other settings stay).
test_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake "$@" -B "$dir" -DKALDOMETER_WERROR=ON >/dev/null
  elif ! grep -qx 'KALDOMETER_WERROR:BOOL=ON' "$dir/CMakeCache.txt"; then
    cmake -B "$dir" -DKALDOMETER_WERROR=ON >/dev/null
  fi
}
