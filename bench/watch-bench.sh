#!/bin/bash
# The author's turn with portico-cd preview --watch: from saving the .CD to
# the new true-colour picture (new look) in the output folder, and to the
# end of the round (every picture, the computed ones and the page), over
# SAVES saves that each change the caption; medians with their quartiles,
# against the time of one whole portico-cd preview of the same CD, which is
# what a turn costs without --watch. The aim is 1 s or less for the first.
#   bench/watch-bench.sh [SAVES [BUILD-DIR]]   (default 15, build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
saves=${1:-15}
build=${2:-${PORTICO_BUILD_DIR:-$root/build}}
cdtool=$build/native/portico-cd
export PORTICO_LAUNCHER=$build/windows/portico.exe
for f in "$cdtool" "$PORTICO_LAUNCHER"; do
    [ -f "$f" ] || { echo "missing $f: run tools/run-tests.sh first" >&2; exit 2; }
done
export PORTICO_WINE_ROOT=${PORTICO_WINE_ROOT:-$build/windows/wine-rig}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/watch-bench-XXXXXX")
pgid=
finish() {
    if [ -n "$pgid" ]; then
        kill -INT -- "-$pgid" 2>/dev/null || true
        wait "$pgid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap finish EXIT
now() { date +%s%N; }

convert -size 441x439 gradient:navy-orange "$tmp/photo.png"
"$cdtool" init "$tmp/cd" --picture "$tmp/photo.png" --caption "Caption 0" >/dev/null
# One whole preview, twice, the second timed: the template is made by then.
"$cdtool" preview "$tmp/cd" --out "$tmp/once" >/dev/null 2>&1
t0=$(now)
"$cdtool" preview "$tmp/cd" --out "$tmp/once" >/dev/null 2>&1
once=$(( $(now) - t0 ))

out=$tmp/out
setsid "$cdtool" preview --watch "$tmp/cd" --out "$out" >"$tmp/stdout" 2>"$tmp/stderr" &
pgid=$!
until grep -q 'index.html: ' "$tmp/stdout"; do sleep 0.05; done
picture=$out/SETUP-truecolour-new.png
first=() whole=()
for i in $(seq 1 "$saves"); do
    before=$(stat -c %i "$picture")
    sed "s/^Caption=.*/Caption=Caption $i/" "$tmp/cd/SETUP.CD" >"$tmp/cd/SETUP.CD.new"
    t0=$(now)
    mv "$tmp/cd/SETUP.CD.new" "$tmp/cd/SETUP.CD"
    # Each picture is put in place by a rename: a new inode.
    while [ "$(stat -c %i "$picture")" = "$before" ]; do sleep 0.005; done
    first+=($(( $(now) - t0 )))
    until grep -q "^round $((i + 1)): " "$tmp/stdout"; do sleep 0.005; done
    whole+=($(( $(now) - t0 )))
done

# "median (quartiles)" in seconds, of nanosecond values.
stats() {
    printf '%s\n' "$@" | sort -n | awk '
        function at(p,   i) { i = 1 + int(p * (NR - 1) + 0.5); return v[i] }
        { v[NR] = $1 / 1e9 }
        END { printf "%.2f s (quartiles %.2f to %.2f)", at(0.5), at(0.25), at(0.75) }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "preview --watch, $saves saves of SETUP.CD, $(nproc) processors:"
echo "  save to the new true-colour picture: $(stats "${first[@]}")   aim: 1 s or less"
echo "  save to the end of the round:        $(stats "${whole[@]}")"
echo "  one whole portico-cd preview:        $(awk -v n="$once" 'BEGIN { printf "%.2f s", n / 1e9 }')"
awk -v a="$(median "${first[@]}")" -v b="$once" \
    'BEGIN { printf "  the turn with --watch takes %.2f of the time of a whole preview (%.1f times faster)\n", a / b, b / a }'
