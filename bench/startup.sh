#!/usr/bin/env bash
# Start-up of the resident program against a minimal Qt Widgets program with one label (bench/minimal_qt):
# the time from exec to the first frame of the status window and of the label, and the resident memory at
# that moment. Runs alternate between the two, side by side; min and median of N runs each. Offscreen, then
# under xvfb-run (and dbus-run-session) when it is installed. In a temporary KALDOMETER_HOME on the simulated
# network.
#
#   bash bench/startup.sh [runs]     (or STARTUP_RUNS; default 20; KALDOMETER_BUILD picks the build folder)
#
# Each program marks its first frame itself (KALDOMETER_EXIT_WHEN_SHOWN, gui/FoersteBillede.h) and closes;
# bench/startup_probe takes the time just before the exec. Goal: at most 1.3 x the minimal program in
# time (median) and in VmRSS. Exit status 1 when one is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
runs="${1:-${STARTUP_RUNS:-20}}"
for p in kaldometer kaldometer-cli minimal_qt startup_probe; do
    [ -x "$build/$p" ] || { echo "no $build/$p: build first" >&2; exit 2; }
done

# Inside one display (offscreen or one xvfb server): prints the table for it.
measure_platform() {
    local label=$1 home mark dialogs i
    home=$(mktemp -d)
    mark="$home/mark"
    dialogs="$home/dialogs.log"
    export KALDOMETER_HOME="$home" KALDOMETER_NET=sim KALDOMETER_DIALOG_LOG="$dialogs"
    # No question at start: a tariff scheme for the demo entry, a period of more than one day, and a first
    # run (its welcome answered) that makes the settings.
    "$build/kaldometer-cli" reg import "$root/data/takster.km2" >/dev/null
    "$build/kaldometer-cli" reg set-date Start StartDato "$(date +%Y-%m-01)" >/dev/null
    "$build/kaldometer-cli" reg set-date Start SlutDato "$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%F)" >/dev/null
    probe() { KALDOMETER_EXIT_WHEN_SHOWN="$mark" timeout 30 "$build/startup_probe" "$mark" "$@" 2>/dev/null; }
    KALDOMETER_DIALOG_ANSWER=no probe "$build/kaldometer" >/dev/null
    probe "$build/minimal_qt" >/dev/null
    rm -f "$dialogs"
    : >"$home/program" && : >"$home/minimal"
    for i in $(seq 1 "$runs"); do
        probe "$build/kaldometer" >>"$home/program"
        probe "$build/minimal_qt" >>"$home/minimal"
    done
    if [ -s "$dialogs" ]; then
        echo "$label: the program showed message boxes during start-up:" >&2
        cat "$dialogs" >&2
    fi
    awk -v label="$label" -v runs="$runs" '
        function sort(a, n,   i, j, t) {
            for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
        }
        function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
        FNR == 1 { f++ }
        { n[f]++; ms[f, n[f]] = $1; rss[f, n[f]] = $2 / 1024; hwm[f, n[f]] = $3 / 1024 }
        END {
            for (k = 1; k <= 2; k++) {
                delete a; delete b; delete c
                for (i = 1; i <= n[k]; i++) { a[i] = ms[k, i]; b[i] = rss[k, i]; c[i] = hwm[k, i] }
                sort(a, n[k]); sort(b, n[k]); sort(c, n[k])
                tmin[k] = a[1]; tmed[k] = median(a, n[k]); rmed[k] = median(b, n[k]); hmed[k] = median(c, n[k])
            }
            printf "%-30s %10s %10s %10s %10s\n", label ", " runs " runs each", "min ms", "median ms", "VmRSS MB", "VmHWM MB"
            printf "  %-28s %10.1f %10.1f %10.1f %10.1f\n", "kaldometer", tmin[1], tmed[1], rmed[1], hmed[1]
            printf "  %-28s %10.1f %10.1f %10.1f %10.1f\n", "minimal Qt program", tmin[2], tmed[2], rmed[2], hmed[2]
            printf "  %-28s %10.2f %10.2f %10.2f %10.2f   goal <= 1.3 (median time, VmRSS)\n", "ratio", \
                tmin[1] / tmin[2], tmed[1] / tmed[2], rmed[1] / rmed[2], hmed[1] / hmed[2]
            exit !(tmed[1] / tmed[2] <= 1.3 && rmed[1] / rmed[2] <= 1.3)
        }' "$home/program" "$home/minimal"
    local ok=$?
    rm -rf "$home"
    return $ok
}

if [ "${1:-}" = "--inside" ]; then
    shift
    runs="${2:-$runs}"
    measure_platform "$1" || exit 1
    exit 0
fi

ok=0
QT_QPA_PLATFORM=offscreen measure_platform offscreen || ok=1
if command -v xvfb-run >/dev/null; then
    # Without a session bus (libdbus then autolaunches one over X11 for the tray's D-Bus check), and with
    # one of its own, as on a desktop.
    xvfb=(env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS xvfb-run -a -s "-screen 0 1280x1024x24")
    echo
    "${xvfb[@]}" bash "$0" --inside "xvfb" "$runs" || ok=1
    if command -v dbus-run-session >/dev/null; then
        echo
        "${xvfb[@]}" dbus-run-session -- bash "$0" --inside "xvfb, session bus" "$runs" \
            2> >(grep -v "Failed to set fd limit" >&2) || ok=1
    fi
fi
[ $ok = 0 ] || echo "a goal is missed"
exit $ok
