#!/usr/bin/env python3
"""Writes the tiny GIF files the GIF view's tests check frame by frame (tests/fixtures/gif/),
and, with --bench FILE, the 200-frame GIF of the benchmark. Every byte is written here, so
each file shows exactly one feature of the format."""
import os
import struct
import sys

RED, GREEN, BLUE, YELLOW, BLACK, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0), (255, 255, 255)
# Index 0 is black, the colour the transparent frames mark as transparent.
PALETTE = [BLACK, RED, GREEN, BLUE]


def pack(codes):
    """(code, width) pairs as the GIF bit stream, least significant bit first."""
    bits, nbits, out = 0, 0, bytearray()
    for code, width in codes:
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def lzw(indices, min_code_size):
    """LZW data that never grows the code table: a clear code every few literals."""
    clear = 1 << min_code_size
    width = min_code_size + 1
    codes = []
    run = clear - 3
    for i, index in enumerate(indices):
        if i % run == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(clear + 1)
    return pack([(code, width) for code in codes])


def lzw_compressed(indices, min_code_size):
    """Ordinary LZW data, with a growing code table, as GIF encoders write it."""
    clear = 1 << min_code_size
    width, next_code, table = min_code_size + 1, clear + 2, {}
    codes = [(clear, width)]
    prefix = indices[0]
    for index in indices[1:]:
        key = (prefix, index)
        if key in table:
            prefix = table[key]
            continue
        codes.append((prefix, width))
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            codes.append((clear, width))
            width, next_code, table = min_code_size + 1, clear + 2, {}
        prefix = index
    codes += [(prefix, width), (clear + 1, width)]
    return pack(codes)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    return bytes(out) + b"\0"


def palette_bytes(palette):
    size_bits = 0
    while (2 << size_bits) < len(palette):
        size_bits += 1
    padded = list(palette) + [BLACK] * ((2 << size_bits) - len(palette))
    return size_bits, b"".join(bytes(c) for c in padded)


def interlaced_rows(height):
    return [r for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for r in range(start, height, step)]


def gif(width, height, frames, palette=PALETTE, loop=None, app=b"NETSCAPE2.0", sub_block_id=1, encode=lzw):
    out = bytearray(b"GIF89a" + struct.pack("<HH", width, height))
    if palette:
        size_bits, table = palette_bytes(palette)
        out += bytes([0x80 | 0x70 | size_bits, 0, 0]) + table
    else:
        out += bytes([0x70, 0, 0])
    if loop is not None:
        out += b"\x21\xff\x0b" + app + bytes([3, sub_block_id]) + struct.pack("<H", loop) + b"\0"
    for f in frames:
        x, y, w, h = f.get("rect", (0, 0, width, height))
        pixels = f["pixels"]
        if len(pixels) == 1:
            pixels = pixels * (w * h)
        if "delay" in f or "disposal" in f or "transparent" in f:
            transparent = f.get("transparent")
            packed = (f.get("disposal", 0) << 2) | (1 if transparent is not None else 0)
            out += b"\x21\xf9\x04" + bytes([packed]) + struct.pack("<H", f.get("delay", 0))
            out += bytes([transparent or 0, 0])
        local = f.get("palette")
        packed = 0
        if local:
            size_bits, table = palette_bytes(local)
            packed |= 0x80 | size_bits
        if f.get("interlace"):
            packed |= 0x40
            pixels = [p for r in interlaced_rows(h) for p in pixels[r * w:(r + 1) * w]]
        out += b"\x2c" + struct.pack("<HHHH", x, y, w, h) + bytes([packed])
        if local:
            out += table
        min_code_size = 4
        out += bytes([min_code_size]) + sub_blocks(encode(pixels, min_code_size))
    return bytes(out + b"\x3b")


