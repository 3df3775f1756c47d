#!/bin/bash
# The launcher's start-up speed and size, in one command:
#   bench/startup-ratio.sh [BUILD_DIR]      (default build/windows; RUNS=600)
# Under Wine, on a virtual display, it times the bitmap face with the six
# products of bench/BENCH.CD from process start to its first finished frame
# against three yardsticks, alternating runs:
#   - the behaviour floor (bench/behaviour-floor.cpp): the same pixels and the
#     same things to reach (six real owner-drawn buttons, the information
#     file read, the bitmap loaded), done in the simplest way Win32 allows
#     (aim: 1.02 or less); its window must equal the launcher's, pixel for
#     pixel, or the script fails;
#   - the honest floor (bench/honest-floor.cpp): the same pixels drawn in the
#     window's own paint, without child windows or the information file;
#   - the minimal window (bench/minimal-window.cpp): a window of the same
#     size that paints the same bitmap and a plain panel.
# A second copy of the behaviour floor runs in the same rounds; its ratio to
# the first copy is the spread of the method itself. Each ratio is the median
# of the per-round ratios with its 95 % bootstrap interval: with the defaults
# (about 10 minutes) the floor against itself falls within about 0.7 %. Then
# it prints the stripped size of portico.exe (aim: 32 KB or less) and the
# DLLs it imports.
#
# TRACE=1 instead times traced copies of the launcher and of the behaviour
# floor (bench/trace/) and prints where their start-up goes, phase by phase.
# BEFORE=OLD.EXE instead times an earlier build of the launcher against this
# one and the behaviour floor, in the same alternating rounds: what a change
# gained.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
[ -d "$build" ] && build=$(cd "$build" && pwd)   # the yardsticks' build reads its res folder
runs=${RUNS:-600}
[ "${TRACE:-0}" = 1 ] && runs=${RUNS:-21}
exe=$build/portico.exe
if [ ! -f "$exe" ]; then
    echo "No $exe: build the launcher first (cmake --build $build --target portico)." >&2
    exit 1
fi

# The yardsticks and the timer, built on their own.
bench_build=$root/build/bench-win32
cmake -S "$root/bench/win32" -B "$bench_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DPORTICO_RES_DIR="$build/res" >/dev/null
cmake --build "$bench_build" -j8 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/portico-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cd" "$work/behaviour" "$work/again" "$work/honest" "$work/minimal"
cp "$root/bench/BENCH.CD" "$work/cd/SETUP.CD"
cp "$exe" "$work/cd/SETUP.EXE"
# Each copy of the behaviour floor reads the information file named after it.
cp "$bench_build/bench/behaviour-floor.exe" "$work/behaviour/"
cp "$root/bench/BENCH.CD" "$work/behaviour/behaviour-floor.CD"
cp "$bench_build/bench/behaviour-floor.exe" "$work/again/floor-again.exe"
cp "$root/bench/BENCH.CD" "$work/again/floor-again.CD"
cp "$bench_build/bench/honest-floor.exe" "$work/honest/"
cp "$bench_build/bench/minimal-window.exe" "$work/minimal/"
for d in cd behaviour again honest minimal; do
    cp "$root/examples/BACKDROP.BMP" "$work/$d/"
done
winpath() { echo "Z:$1" | tr / '\\'; }

# What makes single runs of one program differ by a third, and what is done
# here about it, in the order of its weight:
#   - idle processors halt, and each wake-up (every round trip between the
#     program, the Wine server and the X server) waits on the host: while
#     the script runs it asks the kernel for no idle-state latency
#     (/dev/cpu_dma_latency, given back when the script ends), so idle
#     processors spin instead; runs take ~95 ms instead of ~230 ms;
#   - address-space randomisation gives the Wine loader a different layout
#     every start: off for the timer and its children (setarch -R);
#   - the timer polled the screen back to back, each poll a round trip to
#     the X server the program draws through: it now waits until the
#     program first waits for input, then polls once a millisecond;
#   - other work on the machine: the X server, the Wine server, the timer
#     and its children are kept to the last four processors, at a raised
#     priority, where that is allowed.
# The remaining spread is that of Wine's process start; many short rounds
# (100 ms of settling after each exit) and a bootstrap interval over them
# answer it.
cpus=$(nproc)
pin=()
if [ "$cpus" -ge 6 ]; then
    pin=(taskset -c "$((cpus - 4))-$((cpus - 1))")
