#!/usr/bin/env bash
# The resident program against the real NetworkManager daemon, isolated from the machine's own network:
# its own network namespace with a veth pair (the far end in a second namespace), its own system bus and
# its own configuration and state. Exits 77 (skipped) with the reason where that cannot be set up.
#
# Usage: real_networkmanager.sh BUILD_DIR DATA_DIR
set -uo pipefail

build=${1:?build folder}
data=${2:?data folder}
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

[ "$(id -u)" = 0 ] || skip "needs root (network namespaces)"
nm=$(command -v NetworkManager || true)
[ -n "$nm" ] || skip "the network-manager package is not installed"
for tool in nmcli dbus-daemon ip unshare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

t=$(mktemp -d /tmp/km-nm.XXXXXX)
ns=km-nm-$$
peer=km-peer-$$
veth=kmveth$$
veth=${veth:0:15}
bus=unix:path=$t/bus
export DBUS_SYSTEM_BUS_ADDRESS=$bus
bus_pid= nm_pid= km_pid=
failures=0

cleanup() {
    [ -n "$km_pid" ] && kill "$km_pid" 2>/dev/null && wait "$km_pid" 2>/dev/null
    stop_nm
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
    ip netns del "$ns" 2>/dev/null
    ip netns del "$peer" 2>/dev/null
    [ -n "${KM_NM_KEEP:-}" ] && echo "kept $t" || rm -rf "$t"
}
trap cleanup EXIT

ip netns add "$ns" 2>/dev/null || skip "cannot create a network namespace here"
ip netns add "$peer" || skip "cannot create a second network namespace"
ip link add "$veth" type veth peer name "${veth}p" || skip "cannot create a veth pair"
ip link set "$veth" netns "$ns"
ip link set "${veth}p" netns "$peer"
ip -n "$peer" addr add 10.77.0.2/24 dev "${veth}p"
ip -n "$peer" link set "${veth}p" up
ip -n "$ns" link set lo up

# The private system bus: permissive, and without a service folder, so nothing is ever activated.
cat >"$t/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>$bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$t/bus.conf" --nofork --nopidfile >"$t/bus.log" 2>&1 &
bus_pid=$!

mkdir -p "$t/run" "$t/keyfiles" "$t/conf.d" "$t/sysconf.d" "$t/varlib" "$t/home" "$t/calls"
chmod 700 "$t/keyfiles"
: >"$t/resolv.conf"
cat >"$t/NetworkManager.conf" <<CONF
[main]
plugins=keyfile
no-auto-default=*
dns=none
rc-manager=unmanaged
hostname-mode=none
auth-polkit=false

[keyfile]
path=$t/keyfiles
unmanaged-devices=except:interface-name:$veth;except:interface-name:ppp-km

[connectivity]
enabled=false
CONF

# Its /run outlives it, as under systemd: a daemon started again finds the devices it managed there.
start_nm() {
    ip netns exec "$ns" unshare --uts --mount sh -c "
        mount --bind '$t/run' /run &&
        mount --bind '$t/varlib' /var/lib/NetworkManager &&
        mount --bind '$t/resolv.conf' /etc/resolv.conf &&
        mount -o remount,ro /sys &&
        exec '$nm' --no-daemon --debug --config='$t/NetworkManager.conf' --config-dir='$t/conf.d' \
            --system-config-dir='$t/sysconf.d' --intern-config='$t/intern.conf' --state-file='$t/state'
    " >>"$t/nm.log" 2>&1 &
    nm_pid=$!
    for _ in $(seq 100); do
        nmcli -t -f DEVICE,STATE device 2>/dev/null | grep -q "^$veth:" && return 0
        sleep 0.05
    done
    echo "NetworkManager did not come up; its log:"; tail -30 "$t/nm.log"
    exit 1
}
stop_nm() {
    [ -n "$nm_pid" ] || return 0
    kill "$nm_pid" 2>/dev/null
    wait "$nm_pid" 2>/dev/null
    nm_pid=
}

start_nm

