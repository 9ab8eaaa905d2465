#!/usr/bin/env bash
# Totals over ten years of call data files (120 files of 500 records), side by side with its peers:
#   - cat of the same files (goal: at most 3 x cat), as whole processes;
#   - sqlite3 summing the same rows from a table (goal: faster than sqlite3), as whole processes;
#   - in one process: SummerPeriode against reading the files only (Google Benchmark).
# Usage: bench/compare_calllog.sh [build-folder]   (default: build-bench, configured as Release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-200}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_calllog >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench_calllog" --generate "$work/data"
mv "$work/data/rows.csv" "$work/rows.csv"
sqlite3 "$work/calls.db" \
    "CREATE TABLE calls(start REAL, status INTEGER, sek INTEGER, oere INTEGER);" \
    ".mode csv" ".import $work/rows.csv calls"

# 2000-01-01 is day 36526 and 2010-01-01 day 40179 since 1899-12-30.
query="SELECT sum(sek), sum(oere) FROM calls WHERE status <> 0 AND start >= 36526 AND start < 40179;"
ours=$("$build/bench_calllog" --sum "$work/data")
theirs=$(sqlite3 -separator ' ' "$work/calls.db" "$query")
echo "SummerPeriode: $ours    sqlite3: $theirs"
if [ "$ours" != "$theirs" ]; then
    echo "the totals differ" >&2
    exit 1
fi

"$build/bench_calllog" --benchmark_format=json --benchmark_min_time=1 >"$work/bench.json" 2>/dev/null

python3 - "$build/bench_calllog" "$work" "$runs" "$query" <<'PY'
import json, statistics, subprocess, sys, time, glob
bench, work, runs, query = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
files = sorted(glob.glob(work + "/data/*.dat"))
commands = {
    "SummerPeriode": [bench, "--sum", work + "/data"],
    "cat": ["cat"] + files,
    "sqlite3": ["sqlite3", work + "/calls.db", query],
}
def median_ms(cmd):
    for _ in range(5):  # warm the page cache
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    samples = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
        samples.append((time.perf_counter() - t) * 1000)
    return statistics.median(samples)
# Interleave nothing: each command's runs back to back, all in this one run.
t = {name: median_ms(cmd) for name, cmd in commands.items()}
print(f"\nwhole processes, median of {runs} runs over {len(files)} files:")
for name, ms in t.items():
    print(f"  {name:14s} {ms:8.3f} ms")
print(f"  SummerPeriode / cat     = {t['SummerPeriode'] / t['cat']:.2f}  (goal <= 3)")
print(f"  SummerPeriode / sqlite3 = {t['SummerPeriode'] / t['sqlite3']:.2f}  (goal < 1)")
b = {x["name"]: x["real_time"] for x in json.load(open(work + "/bench.json"))["benchmarks"]}
print("\nin one process (Google Benchmark, microseconds per ten years):")
for name, us in b.items():
    print(f"  {name:18s} {us:10.1f} us")
print(f"  SummerPeriode / reading only = {b['BM_SummerPeriode'] / b['BM_ReadFilesOnly']:.2f}")
PY
