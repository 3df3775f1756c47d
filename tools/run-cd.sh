#!/bin/bash
# Runs the launcher on your own CD folder, on your display, until you close it:
#   tools/run-cd.sh FOLDER [NAME.CD]
# The launcher is the folder's own NAME.EXE beside NAME.CD, or the built one
# in its place. It runs on a view of the folder made of links, mapped as
# drive D: as on a real CD, so nothing is written into the folder. NAME.CD
# is needed only when the folder holds more than one .CD file. The files that
# Open= keys name are opened by a stand-in, which shows the file the launcher
# asked to open in a message box; this script prints it too. The Wine prefix
# template lives in $PORTICO_WINE_ROOT when that is set, as for preview.
# Without a display, build/native/portico-cd preview FOLDER saves
# screenshots instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 FOLDER [NAME.CD]" >&2
    exit 2
fi
if [ ! -e "$1" ]; then
    echo "$0: error: $1: no such folder" >&2
    exit 2
fi
if [ ! -d "$1" ]; then
    echo "$0: error: $1: a file, not a folder" >&2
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
opened=$(mktemp "${TMPDIR:-/tmp}/portico-cd-opened-XXXXXX")
watcher=
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null; rm -rf "$view" "$opened"' EXIT
for entry in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$entry" ] && ln -s "$entry" "$view/"
done
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target portico open-stand-in >/dev/null
if [ -z "$exe" ]; then
    exe=$stem.EXE
    cp "$build/portico.exe" "$view/$exe"
    echo "$folder has no $exe beside $info: the built launcher runs in its place."
fi

# The extensions of the files that the Open= keys name (not addresses such
# as https://...), each registered to the stand-in.
extensions=$(tr -d '\r' < "$folder/$info" | sed -n 's/^[[:space:]]*[Oo][Pp][Ee][Nn][[:space:]]*=[[:space:]]*//p' |
    grep -v -i -E '^[a-z][a-z0-9+.-]+:' | sed -n 's/.*\(\.[A-Za-z0-9_]\{1,\}\)[[:space:]]*$/\1/p' | sort -u)
# Prints each file the stand-in was asked to open, as it comes.
watch_opened() {
    local n=0 m
    while sleep 0.3; do
        m=$(wc -l < "$opened")
        [ "$m" -gt "$n" ] && sed -n "$((n + 1)),${m}s/^/The launcher asked to open: /p" "$opened"
        n=$m
    done
}
watch_opened &
watcher=$!

echo "Running D:\\$exe on $DISPLAY; close it, and what it started, to finish."
# The session ends with its prefix's last program: a setup program or
# document the launcher started outlives the launcher, as on Windows.
PORTICO_OPEN_LOG="Z:$opened" "$root/cdtool/preview/with-wine.sh" --use-display --root "${PORTICO_WINE_ROOT:-$build/wine-rig}" \
    --drive-d "$view" --name run-cd --timeout 86400 -- \
    bash -c 'for ext in $3; do
            wine reg add "HKCR\\$ext" /ve /d PorticoRig.Document /f >/dev/null 2>&1
        done
        wine reg add "HKCR\\PorticoRig.Document\\shell\\open\\command" /ve /d "\"Z:$4\" \"%1\"" /f >/dev/null 2>&1
        cd "$1" && wine "D:\\$2"; wineserver -w' _ "$view" "$exe" "$extensions" "$build/open-stand-in.exe"
