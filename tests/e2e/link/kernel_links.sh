#!/usr/bin/env bash
# The resident program on the kernel-link network: real kernel links in a network namespace of this test's
# own, veth pairs named as pppd names its interfaces, brought up and down by the test or by a fake pon and
# poff on the path. Exits 77 (skipped) with the reason where that cannot be set up.
#
# Usage: kernel_links.sh BUILD_DIR DATA_DIR
set -uo pipefail

build=${1:?build folder}
data=${2:?data folder}
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

if [ -z "${KM_LINK_NETNS:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "needs root (a network namespace)"
    for tool in ip unshare; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    unshare --net true 2>/dev/null || skip "cannot create a network namespace here"
    KM_LINK_NETNS=1 exec unshare --net bash "$0" "$@"
fi
ip link set lo up
ip link add kmprobe0 type veth peer name kmprobe1 2>/dev/null || skip "cannot create a veth pair"
ip link del kmprobe0

t=$(mktemp -d /tmp/km-link.XXXXXX)
km_pid=
failures=0
cleanup() {
    [ -n "$km_pid" ] && kill "$km_pid" 2>/dev/null && wait "$km_pid" 2>/dev/null
    [ -n "${KM_LINK_KEEP:-}" ] && echo "kept $t" || rm -rf "$t"
}
trap cleanup EXIT

mkdir -p "$t/peers" "$t/run" "$t/bin" "$t/home" "$t/calls"
# A link as pppd makes it: the interface, its address, up. The far end of the veth pair is up too.
link_up() { # interface
    ip link add "$1" type veth peer name "p-$1" && ip link set "p-$1" up &&
        ip addr add 10.9.0.1/32 dev "$1" && ip link set "$1" up
}
# The fake pon: the peer's file tells it which interface to make ("#link ppp0") or the status to fail
# with ("#exit 8"); it writes pppd's pid file for the link, as pppd does with linkname.
cat >"$t/bin/pon" <<PON
#!/bin/bash
peer=\$1
status=\$(sed -n 's/^#exit //p' "$t/peers/\$peer")
[ -n "\$status" ] && exit "\$status"
if=\$(sed -n 's/^#link //p' "$t/peers/\$peer")
printf '%s\n%s\n' \$\$ "\$if" >"$t/run/ppp-\$peer.pid"
$(declare -f link_up)
link_up "\$if"
PON
cat >"$t/bin/poff" <<POFF
#!/bin/bash
if=\$(sed -n 2p "$t/run/ppp-\$1.pid") && rm -f "$t/run/ppp-\$1.pid" && ip link del "\$if"
POFF
chmod +x "$t/bin/pon" "$t/bin/poff"
printf 'noauth\n#link ppp5\n' >"$t/peers/Udbyder"
printf 'noauth\n#exit 8\n' >"$t/peers/Optaget"
export PATH="$t/bin:$PATH"

home=$t/home
dump=$t/status.txt
export KALDOMETER_HOME=$home
cli() { "$build/kaldometer-cli" "$@"; }
cli reg import "$data/takster.km2" >/dev/null
cli reg set Start Opkaldsmappe "$t/calls/"
cli reg set Start ISDN 0 # a link's call is charged from its first state all the same
cli reg set Start Forbindelse Udbyder
for name in Udbyder Optaget ppp0 ppp1 ppp2; do
    cli bind "$name" --standard TeleDanmark >/dev/null
done

km_env=(KALDOMETER_NET=link KALDOMETER_PPP_PEERS="$t/peers" KALDOMETER_PPP_RUN="$t/run"
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 KALDOMETER_STATUS_DUMP="$dump" KALDOMETER_DIALOG_ANSWER=ok)
start_km() {
    env "${km_env[@]}" "$build/kaldometer" "$@" >>"$t/kaldometer.log" 2>&1 &
    km_pid=$!
}
all_calls() { for f in "$t"/calls/km*.dat; do [ -f "$f" ] && cli calls "$f"; done; }
last_record() { all_calls | tail -1 | awk -F'\t' '{print $9, $10, $4}'; }
named() { [ "$(last_record | cut -d' ' -f3-)" = "$1" ]; }
price_of() { # date, start, seconds
    cli price --schemes "$data/takster.km2" --scheme TeleDanmark --date "$1" --start "$2" --seconds "$3"
}
# Every recorded call at the price kaldometer-cli gives for its date, start and seconds. A record keeps its
# start to the minute: either end of that minute will do (they differ only where a tariff period begins).
all_priced_right() {
    local ok=0 date start sek oere
    while read -r date start sek oere; do
        [ "$(price_of "$date" "$start:00" "$sek")" = "$oere" ] || [ "$(price_of "$date" "$start:59" "$sek")" = "$oere" ] ||
            { echo "  $date $start ${sek}s: $oere øre, not $(price_of "$date" "$start:00" "$sek")"; ok=1; }
    done < <(all_calls | awk -F'\t' '{print $2, $3, $9, $10}')
    return $ok
}
# The last call at the price kaldometer-cli gives, from the start its backup keeps to the second.
last_priced_right() {
    local sek oere start
    read -r sek oere _ <<<"$(last_record)"
    start=$(cli reg get SidsteOpkald Dato)
    [ "$(price_of "${start% *}" "${start#* }" "$sek")" = "$oere" ]
}
now() { date +%s.%N; }
since_s() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
charged_for() { # the last call's whole seconds fit a call of $1 seconds (measured around the commands)
    local sek
    read -r sek _ <<<"$(last_record)"
    awk -v s="$sek" -v e="$1" 'BEGIN { exit !(s <= e && s >= e - 1.5) }' || { echo "  charged $sek s"; return 1; }
}

echo "# the program started while a link is up"
link_up ppp0
start_km
wait_for 150 shows Udbyder || { echo "kaldometer did not start"; cat "$t/kaldometer.log"; exit 1; }
sleep 0.5
mark=$(lines)
ip link del ppp0
sleep 1
check "its end is shown" wait_for 20 shows "Afbrudt"
check "but that call is not metered" has_records 0

echo "# a dial by kaldometer --dial: pon brings the link up under the peer's name; poff ends it"
mark=$(lines)
began=$(now)
env "${km_env[@]}" "$build/kaldometer" --dial >>"$t/kaldometer.log" 2>&1 # handed to the running one
check "dialed and connected" wait_for 100 in_order "Ringer op til Udbyder..." "Tilsluttet til Udbyder"
sleep 2
poff Udbyder
lasted=$(since_s "$began")
check "one record" wait_for 50 has_records 1
check "of the peer" named Udbyder
check "charged from the link's appearance ($lasted s in all)" charged_for "$lasted"
check "the end in the status row" wait_for 20 in_order "Tilsluttet til Udbyder" "Udbyder afbrudt"
check "at the price kaldometer-cli gives" last_priced_right

echo "# a dial whose pppd fails"
stop_km
cli reg set Start Forbindelse Optaget
mark=$(lines)
start_km --dial
check "pppd's reason in the status row" wait_for 100 shows "1008 Opkaldsscriptet mislykkedes."
sleep 0.5
check "and no record" has_records 1

echo "# a link that appears and goes again without ever coming up (pppd gave up while negotiating)"
ip link add ppp3 type veth peer name p-ppp3
sleep 0.5
ip link del ppp3
sleep 1
check "is not charged" has_records 1

echo "# ten calls of a few milliseconds"
for _ in $(seq 10); do
    link_up ppp0
    sleep 0.005
    ip link del ppp0
done
check "ten records more" wait_for 50 has_records 11
check "of that link" named ppp0

echo "# an interface removed in the middle of a call"
mark=$(lines)
began=$(now)
link_up ppp1
sleep 2
ip link del ppp1
lasted=$(since_s "$began")
check "one record more" wait_for 50 has_records 12
check "of that link" named ppp1
check "charged for the whole call ($lasted s)" charged_for "$lasted"
check "at the price kaldometer-cli gives" last_priced_right

echo "# two links at once"
mark=$(lines)
link_up ppp1
sleep 0.5
link_up ppp2
check "the second is announced beside the first" wait_for 50 shows "Anden forbindelse ppp2: Tilsluttet"
sleep 0.5
ip link del ppp2
check "the second, ended first, recorded on its own" wait_for 50 has_records 13
check "under its own name" named ppp2
sleep 0.5
ip link del ppp1
check "then the first" wait_for 50 has_records 14
check "under its own name" named ppp1

check "every call at the price kaldometer-cli gives" all_priced_right

if [ "$failures" -ne 0 ]; then
    echo "--- status lines"; cat "$dump"
    echo "--- calls"; all_calls
    echo "--- kaldometer"; tail -20 "$t/kaldometer.log"
    exit 1
fi
