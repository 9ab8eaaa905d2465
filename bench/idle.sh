#!/usr/bin/env bash
# CPU time and peak memory of the resident program over a stretch of idle time with no connection.
# Offscreen, on the simulated network, in a temporary KALDOMETER_HOME.
#
#   bash bench/idle.sh [seconds]          (default 60; KALDOMETER_BUILD picks the build folder)
#
# Goals: at most 0.1 s of CPU per minute, RSS at most 60 MB. Exit status 1 when a goal is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
seconds="${1:-60}"
program="$build/kaldometer"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }

home=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

# Ticks of user + system time (fields 14 and 15 of /proc/<pid>/stat; the name may hold spaces).
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
hz=$(getconf CLK_TCK)

# A tariff scheme for the demo entry, so that no question waits at start.
env KALDOMETER_HOME="$home" KALDOMETER_NET=sim "$build/kaldometer-cli" reg import "$root/data/takster.km2" >/dev/null

KALDOMETER_HOME="$home" KALDOMETER_NET=sim QT_QPA_PLATFORM=offscreen "$program" 2>/dev/null &
pid=$!
# Let start-up finish (its run-log record is written), then measure idle time only.
for _ in $(seq 1 100); do
    [ -s "$home/data/kmss" ] && break
    sleep 0.1
done
sleep 2
start=$(ticks "$pid")
sleep "$seconds"
end=$(ticks "$pid")
hwm_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")

cpu=$(awk -v t=$((end - start)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')
per_minute=$(awk -v c="$cpu" -v s="$seconds" 'BEGIN { printf "%.3f", c * 60 / s }')
peak_mb=$(awk -v k="$hwm_kb" 'BEGIN { printf "%.1f", k / 1024 }')
rss_mb=$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "idle ${seconds} s: CPU ${cpu} s (${per_minute} s per minute), peak RSS ${peak_mb} MB, RSS now ${rss_mb} MB"

ok=0
awk -v c="$per_minute" 'BEGIN { exit !(c <= 0.1) }' || { echo "CPU goal missed (<= 0.1 s per minute)"; ok=1; }
awk -v m="$peak_mb" 'BEGIN { exit !(m <= 60) }' || { echo "memory goal missed (<= 60 MB)"; ok=1; }
exit $ok
