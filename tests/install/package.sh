#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg into this machine, runs the installed command line
# program and purges the package again; a kaldometer package installed before is packed up first and put
# back afterwards. Needs root; exits 77 (skipped) with the reason otherwise.
set -euo pipefail
build=$1
source=$2
fail() { echo "FEJL: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: dpkg -i needs root" >&2
  exit 77
fi
command -v dpkg >/dev/null || { echo "skipped: no dpkg on this machine" >&2; exit 77; }

scratch=$(mktemp -d)
# Several checkouts on one machine may run this at once: one package test at a time.
exec 9>/tmp/kaldometer-package-test.lock
flock -w 900 9 || fail "another package test holds the lock"

status() { dpkg-query -W -f='${Status}' kaldometer 2>/dev/null || true; }

# The package as it is installed now, rebuilt from dpkg's own records of it (its files, its control
# fields and maintainer scripts), so that it can be put back as it was.
pack_installed() {
  local root=$scratch/before
  mkdir -p "$root/DEBIAN"
  while IFS= read -r f; do
    if [ -f "$f" ] || [ -L "$f" ]; then cp -a --parents "$f" "$root"; fi
  done < <(dpkg-query -L kaldometer)
  dpkg-query -s kaldometer | awk '
    /^[^ ]/ { skip = ($1 == "Status:" || $1 == "Conffiles:" || $1 == "Config-Version:") }
    !skip' >"$root/DEBIAN/control"
  local info
  info=$(dpkg-query --control-path kaldometer 2>/dev/null || true)
  for f in $info; do
    case $(basename "$f") in
      kaldometer.preinst | kaldometer.postinst | kaldometer.prerm | kaldometer.postrm | \
        kaldometer.conffiles | kaldometer.triggers | kaldometer.shlibs)
        cp "$f" "$root/DEBIAN/${f##*.}" ;;
    esac
  done
  dpkg-deb --root-owner-group --build "$root" "$scratch/before.deb" >/dev/null
}

before=""
if [[ "$(status)" == *"install ok installed"* ]]; then
  before_version=$(dpkg-query -W -f='${Version}' kaldometer)
  pack_installed || fail "the installed kaldometer $before_version could not be packed up to be put back"
  before=$scratch/before.deb
fi

installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    # Purged, not removed: a removed package stays in dpkg's records as "config-files".
    dpkg --purge kaldometer >/dev/null || echo "dpkg --purge kaldometer failed" >&2
  fi
  if [ -n "$before" ]; then
    dpkg -i "$before" >/dev/null || echo "the kaldometer installed before could not be put back: $before" >&2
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
for page in man/man1/kaldometer.1.gz man/da/man1/kaldometer.1.gz kaldometer/help/en/index.html kaldometer/html/en/1.htm; do
  grep -q "\./usr/share/$page\$" <<<"$listing" || fail "the package holds no $page"
done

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

dpkg --purge kaldometer >/dev/null
installed=0
[ ! -e /usr/bin/kaldometer-cli ] || fail "dpkg --purge left /usr/bin/kaldometer-cli"
left=$(status)
[ -z "$left" ] || [[ "$left" == *"not-installed"* ]] || fail "dpkg still records kaldometer: $left"
echo "package ok: $(basename "$deb"), price $price, Depends: $depends${before:+, the one installed before put back}"
