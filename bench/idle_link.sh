#!/usr/bin/env bash
# bench/idle.sh on the kernel-link network: how often the resident program wakes and how much CPU it takes,
# idle with no link, then during a connected call on a veth link named like pppd's, in a network namespace
# of its own (root). The same goals as bench/idle.sh: the netlink thread must add nothing while no link
# changes.
#
#   bash bench/idle_link.sh [seconds]     (or IDLE_SECONDS=20; default 120 s for each window)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
seconds="${1:-${IDLE_SECONDS:-120}}"
program="$build/kaldometer"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "needs root (a network namespace)" >&2; exit 2; }
if [ -z "${KM_LINK_NETNS:-}" ]; then
    KM_LINK_NETNS=1 exec unshare --net bash "$0" "$@"
fi
ip link set lo up

home=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

source "$root/bench/measure.sh"

mkdir -p "$home/peers"
printf 'noauth\n' >"$home/peers/Udbyder"
env KALDOMETER_HOME="$home" "$build/kaldometer-cli" reg import "$root/data/takster.km2" >/dev/null
env KALDOMETER_HOME="$home" "$build/kaldometer-cli" bind ppp0 --standard TeleDanmark >/dev/null

KALDOMETER_HOME="$home" KALDOMETER_NET=link KALDOMETER_PPP_PEERS="$home/peers" KALDOMETER_PPP_RUN="$home" \
    QT_QPA_PLATFORM=offscreen "$program" 2>/dev/null &
pid=$!
settled
read -r idle_wakeups idle_cpu < <(measure "$pid")

ip link add ppp0 type veth peer name p-ppp0
ip link set p-ppp0 up
ip addr add 10.9.0.1/32 dev ppp0
ip link set ppp0 up
sleep 2
read -r call_wakeups call_cpu < <(measure "$pid")
ip link del ppp0

peak_mb=$(peak_mb "$pid")
call_beyond=$(awk -v w="$call_wakeups" 'BEGIN { printf "%.2f", w - 1 }')

printf '%-16s %14s %14s   %s\n' "${seconds} s window" "wake-ups/s" "CPU s/minute" "goal"
printf '%-16s %14s %14s   %s\n' "idle" "$idle_wakeups" "$idle_cpu" "<= 0.5 wake-ups/s, <= 0.01 s/minute"
printf '%-16s %14s %14s   %s\n' "connected call" "$call_wakeups" "$call_cpu" \
    "<= 2 wake-ups/s beyond the 1 s tick (here ${call_beyond})"
echo "peak RSS ${peak_mb} MB (goal <= 60 MB)"

ok=0
awk -v w="$idle_wakeups" 'BEGIN { exit !(w <= 0.5) }' || { echo "idle wake-up goal missed"; ok=1; }
awk -v c="$idle_cpu" 'BEGIN { exit !(c <= 0.01) }' || { echo "idle CPU goal missed"; ok=1; }
awk -v w="$call_beyond" 'BEGIN { exit !(w <= 2) }' || { echo "call wake-up goal missed"; ok=1; }
awk -v m="$peak_mb" 'BEGIN { exit !(m <= 60) }' || { echo "memory goal missed"; ok=1; }
exit $ok
