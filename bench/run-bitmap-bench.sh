#!/bin/sh
# Builds the bitmap reader's benchmark in release mode and runs it: the
# reader against a plain loop of read() calls into fresh memory, for a
# 640 x 480 8-bit and a 4000 x 3000 24-bit file, in alternating pairs, with
# the spread of each side against itself and what each of the reader's
# costs weighs (see bench/DibReader_bench.cpp). Aim: reader / loop 1.05 or
# less on both files.
# Usage: bench/run-bitmap-bench.sh [build folder] [pairs]   (default build/bench, 31)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
pairs=${2:-31}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bitmap_bench -j8 >/dev/null
"$build/bench/bitmap_bench" "$pairs"
echo "aim: reader / loop <= 1.05 on both files"
