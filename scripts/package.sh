#!/usr/bin/env bash
# Sets up, builds the Debian package (build/kaldometer_<version>_<arch>.deb) and installs it with dpkg.
# KALDOMETER_NO_INSTALL=1 builds the package only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${KALDOMETER_BUILD:-$root/build}"
cmake --build "$build" --target package
deb=$(ls -t "$build"/kaldometer_*.deb | head -n 1)
echo "$deb"
if [ "${KALDOMETER_NO_INSTALL:-0}" != 1 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" dpkg -i "$deb"
fi