fi
if [ "$(id -u)" = 0 ]; then
    pin+=(nice -n -15)
fi
if { exec 3>/dev/cpu_dma_latency; } 2>/dev/null; then
    printf '\x00\x00\x00\x00' >&3
else
    echo "note: /dev/cpu_dma_latency is not writable: idle processors halt, runs are slower and spread more" >&2
fi
export SETTLE=${SETTLE:-100}
wine_rig() {
    "${pin[@]}" "$root/cdtool/preview/with-wine.sh" --root "$bench_build/wine-rig" --name bench --timeout 1800 -- \
        setarch -R wine "$bench_build/bench/startup-timer.exe" "$@"
}

if [ "${TRACE:-0}" = 1 ]; then
    cmake --build "$build" --target portico-traced behaviour-floor-traced -j8 >/dev/null
    cp "$build/bench/portico-traced.exe" "$work/cd/SETUP.EXE"
    cp "$build/bench/behaviour-floor-traced.exe" "$work/behaviour/behaviour-floor.exe"
    mkdir -p "$work/trace"
    echo "Traced start-up, $runs rounds:"
    PORTICO_TRACE="$(winpath "$work/trace")\\trace" \
    wine_rig "$runs" \
        "$(winpath "$work/cd")" SETUP.EXE "$(winpath "$work/behaviour")" behaviour-floor.exe \
        | tr -d '\r' > "$work/times.txt"
    grep -E '^(frame|median)' "$work/times.txt"
    python3 "$root/bench/trace/phases.py" "$work/times.txt" "$work/trace" \
        launcher=SETUP.EXE floor=behaviour-floor.exe
    exit 0
fi

if [ -n "${BEFORE:-}" ]; then
    mkdir -p "$work/before"
    cp "$BEFORE" "$work/before/SETUP.EXE"
    cp "$root/bench/BENCH.CD" "$work/before/SETUP.CD"
    cp "$root/examples/BACKDROP.BMP" "$work/before/"
    echo "Start-up of $BEFORE (before) against this build (after), $runs rounds:"
    wine_rig "$runs" \
        "$(winpath "$work/before")" SETUP.EXE "$(winpath "$work/cd")" SETUP.EXE \
        "$(winpath "$work/behaviour")" behaviour-floor.exe \
        | tr -d '\r' | grep -Ev '^run' | awk '
            /^median/ { m++; $2 = m == 1 ? "before" : m == 2 ? "after " : "floor "; print; next }
            /^ratio +SETUP.EXE \/ SETUP.EXE/ { sub(/^ratio +[^:]*:/, "before / after:  "); print; next }
            /^ratio/ { n++; if (n == 2) sub(/^ratio +[^:]*:/, "after / floor:   "); else sub(/^ratio +[^:]*:/, "before / floor:  "); print; next }
            { print }'
    exit 0
fi

echo "Start-up to first finished frame, $runs rounds:"
wine_rig "$runs" \
    "$(winpath "$work/cd")" SETUP.EXE "$(winpath "$work/behaviour")" behaviour-floor.exe \
    "$(winpath "$work/honest")" honest-floor.exe "$(winpath "$work/minimal")" minimal-window.exe \
    "$(winpath "$work/again")" floor-again.exe \
    | tr -d '\r' | tee "$work/times.txt" | grep -Ev '^(ratio|run)'
awk '/^ratio/ {
        pair = $2 " " $4
        if (pair == "SETUP.EXE behaviour-floor.exe:") label = "launcher / behaviour floor"
        else if (pair == "SETUP.EXE honest-floor.exe:") label = "launcher / honest floor   "
        else if (pair == "SETUP.EXE minimal-window.exe:") label = "launcher / minimal window "
        else if (pair == "behaviour-floor.exe floor-again.exe:") label = "spread: floor / itself    "
        else next
        sub(/^ratio +[^:]*: /, "")
        printf "%s %s\n", label, $0
        n++
    }
    END { if (n != 4) { print "no ratios: a program did not finish its frame"; exit 1 } }' "$work/times.txt"
echo "aim: launcher / behaviour floor <= 1.02"
# The floor measures the launcher only while it shows what the launcher shows.
for floor in behaviour-floor.exe floor-again.exe; do
    if ! grep -Eq "^frame +$floor +0 of [0-9]+ pixels differ" "$work/times.txt"; then
        echo "$floor: its window is not the launcher's, pixel for pixel" >&2
        exit 1
    fi
done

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
