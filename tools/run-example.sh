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
"$root/tools/lay-out-example-cd.sh" "$cd_dir" "$build/portico.exe" "$build/demo-setup.exe"

# The example CD as it would ship passes the authors' check without a
# finding. NOCD.EXE, the error face's launcher without an information file,
# is added after it.
native=${PORTICO_BUILD_DIR:-$root/build}/native
cmake -S "$root" -B "$native" >/dev/null
cmake --build "$native" -j"$jobs" --target portico-cd >/dev/null
"$native/portico-cd" check --strict "$cd_dir"
echo "portico-cd check: no findings on the example CD ($cd_dir)."
cp "$build/portico.exe" "$cd_dir/NOCD.EXE"

exe_of() {
    case "$1" in
        bitmap) echo SETUP.EXE ;;
        chooser) echo CHOOSER.EXE ;;
        error) echo NOCD.EXE ;;
        *) echo "usage: $0 [bitmap|chooser|error|all]" >&2; exit 2 ;;
    esac
}

# The title of the face's window: the Caption of the example's .CD files, or
# the error box's.
title_of() {
    case "$1" in
        error) echo "Internal Error" ;;
        *) echo "Portico Example CD" ;;
    esac
}

# A fresh prefix opens no text files; the example's "Read Me" needs that.
associate_txt='wine reg add "HKCR\\.txt" /ve /d txtfile /f >/dev/null 2>&1
    wine reg add "HKCR\\txtfile\\shell\\open\\command" /ve /d "notepad.exe \"%1\"" /f >/dev/null 2>&1'

wine_root=$build/wine-rig
with_wine=$root/cdtool/preview/with-wine.sh
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    face=${1:-bitmap}
    exe=$(exe_of "$face")
    echo "Running $cd_dir/$exe on $DISPLAY; close it, and what it started, to finish."
    # The session ends with its prefix's last program: a setup program or
    # document the launcher started outlives the launcher, as on Windows.
    exec "$with_wine" --use-display --root "$wine_root" --name example --timeout 86400 -- \
        bash -c "$associate_txt"'
        cd "$1" && wine "$2"; wineserver -w' _ "$cd_dir" "$exe"
fi

faces=${1:-all}
[ "$faces" = all ] && faces="bitmap chooser error"
status=0
for face in $faces; do
    exe=$(exe_of "$face")
    shot=$build/example-$face.png
    rm -f "$shot"
    # ImageMagick's import shows a message box over its owner as it is (xwd
    # shows such a pop-up black). The shot is taken once the window is there
    # and two shots in a row are alike: the face has finished painting. A
    # dialog started with nothing in front of it is drawn inactive: the X
    # focus goes to the root window until it redraws, then back until it is
    # drawn active, as preview does it.
    "$with_wine" --depth 24 --root "$wine_root" --name "example-$face" --timeout 120 -- \
        bash -c "$associate_txt"'
        wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v UseTakeFocus /d N /f >/dev/null 2>&1
        shot=$3
        cd "$1" && { wine "$2" & }
        timeout 60 xdotool search --sync --onlyvisible --name "^$4\$" >/dev/null || exit 1
        settle() {
            import -window root "$shot.prev.png"
            for _ in $(seq 1 50); do
                sleep 0.2
                import -window root "$shot"
                [ "$(compare -metric AE "$shot.prev.png" "$shot" null: 2>&1)" = 0 ] && break
                cp "$shot" "$shot.prev.png"
            done
            rm -f "$shot.prev.png"
        }
        # Up to two seconds until the screen differs from $shot.before.png.
        await_change() {
            for _ in $(seq 1 40); do
                import -window root "$shot.now.png"
                [ "$(compare -metric AE "$shot.before.png" "$shot.now.png" null: 2>&1)" != 0 ] && break
                sleep 0.05
            done
            mv -f "$shot.now.png" "$shot.before.png"
        }
        settle
        if [ "$5" != bitmap ]; then
            win=$(xdotool search --onlyvisible --name "^$4\$" | head -n1)
            cp "$shot" "$shot.before.png"
            xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name "")"
            await_change
            xdotool windowfocus --sync "$win"
            await_change
            rm -f "$shot.before.png"
            settle
        fi
    ' _ "$cd_dir" "$exe" "$shot" "$(title_of "$face")" "$face"
    if [ -s "$shot" ]; then
        echo "The $face face ($exe), on a virtual display: $shot"
    else
        echo "No screenshot was taken of the $face face." >&2
        status=1
    fi
done
exit $status
