#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg into this machine, runs the installed command line
# program and removes the package again. Needs root; exits 77 (skipped) with the reason otherwise.
set -euo pipefail
build=$1
source=$2
fail() { echo "FEJL: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: dpkg -i needs root" >&2
  exit 77
fi
command -v dpkg >/dev/null || { echo "skipped: no dpkg on this machine" >&2; exit 77; }
if [[ "$(dpkg-query -W -f='${Status}' kaldometer 2>/dev/null || true)" == *"install ok installed"* ]]; then
  echo "skipped: a kaldometer package is installed already; it is left alone" >&2
  exit 77
fi

scratch=$(mktemp -d)
# Several checkouts on one machine may run this at once: one package test at a time.
exec 9>/tmp/kaldometer-package-test.lock
flock -w 900 9 || fail "another package test holds the lock"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    dpkg -r kaldometer >/dev/null || echo "dpkg -r kaldometer failed" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/kaldometer_*.deb)

# Dependencies came from the binaries: the Qt, SQLite and sodium libraries they link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libsqlite3-0 libsodium23 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# The whole listing first: grep -q leaving early would break dpkg-deb's pipe.
listing=$(dpkg-deb -c "$deb")
grep -q './usr/share/kaldometer/takster.km2$' <<<"$listing" || fail "the package holds no takster.km2"

# dpkg waits for no lock of its own; another installation may hold it for a moment.
for _ in $(seq 60); do
  if dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1; then installed=1; break; fi
  grep -q 'lock' "$scratch/dpkg.log" || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i failed"; }
  sleep 2
done
[ "$installed" = 1 ] || fail "dpkg stayed locked"

export KALDOMETER_HOME=$scratch/home
help=$(/usr/bin/kaldometer-cli --help)
grep -q '^Kommandoer:' <<<"$help" || fail "the installed kaldometer-cli --help"
price=$(/usr/bin/kaldometer-cli price --scheme TeleDanmark --date 2000-03-13 --start 19:00:00 --seconds 3600)
expected=$("$build/kaldometer-cli" price --schemes "$source/data/takster.km2" --scheme TeleDanmark \
  --date 2000-03-13 --start 19:00:00 --seconds 3600 2>/dev/null || true)
[ -n "$price" ] && [ "$price" = "$expected" ] || fail "the installed program priced $price, the build $expected"

dpkg -r kaldometer >/dev/null
installed=0
[ ! -e /usr/bin/kaldometer-cli ] || fail "dpkg -r left /usr/bin/kaldometer-cli"
echo "package ok: $(basename "$deb"), price $price, Depends: $depends"
