#!/usr/bin/env bash
# The man pages format without a warning, and the page of kaldometer-cli describes every command the
# program lists in its help, in both languages.
set -euo pipefail
build=$1
pages=$2
fail() { echo "FEJL: $*" >&2; exit 1; }
# English in $pages, Danish in $pages/da: the same pages, each formatting without a warning (through
# preconv, as man reads them), the Danish ones saying they are UTF-8 so that man shows their letters.
[ "$(cd "$pages" && ls *.1)" = "$(cd "$pages/da" && ls *.1)" ] || fail "the Danish man pages are not the English ones"
for page in "$pages"/*.1 "$pages"/da/*.1; do
  warnings=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
for page in "$pages"/da/*.1; do
  head -1 "$page" | grep -q 'coding: UTF-8' || fail "$page does not say it is UTF-8"
done
# Command names are the first word of the help's unindented lines after "Kommandoer:".
commands=$("$build/kaldometer-cli" --help | sed -n '/^Kommandoer:/,$p' | grep -v '^Kommandoer:' | grep -v '^[[:space:]]' |
  grep -v '^$' | awk '{print $1 == "kaldometer-cli" ? $2 : $1}' | sort -u)
[ -n "$commands" ] || fail "kaldometer-cli --help lists no command"
for c in $commands; do
  for page in "$pages/kaldometer-cli.1" "$pages/da/kaldometer-cli.1"; do
    grep -q "^\.B $c\$" "$page" || fail "$page does not describe $c"
  done
done
# The same for kaldometer-modem, whose usage lists "  kaldometer-modem COMMAND ...".
modem=$("$build/kaldometer-modem" --help 2>&1 | awk '$1 == "kaldometer-modem" {print $2}' | sort -u || true)
[ -n "$modem" ] || fail "kaldometer-modem --help lists no command"
for c in $modem; do
  for page in "$pages/kaldometer-modem.1" "$pages/da/kaldometer-modem.1"; do
    grep -Eq "^\.BI? $c( |\$)" "$page" || fail "$page does not describe $c"
  done
done
echo "man pages ok: $(echo $commands) / $(echo $modem)"
