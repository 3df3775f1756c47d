#!/bin/bash
# The launcher's start-up speed and size, in one command:
#   bench/startup-ratio.sh [BUILD_DIR]      (default build/windows; RUNS=21)
# Under Wine, on a virtual display, it times the bitmap face with the six
# products of bench/BENCH.CD from process start to its first finished frame
# against two yardsticks, alternating runs:
#   - the honest floor (bench/honest-floor.cpp): the same pixels, window,
#     frame, title and icon, drawn in the simplest way Win32 allows (aim:
#     1.05 or less);
#   - the minimal window (bench/minimal-window.cpp): a window of the same
#     size that paints the same bitmap and a plain panel.
# A second copy of the honest floor runs in the same rounds; its ratio to
# the first copy is the spread of the method itself. Then it prints the
# stripped size of portico.exe (aim: 32 KB or less) and the DLLs it imports.
#
# TRACE=1 instead times traced copies of the launcher and of the honest floor
# (bench/trace/) and prints where their start-up goes, phase by phase.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
runs=${RUNS:-21}
exe=$build/portico.exe
if [ ! -f "$exe" ]; then
    echo "No $exe: build the launcher first (cmake --build $build --target portico)." >&2
    exit 1
fi

# The yardsticks and the timer, built on their own.
bench_build=$root/build/bench-win32
cmake -S "$root/bench/win32" -B "$bench_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$bench_build" -j8 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/portico-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cd" "$work/floor" "$work/again" "$work/minimal"
cp "$root/bench/BENCH.CD" "$work/cd/SETUP.CD"
cp "$exe" "$work/cd/SETUP.EXE"
cp "$bench_build/bench/honest-floor.exe" "$work/floor/"
cp "$bench_build/bench/honest-floor.exe" "$work/again/floor-again.exe"
cp "$bench_build/bench/minimal-window.exe" "$work/minimal/"
for d in cd floor again minimal; do
    cp "$root/examples/BACKDROP.BMP" "$work/$d/"
done
winpath() { echo "Z:$1" | tr / '\\'; }

if [ "${TRACE:-0}" = 1 ]; then
    cmake --build "$build" --target portico-traced honest-floor-traced -j8 >/dev/null
    cp "$build/bench/portico-traced.exe" "$work/cd/SETUP.EXE"
    cp "$build/bench/honest-floor-traced.exe" "$work/floor/honest-floor.exe"
    mkdir -p "$work/trace"
    echo "Traced start-up, $runs rounds:"
    PORTICO_TRACE="$(winpath "$work/trace")\\trace" \
    "$root/cdtool/with-wine.sh" --root "$bench_build/wine-rig" --name bench --timeout 1800 -- \
        wine "$bench_build/bench/startup-timer.exe" "$runs" \
        "$(winpath "$work/cd")" SETUP.EXE "$(winpath "$work/floor")" honest-floor.exe \
        | tr -d '\r' > "$work/times.txt"
    grep -E '^(frame|median)' "$work/times.txt"
    python3 "$root/bench/trace/phases.py" "$work/times.txt" "$work/trace" \
        launcher=SETUP.EXE floor=honest-floor.exe
    exit 0
fi

echo "Start-up to first finished frame, $runs rounds:"
"$root/cdtool/with-wine.sh" --root "$bench_build/wine-rig" --name bench --timeout 1800 -- \
    wine "$bench_build/bench/startup-timer.exe" "$runs" \
    "$(winpath "$work/cd")" SETUP.EXE "$(winpath "$work/floor")" honest-floor.exe \
    "$(winpath "$work/minimal")" minimal-window.exe "$(winpath "$work/again")" floor-again.exe \
    | tr -d '\r' | tee "$work/times.txt" | grep -v '^ratio'
awk '/^ratio/ {
        pair = $2 " " $4
        if (pair == "SETUP.EXE honest-floor.exe:") label = "launcher / honest floor  "
        else if (pair == "SETUP.EXE minimal-window.exe:") label = "launcher / minimal window"
        else if (pair == "honest-floor.exe floor-again.exe:") label = "spread: floor / itself   "
        else next
        sub(/^ratio +[^:]*: /, "")
        printf "%s %s\n", label, $0
        n++
    }
    END { if (n != 3) { print "no ratios: a program did not finish its frame"; exit 1 } }' "$work/times.txt"
echo "aim: launcher / honest floor <= 1.05"

i686-w64-mingw32-strip -o "$work/stripped.exe" "$exe"
bytes=$(stat -c %s "$work/stripped.exe")
awk -v b="$bytes" 'BEGIN { printf "size    portico.exe stripped: %d bytes = %.1f KB (aim <= 32 KB)\n", b, b / 1024 }'
echo "imports:"
system='^(KERNEL32|USER32|GDI32)\.DLL$'
i686-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' | while read -r dll; do
    if echo "$dll" | tr a-z A-Z | grep -Eq "$system"; then
        echo "        $dll"
    else
        echo "        $dll   <- not one of KERNEL32, USER32, GDI32"
    fi
done
