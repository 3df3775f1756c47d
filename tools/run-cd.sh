#!/bin/bash
# Runs the launcher on your own CD folder, on your display, until you close it:
#   tools/run-cd.sh FOLDER [NAME.CD]
# The launcher is the folder's own NAME.EXE beside NAME.CD, or the built one
# in its place. It runs on a view of the folder made of links, mapped as
# drive D: as on a real CD, so nothing is written into the folder. NAME.CD
# is needed only when the folder holds more than one .CD file.
# Without a display, build/native/portico-cd preview FOLDER saves
# screenshots instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 FOLDER [NAME.CD]" >&2
    exit 2
fi
folder=$(cd "$1" && pwd)
bash "$root/tools/setup-deps.sh"
if [ -z "${DISPLAY:-}" ] || ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "No display to run on. For screenshots: build/native/portico-cd preview $1" >&2
    exit 2
fi

if [ $# -ge 2 ]; then
    info=$2
else
    infos=$(find "$folder" -maxdepth 1 -type f -iname '*.cd' -printf '%f\n')
    if [ "$(echo "$infos" | grep -c .)" -ne 1 ]; then
        echo "Name the information file: $0 $1 NAME.CD (found: ${infos:-none})" >&2
        exit 2
    fi
    info=$infos
fi
stem=${info%.*}
exe=$(find "$folder" -maxdepth 1 -type f -iname "$stem.exe" -printf '%f\n' | head -n1)
build=${PORTICO_BUILD_DIR:-$root/build}/windows

view=$(mktemp -d "${TMPDIR:-/tmp}/portico-cd-view-XXXXXX")
trap 'rm -rf "$view"' EXIT
for entry in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$entry" ] && ln -s "$entry" "$view/"
done
if [ -z "$exe" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
    cmake --build "$build" --target portico >/dev/null
    exe=$stem.EXE
    cp "$build/portico.exe" "$view/$exe"
    echo "$folder has no $exe beside $info: the built launcher runs in its place."
fi

echo "Running D:\\$exe on $DISPLAY; close it, and what it started, to finish."
# The session ends with its prefix's last program: a setup program or
# document the launcher started outlives the launcher, as on Windows.
"$root/cdtool/with-wine.sh" --use-display --root "$build/wine-rig" --drive-d "$view" --name run-cd --timeout 86400 -- \
    bash -c 'cd "$1" && wine "D:\\$2"; wineserver -w' _ "$view" "$exe"
