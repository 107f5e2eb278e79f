#!/usr/bin/env python3
"""Mean difference of two PNG screenshots, in 1/255 steps of a channel.

  scripts/pngdiff.py A.png B.png [--max M]     one pair
  scripts/pngdiff.py DIR_A DIR_B [--max M]     every PNG of DIR_A against DIR_B's of that name

Prints one line a pair and exits 1 when a mean is above M (default 2) or the
sizes differ. Reads 8-bit RGB and RGBA PNGs (what the game's --screenshot
writes) with the standard library alone."""

import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        ftype, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    # RGB only: alpha of a screenshot is opaque.
    pixels = bytearray()
    for row in rows:
        for x in range(width):
            pixels += row[x * channels:x * channels + 3]
    return width, height, bytes(pixels)


def mean_difference(a, b):
    wa, ha, pa = read_png(a)
    wb, hb, pb = read_png(b)
    if (wa, ha) != (wb, hb):
        return None
    return sum(abs(x - y) for x, y in zip(pa, pb)) / len(pa)


def main(argv):
    limit = 2.0
    if "--max" in argv:
        i = argv.index("--max")
        limit = float(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    if len(argv) != 2:
        print(__doc__)
        return 2
    a, b = argv
    pairs = [(a, b)]
    if os.path.isdir(a):
        pairs = [(os.path.join(a, n), os.path.join(b, n)) for n in sorted(os.listdir(a)) if n.endswith(".png")]
    worst, status = 0.0, 0
    for x, y in pairs:
        d = mean_difference(x, y)
        if d is None:
            print(f"{os.path.basename(x)}: sizes differ")
            status = 1
            continue
        worst = max(worst, d)
        flag = "" if d <= limit else "  ABOVE " + str(limit)
        print(f"{os.path.basename(x)}: {d:.3f}{flag}")
        if d > limit:
            status = 1
    print(f"pngdiff: {len(pairs)} pair(s), largest mean difference {worst:.3f}/255")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
