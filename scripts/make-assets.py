#!/usr/bin/env python3
"""Writes the application's icons into Assets/: flat shapes of our own, 48x48 RGBA PNG.

Run from the repository root; the output is committed, so the build needs no Python."""
import math
import os
import struct
import zlib

SIZE = 48


def png(path, pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def draw(shape, colour, mark=None):
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            inside = {
                "circle": math.hypot(x - c, y - c) <= SIZE * 0.45,
                "square": 4 <= x < SIZE - 4 and 4 <= y < SIZE - 4,
                "page": 10 <= x < SIZE - 10 and 4 <= y < SIZE - 4 and not (x > SIZE - 20 and y < 14 + (x - SIZE + 20)),
                "triangle": 6 <= y < SIZE - 6 and abs(x - c) <= (y - 6) / 2 + 1,
                "play": 10 <= x < SIZE - 10 and abs(y - c) <= (SIZE - 10 - x) / 1.6,
                "bars": y in range(10, 14) or y in range(22, 26) or y in range(34, 38),
                "chevron": abs(abs(y - c) - (x - 14)) < 3 and 14 <= x < 36,
                "speaker": (8 <= x < 18 and 16 <= y < 32) or (18 <= x < 30 and abs(y - c) <= (x - 10) * 0.9),
                "wide": 2 <= y < SIZE - 14 or False,
                "arrow_up": (abs(x - c) <= 4 and 16 <= y < SIZE - 6) or (6 <= y < 20 and abs(x - c) <= (y - 6) + 1),
                "arrow_down": (abs(x - c) <= 4 and 6 <= y < SIZE - 16) or (SIZE - 20 <= y < SIZE - 6 and abs(x - c) <= (SIZE - 7 - y) + 1),
                "ring": SIZE * 0.28 <= math.hypot(x - c, y - c) <= SIZE * 0.45,
            }[shape]
            marked = mark is not None and mark(x, y)
            if inside and not marked:
                row.extend(colour + (255,))
            elif inside and marked:
                row.extend((255, 255, 255, 255))
            else:
                row.extend((0, 0, 0, 0))
        rows.append(row)
    return rows


def stripe(index, count):
    # A white band whose height tells icons of one family apart.
    return lambda x, y: 18 <= x < 30 and 10 + index * 30 // count <= y < 14 + index * 30 // count


ICONS = {
    "playlist-icon.png": ("bars", (31, 78, 121)),
    "playlist-favourites-icon.png": ("circle", (214, 162, 32)),
    "genericfile-icon.png": ("page", (120, 120, 120)),
    "img-icon.png": ("page", (46, 139, 87)),
    "doc-icon.png": ("page", (43, 87, 154)),
    "xls-icon.png": ("page", (33, 115, 70)),
    "ppt-icon.png": ("page", (208, 68, 35)),
    "pdf-icon.png": ("page", (180, 20, 20)),
    "record-icon.png": ("circle", (200, 30, 30)),
    "stop-record-icon.png": ("square", (200, 30, 30)),
    "notificaiton_alert.png": ("triangle", (200, 30, 30)),
    "notification_warning.png": ("triangle", (230, 160, 0)),
    "notification_info.png": ("circle", (31, 78, 121)),
    "notification_success.png": ("circle", (46, 139, 87)),
    "notification_other.png": ("circle", (120, 120, 120)),
    "screenrights-logo-uk.png": ("wide", (20, 40, 120)),
    "screenrights-logo-au-nz.png": ("wide", (0, 110, 90)),
    "symbol-play.png": ("play", (40, 40, 40)),
    "symbol-volume.png": ("speaker", (40, 40, 40)),
    "symbol-menu.png": ("bars", (40, 40, 40)),
    "symbol-back.png": ("chevron", (40, 40, 40)),
}

RATINGS = {
    "AU": ["EXEMPT", "G", "PG", "M", "MA15+", "R18+"],
    "NZ": ["G", "PG", "R13", "M", "R15", "R16", "R18"],
    "GB": ["U", "PG", "12A", "15", "18"],
}

CHANNELS = {"AU": ["ABC", "ABCKids", "ABCME", "SBS", "SBSHD"], "NZ": ["TVNZ1", "TVNZ2"], "GB": ["BBCOne", "BBCTwo"]}

# The main page's menu, its settings entry and the seasonal banner.
MENU_ICONS = {
    "ic_menu_my_library.png": ("square", (31, 78, 121), stripe(1, 3)),
    "ic_menu_commonry.png": ("circle", (0, 128, 128), stripe(1, 3)),
    "ic_menu_workspace.png": ("square", (214, 120, 32), stripe(2, 3)),
    "ic_menu_upload.png": ("arrow_up", (46, 139, 87), None),
    "ic_menu_record.png": ("circle", (200, 30, 30), None),
    "ic_menu_playlist.png": ("bars", (31, 78, 121), None),
    "ic_menu_tamsel.png": ("triangle", (120, 60, 160), None),
    "ic_menu_skyv.png": ("wide", (60, 60, 140), None),
    "ic_menu_local_storage.png": ("arrow_down", (80, 80, 80), None),
    "ic_menu_refetch_libraries.png": ("ring", (31, 78, 121), None),
    "ic_menu_settings.png": ("ring", (80, 80, 80), None),
    "easter_basket.png": ("circle", (230, 180, 40), stripe(2, 4)),
    "christmas_tree.png": ("triangle", (20, 120, 50), None),
}


def main():
    os.makedirs("Assets", exist_ok=True)
    for name, (shape, colour) in ICONS.items():
        png(os.path.join("Assets", name), draw(shape, colour))
    for region, codes in RATINGS.items():
        for i, code in enumerate(codes):
            png(os.path.join("Assets", f"{region}-{code}-rating-icon.png"),
                draw("square", (60 + 25 * i, 90, 160 - 15 * i), stripe(i, len(codes))))
    for region, channels in CHANNELS.items():
        for i, channel in enumerate(channels):
            png(os.path.join("Assets", f"{region}-{channel}-channel-icon.png"),
                draw("circle", (30 + 30 * i, 60, 140), stripe(i, len(channels))))
    for name, (shape, colour, mark) in MENU_ICONS.items():
        png(os.path.join("Assets", name), draw(shape, colour, mark))


if __name__ == "__main__":
    main()
