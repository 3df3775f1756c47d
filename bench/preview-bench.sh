#!/bin/bash
# How long portico-cd preview takes on a one-picture CD, and where the time
# goes: medians over several runs of
#   - a second run (the prefix template made), phase by phase: until the
#     first Wine run has its pictures, until all have, and to the end
#     (computed pictures, contact sheet, the rigs stopping Wine);
#   - a first run on a fresh machine (an empty Wine root: the template is
#     made first), phase by phase: until the template is there, the
#     pictures as above, and to the end.
#   bench/preview-bench.sh [WARM-RUNS [FIRST-RUNS [BUILD-DIR...]]]   (default 7, 5, build)
# Each BUILD-DIR is a tree with native/portico-cd (tools/run-tests.sh makes
# build/); with more than one, their runs alternate, so that a load that
# comes and goes falls on all of them alike, and each gets its medians and
# its ratio to the first. The launcher is build/windows/portico.exe for all.
# Wine is a storm of small messages between processes, so a machine whose
# idle processors are slow to wake (a virtual machine halting them, as the
# script notes when it sees one) makes a first run two or three times
# slower. SPIN=1 keeps idle processors spinning while it runs (root only,
# through /dev/cpu_dma_latency, given back as it ends), to time the
# software apart from that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export PORTICO_LAUNCHER=${PORTICO_BUILD_DIR:-$root/build}/windows/portico.exe
warm_runs=${1:-7}
first_runs=${2:-5}
shift $(($# < 2 ? $# : 2))
[ $# -gt 0 ] || set -- "${PORTICO_BUILD_DIR:-$root/build}"
builds=("$@")
for f in "$PORTICO_LAUNCHER" "${builds[@]/%//native/portico-cd}"; do
    [ -f "$f" ] || { echo "missing $f: run tools/run-tests.sh first" >&2; exit 2; }
done

idle=/sys/devices/system/cpu/cpuidle/current_driver
if [ "${SPIN:-0}" = 1 ]; then
    if { exec 3>/dev/cpu_dma_latency; } 2>/dev/null; then
        printf '\x00\x00\x00\x00' >&3
        echo "idle processors spin while it runs (SPIN=1)"
    else
        echo "SPIN=1: /dev/cpu_dma_latency is not writable (root only)" >&2
        exit 2
    fi
elif [ "$(cat "$idle" 2>/dev/null)" = haltpoll ] &&
    [ "$(cat /sys/module/haltpoll/parameters/guest_halt_poll_ns 2>/dev/null)" = 0 ]; then
    echo "note: idle processors halt at once here (a virtual machine's haltpoll with no polling):"
    echo "      Wine's first run is much slower than on a machine that wakes them promptly; SPIN=1 shows that"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/preview-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cd"
convert -seed 7 -size 241x203 plasma:fractal -dither None -colors 64 -type Palette "BMP3:$work/cd/PICTURE.BMP"
printf '%s\r\n' '[Products]' 'Count=2' 'Bitmap=PICTURE.BMP' 'Caption=Bench' 'Product1=One' 'Product2=Two' \
    '[One]' 'Button=&One' 'Button2=First' 'Setup=ONE.EXE' '[Two]' 'Button=&Two' 'Button2=Second' \
    'Setup=TWO.EXE' > "$work/cd/SETUP.CD"

# One run of build $1: prints "TEMPLATE FIRST ALL END" in seconds, from
# preview's progress lines (one per step on standard error when it is not a
# terminal) and, for TEMPLATE, the template's stamp appearing under
# $PORTICO_WINE_ROOT (0 when it was there before).
run() {
    local start=$EPOCHREALTIME first= all= line stamp=$PORTICO_WINE_ROOT/template/.portico-template
    local template=0 watch=
    if [ ! -f "$stamp" ]; then
        (while [ ! -f "$stamp" ]; do sleep 0.01; done; echo "$EPOCHREALTIME - $start" | bc > "$work/template") &
        watch=$!
    fi
    while IFS= read -r line; do
        local t
        t=$(echo "$EPOCHREALTIME - $start" | bc)
        # Sessions that end together skip counts: the first count above 0.
        case "$line" in
            *" 0 of "*" Wine runs done") ;;
            *" Wine runs done") first=${first:-$t}; all=$t ;;
        esac
    done < <("$1/native/portico-cd" preview "$work/cd" --out "$work/out" 2>&1 >/dev/null)
    local end
    end=$(echo "$EPOCHREALTIME - $start" | bc)
    if [ -n "$watch" ]; then
        kill "$watch" 2>/dev/null || true
        wait "$watch" 2>/dev/null || true
        template=$(cat "$work/template" 2>/dev/null || echo 0)
        rm -f "$work/template"
    fi
    echo "$template ${first:-0} ${all:-0} $end"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Prints the medians of runs file $1, columns $2..., labelled.
report() {
    local file=$1 col label
    shift
    for col in "$@"; do
        case $col in
            1) label="prefix template made       " ;;
            2) label="first Wine run's pictures  " ;;
            3) label="all Wine runs' pictures    " ;;
            4) label="whole run                  " ;;
        esac
        echo "  $label $(cut -d' ' -f"$col" "$file" | median)"
    done
}

# The runs of every build, alternating: second runs, each build on a root
# of its own made beforehand, then first runs on a fresh root each time.
for b in "${!builds[@]}"; do
    PORTICO_WINE_ROOT=$work/wine-$b run "${builds[$b]}" > /dev/null    # makes the template
done
for _ in $(seq 1 "$warm_runs"); do
    for b in "${!builds[@]}"; do
        PORTICO_WINE_ROOT=$work/wine-$b run "${builds[$b]}" >> "$work/warm-$b"
    done
done
for i in $(seq 1 "$first_runs"); do
    for b in "${!builds[@]}"; do
        PORTICO_WINE_ROOT=$work/fresh-$b-$i run "${builds[$b]}" >> "$work/first-$b"
        rm -rf "$work/fresh-$b-$i"
    done
done

for b in "${!builds[@]}"; do
    echo "${builds[$b]}:"
    echo " preview of a one-picture CD, second run, medians of $warm_runs (seconds):"
    report "$work/warm-$b" 2 3 4
    echo " preview on a fresh machine (template made first), medians of $first_runs (seconds):"
    report "$work/first-$b" 1 2 3 4
    if [ "$b" -gt 0 ]; then
        for kind in warm first; do
            echo " whole $kind run against ${builds[0]}: $(echo "$(cut -d' ' -f4 "$work/$kind-$b" | median) / $(cut -d' ' -f4 "$work/$kind-0" | median)" | bc -l | cut -c1-5)"
        done
    fi
done