# --- the program's side
home=$t/home
dump=$t/status.txt
export KALDOMETER_HOME=$home
cli() { "$build/kaldometer-cli" "$@"; }
cli reg import "$data/takster.km2" >/dev/null
cli reg set Start Opkaldsmappe "$t/calls/"
cli reg set Start ISDN 0 # a NetworkManager call is charged from its connection all the same
cli reg set Start Forbindelse Langsom

profile() { # name, then nmcli settings beyond the common ones
    local name=$1
    shift
    nmcli connection add type ethernet ifname "$veth" con-name "$name" autoconnect no \
        ipv4.method manual ipv4.addresses 10.77.0.1/24 ipv6.method disabled connection.metered yes "$@" \
        >/dev/null || { echo "cannot add the profile $name"; exit 1; }
}
profile Langsom ipv4.dad-timeout 3000
profile Hurtig
# No DHCP server answers on the far end: the activation fails after two seconds.
nmcli connection add type ethernet ifname "$veth" con-name Uden autoconnect no ipv4.method auto \
    ipv4.dhcp-timeout 2 ipv6.method disabled connection.metered yes >/dev/null ||
    { echo "cannot add the profile Uden"; exit 1; }
nmcli connection add type pppoe ifname ppp-km con-name DSL autoconnect no pppoe.parent "$veth" \
    pppoe.username kunde pppoe.password hemmelig connection.metered yes >/dev/null ||
    { echo "cannot add the PPPoE profile"; exit 1; }
for name in Langsom Hurtig Uden DSL; do
    cli bind "$name" --standard TeleDanmark >/dev/null
done

km_env=(KALDOMETER_NET=nm KALDOMETER_NM_BUS="$bus" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
    KALDOMETER_STATUS_DUMP="$dump" KALDOMETER_DIALOG_ANSWER=ok)
