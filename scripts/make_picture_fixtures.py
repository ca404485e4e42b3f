#!/usr/bin/env python3
"""Writes the picture files of the decoding tests (tests/data/pictures): one 64 x 32 pattern of
black and white 8 x 8 blocks in every format and flavour the decoders must read alike, plus a few
files for single cases (straight alpha, an EXIF orientation, a colour profile, a size claim, a GIF
whose first frame covers part of its screen), and the kinds of TGA, PBM, XPM and ICO files the
platforms' own readers fall short on.
Standard library only, and cjpeg and djpeg (Debian libjpeg-turbo-progs) for the JPEG files and the
reference decoding of the photo.

    scripts/make_picture_fixtures.py tests/data/pictures
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT, BLOCK = 64, 32, 8
BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def pattern_is_black(x, y):
    bx, by = x // BLOCK, y // BLOCK
    return (bx * 3 + by * 5) % 7 < 3


def pattern(invert=False):
    return [[pattern_is_black(x, y) != invert for x in range(WIDTH)] for y in range(HEIGHT)]


# PNG

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, bit_depth, colour_type, rows, extra_chunks=b""):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    data = zlib.compress(b"".join(b"\0" + row for row in rows))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra_chunks + png_chunk(b"IDAT", data) +
            png_chunk(b"IEND", b""))


def png_rgb(pixels, extra_chunks=b""):
    rows = [bytes(c for p in row for c in p) for row in pixels]
    return png(len(pixels[0]), len(pixels), 8, 2, rows, extra_chunks)


def png_rgba16(pixels):
    rows = [b"".join(struct.pack(">HHHH", *(c * 257 for c in p)) for p in row) for row in pixels]
    return png(len(pixels[0]), len(pixels), 16, 6, rows)


def png_rgba(pixels):
    rows = [bytes(c for p in row for c in p) for row in pixels]
    return png(len(pixels[0]), len(pixels), 8, 6, rows)


def png_palette(dots):
    palette = png_chunk(b"PLTE", bytes(WHITE + BLACK))
    rows = [bytes(1 if dot else 0 for dot in row) for row in dots]
    return png(WIDTH, HEIGHT, 8, 3, rows, palette)


def colours(dots):
    return [[BLACK if dot else WHITE for dot in row] for row in dots]


# BMP

def bmp_file(info, palette, data):
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + palette + data


def bmp24(dots):
    stride = (WIDTH * 3 + 3) // 4 * 4
    data = b""
    for row in reversed(dots):
        line = b"".join(bytes((0, 0, 0)) if dot else bytes((255, 255, 255)) for dot in row)
        data += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return bmp_file(info, b"", data)


def bmp32_alpha(pixels):
    """BITMAPV4HEADER with bit fields, alpha in the top byte."""
    data = b"".join(struct.pack("<BBBB", p[2], p[1], p[0], p[3]) for row in reversed(pixels) for p in row)
    info = struct.pack("<IiiHHIIiiII", 108, len(pixels[0]), len(pixels), 1, 32, 3, len(data), 2835, 2835, 0, 0)
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += b"sRGB" + b"\0" * 36 + b"\0" * 12
    return bmp_file(info, b"", data)


def bmp_rle8(dots):
    data = b""
    for row in reversed(dots):
        x = 0
        while x < WIDTH:
            run = 1
            while x + run < WIDTH and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes((run, 1 if row[x] else 0))
            x += run
        data += b"\0\0"
    data += b"\0\1"
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, len(data), 2835, 2835, 2, 0)
    palette = bytes((255, 255, 255, 0, 0, 0, 0, 0))
    return bmp_file(info, palette, data)


# GIF, each pixel its own 9-bit code, a clear code often enough that the width never grows

def gif(frames):
    """frames: (left, top, dots) each, on a 64 x 32 screen whose background is white."""
    out = b"GIF89a" + struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF0, 0, 0) + bytes(WHITE + BLACK)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for left, top, dots in frames:
        out += b"\x21\xF9\x04\x00\x0A\x00\x00\x00"  # 0.1 s, no transparency
        out += b"\x2C" + struct.pack("<HHHHB", left, top, len(dots[0]), len(dots), 0) + b"\x08"
        codes = []
        for i, dot in enumerate(dot for row in dots for dot in row):
            if i % 200 == 0:
                codes.append(256)
            codes.append(1 if dot else 0)
        codes.append(257)
        bits, count, packed = 0, 0, bytearray()
        for code in codes:
            bits |= code << count
            count += 9
            while count >= 8:
                packed.append(bits & 0xFF)
                bits >>= 8
                count -= 8
        if count:
            packed.append(bits & 0xFF)
        for at in range(0, len(packed), 255):
            block = packed[at:at + 255]
            out += bytes((len(block),)) + bytes(block)
        out += b"\0"
    return out + b"\x3B"


# TIFF, uncompressed RGB, little-endian

def tiff(pixels):
    data = bytes(c for row in pixels for p in row for c in p)
    entries = [(256, 3, 1, WIDTH), (257, 3, 1, HEIGHT), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, None), (277, 3, 1, 3), (278, 3, 1, HEIGHT), (279, 4, 1, len(data)), (284, 3, 1, 1)]
    ifd_at = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_at = ifd_at + ifd_size
    data_at = bits_at + 6
    ifd = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_at
        if tag == 273:
            value = data_at
        if kind == 3 and count == 1:
            ifd += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            ifd += struct.pack("<HHII", tag, kind, count, value)
    ifd += struct.pack("<I", 0)
    return b"II*\0" + struct.pack("<I", ifd_at) + ifd + struct.pack("<HHH", 8, 8, 8) + data


# TGA: a header, an optional colour map, pixels stored bottom up (as most writers store them)

def tga(image_type, depth, pixel_bytes, colour_map=b"", map_length=0, map_depth=0, descriptor=0):
    header = struct.pack("<BBBHHBHHHHBB", 0, 1 if colour_map else 0, image_type, 0, map_length, map_depth, 0, 0,
                         WIDTH, HEIGHT, depth, descriptor)
    return header + colour_map + pixel_bytes


def tga_rows(dots, pixel):
    return [[pixel(dot) for dot in row] for row in reversed(dots)]


def tga_rle(rows):
    """Run-length packets over each row; runs of equal pixels and raw packets of the rest."""
    out = b""
    for row in rows:
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 128 and row[x + run] == row[x]:
                run += 1
            if run > 1:
                out += bytes((0x80 | (run - 1),)) + row[x]
            else:
                out += b"\0" + row[x]
            x += run
    return out


def tga_files(dots):
    def bgr(dot):
        return bytes((0, 0, 0)) if dot else bytes((255, 255, 255))
    return {
        "pattern-rle.tga": tga(10, 24, tga_rle(tga_rows(dots, bgr))),
        "pattern-grey.tga": tga(3, 8, b"".join(b"".join(r) for r in tga_rows(dots, lambda d: bytes((0 if d else 255,))))),
        "pattern-mapped.tga": tga(1, 8, b"".join(b"".join(r) for r in tga_rows(dots, lambda d: bytes((1 if d else 0,)))),
                                  bytes(WHITE + BLACK), 2, 24),
        # 5 bits each of blue, green and red
        "pattern-16.tga": tga(2, 16, b"".join(b"".join(r) for r in tga_rows(
            dots, lambda d: struct.pack("<H", 0x0000 if d else 0x7FFF)))),
    }


# PBM, plain, its dots without spaces between them; XPM after a UTF-8 byte order mark

def plain_pbm(dots):
    return b"P1\n# a logo\n%d %d\n" % (WIDTH, HEIGHT) + b"".join(
        bytes(ord("1") if dot else ord("0") for dot in row) + b"\n" for row in dots)


def xpm_with_mark(dots):
    rows = ",\n".join('"' + "".join("#" if dot else "." for dot in row) + '"' for row in dots)
    text = '/* XPM */\nstatic char *logo[] = {\n"%d %d 2 1",\n". c #FFFFFF",\n"# c #000000",\n%s\n};\n' % (
        WIDTH, HEIGHT, rows)
    return b"\xEF\xBB\xBF" + text.encode()


# ICO with two sizes of one logo: a 16 x 16 black square first, then the 64 x 32 pattern

def ico_dib(dots):
    width, height = len(dots[0]), len(dots)
    pixels = b"".join(bytes((0, 0, 0, 255)) if dot else bytes((255, 255, 255, 255))
                      for row in reversed(dots) for dot in row)
    mask = b"\0" * ((width + 31) // 32 * 4 * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + pixels + mask


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    bodies = b""
    for dots in images:
        body = ico_dib(dots)
        out += struct.pack("<BBBBHHII", len(dots[0]) % 256, len(dots) % 256, 0, 0, 1, 32, len(body),
                           offset + len(bodies))
        bodies += body
    return out + bodies


# JPEG through cjpeg

def jpeg(pixels, *options):
    ppm = b"P6\n%d %d\n255\n" % (len(pixels[0]), len(pixels)) + bytes(c for row in pixels for p in row for c in p)
    with tempfile.NamedTemporaryFile(suffix=".ppm") as source:
        source.write(ppm)
        source.flush()
        return subprocess.run(["cjpeg", "-quality", "100", *options, source.name], check=True,
                              stdout=subprocess.PIPE).stdout


def djpeg(jpeg_bytes):
    return subprocess.run(["djpeg", "-pnm"], input=jpeg_bytes, check=True, stdout=subprocess.PIPE).stdout


# A small photo: smooth colours in every direction, stored with the usual 4:2:0 sampling, so
# that decoders that differ in their upsampling or their transform give other pixels.
def photo(width=64, height=48):
    def channel(x, y, a, b, c):
        return max(0, min(255, round(128 + 90 * math.sin(x / a + y / b) * math.cos(y / c))))

    return [[(channel(x, y, 7.0, 11.0, 5.0), channel(x, y, 13.0, 3.0, 9.0), channel(y, x, 4.0, 17.0, 6.0))
             for x in range(width)] for y in range(height)]


def with_exif_orientation(jpeg_bytes, orientation):
    tiff_block = b"II*\0" + struct.pack("<IHHHIHHI", 8, 1, 274, 3, 1, orientation, 0, 0)
    app1 = b"Exif\0\0" + tiff_block
    return jpeg_bytes[:2] + b"\xFF\xE1" + struct.pack(">H", len(app1) + 2) + app1 + jpeg_bytes[2:]


# An ICC profile of Adobe RGB (1998): its primaries adapted to D50 and a gamma of 2.2

def s15(value):
    return struct.pack(">i", round(value * 65536))


def icc_adobe_rgb():
    def xyz(x, y, z):
        return b"XYZ \0\0\0\0" + s15(x) + s15(y) + s15(z)

    curve = b"curv\0\0\0\0" + struct.pack(">IH", 1, round(2.2 * 256)) + b"\0\0"
    text = b"Adobe RGB test\0"
    desc = b"desc\0\0\0\0" + struct.pack(">I", len(text)) + text + b"\0" * 8 + b"\0\0\0" + b"\0" * 67
    tags = [(b"desc", desc), (b"wtpt", xyz(0.9642, 1.0, 0.8249)), (b"rXYZ", xyz(0.60974, 0.31111, 0.01947)),
            (b"gXYZ", xyz(0.20528, 0.62567, 0.06087)), (b"bXYZ", xyz(0.14919, 0.06322, 0.74457)),
            (b"rTRC", curve), (b"gTRC", curve), (b"bTRC", curve), (b"cprt", b"text\0\0\0\0none\0")]
    table_size = 4 + 12 * len(tags)
    at = 128 + table_size
    table, body = struct.pack(">I", len(tags)), b""
    for signature, data in tags:
        while len(data) % 4:
            data += b"\0"
        table += signature + struct.pack(">II", at + len(body), len(data))
        body += data
    size = 128 + table_size + len(body)
    header = struct.pack(">I", size) + b"\0\0\0\0" + struct.pack(">I", 0x02100000) + b"mntrRGB XYZ "
    header += b"\0" * 12 + b"acsp" + b"\0" * 28 + s15(0.9642) + s15(1.0) + s15(0.8249)
    header += b"\0" * (128 - len(header))
    return header + table + body


def jpeg_with_profile(pixels, profile):
    with tempfile.NamedTemporaryFile(suffix=".icc") as icc:
        icc.write(profile)
        icc.flush()
        return jpeg(pixels, "-sample", "1x1", "-icc", icc.name)


STORED_COLOURS = [(200, 100, 50), (30, 160, 90), (120, 120, 240)]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/data/pictures"
    os.makedirs(folder, exist_ok=True)
    dots = pattern()
    clear = [[(0, 0, 0, 255) if dot else (0, 0, 0, 0) for dot in row] for row in dots]
    blocks = [[STORED_COLOURS[x // BLOCK] for x in range(BLOCK * len(STORED_COLOURS))] for _ in range(BLOCK)]
    iccp = png_chunk(b"iCCP", b"Adobe RGB\0\0" + zlib.compress(icc_adobe_rgb()))
    photo_jpeg = subprocess.run(["cjpeg", "-quality", "85"], input=b"P6\n64 48\n255\n" +
                                bytes(c for row in photo() for p in row for c in p),
                                check=True, stdout=subprocess.PIPE).stdout
    files = {
        "pattern.png": png_rgb(colours(dots)),
        "pattern-16.png": png_rgba16([[p + (255,) for p in row] for row in colours(dots)]),
        "pattern-palette.png": png_palette(dots),
        "pattern-clear.png": png_rgba(clear),
        "pattern.bmp": bmp24(dots),
        "pattern-clear.bmp": bmp32_alpha(clear),
        "pattern-rle.bmp": bmp_rle8(dots),
        "pattern.gif": gif([(0, 0, dots), (0, 0, pattern(invert=True))]),
        "small-first-frame.gif": gif([(8, 8, [[True] * 16 for _ in range(16)]), (0, 0, pattern(invert=True))]),
        "pattern.tif": tiff(colours(dots)),
        "pattern.jpg": jpeg(colours(dots)),
        "pattern-progressive.jpg": jpeg(colours(dots), "-progressive"),
        "pattern-turned.jpg": with_exif_orientation(jpeg(colours(dots)), 6),
        "photo.jpg": photo_jpeg,
        "photo-djpeg.ppm": djpeg(photo_jpeg),
        "alpha.png": png_rgba([[(0x10, 0x20, 0x30, 0x00), (0xFF, 0x80, 0x40, 0x80), (0, 0, 0, 0xFF), (0, 0, 0, 0)]]),
        "adobe-rgb.png": png_rgb(blocks, iccp),
        "adobe-rgb.jpg": jpeg_with_profile(blocks, icc_adobe_rgb()),
        "claims-20000x20000.png": png(20000, 20000, 8, 6, []),
        # A shop's name: drawn with the system's fonts, the left half of the area stays black.
        "shop-name.svg": b'<svg xmlns="http://www.w3.org/2000/svg" width="192" height="200">'
                         b'<rect width="96" height="200"/>'
                         b'<text x="100" y="120" font-size="40" font-family="DejaVu Sans">\xd0\x9c\xd0\xb8\xd1\x80</text>'
                         b'</svg>\n',
    }
    files.update(tga_files(dots))
    files["pattern-plain.pbm"] = plain_pbm(dots)
    files["pattern-marked.xpm"] = xpm_with_mark(dots)
    files["pattern-sizes.ico"] = ico([[[True] * 16 for _ in range(16)], dots])
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
