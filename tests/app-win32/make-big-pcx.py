#!/usr/bin/env python3
"""Writes a big 24-bit RLE PCX (a few MB on disk, seconds of work for the converter): a run that
is still converting when the window is closed. Usage: make-big-pcx.py OUT [SIDE]"""
import struct
import sys

out = sys.argv[1]
side = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
bpl = side + (side & 1)
header = struct.pack('<BBBBHHHHHH48sBBHHHH54s', 10, 5, 1, 8, 0, 0, side - 1, side - 1, 72, 72, bytes(48), 0, 3,
                     bpl, 1, 0, 0, bytes(54))
with open(out, 'wb') as f:
    f.write(header)
    for y in range(side):
        row = bytearray()
        for plane in range(3):
            left = bpl
            value = (y * (plane + 3)) & 0xFF
            while left:
                n = min(63, left)
                row += bytes((0xC0 | n, value))
                value = (value + 17) & 0xFF
                left -= n
        f.write(row)
