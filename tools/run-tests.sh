#!/bin/bash
# Runs every test: sets up the machine, configures and builds the native build
# (build/native: plain logic and its unit tests) and the Windows build
# (build/windows: the launcher, the in-process tests and the end-to-end tests
# under Wine), then runs CTest in both. Exits non-zero if anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup-deps.sh"
# PORTICO_BUILD_DIR puts both builds somewhere else than build/.
builds=${PORTICO_BUILD_DIR:-$root/build}

# Each Wine test runs its own Xvfb and wineserver; more than 8 at once buys
# nothing on a small machine.
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

cmake -S "$root" -B "$builds/native"
cmake --build "$builds/native" -j"$jobs"
cmake -S "$root" -B "$builds/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
cmake --build "$builds/windows" -j"$jobs"

status=0
for build in native windows; do
    echo "== ctest in build/$build"
    (cd "$builds/$build" && ctest --output-on-failure -j"$jobs") || status=1
done
exit $status
