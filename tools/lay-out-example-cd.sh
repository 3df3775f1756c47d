#!/bin/bash
# Lays out the example CD of examples/ in a folder as it ships: the CD's own
# files without the sources they are made from, the launcher as SETUP.EXE
# and CHOOSER.EXE (each reads the information file of its own name), and
# the demo product program. The folder is emptied first.
#   tools/lay-out-example-cd.sh FOLDER LAUNCHER DEMO-SETUP
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 3 ]; then
    echo "usage: $0 FOLDER LAUNCHER DEMO-SETUP" >&2
    exit 2
fi
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
cp -r "$root/examples/." "$dir/"
rm -rf "$dir/products" "$dir/CMakeLists.txt" "$dir/make_background.py"
cp "$2" "$dir/SETUP.EXE"
cp "$2" "$dir/CHOOSER.EXE"
cp "$3" "$dir/"