start_km() {
    env "${km_env[@]}" "$build/kaldometer" "$@" >>"$t/kaldometer.log" 2>&1 &
    km_pid=$! # env runs the program in its own place: this is the program's id
}
last_record() { # seconds, øre and connection of the last call in the data files
    for f in "$t"/calls/km*.dat; do cli calls "$f"; done | tail -1 | awk -F'\t' '{print $9, $10, $4}'
}
priced_right() { # the price kaldometer-cli gives for the last call, from its backup's start
    local sek oere name start
    read -r sek oere name <<<"$(last_record)"
    start=$(cli reg get SidsteOpkald Dato)
    [ "$(cli price --schemes "$data/takster.km2" --scheme TeleDanmark --date "${start% *}" \
        --start "${start#* }" --seconds "$sek")" = "$oere" ]
}
now() { date +%s.%N; }
since_s() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
charged_for() { # the last call's whole seconds fit a call connected for $1 seconds (measured around the commands)
    local sek
    read -r sek _ <<<"$(last_record)"
    awk -v s="$sek" -v e="$1" 'BEGIN { exit !(s <= e && s >= e - 1.5) }' || { echo "  charged $sek s"; return 1; }
}
named() { [ "$(last_record | cut -d' ' -f3-)" = "$1" ]; }
# A call of profile $1 up for two seconds, by nmcli, until the data files hold $2 records; lasted := how long it
# was connected (nmcli returns once the connection is activated).
call_by_nmcli() {
    mark=$(lines)
    local began
    nmcli connection up "$1" >/dev/null
    began=$(now)
    sleep 2
    nmcli connection down "$1" >/dev/null
    lasted=$(since_s "$began")
    wait_for 50 has_records "$2"
}

start_km
wait_for 150 shows Langsom || { echo "kaldometer did not start"; cat "$t/kaldometer.log"; exit 1; }

echo "# a slow activation, by nmcli"
call_by_nmcli Langsom 1
check "announced, then connected and disconnected" \
    in_order "Ringer op til Langsom..." "Tilsluttet til Langsom" "Afbrudt"
# The announcement is the dial's first state after "Åbner port...": that state never comes again.
never_back() { ! since | grep -qxF "Åbner port..."; }
check "never back to an earlier state" never_back
check "one record" has_records 1
check "of that connection" named Langsom
check "charged from the connection, not from the dial's first state ($lasted s connected)" charged_for "$lasted"
check "at the price kaldometer-cli gives" priced_right

echo "# a fast activation, by nmcli"
call_by_nmcli Hurtig 2
check "announced and connected" in_order "Ringer op til Hurtig..." "Tilsluttet til Hurtig" "Afbrudt"
check "one record more" has_records 2
check "of that connection" named Hurtig
check "charged for the whole call ($lasted s)" charged_for "$lasted"
check "at the price kaldometer-cli gives" priced_right

echo "# a profile that gets no address, by nmcli"
mark=$(lines)
nmcli connection up Uden >/dev/null 2>&1 && echo "  Uden came up"
never_connected() { shows "Opkaldet til $1 blev aldrig forbundet og koster intet."; }
check "the status says it was never connected" wait_for 50 never_connected Uden
check "no record" has_records 2

echo "# a PPPoE dial that fails later, by kaldometer --dial"
stop_km # it stores its current connection as it ends
cli reg set Start Forbindelse DSL
mark=$(lines)
start_km --dial
# Without PPP in the kernel pppd gives up at once: NetworkManager says "ppp-start-failed" or "ppp-failed".
ppp_failure() { since | grep -xE '720 PPP-forbindelsen kunne ikke startes\.|734 PPP-forbindelsen blev afbrudt under opkoblingen\.' | head -1; }
failed_ppp() { [ -n "$(ppp_failure)" ]; }
check "the failure's number and text" wait_for 100 failed_ppp
# The tracer may tell the end before the dial's own notice does: the end comes after the failure all the same.
ended_after_failure() { since | sed -n "/^$(ppp_failure | sed 's/[.]/\\./g')\$/,\$p" | grep -qxF "DSL afbrudt"; }
check "then the call ended" wait_for 20 ended_after_failure
check "the status says it was never connected" wait_for 20 never_connected DSL
check "no record" has_records 2

echo "# NetworkManager restarted during the run; then a fast activation by kaldometer --dial"
stop_km
cli reg set Start Forbindelse Hurtig
mark=$(lines)
start_km
wait_for 150 shows Hurtig || { echo "kaldometer did not start"; exit 1; }
stop_nm
start_nm
sleep 1 # the program asks again every 100 ms until the daemon's objects answer
mark=$(lines)
env "${km_env[@]}" "$build/kaldometer" --dial >>"$t/kaldometer.log" 2>&1 # handed to the running one
check "dialed and connected" wait_for 100 in_order "Ringer op til Hurtig..." "Tilsluttet til Hurtig"
sleep 1
nmcli connection down Hurtig >/dev/null
wait_for 50 has_records 3
check "one record more, of that connection" named Hurtig
check "at the price kaldometer-cli gives" priced_right
reachable() { ! since | grep -q '^711 '; }
check "no NetworkManager-unreachable error" reachable

echo "# NetworkManager started after the program, which has no connection stored; then kaldometer --dial"
stop_km
stop_nm
cli reg set Start Forbindelse "" # as at a first start: the phonebook's first entry is the one to dial
start_km
wait_for 150 shows "NetworkManager kører ikke eller kan ikke nås." || { echo "kaldometer did not start"; exit 1; }
start_nm
sleep 1 # the first phonebook reaches the connections window
mark=$(lines)
env "${km_env[@]}" "$build/kaldometer" --dial >>"$t/kaldometer.log" 2>&1
dialed() { since | sed -n 's/^Ringer op til \(.*\)\.\.\.$/\1/p' | head -1; }
check "dialed its first entry" wait_for 100 eval '[ -n "$(dialed)" ]'
first=$(dialed)
check "and connected" wait_for 100 in_order "Ringer op til $first..." "Tilsluttet til $first"
nmcli connection down "$first" >/dev/null 2>&1
wait_for 50 has_records 4
check "one record more, of that connection" named "$first"
no_dial_error() { ! since | grep -qE '^(87|623) '; }
check "no dial error" no_dial_error

echo "# a metered profile priced by the megabyte: about 20 MB pushed from the far end"
stop_km
profile Data
cli bind Data --standard "Data pr. MB og minut" >/dev/null
cli reg set Start Forbindelse Data
start_km
wait_for 150 shows Data || { echo "kaldometer did not start"; exit 1; }
# What the interface carried both ways, as the kernel counts it in the program's namespace.
counters() {
    ip netns exec "$ns" sh -c "cat /sys/class/net/$veth/statistics/rx_bytes /sys/class/net/$veth/statistics/tx_bytes" |
        awk '{ s += $1 } END { print s }'
}
before=$(counters)
mark=$(lines)
nmcli connection up Data >/dev/null
ip netns exec "$ns" python3 -c '
import socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("10.77.0.1", 5077)); s.listen(1); s.settimeout(20)
c, _ = s.accept()
while c.recv(65536): pass
' &
receiver=$!
sleep 0.5
ip netns exec "$peer" python3 -c '
import socket
s = socket.create_connection(("10.77.0.1", 5077), timeout=20)
block = bytes(65536)
for _ in range(20 * 1000 * 1000 // len(block)): s.sendall(block)
s.close()
'
wait "$receiver"
sleep 3 # NetworkManager refreshes the device's statistics every second while the call is metered
nmcli connection down Data >/dev/null
after=$(counters)
wait_for 50 has_records 5
data_record() { for f in "$t"/calls/km*.dat; do cli calls "$f"; done | tail -1; }
carried=$((after - before))
call_bytes=$(data_record | cut -f12)
echo "  the interface carried $carried bytes, the call $call_bytes"
within_one_percent() {
    [ -n "$call_bytes" ] && [ "$carried" -gt 20000000 ] &&
        awk -v a="$call_bytes" -v b="$carried" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d * 100 <= b) }'
}
check "the call's bytes within 1 % of the interface's counters" within_one_percent
priced_with_data() {
    local sek oere start mb
    sek=$(data_record | cut -f9)
    oere=$(data_record | cut -f10)
    start=$(cli reg get SidsteOpkald Dato)
    mb=$(awk -v b="$call_bytes" 'BEGIN { printf "%d,%06d", int(b / 1000000), b % 1000000 }')
    [ "$(cli price --schemes "$data/takster.km2" --scheme "Data pr. MB og minut" --date "${start% *}" \
        --start "${start#* }" --seconds "$sek" --megabytes "$mb")" = "$oere" ]
}
check "at the price kaldometer-cli gives for those seconds and megabytes" priced_with_data

echo "# NetworkManager killed 3 s into a call and started again 5 s later"
mark=$(lines)
nmcli connection up Hurtig >/dev/null
began=$(now)
sleep 3
kill -9 "$nm_pid"
wait "$nm_pid" 2>/dev/null
nm_pid=
sleep 5
start_nm
taken_back() { nmcli -t -f NAME,STATE connection show --active 2>/dev/null | grep -qx 'Hurtig:activated'; }
check "NetworkManager took the connection back" wait_for 50 taken_back
sleep 1
ending=$(lines)
nmcli connection down Hurtig >/dev/null
lasted=$(since_s "$began")
# Recorded before the end's last status line, the connection's name after "Hurtig afbrudt".
ended() { tail -n +"$((ending + 1))" "$dump" | grep -A1 -xF "Hurtig afbrudt" | tail -1 | grep -qxF Hurtig; }
wait_for 50 ended
check "one record" has_records 6
check "of that connection" named Hurtig
check "charged for the whole call ($lasted s)" charged_for "$lasted"
check "at the price kaldometer-cli gives" priced_right
once() { [ "$(since | grep -cxF "Tilsluttet til Hurtig")" = 1 ] && [ "$(since | grep -cxF "Ringer op til Hurtig...")" = 1 ]; }
check "announced and connected once" once

if [ "$failures" -ne 0 ]; then
    echo "--- status lines"; cat "$dump"
    echo "--- kaldometer"; tail -20 "$t/kaldometer.log"
    exit 1
fi
