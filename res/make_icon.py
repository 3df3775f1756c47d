#!/usr/bin/env python3
"""Draws the launcher's icon (a disc under a small gateway) and writes
portico.ico with a 32 x 32 and a 16 x 16 image in 16 VGA colours, which every
Windows version and every display depth can show."""
import math
import struct
import sys

# The 16 VGA colours as (r, g, b), in the standard order.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DGREY, LGREY, WHITE, NAVY, BLUE, TEAL, CYAN, YELLOW = 0, 8, 7, 15, 4, 12, 6, 14, 11
CLEAR = None


def draw(n):
    """Returns n rows of n palette indices (None for transparent)."""
    s = n / 32.0
    c = (n - 1) / 2.0
    rows = []
    for y in range(n):
        row = []
        for x in range(n):
            d = math.hypot(x - c, y - c) / s
            ang = math.atan2(y - c, x - c)
            px = CLEAR
            if d <= 15.5:
                px = DGREY if d > 14.3 else LGREY
                if 5.0 < d <= 14.3:
                    # rainbow sheen of a pressed disc, in two bands
                    band = math.sin(ang * 2.0)
                    px = CYAN if band > 0.55 else (WHITE if band < -0.6 else LGREY)
                if d <= 5.0:
                    px = DGREY if d > 4.0 else CLEAR
                    if d <= 2.2:
                        px = CLEAR
            row.append(px)
        rows.append(row)
    # a navy gateway in the lower right corner: lintel and two columns
    g0 = int(round(17 * s))
    g1 = n - 1
    for y in range(g0, g1 + 1):
        for x in range(g0, g1 + 1):
            top = y < g0 + max(1, int(round(3 * s)))
            col = (x < g0 + max(1, int(round(3 * s)))) or (x > g1 - max(1, int(round(3 * s))))
            if top or col:
                rows[y][x] = NAVY
            edge = x in (g0, g1) or y == g0
            if edge and (top or col):
                rows[y][x] = BLACK
    for y in range(g0 + max(1, int(round(3 * s))), g1 + 1):
        for x in range(g0 + max(1, int(round(3 * s))), g1 - max(1, int(round(3 * s))) + 1):
            rows[y][x] = YELLOW
    return rows


def dib(rows):
    n = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in VGA)
    xor = b''
    andm = b''
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for x in range(0, n, 2):
            a = row[x] if row[x] is not None else 0
            b = row[x + 1] if row[x + 1] is not None else 0
            line.append((a << 4) | b)
        while len(line) % 4:
            line.append(0)
        xor += bytes(line)
        bits = bytearray((n + 31) // 32 * 4)
        for x in range(n):
            if row[x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        andm += bytes(bits)
    return header + palette + xor + andm


def main(path):
    images = [dib(draw(32)), dib(draw(16))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'portico.ico')
