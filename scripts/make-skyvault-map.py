#!/usr/bin/env python3
"""Writes Assets/Skyvault-australia-regions.png: our own sketch of Australia's recording
regions, a rounded mainland cut into coloured regions plus Tasmania, 320x240 RGBA PNG.

Run from the repository root; the output is committed, so the build needs no Python."""
import math
import struct
import zlib

WIDTH, HEIGHT = 320, 240

# Each region: a colour and the test of whether a point of the mainland belongs to it.
REGIONS = [
    ((214, 129, 74), lambda x, y: x < 130),                      # west
    ((230, 184, 92), lambda x, y: 130 <= x < 195 and y < 120),   # centre north
    ((166, 196, 110), lambda x, y: 130 <= x < 195),              # centre south
    ((96, 160, 196), lambda x, y: x >= 195 and y < 105),         # north east
    ((78, 121, 167), lambda x, y: x >= 195 and y < 160),         # east
    ((120, 98, 170), lambda x, y: True),                         # south east
]


def mainland(x, y):
    # A squashed circle with a gulf bitten out of the south.
    inside = ((x - 160) / 140) ** 2 + ((y - 105) / 90) ** 2 <= 1
    gulf = ((x - 175) / 22) ** 2 + ((y - 190) / 30) ** 2 <= 1
    return inside and not gulf


def tasmania(x, y):
    return ((x - 240) / 16) ** 2 + ((y - 218) / 13) ** 2 <= 1


def first_region(x, y):
    for index, (_, belongs) in enumerate(REGIONS):
        if belongs(x, y):
            return index
    return -1


def main():
    rows = []
    for y in range(HEIGHT):
        row = bytearray(b"\0")
        for x in range(WIDTH):
            if mainland(x, y) and not tasmania(x, y):
                region = first_region(x, y)
                border = any(first_region(x + dx, y + dy) != region for dx, dy in ((1, 0), (0, 1)))
                colour = (255, 255, 255, 255) if border else REGIONS[region][0] + (255,)
            elif tasmania(x, y):
                colour = (120, 98, 170, 255)
            else:
                colour = (0, 0, 0, 0)
            row.extend(colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    with open("Assets/Skyvault-australia-regions.png", "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                  + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
