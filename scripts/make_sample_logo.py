#!/usr/bin/env python3
"""Draws the sample logo of the demo (res/sample-logo.png): a ring around a bold V over a soft grey
halo, 384 x 400 grey levels, so that it fills the 192 x 200 logo area at the default size and the
threshold visibly changes it (the halo turns black from about 190 up). Standard library only."""

import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 384, 400
CX, CY = WIDTH / 2, HEIGHT / 2


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def grey(x, y):
    r = math.hypot(x - CX, y - CY)
    if 160 <= r <= 184:
        return 0  # the ring
    if r > 184:
        return 255
    # the V, two strokes 36 dots wide, and a bar under it
    if min(distance_to_segment(x, y, 110, 105, 192, 300), distance_to_segment(x, y, 274, 105, 192, 300)) < 18:
        return 0
    if 300 <= y <= 318 and abs(x - CX) < 70:
        return 40
    # six dots in an arc over the V
    for k in range(6):
        angle = math.radians(215 + k * 22)
        if math.hypot(x - (CX + 130 * math.cos(angle)), y - (CY + 130 * math.sin(angle))) < 9:
            return 20
    return int(250 - 80 * (r / 160) ** 2)  # halo: darker towards the ring


def png(path):
    rows = b"".join(b"\x00" + bytes(grey(x + 0.5, y + 0.5) for x in range(WIDTH)) for y in range(HEIGHT))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 0, 0, 0, 0)  # 8-bit grey
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    png(sys.argv[1] if len(sys.argv) > 1 else "res/sample-logo.png")
