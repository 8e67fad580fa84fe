#!/usr/bin/python3
"""Draws the sample images beside/Samples/*.pcx and the row-drag pointer beside/drag.ico.

Run it from anywhere; it writes next to itself. Needs Pillow (python3-pil) and netpbm (ppmtopcx).
Each sample shows a different PCX layout, so a first conversion exercises the converter's range:
  sunset-24bit.pcx     24-bit colour, three 8-bit planes
  marbles-256.pcx      256 colours, 8 bits with the palette at the end of the file
  tiles-16planar.pcx   16 colours in four 1-bit planes
  checkers-mono.pcx    monochrome, one 1-bit plane
"""
import math
import os
import subprocess
import tempfile

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, 'beside', 'Samples')


def to_pcx(image, name, *options):
    with tempfile.NamedTemporaryFile(suffix='.ppm') as ppm:
        image.convert('RGB').save(ppm.name)
        with open(os.path.join(SAMPLES, name), 'wb') as out:
            subprocess.run(['ppmtopcx', *options, ppm.name], stdout=out, check=True)


def sunset(width=128, height=96):
    """A sky gradient, a sun and hills: smooth colour that needs all 24 bits."""
    image = Image.new('RGB', (width, height))
    for y in range(height):
        t = y / (height - 1)
        colour = (int(40 + 215 * t), int(60 + 90 * t * t), int(160 - 110 * t))
        ImageDraw.Draw(image).line([(0, y), (width, y)], fill=colour)
    draw = ImageDraw.Draw(image)
    draw.ellipse([76, 34, 108, 66], fill=(255, 214, 90))
    draw.polygon([(0, 96), (0, 70), (30, 58), (64, 72), (96, 62), (128, 74), (128, 96)], fill=(34, 70, 40))
    draw.polygon([(0, 96), (0, 84), (40, 74), (90, 86), (128, 80), (128, 96)], fill=(20, 45, 28))
    return image


def marbles(width=160, height=120):
    """Shaded balls on a soft background: many colours, fewer than 256."""
    image = Image.new('RGB', (width, height), (30, 30, 46))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        shade = 30 + y // 6
        draw.line([(0, y), (width, y)], fill=(shade, shade, shade + 16))
    balls = [(40, 60, 26, (220, 60, 60)), (92, 44, 22, (60, 170, 90)), (122, 84, 24, (70, 110, 230)),
             (72, 94, 14, (240, 200, 60))]
    for cx, cy, r, (red, green, blue) in balls:
        for step in range(r, 0, -1):
            light = 1.0 - step / r
            colour = tuple(min(255, int(c * (0.45 + 0.75 * light) + 60 * light * light)) for c in (red, green, blue))
            offset = (r - step) // 3
            draw.ellipse([cx - step - offset, cy - step - offset, cx + step - offset, cy + step - offset],
                         fill=colour)
    return image.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def tiles(width=160, height=120):
    """A tiled floor in the sixteen classic colours."""
    palette = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
               (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
               (255, 85, 255), (255, 255, 85), (255, 255, 255)]
    image = Image.new('RGB', (width, height))
    draw = ImageDraw.Draw(image)
    size = 20
    for row in range(height // size):
        for col in range(width // size):
            colour = palette[(row * 3 + col * 5) % 16]
            draw.rectangle([col * size, row * size, col * size + size - 1, row * size + size - 1], fill=colour)
            inner = palette[(row + col * 7 + 9) % 16]
            draw.ellipse([col * size + 5, row * size + 5, col * size + 14, row * size + 14], fill=inner)
    return image


def checkers(width=144, height=104):
    """A checkerboard with a circle cut out of it, in black and white."""
    image = Image.new('1', (width, height), 1)
    draw = ImageDraw.Draw(image)
    for y in range(0, height, 8):
        for x in range(0, width, 8):
            if (x // 8 + y // 8) % 2 == 0:
                draw.rectangle([x, y, x + 7, y + 7], fill=0)
    cx, cy = width // 2, height // 2
    for y in range(height):
        for x in range(width):
            d = math.hypot(x - cx, y - cy)
            if 30 <= d <= 40:
                image.putpixel((x, y), 1 if 33 <= d <= 37 else 0)
    return image


def drag_icon(path):
    """A small stack of pages with a double arrow: the pointer while a row is being moved."""
    icon = Image.new('RGBA', (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(icon)
    for offset in (6, 3, 0):
        draw.rectangle([8 + offset, 4 + offset, 22 + offset, 22 + offset], fill=(255, 255, 255, 255),
                       outline=(0, 0, 0, 255))
    for y in (10, 13, 16, 19):
        draw.line([(11, y), (19, y)], fill=(90, 90, 90, 255))
    draw.line([(4, 6), (4, 26)], fill=(0, 0, 0, 255), width=2)
    draw.polygon([(4, 2), (0, 8), (8, 8)], fill=(0, 0, 0, 255))
    draw.polygon([(4, 30), (0, 24), (8, 24)], fill=(0, 0, 0, 255))
    icon.save(path, sizes=[(32, 32)])


def main():
    os.makedirs(SAMPLES, exist_ok=True)
    to_pcx(sunset(), 'sunset-24bit.pcx', '-24bit')
    to_pcx(marbles(), 'marbles-256.pcx', '-8bit')
    to_pcx(tiles(), 'tiles-16planar.pcx', '-planes=4')
    to_pcx(checkers(), 'checkers-mono.pcx')
    drag_icon(os.path.join(HERE, 'beside', 'drag.ico'))


if __name__ == '__main__':
    main()
