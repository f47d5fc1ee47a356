#!/usr/bin/env python3
"""Writes the generated images of textures/ and sprites/ (sky panoramas, the ground grid, a
soft dot, a nine-slice panel) into assets/. Run it after changing it; the PNG files are committed:

    python3 tools/asset-generators/textures.py
"""
import math
import os
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sky(path, horizon, zenith, ground, clouds):
    width, height = 256, 128

    def pixel(x, y):
        up = 1.0 - (y + 0.5) / height * 2.0  # +1 straight up, -1 straight down
        if up < 0.0:
            c = mix(horizon, ground, min(1.0, -up * 4.0))
        else:
            c = mix(horizon, zenith, math.sqrt(up))
            # Soft bands of cloud that wrap around the horizon without a seam.
            a = x / width * 2.0 * math.pi
            band = math.exp(-((up - 0.25) / 0.08) ** 2)
            puff = 0.5 + 0.5 * math.sin(3 * a) * math.sin(7 * a + 1.3)
            c = mix(c, clouds, band * puff * 0.6)
        return (*c, 1.0)

    write_png(path, width, height, pixel)


def grid(path):
    size = 64

    def pixel(x, y):
        line = x < 2 or y < 2
        return (0.55, 0.75, 0.45, 1.0) if not line else (0.45, 0.62, 0.37, 1.0)

    write_png(path, size, size, pixel)


def dot(path):
    size = 64

    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        return (1.0, 1.0, 1.0, max(0.0, min(1.0, (1.0 - d) * 3.0)))

    write_png(path, size, size, pixel)


def panel(path):
    """A rounded panel for nine-slice drawing: white face, ink rim 3 px, corners of radius 14
    inside a 48 x 48 picture, so a border of 16 on every side keeps the corners whole."""
    size, radius, rim = 48, 14.0, 3.0
    ink = (0.17, 0.18, 0.26)

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        # Distance from the rounded rectangle's edge, negative inside.
        cx = min(max(px, radius), size - radius)
        cy = min(max(py, radius), size - radius)
        d = math.hypot(px - cx, py - cy) - radius
        coverage = max(0.0, min(1.0, 0.5 - d))
        face = max(0.0, min(1.0, -d - rim + 0.5))
        return (*mix(ink, (1.0, 1.0, 1.0), face), coverage)

    write_png(path, size, size, pixel)


ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def textures(name):
    return os.path.join(ASSETS, "textures", name)


if __name__ == "__main__":
    sky(textures("Sky_Day.png"), (0.80, 0.90, 1.00), (0.30, 0.55, 0.95), (0.55, 0.60, 0.65), (1, 1, 1))
    sky(textures("Sky_Sunset.png"), (1.00, 0.70, 0.45), (0.35, 0.30, 0.60), (0.40, 0.30, 0.35),
        (1.0, 0.85, 0.75))
    sky(textures("Sky_Night.png"), (0.15, 0.20, 0.35), (0.02, 0.03, 0.10), (0.05, 0.05, 0.08),
        (0.30, 0.33, 0.45))
    grid(textures("Grid.png"))
    dot(os.path.join(ASSETS, "sprites", "Dot.png"))
    panel(os.path.join(ASSETS, "sprites", "Panel.png"))
