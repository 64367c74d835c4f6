#!/usr/bin/env python3
"""Writes the camera page's two sounds into Assets/: short 16-bit mono PCM WAV tones of our own.

Run from the repository root; the output is committed, so the build needs no Python."""
import math
import struct

RATE = 22050


def tone(frequencies, seconds_each, volume=0.4):
    samples = []
    for frequency in frequencies:
        count = int(RATE * seconds_each)
        for i in range(count):
            # A short fade at both ends keeps the tone from clicking.
            fade = min(1.0, i / (RATE * 0.01), (count - i) / (RATE * 0.01))
            samples.append(int(32767 * volume * fade * math.sin(2 * math.pi * frequency * i / RATE)))
    return samples


def wav(path, samples):
    data = b"".join(struct.pack("<h", s) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as out:
        out.write(header + data)


wav("Assets/StartRecord.wav", tone([660, 880], 0.12))
wav("Assets/StopRecord.wav", tone([880, 660], 0.12))
