#!/bin/bash
# Takes one run's screenshots for portico-cd preview, in the Wine prefix and
# on the display that with-wine.sh gives it:
#   preview-shots.sh OUT EXE DIR NAME WxH [TAB-NAME]
# It starts EXE in D:\DIR (with-wine.sh --drive-d) and saves its first face
# as OUT/NAME.png; WxH is the outer size of the launcher window in the look
# that Wine reports, by which its bitmap face is told from the chooser and
# message boxes. With TAB-NAME, once the bitmap face is up it presses Tab
# and saves OUT/TAB-NAME.png. A message box that comes before a face is saved
# as NAME-message.png and answered with Enter; one after which the program
# ends, as NAME.png. Every wait is for something to appear or to stop
# changing, with a limit. OUT/manifest gets one line per picture: "NAME FACE
# TITLE", FACE being bitmap, dialog or message; OUT/done appears at the end.
set -uo pipefail

out=$1 exe=$2 dir=$3 name=$4 bitmap_size=$5 tab=${6:-}
# Image files are named here only: ImageMagick reads patterns into names.
tmp=$(mktemp -d "${PORTICO_RIG_DIR:-${TMPDIR:-/tmp}}/shots-XXXXXX")
drive_d=$WINEPREFIX/dosdevices/d:

# Wine names each top-level X window's class after the program, in lower case.
class="^$(printf '%s' "$exe" | tr '[:upper:]' '[:lower:]' | sed 's/[][\\.*^$+?(){}|]/\\&/g')\$"
# The launcher's message box, by its caption.
message_title="Internal Error"
# Shots in a row, a tenth of a second apart, that must be alike before a
# window counts as painted. The preview test's pixel checks hold with it.
still=${PORTICO_PREVIEW_STILL:-2}

# Polls for up to $1 twentieths of a second until "$2..." succeeds.
poll() {
    local n=$1
    shift
    while [ "$n" -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        n=$((n - 1))
    done
    return 1
}

pid= win= win_size= win_title= face=none

windows() {
    xdotool search --onlyvisible --classname "$class" 2>/dev/null
}
gone() {
    ! kill -0 "$pid" 2>/dev/null
}
window_or_gone() {
    [ -n "$(windows)" ] || gone
}
face_or_gone() {
    gone || { top_window && [ "$win_title" != "$message_title" ]; }
}
# The screen's pixels where the window is, read through the window's own
# colour map: on the 256-colour display Wine gives its windows a private
# one, which no window manager installs here, so the root window's colour
# map would show them in the wrong colours.
shoot() {
    import -window "$win" "ppm:$1" 2>/dev/null
}
# Until the window's pixels have not changed for $still shots: the
# launcher has painted, its frame included.
settle() {
    shoot "$tmp/a.ppm" || return 1
    local n=100 same=0
    while [ $n -gt 0 ] && [ $same -lt "$still" ]; do
        sleep 0.1
        shoot "$tmp/b.ppm" || return 1
        if cmp -s "$tmp/a.ppm" "$tmp/b.ppm"; then
            same=$((same + 1))
        else
            same=0
            mv -f "$tmp/b.ppm" "$tmp/a.ppm"
        fi
        n=$((n - 1))
    done
}
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ]
}
# More than one colour in the middle of the window: the bitmap face is never
# all black there once painted. At 150 and 200 % Wine takes a second or more
# to stretch the picture, while the window stays black and still.
painted() {
    shoot "$tmp/p.ppm" &&
        [ "$(convert "$tmp/p.ppm" -gravity center -crop 50%x50%+0+0 -format %k info: 2>/dev/null)" != 1 ]
}
changed_from() {
    shoot "$tmp/c.ppm" && ! cmp -s "$1" "$tmp/c.ppm"
}
# The first visible window of the program, its size and title.
top_window() {
    win=$(windows | head -n1)
    [ -n "$win" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || return 1
    win_size="${WIDTH}x${HEIGHT}"
    win_title=$(xdotool getwindowname "$win" 2>/dev/null)
}
# A dialog started here, with no other window in front, gets the keyboard
# but is drawn inactive, unlike one started from the desktop. Wine activates
# a window that gains the X input focus (with UseTakeFocus off), but only
# after it has handled the loss of it: the focus goes to the root window
# until the dialog has redrawn itself without its focused control's mark,
# then back, until it is drawn active.
activate() {
    settle || return 1
    cp "$tmp/a.ppm" "$tmp/inactive.ppm"
    xdotool windowfocus --sync "$root_window" 2>/dev/null
    poll 40 changed_from "$tmp/inactive.ppm" && cp "$tmp/c.ppm" "$tmp/inactive.ppm"
    xdotool windowfocus --sync "$win" 2>/dev/null
    poll 40 changed_from "$tmp/inactive.ppm"
}
# Saves the program's settled window as NAME.png.
save() {
    local picture=$1 kind=$2
    top_window || return 1
    [ "$kind" = bitmap ] || activate
    [ "$kind" != bitmap ] || poll 200 painted || true
    settle || return 1
    convert "$tmp/a.ppm" -strip "$tmp/$picture.png" &&
        mv -f "$tmp/$picture.png" "$out/$picture.png" &&
        printf '%s %s %s\n' "$picture" "$kind" "$win_title" >> "$out/manifest"
}
stop() {
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}
# OUT/done tells the caller the pictures are there while the rig stops Wine.
trap 'stop; rm -rf "$tmp"; touch "$out/done"' EXIT

xdotool mousemove 0 0 2>/dev/null
root_window=$(xdotool search --maxdepth 0 --name '' 2>/dev/null)
(cd "$drive_d/$dir" && exec wine "$exe" >/dev/null 2>&1) &
pid=$!
poll 600 window_or_gone
if gone || ! poll 20 top_window; then
    echo "preview: $exe showed no window in D:\\$dir" >&2
    exit 1
fi
if [ "$win_title" = "$message_title" ]; then
    save "$name-message" message || exit 1
    xdotool key Return
    # After the message the program either ends or shows its face.
    poll 200 face_or_gone
    if gone || ! top_window || [ "$win_title" = "$message_title" ]; then
        # No face follows: the message is all this display shows.
        mv -f "$out/$name-message.png" "$out/$name.png"
        sed -i "s/^$name-message /$name /" "$out/manifest"
        exit 0
    fi
fi
face=dialog
[ "$win_size" = "$bitmap_size" ] && face=bitmap
save "$name" "$face" || exit 1
[ $face = bitmap ] || exit 0
[ -n "$tab" ] || exit 0
cp "$tmp/a.ppm" "$tmp/before.ppm"
# Keys go to the window with the X input focus, which Wine gives the
# launcher window a moment after it has painted.
poll 100 has_focus
xdotool key Tab
# A caption drawn in the focus colour; a focus colour that looks like
# the plain one changes nothing, hence the limit.
poll 60 changed_from "$tmp/before.ppm" || true
save "$tab" bitmap || exit 1
