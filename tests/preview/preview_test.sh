#!/bin/bash
# portico-cd preview end to end:
#   preview_test.sh PORTICO-CD LAUNCHER-EXE shots|no-wine
# shots: previews a small CD (a bitmap of the 16 VGA colours, which both
# displays show exactly, and no launcher of its own) and checks the pictures
# against ImageMagick's decode of the bitmap placed where the launcher
# centres it, in the client area of both looks on both displays; button 1
# lit in its focus colour after Tab; the chooser drawn active; and the CD
# folder left as it was, and no output folder allowed inside it.
# no-wine: with PATH stripped, the message naming the setup command, exit 2.
set -uo pipefail
cdtool=$1 launcher=$2 mode=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/preview-test-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [ "$mode" = no-wine ]; then
    mkdir "$tmp/cd"
    printf '[Products]\r\nCount=2\r\n' > "$tmp/cd/SETUP.CD"
    PATH=/nonexistent "$cdtool" preview "$tmp/cd" --out "$tmp/out" > "$tmp/stdout" 2> "$tmp/stderr"
    rc=$?
    [ $rc -eq 2 ] || fail "exit $rc, want 2"
    grep -q 'tools/setup-deps.sh' "$tmp/stderr" || fail "no setup command in: $(cat "$tmp/stderr")"
    grep -q 'wine' "$tmp/stderr" && grep -q 'Xvfb' "$tmp/stderr" || fail "Wine and Xvfb not named"
    [ ! -e "$tmp/out" ] || fail "the output folder was made"
    exit $((failures > 0))
fi

if [ ! -f "$launcher" ]; then
    echo "FAIL: no launcher at $launcher: build the Windows build first (tools/run-tests.sh does)" >&2
    exit 1
fi
export PORTICO_LAUNCHER=$launcher

# The CD: two products over a 241 x 203 picture of VGA colours.
cd_dir=$tmp/cd
mkdir "$cd_dir"
palette=()
for c in 000000 800000 008000 808000 000080 800080 008080 C0C0C0 808080 FF0000 00FF00 FFFF00 \
         0000FF FF00FF 00FFFF FFFFFF; do
    palette+=("xc:#$c")
done
convert "${palette[@]}" +append "$tmp/vga.png"
convert -seed 7 -size 241x203 plasma:fractal -dither None -remap "$tmp/vga.png" -type Palette \
    "BMP3:$cd_dir/PICTURE.BMP"
printf '%s\r\n' '[Products]' 'Count=2' 'Bitmap=PICTURE.BMP' 'Caption=Preview Test' 'r=255' 'g=200' \
    'b=64' 'Product1=One' 'Product2=Two' '[One]' 'Button=&One' 'Button2=First' 'Setup=ONE.EXE' \
    '[Two]' 'Button=&Two' 'Button2=Second' 'Setup=TWO.EXE' > "$cd_dir/SETUP.CD"
listing() {
    (cd "$cd_dir" && find . -printf '%p %s %T@ %m\n' | sort && md5sum ./*)
}
before=$(listing)

"$cdtool" preview "$cd_dir" --out "$cd_dir/pictures" > /dev/null 2>&1
rc=$?
[ $rc -eq 2 ] || fail "an output folder inside the CD: exit $rc, want 2"

"$cdtool" preview "$cd_dir" --out "$tmp/out" > "$tmp/stdout" 2> "$tmp/stderr"
rc=$?
[ $rc -eq 0 ] || fail "exit $rc: $(cat "$tmp/stderr")"
[ "$(listing)" = "$before" ] || fail "the CD folder changed"
out=$tmp/out
for name in truecolour-new truecolour-old 256colours-new 256colours-old button1-new button1-old \
            chooser-new chooser-old contact-sheet; do
    png=$out/SETUP-$name.png
    [ -s "$png" ] || fail "no $png"
    grep -q "^$png: " "$tmp/stdout" || fail "$png not printed"
done
grep -q "^note: .*no SETUP.EXE" "$tmp/stdout" || fail "the stand-in launcher is not mentioned"
[ $failures -eq 0 ] || { cat "$tmp/stdout" >&2; exit 1; }

# The client area left of the buttons against the decode placed as the
# launcher centres it: (client - picture) / 2, rounded toward zero. Wine
# draws a 3-pixel frame and a 19-pixel caption in either look; the new look
# adds a 2-pixel client edge. Its client area is 639 x 439, the old look's
# 635 x 434 (a window the old look sizes for Windows 3.51's thinner frame).
expect_picture() {
    local png=$1 frame=$2 cx=$3 cy=$4
    local left=$(((cx - 241) / 2)) top=$(((cy - 203) / 2)) width=$((cx - 198))
    convert -size "${width}x$cy" xc:black "$cd_dir/PICTURE.BMP" -geometry "+$left+$top" -composite \
        "$tmp/want.png"
    convert "$png" -crop "${width}x$cy+$frame+$((frame + 19))" +repage "$tmp/got.png"
    local differ
    differ=$(compare -metric AE "$tmp/got.png" "$tmp/want.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "$(basename "$png"): $differ pixels differ from the decoded picture"
}
expect_picture "$out/SETUP-truecolour-new.png" 5 639 439
expect_picture "$out/SETUP-256colours-new.png" 5 639 439
expect_picture "$out/SETUP-truecolour-old.png" 3 635 434
expect_picture "$out/SETUP-256colours-old.png" 3 635 434

# Button 1 (the top half of the column) has its caption in the focus
# colour after Tab, and not before.
focus_pixels() {
    convert "$1" -crop 197x219+446+24 +repage -format %c histogram:info:- |
        awk '/#FFC840/ { n += $1 } END { print n + 0 }'
}
[ "$(focus_pixels "$out/SETUP-button1-new.png")" -gt 0 ] || fail "button 1 is not lit after Tab"
[ "$(focus_pixels "$out/SETUP-truecolour-new.png")" -eq 0 ] || fail "button 1 is lit before Tab"

# The chooser: a dialog, not the launcher window, with an active caption,
# the colour of the bitmap face's own caption.
size=$(identify -format %wx%h "$out/SETUP-chooser-new.png")
[ "$size" != 649x468 ] || fail "the chooser picture shows the launcher window"
caption_colour() {
    convert "$1" -format "%[pixel:p{$(($(identify -format %w "$1") - 60)),10}]" info:
}
[ "$(caption_colour "$out/SETUP-chooser-new.png")" = "$(caption_colour "$out/SETUP-truecolour-new.png")" ] ||
    fail "the chooser is drawn inactive"
exit $((failures > 0))
