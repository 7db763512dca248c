#!/usr/bin/env python3
"""Reads the screen that Xvfb keeps in a file (its -fbdir, in XWD format).

    XvfbScreen.py pixel SCREEN X Y           prints the pixel's colour, #rrggbb
    XvfbScreen.py png SCREEN OUT X Y W H     writes that part of the screen as PNG
"""
import struct
import sys
import zlib


def read_screen(path):
    with open(path, "rb") as f:
        data = f.read()
    (header_size, _version, _format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line) = struct.unpack(">13I", data[:52])
    ncolors = struct.unpack(">I", data[76:80])[0]
    if bits_per_pixel != 32:
        sys.exit(f"{path}: {bits_per_pixel} bits a pixel, not 32")
    start = header_size + 12 * ncolors
    endian = "<" if byte_order == 0 else ">"

    def pixel(x, y):
        offset = start + y * bytes_per_line + 4 * x
        value = struct.unpack(endian + "I", data[offset:offset + 4])[0]
        return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF

    return width, height, pixel


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main(args):
    if len(args) == 4 and args[0] == "pixel":
        _, _, pixel = read_screen(args[1])
        print("#%02x%02x%02x" % pixel(int(args[2]), int(args[3])))
    elif len(args) == 7 and args[0] == "png":
        _, _, pixel = read_screen(args[1])
        x, y, w, h = map(int, args[3:])
        rows = [[c for dx in range(w) for c in pixel(x + dx, y + dy)] for dy in range(h)]
        write_png(args[2], w, h, rows)
    else:
        sys.exit(__doc__)


main(sys.argv[1:])
