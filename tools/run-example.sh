#!/bin/bash
# Builds the launcher and runs it on the example CD (examples/):
#   tools/run-example.sh [bitmap|chooser|error|all]
# bitmap: SETUP.EXE with SETUP.CD, the face over a background bitmap;
# chooser: CHOOSER.EXE with CHOOSER.CD, the plain chooser dialog;
# error: NOCD.EXE, which has no information file beside it, so it shows the
# launcher's error box.
# The CD is copied into build/windows/example-cd with the launcher and the
# demo product program beside it, so the source tree gets no build output.
# On a working $DISPLAY it runs there until closed (default: bitmap);
# otherwise it runs on a virtual display and saves a screenshot of each face
# (default: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup-deps.sh"

build=${PORTICO_BUILD_DIR:-$root/build}/windows
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j"$jobs" --target portico demo-setup

cd_dir=$build/example-cd
rm -rf "$cd_dir"
mkdir -p "$cd_dir"
cp -r "$root/examples/." "$cd_dir/"
rm -rf "$cd_dir/products" "$cd_dir/CMakeLists.txt" "$cd_dir/make_background.py"
# The launcher reads the information file of its own name.
for exe in SETUP.EXE CHOOSER.EXE NOCD.EXE; do
    cp "$build/portico.exe" "$cd_dir/$exe"
done
cp "$build/demo-setup.exe" "$cd_dir/"

exe_of() {
    case "$1" in
        bitmap) echo SETUP.EXE ;;
        chooser) echo CHOOSER.EXE ;;
        error) echo NOCD.EXE ;;
        *) echo "usage: $0 [bitmap|chooser|error|all]" >&2; exit 2 ;;
    esac
}

# A fresh prefix opens no text files; the example's "Read Me" needs that.
associate_txt='wine reg add "HKCR\\.txt" /ve /d txtfile /f >/dev/null 2>&1
    wine reg add "HKCR\\txtfile\\shell\\open\\command" /ve /d "notepad.exe \"%1\"" /f >/dev/null 2>&1'

wine_root=$build/wine-rig
with_wine=$root/tests/wine/with-wine.sh
if [ -n "${DISPLAY:-}" ] && xwd -root -silent >/dev/null 2>&1; then
    face=${1:-bitmap}
    exe=$(exe_of "$face")
    echo "Running $cd_dir/$exe on $DISPLAY; close it to finish."
    exec "$with_wine" --use-display --root "$wine_root" --name example --timeout 86400 -- \
        bash -c "$associate_txt"'
        cd "$1" && wine "$2"' _ "$cd_dir" "$exe"
fi

faces=${1:-all}
[ "$faces" = all ] && faces="bitmap chooser error"
status=0
for face in $faces; do
    exe=$(exe_of "$face")
    shot=$build/example-$face.png
    rm -f "$shot"
    "$with_wine" --root "$wine_root" --name "example-$face" --timeout 120 -- bash -c "$associate_txt"'
        cd "$1" && { wine "$2" & }
        sleep 4
        xwd -root -silent | /usr/bin/convert xwd:- "$3"
    ' _ "$cd_dir" "$exe" "$shot"
    if [ -s "$shot" ]; then
        echo "The $face face ($exe), on a virtual display: $shot"
    else
        echo "No screenshot was taken of the $face face." >&2
        status=1
    fi
done
exit $status
