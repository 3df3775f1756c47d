#!/bin/bash
# Takes the screenshots of portico-cd preview on the display and Wine prefix
# that tests/wine/with-wine.sh gives it:
#   preview-shots.sh OUT EXE SHOWN CD-DIR CHOOSER-DIR LOOK...
# Each LOOK is TAG:VERSION:WxH: the look's name in file names, the Windows
# version Wine reports to EXE (win95, nt351, ...), and the outer size of the
# launcher window in that look, by which its bitmap face is told from the
# chooser and message boxes. For each look it starts EXE in CD-DIR and saves
# OUT/SHOWN-TAG.png; when SHOWN is truecolour and the bitmap face came up, it
# then presses Tab and saves OUT/button1-TAG.png. If the bitmap face came up
# in any look, it then starts EXE in CHOOSER-DIR (the same CD with its bitmap
# taken away; "-" for none) in each look and saves OUT/chooser-TAG.png. A
# message box that comes before a face is saved as NAME-message.png and
# answered with Enter; one after which the program ends, as NAME.png.
# Every wait is for something to appear or to stop changing, with a limit.
# OUT/manifest gets one line per picture: "NAME FACE TITLE", FACE being
# bitmap, dialog or message.
set -uo pipefail

out=$1 exe=$2 shown=$3 cd_dir=$4 chooser_dir=$5
shift 5
work=$(mktemp -d "$out/.shots-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Wine names each top-level X window's class after the program, in lower case.
class="^$(printf '%s' "$exe" | tr '[:upper:]' '[:lower:]' | sed 's/[][\\.*^$+?(){}|]/\\&/g')\$"
# The launcher's message box, by its caption.
message_title="Internal Error"

pid=

windows() {
    xdotool search --onlyvisible --classname "$class" 2>/dev/null
}

# Polls for up to $1 tenths of a second until "$2..." succeeds.
poll() {
    local n=$1
    shift
    while [ "$n" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        n=$((n - 1))
    done
    return 1
}

has_window() {
    [ -n "$(windows)" ]
}

gone() {
    ! kill -0 "$pid" 2>/dev/null
}

window_or_gone() {
    has_window || gone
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

# Until the window's pixels have not changed for some 0.4 s: the launcher
# has painted, its frame included.
settle() {
    shoot "$work/a.ppm" || return 1
    local n=100 same=0
    while [ $n -gt 0 ] && [ $same -lt 4 ]; do
        sleep 0.1
        shoot "$work/b.ppm" || return 1
        if cmp -s "$work/a.ppm" "$work/b.ppm"; then
            same=$((same + 1))
        else
            same=0
            mv -f "$work/b.ppm" "$work/a.ppm"
        fi
        n=$((n - 1))
    done
}

changed_from() {
    shoot "$work/c.ppm" && ! cmp -s "$1" "$work/c.ppm"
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
# a window that gains the X input focus (with UseTakeFocus off, below): the
# focus goes to the root window and back, until the window is drawn anew.
# Wine reads the focus when it handles the loss of it, so the focus must
# stay away until then: there is nothing to wait for but a moment, longer
# at each try.
activate() {
    settle || return 1
    cp "$work/a.ppm" "$work/inactive.ppm"
    local away
    for away in 0.2 0.4 0.8; do
        xdotool windowfocus --sync "$root_window" 2>/dev/null
        sleep "$away"
        xdotool windowfocus --sync "$win" 2>/dev/null
        poll 10 changed_from "$work/inactive.ppm" && return 0
    done
}

# Saves the program's settled window as NAME.png.
save() {
    local name=$1 face=$2
    top_window || return 1
    [ "$face" = bitmap ] || activate
    settle || return 1
    convert "$work/a.ppm" -strip "$work/$name.png" &&
        mv -f "$work/$name.png" "$out/$name.png" &&
        printf '%s %s %s\n' "$name" "$face" "$win_title" >> "$out/manifest"
}

set_version() {
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe" /v Version /d "$1" /f >/dev/null 2>&1
}

start() {
    (cd "$1" && exec wine "$exe" >/dev/null 2>&1) &
    pid=$!
}

stop() {
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}

# Starts the program in $1 and saves its first face as $2.png, a message box
# before it as $2-message.png; answers "bitmap" in $face when the face is the
# launcher window of size $3. Leaves the program running.
run_face() {
    local dir=$1 name=$2 bitmap_size=$3
    face=none
    start "$dir"
    if ! poll 300 window_or_gone || gone; then
        echo "preview: $exe showed no window" >&2
        return 1
    fi
    # A window may be mapped a moment before it answers for its geometry.
    poll 10 top_window || return 1
    if [ "$win_title" = "$message_title" ]; then
        save "$name-message" message || return 1
        xdotool key Return
        # After the message the program either ends or shows its face.
        poll 100 face_or_gone
        if gone || ! top_window || [ "$win_title" = "$message_title" ]; then
            # No face follows: the message is all this display shows.
            face=message
            mv -f "$out/$name-message.png" "$out/$name.png"
            sed -i "\$s/^$name-message /$name /" "$out/manifest"
            return 0
        fi
    fi
    if [ "$win_size" = "$bitmap_size" ]; then
        face=bitmap
    else
        face=dialog
    fi
    save "$name" "$face"
}

# The pointer stays in a corner, away from the buttons, whose highlight
# follows it.
xdotool mousemove 0 0
root_window=$(xdotool search --maxdepth 0 --name '')
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f >/dev/null 2>&1

status=0
saw_bitmap=0
for look in "$@"; do
    IFS=: read -r tag version bitmap_size <<< "$look"
    set_version "$version"
    if run_face "$cd_dir" "$shown-$tag" "$bitmap_size" && [ "$face" = bitmap ]; then
        saw_bitmap=1
        if [ "$shown" = truecolour ]; then
            cp "$work/a.ppm" "$work/before.ppm"
            xdotool key Tab
            # A caption drawn in the focus colour; a focus colour that looks
            # like the plain one changes nothing, hence the limit.
            poll 30 changed_from "$work/before.ppm" || true
            save "button1-$tag" bitmap || status=1
        fi
    elif [ "$face" = none ]; then
        status=1
    fi
    stop
done

if [ $saw_bitmap -eq 1 ] && [ "$chooser_dir" != - ]; then
    for look in "$@"; do
        IFS=: read -r tag version bitmap_size <<< "$look"
        set_version "$version"
        run_face "$chooser_dir" "chooser-$tag" "$bitmap_size" || status=1
        stop
    done
fi
exit $status
