#!/usr/bin/env bash
# Start-up of the resident program against a minimal Qt Widgets program with one label (bench/minimal_qt):
# the time from exec to the first frame of the status window and of the label, warm (the program's cache
# folder kept from the run before) and cold (its cache folder, with the strip's font cache, removed first),
# the resident memory at that frame, and the resident memory 5 s after it, as a user meets the program (also
# at a first run: its own new folder, the questions of a first start open on the screen). Runs
# alternate between the programs, side by side; min and median of N runs each (the memory of M runs).
# Offscreen, then under xvfb-run (and dbus-run-session) when it is installed. In a temporary KALDOMETER_HOME
# on the simulated network.
#
#   bash bench/startup.sh [runs]     (or STARTUP_RUNS; default 20; STARTUP_MEMORY_RUNS, default 3;
#                                     KALDOMETER_BUILD picks the build folder)
#
# Each program marks its first frame itself (KALDOMETER_EXIT_WHEN_SHOWN, gui/FoersteBillede.h) and closes, at
# once or 5 s later (KALDOMETER_STAY_AFTER_SHOWN_MS); bench/startup_probe takes the time just before the exec.
# Goal: at most 1.3 x the minimal program in time (median, cold and warm) and 1.25 x in VmRSS 5 s after the
# first frame, also at a first run. Exit status 1 when one is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KALDOMETER_BUILD:-$root/build}"
runs="${1:-${STARTUP_RUNS:-20}}"
memory_runs="${STARTUP_MEMORY_RUNS:-3}"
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
    : >"$home/warm" && : >"$home/cold" && : >"$home/minimal"
    for i in $(seq 1 "$runs"); do
        probe "$build/kaldometer" >>"$home/warm"
        probe "$build/minimal_qt" >>"$home/minimal"
        rm -rf "$home/cache"
        probe "$build/kaldometer" >>"$home/cold"
    done
    : >"$home/warm-stay" && : >"$home/minimal-stay" && : >"$home/first-stay"
    for i in $(seq 1 "$memory_runs"); do
        KALDOMETER_STAY_AFTER_SHOWN_MS=5000 probe "$build/kaldometer" >>"$home/warm-stay"
        KALDOMETER_STAY_AFTER_SHOWN_MS=5000 probe "$build/minimal_qt" >>"$home/minimal-stay"
        # A first run as a user meets it: a folder of its own, nothing imported, its boxes shown (and
        # still open 5 s on).
        first="$home/first-$i"
        KALDOMETER_HOME="$first" KALDOMETER_DIALOG_LOG= KALDOMETER_STAY_AFTER_SHOWN_MS=5000 \
            probe "$build/kaldometer" >>"$home/first-stay"
        rm -rf "$first"
    done
    if [ -s "$dialogs" ]; then
        echo "$label: the program showed message boxes during start-up:" >&2
        cat "$dialogs" >&2
    fi
    python3 - "$label" "$runs" "$memory_runs" "$home" <<'PY'
import statistics, sys
label, runs, memory_runs, home = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
def col(name, i):
    return [float(line.split()[i]) for line in open(f"{home}/{name}") if line.strip()]
def row(title, a, b, goal):
    ma, mb = statistics.median(a), statistics.median(b)
    print(f"  {title:34s} {min(a):9.1f} {ma:9.1f} {min(b):9.1f} {mb:9.1f} {ma / mb:7.2f}  (goal <= {goal})")
    return ma / mb <= goal
print(f"{label}, {runs} runs each ({memory_runs} for the memory after 5 s)")
print(f"  {'':34s} {'min':>9s} {'median':>9s} {'min':>9s} {'median':>9s} {'ratio':>7s}")
print(f"  {'':34s} {'kaldometer':>19s} {'minimal Qt':>19s}")
ok = row("start to first frame, warm, ms", col("warm", 0), col("minimal", 0), 1.3)
ok &= row("start to first frame, cold, ms", col("cold", 0), col("minimal", 0), 1.3)
mb = lambda v: [x / 1024 for x in v]
row("VmRSS at the first frame, MB", mb(col("warm", 1)), mb(col("minimal", 1)), 1.3)
ok &= row("VmRSS 5 s after the first frame, MB", mb(col("warm-stay", 3)), mb(col("minimal-stay", 3)), 1.25)
ok &= row("  the same at a first run, MB", mb(col("first-stay", 3)), mb(col("minimal-stay", 3)), 1.25)
row("VmHWM 5 s after the first frame, MB", mb(col("warm-stay", 4)), mb(col("minimal-stay", 4)), 1.3)
sys.exit(0 if ok else 1)
PY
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
