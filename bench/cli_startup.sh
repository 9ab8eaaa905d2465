#!/usr/bin/env bash
# Start-up cost of kaldometer-cli as whole processes, side by side with `true`:
#   - `price` of one call from the program's own takster.km2 and `holidays` of one year;
#   - min of 30 runs each, the three commands taking turns so that the machine's load falls on all alike;
#   - the difference to `true` in ms (goal: at most 1 ms) and the ratio;
#   - the shared objects each loads and the dynamic linker's own time (LD_DEBUG=statistics).
# Usage: bench/cli_startup.sh [build-folder]   (default: build-bench, configured as Release when new)
#   CLI=path uses another kaldometer-cli (an older build, for a figure before a change); RUNS=n.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-30}

if [ -z "${CLI:-}" ]; then
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$build" --target kaldometer-cli >/dev/null
fi
cli=${CLI:-$build/kaldometer-cli}
truebin=$(type -P true)
export KALDOMETER_HOME=${KALDOMETER_HOME:-$(mktemp -d)}

price=("$cli" price --schemes "$root/data/takster.km2" --scheme TeleDanmark --date 2000-03-13
       --start 09:30:00 --seconds 600 --now 09:40:00)
holidays=("$cli" holidays 2024)
"${price[@]}" >/dev/null
"${holidays[@]}" >/dev/null

python3 - "$runs" "$truebin" "${price[*]@Q}" "${holidays[*]@Q}" <<'PY'
import shlex, subprocess, sys, time
runs, truebin = int(sys.argv[1]), sys.argv[2]
commands = {"true": [truebin], "price": shlex.split(sys.argv[3]), "holidays": shlex.split(sys.argv[4])}
best = {name: float("inf") for name in commands}
for _ in range(3):
    for cmd in commands.values():
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
for _ in range(runs):
    for name, cmd in commands.items():
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
        best[name] = min(best[name], (time.perf_counter() - t) * 1000)
print(f"whole processes, min of {runs} runs, taking turns:")
for name, ms in best.items():
    print(f"  {name:10s} {ms:7.3f} ms")
for name in ("price", "holidays"):
    d = best[name] - best["true"]
    print(f"  {name:10s} - true = {d:6.3f} ms (goal <= 1)   {name} / true = {best[name] / best['true']:.2f}")
PY

echo
echo "shared objects loaded (LD_TRACE_LOADED_OBJECTS) and the dynamic linker's time (LD_DEBUG=statistics):"
for name in true price holidays; do
    case $name in
        true) cmd=("$truebin") ;;
        price) cmd=("${price[@]}") ;;
        holidays) cmd=("${holidays[@]}") ;;
    esac
    libs=$(LD_TRACE_LOADED_OBJECTS=1 "${cmd[0]}" | grep -c '=>\|ld-linux' || true)
    stats=$(LD_DEBUG=statistics "${cmd[@]}" 2>&1 >/dev/null |
        sed -n 's/.*total startup time in dynamic loader: *\(.*\)$/\1/p' | head -n 1)
    relocs=$(LD_DEBUG=statistics "${cmd[@]}" 2>&1 >/dev/null |
        sed -n 's/.*number of relocations: *\([0-9]*\)$/\1/p' | head -n 1)
    printf '  %-10s %3s objects   %8s relocations   loader: %s\n' "$name" "$libs" "$relocs" "$stats"
done
if LD_TRACE_LOADED_OBJECTS=1 "$cli" | grep -Eq 'libQt|libicu|libglib'; then
    echo "  kaldometer-cli loads Qt, ICU or glib"
else
    echo "  kaldometer-cli loads neither Qt, ICU nor glib"
fi
