#!/bin/sh
# portico-cd picture against ImageMagick, the tool authors otherwise reach
# for. Quality: each reduces the same scaled picture to 256 colours (ours
# keeping the 20 static colours, ImageMagick with `-colors 256 -type Palette
# BMP3:`), and the PSNR of each against that scaled picture is printed, for
# a photo-like picture and a flat-colour drawing. Speed: the median time of
# each making the launcher's bitmap from a 4000 x 3000 JPEG, and the ratio.
# A 12000 x 8000 PNG: the median time and peak memory of ours against the
# floor of libpng reading its rows, as ours reads them, and doing nothing
# else.
# The timing runs hold the machine's benchmark lock, $BENCH_LOCK (by
# default /work/bench.lock, where /work is), so that no two benchmarks
# time at once; BENCH_LOCK= turns that off. Do not run the script itself
# under a lock on the same file: it would wait for itself.
# Usage: bench/picture-bench.sh [build folder]   (default build/bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target portico-cd -j4 >/dev/null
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
    "$cd_tool" picture "$name-scaled.png" ours.bmp --size "$size" >/dev/null
    # The area is centred left of the buttons in a 639 x 439 bitmap.
    convert ours.bmp -crop "${size}+$(( (441 - w) / 2 ))+$(( (439 - h) / 2 ))" +repage ours.png
    convert "$name-scaled.png" -colors 256 -type Palette BMP3:magick.bmp
    printf '%-10s %-10s %12s %17s\n' "$name" "$size" "$(psnr ours.png "$name-scaled.png")" \
        "$(psnr magick.bmp "$name-scaled.png")"
done

lock=${BENCH_LOCK-/work/bench.lock}
hold_lock() {
    if [ -n "$lock" ] && [ -d "$(dirname "$lock")" ]; then
        exec 9>>"$lock"
        flock 9
    fi
}
drop_lock() {
    if [ -n "$lock" ] && [ -d "$(dirname "$lock")" ]; then
        flock -u 9
        exec 9>&-
    fi
}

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
# Nine of each, so that a few runs disturbed by the machine's other work
# do not move the medians.
runs='1 2 3 4 5 6 7 8 9'
: >ours.times
: >magick.times
# Alternating runs, so that a busy moment of the machine hits both.
hold_lock
for i in $runs; do
    seconds "$cd_tool" picture large.jpg large-ours.bmp >>ours.times
    seconds convert large.jpg -resize 441x439 -colors 256 -type Palette BMP3:large-magick.bmp >>magick.times
done
drop_lock
ours=$(median <ours.times)
magick=$(median <magick.times)
printf '\n4000 x 3000 JPEG to the bitmap: ours %.3f s, ImageMagick %.3f s, ratio %.2f\n' \
    "$ours" "$magick" "$(awk -v a="$ours" -v b="$magick" 'BEGIN { print a / b }')"

# The large PNG: every row through the Paeth filter, as editors save
# photos, compressed about as well as one (ImageMagick's default limits
# refuse to make a picture this large). Its rows are shifted runs of small
# random steps.
python3 - huge.png <<'PY'
import random, struct, sys, zlib
cx, cy = 12000, 8000
rnd = random.Random(5)
block = bytes(rnd.getrandbits(4) for _ in range(3 * cx + 3 * cy))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
z = zlib.compressobj(6)
data = b''.join([z.compress(b'\x04' + block[3 * y:3 * y + 3 * cx]) for y in range(cy)] + [z.flush()])
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', cx, cy, 8, 2, 0, 0, 0)))
    for i in range(0, len(data), 1 << 20):
        f.write(chunk(b'IDAT', data[i:i + (1 << 20)]))
    f.write(chunk(b'IEND', b''))
PY
# The floor: libpng's row reading alone, which any decoder of the file
# pays, with the compressed data read in the pieces ours reads it in
# (cdtool/picture/PictureDecode.cpp), and every check made to the end.
cat >floor.c <<'C'
#include <png.h>
#include <stdlib.h>
int main(int argc, char **argv)
{
    FILE *f = fopen(argv[1], "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_compression_buffer_size(png, 256 * 1024);
    png_read_info(png, info);
    png_bytep row = malloc(png_get_rowbytes(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
        png_read_row(png, row, NULL);
    png_read_end(png, NULL);
    return 0;
}
C
cc -O2 floor.c -o png-floor $(pkg-config --cflags --libs libpng)
# Seconds and peak resident KiB of one run, appended to $1.
measure() {
    out=$1
    shift
    /usr/bin/time -f '%e %M' -o measure.txt "$@" >/dev/null 2>&1
    cat measure.txt >>"$out"
}
: >huge-ours.txt
: >huge-floor.txt
hold_lock
for i in $runs; do
    measure huge-ours.txt "$cd_tool" picture huge.png huge.bmp
    measure huge-floor.txt ./png-floor huge.png
done
drop_lock
ours=$(cut -d' ' -f1 huge-ours.txt | median)
floor=$(cut -d' ' -f1 huge-floor.txt | median)
ours_kib=$(cut -d' ' -f2 huge-ours.txt | median)
floor_kib=$(cut -d' ' -f2 huge-floor.txt | median)
# Each run's ratio to the floor's run beside it: steadier than the ratio of
# the medians when the machine's speed drifts.
pairs=$(paste -d' ' huge-ours.txt huge-floor.txt | awk '{ print $1 / $3 }' | median)
printf '12000 x 8000 PNG to the bitmap: ours %.3f s and %d MiB peak, libpng reading alone %.3f s and %d MiB, ratio %.2f (median of the pairs %.2f)\n' \
    "$ours" $((ours_kib / 1024)) "$floor" $((floor_kib / 1024)) "$(awk -v a="$ours" -v b="$floor" 'BEGIN { print a / b }')" "$pairs"
