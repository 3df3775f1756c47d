#!/bin/bash
# The launcher's start-up speed and size, in one command:
#   bench/startup-ratio.sh [BUILD_DIR]      (default build/windows; RUNS=21)
# Under Wine, on a virtual display, it times the bitmap face of the example CD
# from process start to its first finished frame against a minimal Win32
# program that opens a window of the same size and paints the same bitmap
# in it, alternating runs, and prints the median ratio (aim: 1.10 or less).
# Then it prints the stripped size of portico.exe (aim: 64 KB or less) and
# the DLLs it imports.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
runs=${RUNS:-21}
exe=$build/portico.exe
if [ ! -f "$exe" ]; then
    echo "No $exe: build the launcher first (cmake --build $build --target portico)." >&2
    exit 1
fi

# The yardstick and the timer, built on their own.
bench_build=$root/build/bench-win32
cmake -S "$root/bench/win32" -B "$bench_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$bench_build" -j8 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/portico-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cd" "$work/minimal"
cp "$root/examples/SETUP.CD" "$root/examples/BACKDROP.BMP" "$work/cd/"
cp "$exe" "$work/cd/SETUP.EXE"
cp "$bench_build/bench/minimal-window.exe" "$root/examples/BACKDROP.BMP" "$work/minimal/"
winpath() { echo "Z:$1" | tr / '\\'; }

echo "Start-up to first finished frame, $runs alternating runs each:"
"$root/tests/wine/with-wine.sh" --root "$bench_build/wine-rig" --name bench --timeout 900 -- \
    wine "$bench_build/bench/startup-timer.exe" "$runs" \
    "$(winpath "$work/cd")" SETUP.EXE "$(winpath "$work/minimal")" minimal-window.exe \
    | tr -d '\r' | tee "$work/times.txt"
awk '/^median/ { m[++n] = $3 } END {
    if (n == 2 && m[2] > 0) printf "ratio   launcher / minimal window: %.3f (aim <= 1.10)\n", m[1] / m[2]
    else { print "no ratio: a program did not finish its frame"; exit 1 } }' "$work/times.txt"

i686-w64-mingw32-strip -o "$work/stripped.exe" "$exe"
bytes=$(stat -c %s "$work/stripped.exe")
awk -v b="$bytes" 'BEGIN { printf "size    portico.exe stripped: %d bytes = %.1f KB (aim <= 64 KB)\n", b, b / 1024 }'
echo "imports:"
system='^(KERNEL32|USER32|GDI32|SHELL32|ADVAPI32|COMCTL32|MSVCRT)\.DLL$'
i686-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' | while read -r dll; do
    if echo "$dll" | tr a-z A-Z | grep -Eq "$system"; then
        echo "        $dll"
    else
        echo "        $dll   <- not a Windows system DLL"
    fi
done
