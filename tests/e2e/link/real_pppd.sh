#!/usr/bin/env bash
# The resident program on the kernel-link network with the real pppd: two pppds over a pty pair (the far
# one started by the near one's pty option), in a network namespace of this test's own. Needs the kernel's
# PPP (/dev/ppp) and pppd; exits 77 (skipped) with the reason where they are missing.
#
# Usage: real_pppd.sh BUILD_DIR DATA_DIR
set -uo pipefail

build=${1:?build folder}
data=${2:?data folder}
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

if [ -z "${KM_LINK_NETNS:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "needs root (pppd and a network namespace)"
    [ -c /dev/ppp ] || skip "the kernel has no PPP here (/dev/ppp is missing)"
    pppd=$(command -v pppd || true)
    [ -n "$pppd" ] || skip "pppd is not installed (the ppp package)"
    unshare --net true 2>/dev/null || skip "cannot create a network namespace here"
    KM_LINK_NETNS=1 exec unshare --net bash "$0" "$@"
fi
ip link set lo up
pppd=$(command -v pppd)

t=$(mktemp -d /tmp/km-pppd.XXXXXX)
peer=kmpty$$ # pppd writes its pid file into the system's run folder: a name of this run alone
km_pid=
failures=0
cleanup() {
    [ -n "$km_pid" ] && kill "$km_pid" 2>/dev/null && wait "$km_pid" 2>/dev/null
    [ -f "/run/ppp-$peer.pid" ] && kill "$(head -1 "/run/ppp-$peer.pid")" 2>/dev/null
    rm -rf "$t"
}
trap cleanup EXIT

mkdir -p "$t/peers" "$t/bin" "$t/home" "$t/calls"
# The near end dials the far one over a pty; linkname makes pppd write /run/ppp-<peer>.pid naming its
# interface. The far end's interface lives in a namespace of its own: it is no second call here.
cat >"$t/peers/$peer" <<OPTS
pty "unshare --net $pppd notty noauth nodetach local 10.78.0.2:10.78.0.1"
noauth
local
nodetach
nodefaultroute
linkname $peer
10.78.0.1:10.78.0.2
OPTS
# pppd reads a peer of another folder with "file"; hanging up is its pid file's pid ended.
cat >"$t/bin/afbryd" <<'AFBRYD'
#!/bin/sh
kill "$(head -1 "/run/ppp-$1.pid")"
AFBRYD
chmod +x "$t/bin/afbryd"

export KALDOMETER_HOME=$t/home
dump=$t/status.txt
cli() { "$build/kaldometer-cli" "$@"; }
cli reg import "$data/takster.km2" >/dev/null
cli reg set Start Opkaldsmappe "$t/calls/"
cli reg set Start Forbindelse "$peer"
cli reg set Start LinkOpkald "$pppd file $t/peers/%s"
cli reg set Start LinkAfbryd "$t/bin/afbryd %s"
cli bind "$peer" --standard TeleDanmark >/dev/null

named() { for f in "$t"/calls/km*.dat; do cli calls "$f"; done | tail -1 | cut -f4 | grep -qxF -- "$1"; }

env KALDOMETER_NET=link KALDOMETER_PPP_RUN=/run KALDOMETER_PPP_PEERS="$t/peers" QT_QPA_PLATFORM=offscreen \
    LC_ALL=C.UTF-8 KALDOMETER_STATUS_DUMP="$dump" KALDOMETER_DIALOG_ANSWER=ok \
    "$build/kaldometer" --dial >>"$t/kaldometer.log" 2>&1 &
km_pid=$!
check "pppd's link is dialed and connected under the peer's name" wait_for 200 shows "Tilsluttet til $peer"
sleep 2
"$t/bin/afbryd" "$peer"
check "one record of the peer when pppd ends" wait_for 100 has_records 1
check "under the peer's name" named "$peer"

if [ "$failures" -ne 0 ]; then
    echo "--- status lines"; cat "$dump"
    echo "--- kaldometer"; tail -20 "$t/kaldometer.log"
    exit 1
fi
