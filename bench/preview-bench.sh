#!/bin/bash
# How long portico-cd preview takes on a one-picture CD, and where the time
# goes: medians over several runs of
#   - a second run (the prefix templates made), phase by phase: until the
#     first Wine run has its pictures, until all have, and to the end
#     (computed pictures, contact sheet, the rigs stopping Wine);
#   - a first run on a fresh machine (an empty Wine root: the templates are
#     made first).
#   bench/preview-bench.sh [WARM-RUNS [FIRST-RUNS]]     (default 7 and 3)
# It uses build/native/portico-cd and build/windows/portico.exe (tools/run-tests.sh
# builds both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${PORTICO_BUILD_DIR:-$root/build}
cdtool=$builds/native/portico-cd
export PORTICO_LAUNCHER=$builds/windows/portico.exe
warm_runs=${1:-7}
first_runs=${2:-3}
for f in "$cdtool" "$PORTICO_LAUNCHER"; do
    [ -x "$f" ] || [ -f "$f" ] || { echo "missing $f: run tools/run-tests.sh first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/preview-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cd"
convert -seed 7 -size 241x203 plasma:fractal -dither None -colors 64 -type Palette "BMP3:$work/cd/PICTURE.BMP"
printf '%s\r\n' '[Products]' 'Count=2' 'Bitmap=PICTURE.BMP' 'Caption=Bench' 'Product1=One' 'Product2=Two' \
    '[One]' 'Button=&One' 'Button2=First' 'Setup=ONE.EXE' '[Two]' 'Button=&Two' 'Button2=Second' \
    'Setup=TWO.EXE' > "$work/cd/SETUP.CD"

# One run: prints "FIRST ALL END" in seconds, from preview's progress lines
# (one per step on standard error when it is not a terminal).
run() {
    local start=$EPOCHREALTIME first= all= line
    while IFS= read -r line; do
        local t
        t=$(echo "$EPOCHREALTIME - $start" | bc)
        case "$line" in
            *" 1 of "*" Wine runs done") first=$t ;;
            *" Wine runs done") all=$t ;;
        esac
    done < <("$cdtool" preview "$work/cd" --out "$work/out" 2>&1 >/dev/null)
    echo "${first:-0} ${all:-0} $(echo "$EPOCHREALTIME - $start" | bc)"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

export PORTICO_WINE_ROOT=$work/wine
run > /dev/null                               # makes the templates
for _ in $(seq 1 "$warm_runs"); do
    run
done > "$work/warm"
echo "preview of a one-picture CD, second run, medians of $warm_runs (seconds):"
echo "  first Wine run's pictures  $(cut -d' ' -f1 "$work/warm" | median)"
echo "  all Wine runs' pictures    $(cut -d' ' -f2 "$work/warm" | median)"
echo "  whole run                  $(cut -d' ' -f3 "$work/warm" | median)"

for i in $(seq 1 "$first_runs"); do
    export PORTICO_WINE_ROOT=$work/fresh-$i
    run
    rm -rf "$PORTICO_WINE_ROOT"
done > "$work/first"
echo "preview on a fresh machine (templates made first), median of $first_runs (seconds):"
echo "  whole run                  $(cut -d' ' -f3 "$work/first" | median)"
