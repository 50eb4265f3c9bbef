#!/usr/bin/env python3
"""Draws the two pictures the cover cache ships in the program folder:
the no-cover picture (a record) and the streaming picture (a note sending
out arcs on a slate disc). Plain Python, no imaging library needed.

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
    """A slate disc with a light eighth note sending out two arcs: "this song
    comes over the network", in neutral colours and a shape of our own."""
    c = size / 2.0
    r = size / 2.0 - 1
    ink = (236, 240, 245, 1.0)
    head_x, head_y = size * 0.40, size * 0.66      # the note head's centre
    head_rx, head_ry = size * 0.105, size * 0.075  # its half axes before the tilt
    tilt = math.radians(-22)
    stem_x = head_x + head_rx * 0.86               # the stem rises from the head's right side
    stem_top, stem_half = size * 0.24, size * 0.028
    arc_x, arc_y = size * 0.58, size * 0.30        # the arcs spread from the flag's tip

    def in_note(x, y):
        dx, dy = x - head_x, y - head_y
        u = dx * math.cos(tilt) + dy * math.sin(tilt)
        v = -dx * math.sin(tilt) + dy * math.cos(tilt)
        if (u / head_rx) ** 2 + (v / head_ry) ** 2 <= 1.0:
            return True
        if abs(x - stem_x) <= stem_half and stem_top <= y <= head_y:
            return True
        # The flag: a band curving down and right from the top of the stem.
        if stem_x <= x <= stem_x + size * 0.13:
            t = (x - stem_x) / (size * 0.13)
            upper = stem_top + size * 0.10 * t * t + size * 0.02 * t
            return upper <= y <= upper + size * 0.075 * (1 - 0.55 * t)
        return False

    def in_arcs(x, y):
        d = math.hypot(x - arc_x, y - arc_y)
        angle = math.degrees(math.atan2(y - arc_y, x - arc_x))
        if not -80 <= angle <= 15:
            return False
        return any(abs(d - radius) <= size * 0.026 for radius in (size * 0.13, size * 0.22))

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > r:
            return (0, 0, 0, 0)
        if d > r - size * 0.025:
            return (150, 162, 178, 1.0)  # a thin light rim
        if in_note(x, y) or in_arcs(x, y):
            return ink
        # Slate, a little lighter towards the top.
        k = 1 - y / size
        return (52 + int(22 * k), 62 + int(24 * k), 78 + int(26 * k), 1.0)
    return supersampled(shade)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "pictures")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "no-cover-art-300x300.png"), 300, 300, record())
    write_png(os.path.join(out, "Spotify-Logo.png"), 120, 120, streaming_logo())


if __name__ == "__main__":
    main()