def fixtures():
    full = lambda colour, **kw: dict(pixels=[colour], **kw)
    sub = lambda rect, colour, **kw: dict(rect=rect, pixels=[colour], **kw)
    files = {
        # frame 1 covers the middle 2x2 only
        "subrect.gif": gif(4, 4, [full(1, delay=10), sub((1, 1, 2, 2), 2, delay=10)]),
        # frame 1 is transparent (index 0) but for its top-left pixel
        "transparency.gif": gif(4, 4, [full(1, delay=10), dict(pixels=[3] + [0] * 15, delay=10, transparent=0)]),
        "dispose2.gif": gif(4, 4, [full(1), sub((0, 0, 2, 2), 2, disposal=2), sub((2, 2, 2, 2), 3)]),
        "dispose3.gif": gif(4, 4, [full(1), sub((0, 0, 2, 2), 2, disposal=3), sub((2, 2, 2, 2), 3)]),
        # the last frame asks to be disposed; frame 0 does not cover it
        "wrap.gif": gif(4, 4, [sub((0, 0, 2, 2), 1, delay=10), sub((2, 2, 2, 2), 2, delay=10, disposal=2)]),
        "delays.gif": gif(2, 2, [full(1, delay=0), full(2, delay=2), full(3, delay=3), full(1, delay=10)]),
        "loop2-netscape.gif": gif(2, 2, [full(1, delay=10), full(2, delay=10), full(3, delay=10)], loop=2),
        "loop2-animexts.gif": gif(2, 2, [full(1, delay=10), full(2, delay=10), full(3, delay=10)], loop=2,
                                  app=b"ANIMEXTS1.0"),
        "subblock-id2.gif": gif(2, 2, [full(1, delay=10), full(2, delay=10)], loop=0, sub_block_id=2),
        "no-extension.gif": gif(2, 2, [full(1), full(2)]),
        "one-frame.gif": gif(2, 2, [full(3)]),
        # rows 0..7 show palette entries 0..7
        "interlaced.gif": gif(2, 8, [dict(pixels=[r for r in range(8) for _ in range(2)], interlace=True)],
                              palette=[BLACK, RED, GREEN, BLUE, YELLOW, WHITE, (0, 255, 255), (255, 0, 255)]),
        "local-colour-table.gif": gif(2, 2, [dict(pixels=[1], palette=[BLACK, YELLOW])]),
        "past-screen.gif": gif(4, 4, [sub((2, 2, 4, 4), 2)]),
        "no-colour-table.gif": gif(2, 2, [full(1)], palette=None),
        "no-frames.gif": gif(2, 2, []),
        "huge-screen.gif": gif(9000, 4, [sub((0, 0, 1, 1), 1)]),
        "not-a-gif.gif": b"This is not a picture.\n",
    }
    subrect = files["subrect.gif"]
    files["truncated.gif"] = subrect[:len(subrect) - 12]
    corrupt = bytearray(subrect)
    corrupt[-8:-2] = b"\xff" * 6  # codes past the table in the last frame's data
    files["corrupt.gif"] = bytes(corrupt)
    return files


def bench(path, frames=200, side=200):
    """A 200-frame animation: each frame repaints a moving band over the last one; its data is
    compressed as an ordinary encoder would."""
    palette = [(i * 4 % 256, i * 16 % 256, 255 - i * 4 % 256) for i in range(16)]
    made = [dict(pixels=[(x + y) % 16 for y in range(side) for x in range(side)], delay=4)]
    for n in range(1, frames):
        band = (n * 7) % (side - 40)
        made.append(dict(rect=(band, 0, 40, side), pixels=[(n + y) % 16 for y in range(side) for _ in range(40)],
                         delay=4, transparent=0 if n % 2 else None))
    with open(path, "wb") as out:
        out.write(gif(side, side, made, palette=palette, loop=0, encode=lzw_compressed))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--bench":
        bench(sys.argv[2])
        sys.exit(0)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "gif")
    os.makedirs(folder, exist_ok=True)
    for name, data in fixtures().items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
