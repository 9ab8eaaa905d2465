#!/usr/bin/env bash
# Soak test of crash recovery: N simulated calls, each ended by SIGKILL of the resident program at a
# random second, each recovered at the next start (the recovery question answered yes). Prints how many
# calls were recovered, lost or duplicated and the largest difference in seconds between a recovered
# call and the time it really ran; exits 1 on any loss or duplicate.
#   scripts/soak.sh N        (needs a build: scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
n=${1:?usage: soak.sh N}
longest=${KALDOMETER_SOAK_MAX_SECONDS:-8}

scratch=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
export KALDOMETER_HOME=$scratch/home KALDOMETER_NET=sim QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export KALDOMETER_STATUS_DUMP=$scratch/status.txt KALDOMETER_DIALOG_ANSWER=ok
export KALDOMETER_DIALOG_LOG=$scratch/dialogs.txt
calls=$scratch/calls/
mkdir -p "$calls"
cli() { "$build/kaldometer-cli" "$@" >/dev/null; }
cli reg import "$root/data/takster.km2"
cli reg set Start Opkaldsmappe "$calls"
cli reg set Start ISDN 1
cli reg set Start Forbindelse Net
cli reg set Start BUSekunder 1
"$build/kaldometer-modem" add-entry Net --isdn >/dev/null

now() { date +%s.%N; }
# Whole records in the data files; the Sek field (offset 110) of record k (0-based) across them.
records() { { cat "$calls"/km*.dat 2>/dev/null || true; } | wc -c | awk '{print int($1 / 148)}'; }
seconds_of() { cat "$calls"/km*.dat | od -An -tu2 -j $(($1 * 148 + 110)) -N2 | tr -d ' '; }
wait_for() { # condition, seconds
  local end=$(($(date +%s) + $2))
  until eval "$1"; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.1
  done
}
start() {
  : >"$KALDOMETER_STATUS_DUMP"
  "$build/kaldometer" >/dev/null 2>&1 &
  pid=$!
  wait_for 'grep -q Net "$KALDOMETER_STATUS_DUMP"' 20 || { echo "kaldometer did not start" >&2; exit 2; }
}

recovered=0 lost=0 duplicated=0 worst=0
ran=() # the seconds each call really ran, from the dial to the kill
start
for ((i = 0; i < n; i++)); do
  : >"$KALDOMETER_STATUS_DUMP"
  # On ISDN the charged time starts with the dial.
  dialed=$(now)
  "$build/kaldometer-modem" dial Net >/dev/null
  wait_for 'grep -q "Tilsluttet til Net" "$KALDOMETER_STATUS_DUMP"' 20 || { echo "no connection" >&2; exit 2; }
  sleep "$((RANDOM % longest + 1)).$((RANDOM % 10))"
  kill -KILL "$pid"
  killed=$(now)
  wait "$pid" 2>/dev/null || true
  pid=
  ran+=("$(awk -v a="$dialed" -v b="$killed" 'BEGIN {print b - a}')")
  "$build/kaldometer-modem" hangup Net >/dev/null || true
  before=$(records)
  start # asks about the call cut short and records it
  wait_for '[ "$(records)" -gt "$before" ]' 10 || true
  sleep 0.5 # a second record of the same call would show by now
  added=$(($(records) - before))
  echo "call $((i + 1)): ran ${ran[$i]} s, $added record(s)" >&2
  if [ "$added" -eq 0 ]; then
    lost=$((lost + 1))
  else
    recovered=$((recovered + 1))
    [ "$added" -eq 1 ] || duplicated=$((duplicated + added - 1))
    error=$(awk -v s="$(seconds_of $(($(records) - 1)))" -v r="${ran[$i]}" 'BEGIN {d = s - r; print d < 0 ? -d : d}')
    worst=$(awk -v a="$worst" -v b="$error" 'BEGIN {print (b > a) ? b : a}')
  fi
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

printf 'soak: %d calls: recovered %d, lost %d, duplicated %d, largest error %.1f s\n' \
  "$n" "$recovered" "$lost" "$duplicated" "$worst"
[ "$lost" -eq 0 ] && [ "$duplicated" -eq 0 ]
