#!/usr/bin/env python3
"""Writes the ripple pictures the water surfaces play (assets/textures/water_N.png).

Four 64 x 64 frames of a tiling ripple pattern in greys (multiplied over the
water's colour by the renderer), each a quarter of the ripples' cycle on from
the one before, so the loop runs smoothly. Uses only the standard library.

Usage: tools/make-water-textures.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64
FRAMES = 4


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def frame(n):
    phase = 2.0 * math.pi * n / FRAMES
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = 2.0 * math.pi * x / SIZE, 2.0 * math.pi * y / SIZE
            # Whole wave numbers keep the picture tiling across its edges.
            w = (math.sin(2 * u + v + phase) + math.sin(3 * v - u - phase) +
                 0.5 * math.sin(5 * u + 2 * v + 2 * phase)) / 2.5
            crest = max(0.0, w) ** 3
            g = int(round(255 * min(1.0, 0.78 + 0.12 * w + 0.25 * crest)))
            row += [g, g, min(255, g + 6), 255]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'assets', 'textures')
    os.makedirs(out, exist_ok=True)
    for n in range(FRAMES):
        with open(os.path.join(out, f'water_{n}.png'), 'wb') as f:
            f.write(frame(n))


if __name__ == '__main__':
    main()
