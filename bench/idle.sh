#!/usr/bin/env bash
# How often the resident program wakes and how much CPU it takes, first idle with no connection, then
# during a connected call on the simulated network, in the same window as its limit there: bench/tick_anchor,
# a daemon-like loop that wakes every second and makes the two texts a meter shows. Peak memory.
# Offscreen, in a temporary KALDOMETER_HOME.
#
#   bash bench/idle.sh [seconds]     (or IDLE_SECONDS=20; default 120 s for each window;
#                                     KALDOMETER_BUILD picks the build folder)
#
# Wake-ups are the context switches of all the program's threads (voluntary and not, from
# /proc/<pid>/task/*/status); CPU is their run time (/proc/<pid>/task/*/schedstat).
# Goals: idle at most 0.5 wake-ups per second and 0.01 s of CPU per minute; during a connected call at
# most 1.2 wake-ups per second and 0.01 s of CPU per minute; RSS at most 60 MB. Exit status 1 when one is
# missed. The anchor's figures are printed beside the program's, and the ratio of the two.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
seconds="${1:-${IDLE_SECONDS:-120}}"
program="$build/kaldometer"
modem="$build/kaldometer-modem"
anchor="$build/tick_anchor"
for p in "$program" "$modem" "$anchor" "$build/startup_probe"; do
    [ -x "$p" ] || { echo "no $p: build first" >&2; exit 2; }
done

home=$(mktemp -d)
pid=
anchor_pid=
cleanup() {
    [ -n "$anchor_pid" ] && kill -TERM "$anchor_pid" 2>/dev/null && wait "$anchor_pid" 2>/dev/null || true
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

source "$root/bench/measure.sh"

modem_tool() { KALDOMETER_HOME="$home" "$modem" "$@"; }

# No question waits at start, as for a user past the first day: a tariff scheme for the demo entry, a
# period of more than one day, and a first run (its welcome answered) that makes the settings. A box left
# open would keep the program in its modal loop through the measuring.
export KALDOMETER_HOME="$home" KALDOMETER_NET=sim QT_QPA_PLATFORM=offscreen
"$build/kaldometer-cli" reg import "$root/data/takster.km2" >/dev/null
"$build/kaldometer-cli" reg set-date Start StartDato "$(date +%Y-%m-01)" >/dev/null
"$build/kaldometer-cli" reg set-date Start SlutDato "$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%F)" >/dev/null
KALDOMETER_DIALOG_LOG="$home/first.log" KALDOMETER_DIALOG_ANSWER=no KALDOMETER_EXIT_WHEN_SHOWN="$home/mark" \
    timeout 30 "$build/startup_probe" "$home/mark" "$program" >/dev/null 2>&1

KALDOMETER_DIALOG_LOG="$home/dialogs.log" "$program" 2>/dev/null &
pid=$!
# Let start-up finish (its run-log record is written), then measure idle time only.
settled
read -r idle_wakeups idle_cpu < <(measure "$pid")

# A call dialed by another program, measured once it is connected.
modem_tool dial "Demo Internet" >/dev/null
for _ in $(seq 1 200); do
    modem_tool status | grep -q $'\t8192\t' && break
    sleep 0.1
done
modem_tool status | grep -q $'\t8192\t' || { echo "the call did not connect" >&2; exit 2; }
"$anchor" &
anchor_pid=$!
sleep 2
read -r call_wakeups call_cpu anchor_wakeups anchor_cpu < <(measure "$pid" "$anchor_pid")
modem_tool hangup "Demo Internet" >/dev/null || true

peak_mb=$(peak_mb "$pid")
if [ -s "$home/dialogs.log" ]; then
    echo "a message box was shown while measuring, so the figures are not a user's:" >&2
    cat "$home/dialogs.log" >&2
    exit 2
fi
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

printf '%-22s %14s %14s   %s\n' "${seconds} s window" "wake-ups/s" "CPU s/minute" "goal"
printf '%-22s %14s %14s   %s\n' "idle" "$idle_wakeups" "$idle_cpu" "<= 0.5 wake-ups/s, <= 0.01 s/minute"
printf '%-22s %14s %14s   %s\n' "connected call" "$call_wakeups" "$call_cpu" "<= 1.2 wake-ups/s, <= 0.01 s/minute"
printf '%-22s %14s %14s   %s\n' "  anchor, same window" "$anchor_wakeups" "$anchor_cpu" "a 1 s daemon-like loop"
printf '%-22s %14s %14s\n' "  call / anchor" "$(ratio "$call_wakeups" "$anchor_wakeups")" \
    "$(ratio "$call_cpu" "$anchor_cpu")"
echo "peak RSS ${peak_mb} MB (goal <= 60 MB)"

ok=0
awk -v w="$idle_wakeups" 'BEGIN { exit !(w <= 0.5) }' || { echo "idle wake-up goal missed"; ok=1; }
awk -v c="$idle_cpu" 'BEGIN { exit !(c <= 0.01) }' || { echo "idle CPU goal missed"; ok=1; }
awk -v w="$call_wakeups" 'BEGIN { exit !(w <= 1.2) }' || { echo "call wake-up goal missed"; ok=1; }
awk -v c="$call_cpu" 'BEGIN { exit !(c <= 0.01) }' || { echo "call CPU goal missed"; ok=1; }
awk -v m="$peak_mb" 'BEGIN { exit !(m <= 60) }' || { echo "memory goal missed"; ok=1; }
exit $ok
