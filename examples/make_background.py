#!/usr/bin/env python3
"""Draws the example CD's background bitmap: a 639 x 439, 8-bit BMP with its
own 256-colour table, showing the product name over a disc on a deep blue
backdrop. It fills the launcher's 639 x 439 client area exactly, so nothing
is cut; the product buttons cover x 441 and beyond, which is left as a
plain dark band. Usage: make_background.py [OUT.BMP] (default BACKDROP.BMP
beside this script)."""
import math
import os
import struct
import sys

W, H = 639, 439
BAND_X = 436                      # plain from here to the right edge
VISIBLE_TOP, VISIBLE_BOTTOM = 0, 438

# The palette: the 16 VGA colours, then ramps the picture is drawn with.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
SKY, SKY_N = 16, 64               # backdrop: night blue to teal
DISC, DISC_N = 80, 48             # disc: dark to bright silver
SHEEN, SHEEN_N = 128, 80          # the disc's rainbow sheen
GOLD, GOLD_N = 208, 40            # the title
BAND = 248                        # the button band
SHADOW = 249                      # the title's shadow


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ramp(stops, n):
    out = []
    for i in range(n):
        t = i / (n - 1) * (len(stops) - 1)
        k = min(int(t), len(stops) - 2)
        out.append(lerp(stops[k], stops[k + 1], t - k))
    return out


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (int(r * 255), int(g * 255), int(b * 255))


def palette():
    pal = list(VGA)
    pal += ramp([(4, 8, 32), (10, 30, 90), (20, 90, 130), (40, 150, 160)], SKY_N)
    pal += ramp([(60, 64, 76), (150, 156, 170), (235, 238, 245)], DISC_N)
    pal += [hsv(i / SHEEN_N, 0.45, 0.95) for i in range(SHEEN_N)]
    pal += ramp([(120, 70, 10), (230, 170, 40), (255, 235, 150)], GOLD_N)
    pal += [(2, 4, 18), (1, 3, 12)]
    while len(pal) < 256:
        pal.append((0, 0, 0))
    return pal


# A 5 x 7 font for the letters the picture needs.
FONT = {
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'N': ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    'S': [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'D': ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    ' ': [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def text_mask(text, scale, gap):
    """Returns (width, height, set of (x, y)) of text in the block font."""
    pts = set()
    x0 = 0
    for ch in text:
        rows = FONT[ch]
        for gy, row in enumerate(rows):
            for gx, c in enumerate(row):
                if c == '#':
                    for dy in range(scale):
                        for dx in range(scale):
                            pts.add((x0 + gx * scale + dx, gy * scale + dy))
        x0 += 5 * scale + gap
    return x0 - gap, 7 * scale, pts


def draw():
    img = [[0] * W for _ in range(H)]
    cx, cy, r_disc = 218, 298, 128

    # Backdrop: a gradient from the top left, with soft rays from the disc.
    for y in range(H):
        for x in range(W):
            if x >= BAND_X:
                img[y][x] = BAND
                continue
            t = 0.15 + 0.55 * (y - VISIBLE_TOP) / (VISIBLE_BOTTOM - VISIBLE_TOP) \
                + 0.15 * x / BAND_X
            ang = math.atan2(y - cy, x - cx)
            t += 0.08 * max(0.0, math.cos(ang * 9)) * min(1.0, math.hypot(x - cx, y - cy) / 300)
            t = min(max(t, 0.0), 1.0)
            img[y][x] = SKY + int(t * (SKY_N - 1))
        # The band's edge: one brighter line, so the column reads as a panel.
        img[y][BAND_X] = SKY + SKY_N // 2

    # The disc: rim, data area with a rainbow sheen, clear ring, hole.
    for y in range(cy - r_disc - 1, cy + r_disc + 2):
        for x in range(cx - r_disc - 1, cx + r_disc + 2):
            d = math.hypot(x - cx, y - cy)
            if d > r_disc or not (0 <= x < BAND_X and 0 <= y < H):
                continue
            ang = math.atan2(y - cy, x - cx)
            if d < 16:
                continue                                  # the hole shows the backdrop
            if d < 20 or d > r_disc - 3:
                img[y][x] = DISC + DISC_N - 8             # bright edges
            elif d < 42:
                img[y][x] = DISC + int(18 + 10 * math.cos(ang * 2))
            else:
                light = 0.5 + 0.5 * math.cos(2 * (ang + 0.6))
                if light > 0.55:
                    hue = ((ang / (2 * math.pi)) * 2 + d / 260.0) % 1.0
                    img[y][x] = SHEEN + int(hue * (SHEEN_N - 1))
                else:
                    shade = 0.25 + 0.6 * light + 0.1 * (d / r_disc)
                    img[y][x] = DISC + int(min(shade, 1.0) * (DISC_N - 1))

    # The title and its line, with a drop shadow, centred over the disc.
    def put_text(text, scale, gap, top, shade_top, shade_bottom):
        tw, th, pts = text_mask(text, scale, gap)
        left = cx - tw // 2
        for (x, y) in pts:
            sx, sy = left + x + max(1, scale // 3), top + y + max(1, scale // 3)
            if 0 <= sx < BAND_X and 0 <= sy < H:
                img[sy][sx] = SHADOW
        for (x, y) in pts:
            t = shade_top + (shade_bottom - shade_top) * y / max(th - 1, 1)
            img[top + y][left + x] = GOLD + int(t * (GOLD_N - 1))

    put_text("PORTICO", 9, 9, 32, 1.0, 0.35)
    put_text("INSTALLATION CD", 3, 4, 112, 0.9, 0.6)
    return img


def write_bmp(path, img, pal):
    row_bytes = (W + 3) & ~3
    bits = bytearray()
    for y in range(H - 1, -1, -1):                        # bottom-up rows
        bits += bytes(img[y]) + b"\0" * (row_bytes - W)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in pal)
    off = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(bits), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + table + bits)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "BACKDROP.BMP")
    write_bmp(out, draw(), palette())


if __name__ == "__main__":
    main()
