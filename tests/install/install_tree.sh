#!/usr/bin/env bash
# cmake --install into a scratch prefix, move the tree, and check that the moved programs still find
# their data; the desktop file, icon and AppStream metadata must agree with each other and validate.
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FEJL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/moved"
tree=$scratch/moved
id=dk.kaldometer.Kaldometer

for f in bin/kaldometer bin/kaldometer-cli bin/kaldometer-modem; do
  [ -x "$tree/$f" ] || fail "$f is missing or not executable"
done
for f in share/kaldometer/takster.km2 share/kaldometer/15min.wav share/kaldometer/help/index.html share/kaldometer/help/en/index.html \
         share/kaldometer/html/1.htm share/kaldometer/html/en/1.htm share/kaldometer/translations/kaldometer_en.qm share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man1/kaldometer.1.gz share/man/man1/kaldometer-cli.1.gz share/man/man1/kaldometer-modem.1.gz \
         share/man/da/man1/kaldometer.1.gz share/man/da/man1/kaldometer-cli.1.gz share/man/da/man1/kaldometer-modem.1.gz; do
  [ -f "$tree/$f" ] || fail "$f is missing"
  [ ! -x "$tree/$f" ] || fail "$f is a data file but executable"
done
# man shows the English page where the locale names no language of its own (C.UTF-8 here) and the Danish
# one where it names Danish, as the program chooses its language, the Danish letters intact.
if command -v man >/dev/null; then
  [ "$(LANGUAGE= MANPATH=$tree/share/man man -w kaldometer-cli)" = "$tree/share/man/man1/kaldometer-cli.1.gz" ] ||
    fail "man does not find the English page in man1"
  [ "$(LANGUAGE=da MANPATH=$tree/share/man man -w kaldometer-cli)" = "$tree/share/man/da/man1/kaldometer-cli.1.gz" ] ||
    fail "man in Danish does not find the Danish page"
  danish=$(LANGUAGE=da MANPATH=$tree/share/man MANWIDTH=200 man kaldometer 2>/dev/null)
  grep -q 'tid og pris på hvert opkald' <<<"$danish" || fail "the Danish kaldometer page does not read as Danish"
fi
# The modules, loaded from there at their first use: the moved program finds its password module.
for m in kaldometer-lyd.so kaldometer-kode.so kaldometer-udskrift.so kaldometer-noeglering.so; do
  [ -f "$tree/lib/kaldometer/$m" ] || fail "lib/kaldometer/$m is missing"
done
# Data only where it belongs: nothing but the programs in bin/, no desktop file among the data.
[ "$(ls "$tree/bin" | sort | tr '\n' ' ')" = "kaldometer kaldometer-cli kaldometer-modem " ] ||
  fail "bin/ holds $(ls "$tree/bin")"
[ ! -e "$tree/share/kaldometer/kaldometer.desktop" ] || fail "the desktop file is among the data"

# The desktop file names the icon that the hicolor theme holds, in both sizes.
icon=$(sed -n 's/^Icon=//p' "$tree/share/applications/$id.desktop")
[ -n "$icon" ] || fail "the desktop file names no icon"
svg=$tree/share/icons/hicolor/scalable/apps/$icon.svg
png=$tree/share/icons/hicolor/48x48/apps/$icon.png
grep -q '<svg' "$svg" || fail "$svg is no SVG"
# PNG signature, then IHDR width and height as 32-bit big-endian numbers.
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 0 48 0 0 0 48" ] || fail "$png is not 48x48"

# The metadata launches the installed desktop file and validates offline.
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$tree/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not launch $id.desktop"
appstreamcli validate --no-net "$tree/share/metainfo/$id.metainfo.xml"
# Both languages: every text of the metadata in English and in Danish, every localised key of the
# desktop file with its Danish beside it.
meta=$tree/share/metainfo/$id.metainfo.xml
for tag in summary p li; do
  en=$(grep -c "<$tag>" "$meta" || true)
  da=$(grep -c "<$tag xml:lang=\"da\">" "$meta" || true)
  [ "$en" -gt 0 ] && [ "$en" = "$da" ] || fail "the metadata has $en <$tag> in English, $da in Danish"
done
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=" "$tree/share/applications/$id.desktop" && grep -q "^$key\[da\]=" "$tree/share/applications/$id.desktop" ||
    fail "the desktop file lacks $key or $key[da]"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tree/share/applications/$id.desktop"
fi

# The moved programs read the moved data: a scheme that only the moved schemes file holds is priced
# without --schemes, exactly as when the file is named.
cat "$source/data/takster.km2" > "$scratch/schemes.km2"
printf '\r\n[Takster\\Kun her]\r\nTaksttype=1\r\nOpkaldstakst=50\r\nTakst1=120\r\nDato=01.12.2026\r\n' \
  >> "$scratch/schemes.km2"
cp "$scratch/schemes.km2" "$tree/share/kaldometer/takster.km2"
args=(--scheme "Kun her" --date 2026-03-02 --start 10:00:00 --seconds 90)
export KALDOMETER_HOME=$scratch/home
# The moved modem tool hashes an entry's password through the moved password module.
"$tree/bin/kaldometer-modem" add-entry Modul --user u --password hemmelig >/dev/null ||
  fail "the moved kaldometer-modem could not hash a password"
named=$("$tree/bin/kaldometer-cli" price --schemes "$scratch/schemes.km2" "${args[@]}")
found=$("$tree/bin/kaldometer-cli" price "${args[@]}")
[ "$named" = "$found" ] || fail "the moved program priced $found, the named file $named"
[ "$found" -gt 50 ] || fail "a 90 s call priced at $found øre"
# The moved resident program finds the windows' English among the moved data.
KALDOMETER_NET=sim QT_QPA_PLATFORM=offscreen LANGUAGE=en KALDOMETER_DIALOG_ANSWER=ok \
  KALDOMETER_STATUS_DUMP="$scratch/status.txt" timeout 20 "$tree/bin/kaldometer" >"$scratch/kaldometer.log" 2>&1 &
km=$!
for _ in $(seq 100); do [ -s "$scratch/status.txt" ] && break; sleep 0.1; done
kill "$km" 2>/dev/null; wait "$km" || true
[ -s "$scratch/status.txt" ] || fail "the moved kaldometer did not start: $(cat "$scratch/kaldometer.log")"
! grep -q 'kaldometer_en.qm' "$scratch/kaldometer.log" || fail "the moved kaldometer found no English: $(cat "$scratch/kaldometer.log")"
echo "tree ok: $tree, price $found"
