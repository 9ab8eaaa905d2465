#!/usr/bin/env bash
# Totals over ten years of call data files (120 files of 500 records), side by side with its peers:
#   - cat of the same files (goal: at most 3 x cat), as whole processes;
#   - sqlite3 summing the same rows from a table (goal: faster than sqlite3), as whole processes;
#   - in one process: SummerPeriode against reading the files only (Google Benchmark);
#   - kaldometer-cli sum over 1, 10 and 100 years against plain_reader, which reads every file of the
#     folder into a page-aligned buffer and touches nothing (goal: at most 1.3 x at 10 and 100 years),
#     beside the start-up of each (`true`, the CLI summing no month, plain_reader of an empty folder) and
#     the ratio of the two with each one's start-up taken off.
# Usage: bench/compare_calllog.sh [build-folder]   (default: build-bench, configured as Release)
#   CLI=path uses another kaldometer-cli (an older build, for a figure before a change).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-200}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_calllog plain_reader kaldometer-cli >/dev/null
cli=${CLI:-$build/kaldometer-cli}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench_calllog" --generate "$work/data"
for years in 1 100; do
    "$build/bench_calllog" --generate "$work/data$years" "$years"
done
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

python3 - "$build/bench_calllog" "$work" "$runs" "$query" "$cli" "$build/plain_reader" <<'PY'
import json, statistics, subprocess, sys, time, glob, os
bench, work, runs, query, cli, plain = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]
files = sorted(glob.glob(work + "/data/*.dat"))
commands = {
    "SummerPeriode": [bench, "--sum", work + "/data"],
    "cat": ["cat"] + files,
    "sqlite3": ["sqlite3", work + "/calls.db", query],
}
def median_ms(cmds):
    # Alternated run by run, so that a busy moment of the machine weighs on every command alike.
    for cmd in cmds.values():
        for _ in range(5):  # warm the page cache
            subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    samples = {name: [] for name in cmds}
    for _ in range(runs):
        for name, cmd in cmds.items():
            t = time.perf_counter()
            subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
            samples[name].append((time.perf_counter() - t) * 1000)
    return {name: statistics.median(s) for name, s in samples.items()}
t = median_ms(commands)
print(f"\nwhole processes, median of {runs} runs each, alternated, over {len(files)} files:")
for name, ms in t.items():
    print(f"  {name:14s} {ms:8.3f} ms")
print(f"  SummerPeriode / cat     = {t['SummerPeriode'] / t['cat']:.2f}  (goal <= 3)")
print(f"  SummerPeriode / sqlite3 = {t['SummerPeriode'] / t['sqlite3']:.2f}  (goal < 1)")
b = {x["name"]: x["real_time"] for x in json.load(open(work + "/bench.json"))["benchmarks"]}
print("\nin one process (Google Benchmark, microseconds per ten years):")
for name, us in b.items():
    print(f"  {name:18s} {us:10.1f} us")
print(f"  SummerPeriode / reading only = {b['BM_SummerPeriode'] / b['BM_ReadFilesOnly']:.2f}")

def min_ms(cmds, n):
    # Interleaved, so that a busy moment of the machine weighs on every command alike.
    for cmd in cmds:
        for _ in range(3):
            subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    best = [float("inf")] * len(cmds)
    for _ in range(n):
        for i, cmd in enumerate(cmds):
            t = time.perf_counter()
            subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
            best[i] = min(best[i], (time.perf_counter() - t) * 1000)
    return best
env_home = work + "/home"
os.environ["KALDOMETER_HOME"] = env_home
empty = work + "/empty"
os.makedirs(empty, exist_ok=True)
# A range that ends before it starts visits no month: the CLI's start-up and nothing else.
noop = [cli, "sum", "--folder", empty, "--from", "2000-01-01", "--to", "1999-01-01"]
t_true, t_noop, t_empty = min_ms([["true"], noop, [plain, empty]], runs)
print("\nstart-up, whole processes, minimum of the runs:")
print(f"  true {t_true:.3f} ms   kaldometer-cli sum over no month {t_noop:.3f} ms   "
      f"plain_reader of an empty folder {t_empty:.3f} ms")
print("\nkaldometer-cli sum against plain_reader, whole processes, minimum of the runs;")
print("'reading' is each minus its own start-up above:")
print(f"  {'years':>5s} {'MB':>8s} {'sum ms':>9s} {'plain ms':>9s} {'ratio':>6s} {'reading ratio':>14s}")
for years, folder in ((1, work + "/data1"), (10, work + "/data"), (100, work + "/data100")):
    size = sum(os.path.getsize(f) for f in glob.glob(folder + "/*.dat"))
    n = max(10, min(runs, 2000 // years))
    total = subprocess.run([cli, "sum", "--folder", folder, "--from", "2000-01-01",
                            "--to", f"{1999 + years}-12-31"], capture_output=True, text=True, check=True).stdout
    ours = subprocess.run([bench, "--sum", folder, str(years)], capture_output=True, text=True, check=True).stdout
    if total != ours:
        sys.exit(f"the totals differ at {years} years: {total!r} {ours!r}")
    s, p = min_ms([[cli, "sum", "--folder", folder, "--from", "2000-01-01", "--to", f"{1999 + years}-12-31"],
                   [plain, folder]], n)
    # A year reads too little for the difference of two minimums to mean anything.
    reading = f"{(s - t_noop) / (p - t_empty):14.2f}  (goal: ratio <= 1.3)" if years >= 10 else f"{'-':>14s}"
    print(f"  {years:5d} {size / 1e6:8.1f} {s:9.3f} {p:9.3f} {s / p:6.2f} {reading}")
PY
