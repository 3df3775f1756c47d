#!/bin/bash
# Builds the launcher and runs it on the example CD (examples/). The CD is
# copied into build/windows/example-cd with the launcher beside it, so the
# source tree gets no build output. On a working $DISPLAY it runs there until
# closed; otherwise it runs on a virtual display and saves a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup-deps.sh"

build=${PORTICO_BUILD_DIR:-$root/build}/windows
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j"$jobs" --target portico

# The launcher takes the name of the CD's information file: SETUP.CD wants
# SETUP.EXE beside it.
cd_dir=$build/example-cd
rm -rf "$cd_dir"
mkdir -p "$cd_dir"
cp -r "$root/examples/." "$cd_dir/"
info=$(cd "$cd_dir" && ls -- *.CD *.cd 2>/dev/null | head -n1 || true)
exe=${info%.*}.EXE
[ -n "$info" ] || exe=SETUP.EXE
cp "$build/portico.exe" "$cd_dir/$exe"

wine_root=$build/wine-rig
with_wine=$root/tests/wine/with-wine.sh
if [ -n "${DISPLAY:-}" ] && xwd -root -silent >/dev/null 2>&1; then
    echo "Running $cd_dir/$exe on $DISPLAY; close it to finish."
    exec "$with_wine" --use-display --root "$wine_root" --name example --timeout 86400 -- \
        bash -c 'cd "$1" && wine "$2"' _ "$cd_dir" "$exe"
fi

shot=$build/example-shot.png
ended=$build/example-exit-code
rm -f "$shot" "$ended"
"$with_wine" --root "$wine_root" --name example --timeout 120 -- bash -c '
    cd "$1" && { wine "$2"; echo $? > "$4"; } &
    sleep 5
    xwd -root -silent | /usr/bin/convert xwd:- "$3"
' _ "$cd_dir" "$exe" "$shot" "$ended"
if [ ! -s "$shot" ]; then
    echo "No screenshot was taken." >&2
    exit 1
fi
if [ -s "$ended" ]; then
    echo "The launcher had ended before the screenshot (exit code $(cat "$ended"))."
fi
rm -f "$ended"
echo "No display: ran on a virtual one. Screenshot after 5 s: $shot"
