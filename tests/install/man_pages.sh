#!/usr/bin/env bash
# The man pages format without a warning, and the page of kaldometer-cli describes every command the
# program lists in its help.
set -euo pipefail
build=$1
pages=$2
fail() { echo "FEJL: $*" >&2; exit 1; }
for page in "$pages"/*.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
# Command names are the first word of the help's unindented lines after "Kommandoer:".
commands=$("$build/kaldometer-cli" --help | sed -n '/^Kommandoer:/,$p' | grep -v '^Kommandoer:' | grep -v '^[[:space:]]' |
  grep -v '^$' | awk '{print $1 == "kaldometer-cli" ? $2 : $1}' | sort -u)
[ -n "$commands" ] || fail "kaldometer-cli --help lists no command"
for c in $commands; do
  grep -q "^\.B $c\$" "$pages/kaldometer-cli.1" || fail "kaldometer-cli.1 does not describe $c"
done
# The same for kaldometer-modem, whose usage lists "  kaldometer-modem COMMAND ...".
modem=$("$build/kaldometer-modem" --help 2>&1 | awk '$1 == "kaldometer-modem" {print $2}' | sort -u || true)
[ -n "$modem" ] || fail "kaldometer-modem --help lists no command"
for c in $modem; do
  grep -Eq "^\.BI? $c( |\$)" "$pages/kaldometer-modem.1" || fail "kaldometer-modem.1 does not describe $c"
done
echo "man pages ok: $(echo $commands) / $(echo $modem)"
