#!/bin/sh
# Builds the bitmap benchmarks in release mode and prints, side by side for each
# file, the reader's time, a plain read() loop's time (in the reader's pieces of
# 0x8000 bytes, and asking for the whole rest), and the ratios.
# Usage: bench/run-bitmap-bench.sh [build folder]   (default build/bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bitmap_bench -j8 >/dev/null
json=$(mktemp)
log=$(mktemp)
trap 'rm -f "$json" "$log"' EXIT
if ! "$build/bench/bitmap_bench" --benchmark_repetitions=15 --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.3 --benchmark_enable_random_interleaving=true --benchmark_out="$json" --benchmark_out_format=json >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
python3 - "$json" <<'PY'
import json, sys
runs = [r for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("aggregate_name") == "median"]
def median(name, label):
    return next(r for r in runs if r["run_name"].startswith(name) and r["label"] == label)
rows = []
print("%-13s %11s %13s %13s %14s %12s %12s" % ("file", "reader us", "loop 32K us", "loop rest us",
                                              "block bytes", "vs loop 32K", "vs loop rest"))
for label in ("640x480x8", "4000x3000x24"):
    reader = median("BM_ReadBitmapFile", label)
    pieces = next(r for r in runs if r["run_name"].startswith("BM_PlainReadLoop") and r["label"] == label
                  and r["run_name"].endswith("/32768"))
    rest = next(r for r in runs if r["run_name"].startswith("BM_PlainReadLoop") and r["label"] == label
                and r["run_name"].endswith("/0"))
    print("%-13s %11.1f %13.1f %13.1f %14d %12.3f %12.3f" % (
        label, reader["real_time"], pieces["real_time"], rest["real_time"], reader.get("block_bytes", 0),
        reader["real_time"] / pieces["real_time"], reader["real_time"] / rest["real_time"]))
print("aim: ratio <= 1.10 (median of 15 runs each)")
PY
