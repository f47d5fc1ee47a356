#!/usr/bin/env python3
"""Writes the game's generated sounds into assets/sounds: 16-bit mono WAVE files.

    python3 tools/asset-generators/sounds.py
"""
import math
import os
import struct

RATE = 22050


def write_wav(name, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds", name), "wb") as f:
        f.write(header + data)


def click():
    # 25 ms: a high blip that dies away fast, for buttons.
    n = int(RATE * 0.025)
    return [0.6 * math.exp(-i / (RATE * 0.004)) * math.sin(2 * math.pi * 1800 * i / RATE)
            for i in range(n)]


def tone():
    # 300 ms at 660 Hz with a short fade in and a longer fade out, so it does not pop.
    n = int(RATE * 0.3)
    fade_in, fade_out = int(RATE * 0.005), int(RATE * 0.08)
    out = []
    for i in range(n):
        envelope = min(1.0, i / fade_in, (n - 1 - i) / fade_out)
        out.append(0.4 * envelope * math.sin(2 * math.pi * 660 * i / RATE))
    return out


if __name__ == "__main__":
    write_wav("click.wav", click())
    write_wav("tone.wav", tone())
