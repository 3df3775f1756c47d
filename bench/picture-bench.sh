#!/bin/sh
# portico-cd picture against ImageMagick, the tool authors otherwise reach
# for. Quality: each reduces the same scaled picture to 256 colours (ours
# keeping the 20 static colours, ImageMagick with `-colors 256 -type Palette
# BMP3:`), and the PSNR of each against that scaled picture is printed, for
# a photo-like picture and a flat-colour drawing. Speed: the median time of
# each making the launcher's bitmap from a 4000 x 3000 JPEG, and the ratio.
# Usage: bench/picture-bench.sh [build folder]   (default build/bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target portico-cd -j8 >/dev/null
cd_tool=$build/portico-cd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The pictures: a fractal field of colour stands for a photo; the drawing
# has flat areas with antialiased edges, as a logo or a diagram has.
convert -size 1200x900 -seed 11 plasma:fractal -blur 0x1.5 photo.png
convert -size 1200x900 xc:'#f4f1ea' -stroke '#202020' -strokewidth 6 \
    -fill '#c8102e' -draw 'circle 300,300 300,120' \
    -fill '#0b5fa5' -draw 'roundrectangle 560,140 1080,520 40,40' \
    -fill '#f2a900' -draw 'polygon 120,820 480,520 860,860' \
    -fill '#2e8540' -draw 'ellipse 900,720 200,110 0,360' \
    -fill none -strokewidth 10 -draw 'line 40,60 1160,860' drawing.png
convert -size 4000x3000 -seed 3 plasma:fractal -blur 0x2 -quality 90 large.jpg

psnr() {
    compare -metric PSNR "$1" "$2" null: 2>&1 || true
}

printf '%-10s %-10s %12s %17s\n' picture size "ours dB" "ImageMagick dB"
for name in photo drawing; do
    # Scaled once by ImageMagick, so that both quantise the same pixels.
    convert "$name.png" -resize 441x439 "$name-scaled.png"
    size=$(identify -format '%wx%h' "$name-scaled.png")
    w=${size%x*}
    h=${size#*x}
    "$cd_tool" picture "$name-scaled.png" ours.bmp --size "$size"
    # The area is centred left of the buttons in a 639 x 439 bitmap.
    convert ours.bmp -crop "${size}+$(( (441 - w) / 2 ))+$(( (439 - h) / 2 ))" +repage ours.png
    convert "$name-scaled.png" -colors 256 -type Palette BMP3:magick.bmp
    printf '%-10s %-10s %12s %17s\n' "$name" "$size" "$(psnr ours.png "$name-scaled.png")" \
        "$(psnr magick.bmp "$name-scaled.png")"
done

# Wall-clock seconds of one run of a command.
seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
: >ours.times
: >magick.times
# Alternating runs, so that a busy moment of the machine hits both.
for i in 1 2 3 4 5 6 7; do
    seconds "$cd_tool" picture large.jpg large-ours.bmp >>ours.times
    seconds convert large.jpg -resize 441x439 -colors 256 -type Palette BMP3:large-magick.bmp >>magick.times
done
ours=$(median <ours.times)
magick=$(median <magick.times)
printf '\n4000 x 3000 JPEG to the bitmap: ours %.3f s, ImageMagick %.3f s, ratio %.2f\n' \
    "$ours" "$magick" "$(awk -v a="$ours" -v b="$magick" 'BEGIN { print a / b }')"
