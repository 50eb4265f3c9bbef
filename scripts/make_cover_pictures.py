#!/usr/bin/env python3
"""Draws the two pictures the cover cache ships in the program folder:
the no-cover picture (a record) and the streaming logo (a green disc with
three sound arcs). Plain Python, no imaging library needed.

Usage: scripts/make_cover_pictures.py [out-folder]   (default: pictures/)
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def supersampled(shade, samples=3):
    """Anti-aliases shade(x, y) -> (r, g, b, a) over a grid inside each pixel."""
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for i in range(samples):
            for j in range(samples):
                r, g, b, a = shade(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
        n = samples * samples
        alpha = acc[3] / n
        if alpha == 0:
            return (0, 0, 0, 0)
        return tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha * 255)),)
    return pixel


def record(size=300):
    c = size / 2.0
    def shade(x, y):
        d = math.hypot(x - c, y - c)
        # Background: a dark blue-grey that lightens towards the top.
        bg = (40 + int(30 * (1 - y / size)), 46 + int(30 * (1 - y / size)), 58 + int(34 * (1 - y / size)), 1.0)
        if d > c * 0.92:
            return bg
        if d < c * 0.035:
            return bg  # the spindle hole
        if d < c * 0.30:
            return (214, 96, 56, 1.0)  # the label
        groove = 22 + int(10 * (0.5 + 0.5 * math.sin(d * 0.9)))
        # A soft highlight across the upper left of the disc.
        angle = math.atan2(y - c, x - c)
        shine = max(0.0, math.cos(angle + 2.3)) ** 6 * 40
        v = min(255, groove + int(shine))
        return (v, v, v + 4, 1.0)
    return supersampled(shade)


def streaming_logo(size=120):
    c = size / 2.0
    r = size / 2.0 - 1
    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > r:
            return (0, 0, 0, 0)
        # Three arcs of one circle far below, thinner and shorter towards the bottom.
        for k, (cy, width, half) in enumerate(((0.40, 0.085, 0.58), (0.58, 0.070, 0.48), (0.74, 0.058, 0.38))):
            ax, ay = c, size * (cy + 1.10)
            radius = size * 1.10
            dd = abs(math.hypot(x - ax, y - ay) - radius)
            if dd < size * width / 2 and abs(x - c) < size * half / 2 * 1.0:
                return (18, 18, 18, 1.0)
        return (30, 185, 84, 1.0)
    return supersampled(shade)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "pictures")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "no-cover-art-300x300.png"), 300, 300, record())
    write_png(os.path.join(out, "Spotify-Logo.png"), 120, 120, streaming_logo())


if __name__ == "__main__":
    main()
