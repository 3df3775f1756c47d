#!/bin/bash
# A long run of one of the fuzzers that the tests run for 20 s each:
#   tools/fuzz.sh dib|profile|check|picture [SECONDS] [JOBS]
# It builds the native build's fuzzers (build/native, clang from Debian),
# then runs the one named for SECONDS (default 3600) in JOBS processes
# (default 1), its corpus growing in the build tree. A crash leaves its
# input as crash-* in the current folder and ends the run with its stack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-}
seconds=${2:-3600}
jobs=${3:-1}
build=$root/build/native
fuzz=$build/tests/fuzz
case "$name" in
    dib)     corpus=("$fuzz/corpus" "$root/tests/fuzz/seeds"); max_len=4096 ;;
    profile) corpus=("$fuzz/profile-corpus"); max_len=4096 ;;
    check)   corpus=("$fuzz/check-corpus"); max_len=4096 ;;
    picture) corpus=("$fuzz/picture-corpus"); max_len=8192 ;;
    *) echo "usage: $0 dib|profile|check|picture [SECONDS] [JOBS]" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[1-9][0-9]*$ && "$jobs" =~ ^[1-9][0-9]*$ ]] \
    || { echo "usage: $0 dib|profile|check|picture [SECONDS] [JOBS]" >&2; exit 2; }
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target fuzzers -j"$jobs" >/dev/null
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
exec "$fuzz/${name}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
    "${parallel[@]}" "${corpus[@]}"
