#!/bin/bash
# portico-cd preview end to end:
#   preview_test.sh PORTICO-CD LAUNCHER-EXE shots|no-wine [HOSTILE-EXE]
# shots: previews a small CD (a bitmap of the 16 VGA colours, which both
# displays show exactly, and no launcher of its own) and checks the pictures
# against ImageMagick's decode of the bitmap placed where the launcher
# centres it, in the client area of both looks on both displays; button 1
# lit in its focus colour after Tab; the chooser drawn active; and the CD
# folder left as it was, and no output folder allowed inside it. Then: the
# computed 256-colour picture of a bitmap of 64 other colours against the
# bitmap's own pixels; a .CD with a UTF-8 mark shown as Windows reads it; a
# Japanese CD in code page 932, and each language of a CD's variants; an
# output folder named with a quote, a newline, "*" and "?"; a fifo as the
# .CD; and a preview stopped by SIGTERM, which leaves nothing behind. With
# HOSTILE-EXE: a CD whose SETUP.EXE is a program that writes where it can
# (never run: the kit's launcher shows its faces, and a note says so), and
# .CD files whose Bitmap= leads to a picture off the CD, through Z: and
# through a link (not shown). Without HOME, a Wine prefix for the run.
# no-wine: with PATH stripped, the message naming the Debian packages, exit 2.
set -uo pipefail
cdtool=$1 launcher=$2 mode=$3 hostile=${4:-}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/preview-test-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# preview's stage goes here, so that what it leaves is seen.
mkdir "$tmp/stages"
export TMPDIR=$tmp/stages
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
    # An installed kit has no source tree: the Debian packages are named, each once.
    grep -qx '  apt-get install wine wine32:i386 xvfb imagemagick xdotool' "$tmp/stderr" \
        || fail "no install command for the packages in: $(cat "$tmp/stderr")"
    grep -qx '  dpkg --add-architecture i386 && apt-get update' "$tmp/stderr" \
        || fail "the i386 architecture wine32 needs is not named in: $(cat "$tmp/stderr")"
    grep -q 'source tree\|setup-deps' "$tmp/stderr" && fail "sends the user to a source tree: $(cat "$tmp/stderr")"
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
for name in truecolour-new truecolour-old 256colours-new 256colours-old 256colours-wine-new \
            256colours-wine-old button1-new button1-old chooser contact-sheet \
            truecolour-new-150 truecolour-new-200; do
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
    local png=$1 frame=$2 cx=$3 cy=$4 bmp=${5:-$cd_dir/PICTURE.BMP}
    local left=$(((cx - 241) / 2)) top=$(((cy - 203) / 2)) width=$((cx - 198))
    convert -size "${width}x$cy" xc:black "$bmp" -geometry "+$left+$top" -composite \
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
expect_picture "$out/SETUP-256colours-wine-new.png" 5 639 439
expect_picture "$out/SETUP-256colours-wine-old.png" 3 635 434
# At 150 and 200 % the window is sized for the scale (Wine's caption grows
# to 28 and 37 pixels, its frame does not) and the face is painted: the
# picture, stretched, shows in the middle of the window.
for scaled in 150:969x697 200:1288x925; do
    png=$out/SETUP-truecolour-new-${scaled%%:*}.png
    [ "$(identify -format %wx%h "$png")" = "${scaled#*:}" ] || fail "$(basename "$png") is not ${scaled#*:}"
    size=${scaled#*:}
    colours=$(convert "$png" -crop "60x60+$((${size%x*} / 2 - 30))+$((${size#*x} / 2 - 30))" +repage -format %k info:)
    [ "$colours" -gt 1 ] || fail "$(basename "$png") shows no picture"
done
# Pictures named for 150 and 200 % are what those scales show, 1:1: each of
# a colour of its own.
mkdir "$tmp/cdscaled"
cp "$cd_dir/PICTURE.BMP" "$tmp/cdscaled/"
convert -size 362x305 xc:'#123456' -type Palette "BMP3:$tmp/cdscaled/PIC150.BMP"
convert -size 482x406 xc:'#654321' -type Palette "BMP3:$tmp/cdscaled/PIC200.BMP"
awk '{ print } /^Bitmap=/ { printf "Bitmap150=PIC150.BMP\r\nBitmap200=PIC200.BMP\r\n" }' "$cd_dir/SETUP.CD" \
    > "$tmp/cdscaled/SETUP.CD"
"$cdtool" preview "$tmp/cdscaled" --out "$tmp/outscaled" > /dev/null 2> "$tmp/stderrscaled" ||
    fail "Bitmap150 and Bitmap200: $(cat "$tmp/stderrscaled")"
for scaled in 150:123456 200:654321; do
    png=$tmp/outscaled/SETUP-truecolour-new-${scaled%%:*}.png
    size=$(identify -format %wx%h "$png")
    shown=$(convert "$png" -crop "60x60+$((${size%x*} / 2 - 130))+$((${size#*x} / 2 - 30))" +repage \
        -format %c histogram:info:- | awk -v c="#${scaled#*:}" 'index($0, c) { n += $1 } END { print n + 0 }')
    [ "$shown" -eq 3600 ] || fail "$(basename "$png") does not show Bitmap${scaled%%:*}'s picture"
done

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
size=$(identify -format %wx%h "$out/SETUP-chooser.png")
[ "$size" != 649x468 ] || fail "the chooser picture shows the launcher window"
caption_colour() {
    convert "$1" -format "%[pixel:p{$(($(identify -format %w "$1") - 60)),10}]" info:
}
[ "$(caption_colour "$out/SETUP-chooser.png")" = "$(caption_colour "$out/SETUP-truecolour-new.png")" ] ||
    fail "the chooser is drawn inactive"
# The close box is Marlett's cross, black on the button face, not a letter
# "r" in a text face: its middle pixel is black.
close_middle() {
    local w
    w=$(identify -format %w "$1")
    convert "$1" -format "%[pixel:p{$((w - 13)),12}]" info:
}
[ "$(close_middle "$out/SETUP-truecolour-new.png")" = "srgb(0,0,0)" ] ||
    fail "the close box has no cross: $(close_middle "$out/SETUP-truecolour-new.png")"

if [ -n "$hostile" ]; then
    mkdir "$tmp/cdhostile" "$tmp/host"
    cp "$hostile" "$tmp/cdhostile/SETUP.EXE"
    cp "$cd_dir/PICTURE.BMP" "$tmp/cdhostile/"
    printf 'Read me.\r\n' > "$tmp/cdhostile/README.TXT"
    { cat "$cd_dir/SETUP.CD"; printf '[Hostile]\r\nHOST=%s\r\n' "$tmp/host"; } > "$tmp/cdhostile/SETUP.CD"
    # A picture of the author's machine, in a colour no face has.
    convert -size 241x203 xc:'#00FF00' "BMP3:$tmp/SECRET.BMP"
    ln -s "$tmp/SECRET.BMP" "$tmp/cdhostile/LINK.BMP"
    with_bitmap() {
        B=$1 awk '/^Bitmap=/ { printf "Bitmap=%s\r\n", ENVIRON["B"]; next } { print }' "$cd_dir/SETUP.CD"
    }
    with_bitmap LINK.BMP > "$tmp/cdhostile/LINKED.CD"
    secret=$tmp/SECRET.BMP
    with_bitmap "Z:${secret//\//\\}" > "$tmp/cdhostile/OUTSIDE.CD"
    hostile_listing() {
        (cd "$tmp/cdhostile" && find . -printf '%p %s %T@ %m\n' | sort && md5sum ./*)
    }
    before=$(hostile_listing)
    "$cdtool" preview "$tmp/cdhostile" --out "$tmp/outhostile" > "$tmp/stdouthostile" 2> "$tmp/stderrhostile"
    rc=$?
    [ $rc -eq 0 ] || fail "a hostile SETUP.EXE: exit $rc: $(cat "$tmp/stderrhostile")"
    [ "$(hostile_listing)" = "$before" ] || fail "a hostile SETUP.EXE: the CD folder changed"
    [ -z "$(ls -A "$tmp/host")" ] || fail "a hostile SETUP.EXE wrote $(ls -A "$tmp/host") into a host folder"
    [ "$(identify -format %wx%h "$tmp/outhostile/SETUP-truecolour-new.png")" = 649x468 ] ||
        fail "a hostile SETUP.EXE: no bitmap face of the kit's launcher"
    grep -q "^note: $tmp/cdhostile/SETUP.EXE is not this kit's launcher" "$tmp/stdouthostile" ||
        fail "a hostile SETUP.EXE: no note: $(cat "$tmp/stdouthostile")"
    lime_pixels() {
        convert "$1" -format %c histogram:info:- | awk '/#00FF00/ { n += $1 } END { print n + 0 }'
    }
    for stem in LINKED OUTSIDE; do
        png=$tmp/outhostile/$stem-truecolour-new.png
        [ -s "$png" ] || { fail "$stem: no picture"; continue; }
        [ "$(lime_pixels "$png")" -eq 0 ] || fail "$stem: the picture off the CD is shown"
    done
    grep -q "^note: $tmp/cdhostile/OUTSIDE.CD: Z:.* is a full path, which leads off the CD" "$tmp/stdouthostile" ||
        fail "Bitmap=Z:...: no note: $(cat "$tmp/stdouthostile")"
    grep -q "^note: $tmp/cdhostile/LINKED.CD: LINK.BMP leads out of the CD folder" "$tmp/stdouthostile" ||
        fail "a link out: no note: $(cat "$tmp/stdouthostile")"
fi

# No HOME, no XDG_CACHE_HOME, no PORTICO_WINE_ROOT: a prefix template for
# the run, said so, gone with it; nothing under /.cache.
cache_before=$(ls -la /.cache 2>&1)
env -u HOME -u XDG_CACHE_HOME -u PORTICO_WINE_ROOT "$cdtool" preview "$cd_dir" --out "$tmp/outhome" \
    > "$tmp/stdouthome" 2> "$tmp/stderrhome"
rc=$?
[ $rc -eq 0 ] || fail "no HOME: exit $rc: $(cat "$tmp/stderrhome")"
[ -s "$tmp/outhome/SETUP-truecolour-new.png" ] || fail "no HOME: no picture"
grep -q "^note: neither XDG_CACHE_HOME nor HOME names a cache folder .*made for this run only" "$tmp/stdouthome" ||
    fail "no HOME: no note: $(cat "$tmp/stdouthome")"
[ "$(ls -la /.cache 2>&1)" = "$cache_before" ] || fail "no HOME: /.cache changed"
[ -z "$(ls -A "$TMPDIR")" ] || fail "no HOME: left $(ls -A "$TMPDIR")"

# 256 colours: a picture of 64 colours that are not static ones. Windows
# gives each a free place of the system palette, so the computed picture
# shows them as they are, where Wine's own run draws static colours.
mkdir "$tmp/cd64"
convert -seed 3 -size 241x203 plasma:fractal -dither None -colors 64 -type Palette "BMP3:$tmp/cd64/PICTURE.BMP"
cp "$cd_dir/SETUP.CD" "$tmp/cd64/SETUP.CD"
"$cdtool" preview "$tmp/cd64" --out "$tmp/out64" > "$tmp/stdout64" 2> "$tmp/stderr64" ||
    fail "64 colours: exit $?: $(cat "$tmp/stderr64")"
expect_picture "$tmp/out64/SETUP-256colours-new.png" 5 639 439 "$tmp/cd64/PICTURE.BMP"
expect_picture "$tmp/out64/SETUP-256colours-old.png" 3 635 434 "$tmp/cd64/PICTURE.BMP"
grep -q "^$tmp/out64/SETUP-256colours-new.png: .*computed" "$tmp/stdout64" || fail "the 256-colour picture is not said to be computed"
wine_colours=$(convert "$tmp/out64/SETUP-256colours-wine-new.png" -crop 241x203+204+142 +repage -format %k info:)
[ "$wine_colours" -le 20 ] || fail "Wine's own 256-colour run shows $wine_colours colours, not the static ones"

# A UTF-8 mark before [Products]: Windows reads the first line as no section
# header, so the launcher finds no products and shows the empty chooser,
# where Wine would show the bitmap face.
mkdir "$tmp/cdmark"
ln -s "$cd_dir/PICTURE.BMP" "$tmp/cdmark/PICTURE.BMP"
printf '\xEF\xBB\xBF' | cat - "$cd_dir/SETUP.CD" > "$tmp/cdmark/SETUP.CD"
"$cdtool" preview "$tmp/cdmark" --out "$tmp/outmark" > "$tmp/stdoutmark" 2> "$tmp/stderrmark" ||
    fail "the mark: exit $?: $(cat "$tmp/stderrmark")"
[ "$(identify -format %wx%h "$tmp/outmark/SETUP-truecolour-new.png")" != 649x468 ] ||
    fail "the mark: the bitmap face is shown, as Wine reads the file"
grep -q "^$tmp/outmark/SETUP-truecolour-new.png: the chooser face" "$tmp/stdoutmark" ||
    fail "the mark: no chooser: $(cat "$tmp/stdoutmark")"
grep -q "^note: .*UTF-8 byte-order mark.*what Windows shows" "$tmp/stdoutmark" || fail "the mark: the copy is not said"
# No picture is shown, so nothing is said about 256-colour pictures.
! grep -q "static\|computed" "$tmp/stdoutmark" || fail "the mark: a 256-colour note without a picture"

# A Japanese chooser-only CD, shown in code page 932: the chooser of the
# Japanese template, whose font makes it another size than the Western one.
mkdir "$tmp/cdja"
printf '[Products]\r\nCount=2\r\nCaption=\x83Z\x83\x62\x83g\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton=\x83\x66\x83\x82\r\nSetup=A.EXE\r\n[B]\r\nButton=\x83\x66\r\nSetup=B.EXE\r\n' > "$tmp/cdja/SETUP.CD"
"$cdtool" preview "$tmp/cdja" --code-page 932 --out "$tmp/outja" > "$tmp/stdoutja" 2> "$tmp/stderrja" ||
    fail "code page 932: exit $?: $(cat "$tmp/stderrja")"
"$cdtool" preview "$tmp/cdja" --out "$tmp/outja1252" > /dev/null 2> "$tmp/stderrja1252" ||
    fail "code page 1252: exit $?: $(cat "$tmp/stderrja1252")"
[ "$(identify -format %wx%h "$tmp/outja/SETUP-truecolour-new.png")" != \
  "$(identify -format %wx%h "$tmp/outja1252/SETUP-truecolour-new.png")" ] ||
    fail "code page 932: the chooser is the Western one"

# Variants for Japanese and German: each language's pictures, in its own
# locale, carry its tag; a German title makes the German chooser differ.
mkdir "$tmp/cdlang"
printf '[Products]\r\nCount=2\r\nCaption=Setup\r\nProduct1=A\r\nProduct2=B\r\n[Products.de]\r\nCaption=Einrichtung des Programms\r\n[A]\r\nButton=&One\r\nSetup=A.EXE\r\n[A.ja]\r\nButton=\x83\x66\x83\x82\r\n[B]\r\nButton=&Two\r\nSetup=B.EXE\r\n' > "$tmp/cdlang/SETUP.CD"
"$cdtool" preview "$tmp/cdlang" --out "$tmp/outlang" > "$tmp/stdoutlang" 2> "$tmp/stderrlang" ||
    fail "languages: exit $?: $(cat "$tmp/stderrlang")"
for name in SETUP-truecolour-new SETUP-ja-truecolour-new SETUP-de-truecolour-new SETUP-ja-contact-sheet; do
    grep -q "^$tmp/outlang/$name.png: " "$tmp/stdoutlang" || fail "languages: no $name.png: $(cat "$tmp/stdoutlang")"
done
cmp -s "$tmp/outlang/SETUP-truecolour-new.png" "$tmp/outlang/SETUP-de-truecolour-new.png" &&
    fail "languages: the German chooser is the plain one"
# Progress names the language of each step.
grep -qx 'portico-cd preview: SETUP.CD in ja: the contact sheet' "$tmp/stderrlang" ||
    fail "languages: the contact sheet's step names no language: $(cat "$tmp/stderrlang")"

# Any name Linux allows for the output folder.
odd=$tmp/'shots "v2" *?'$'\n''end'
"$cdtool" preview "$cd_dir" --out "$odd" > "$tmp/stdoutodd" 2> "$tmp/stderrodd" ||
    fail "an odd output folder: exit $?: $(cat "$tmp/stderrodd")"
cmp -s "$out/SETUP-truecolour-new.png" "$odd/SETUP-truecolour-new.png" ||
    fail "an odd output folder: the picture differs, or is missing"
# Each picture on a line of its own, the line break in its name escaped.
grep -qF "$tmp/shots \"v2\" *?\\nend/SETUP-truecolour-new.png: " "$tmp/stdoutodd" &&
    ! grep -q '^end' "$tmp/stdoutodd" || fail "an odd output folder: names not escaped: $(cat "$tmp/stdoutodd")"
[ -z "$(ls -A "$TMPDIR")" ] || fail "preview left $(ls -A "$TMPDIR")"

# A fifo as the information file: refused, not read.
mkdir "$tmp/cdfifo"
mkfifo "$tmp/cdfifo/SETUP.CD"
timeout 60 "$cdtool" preview "$tmp/cdfifo" --out "$tmp/outfifo" > /dev/null 2> "$tmp/stderrfifo"
rc=$?
[ $rc -eq 1 ] || fail "a fifo: exit $rc, want 1"
grep -q "/SETUP.CD: error: not a regular file" "$tmp/stderrfifo" ||
    fail "a fifo: $(cat "$tmp/stderrfifo")"

# Stopped while the sessions run: nothing of its own is left, no stage and
# no rig's run folder.
"$cdtool" preview "$cd_dir" --out "$tmp/outstop" > /dev/null 2> "$tmp/stderrstop" &
pid=$!
for _ in $(seq 1 200); do
    grep -q "Wine runs done" "$tmp/stderrstop" && break
    sleep 0.05
done
sleep 0.5
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 143 ] || fail "SIGTERM: exit $rc, want 143: $(cat "$tmp/stderrstop")"
[ -z "$(ls -A "$TMPDIR")" ] || fail "SIGTERM: the stage is left: $(ls -A "$TMPDIR")"
left=$(find "${PORTICO_WINE_ROOT:-$HOME/.cache/portico-cd/wine}" -maxdepth 1 -name 'run-preview-SETUP-*')
[ -z "$left" ] || fail "SIGTERM: the rigs left $left"
exit $((failures > 0))
