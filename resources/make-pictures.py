#!/usr/bin/python3
"""Draws the program's own pictures: the hand pointer beside/HAND-M.CUR, the icon valdremo.png
(256 px, also the window icon), its smaller sizes in icons/ and the same drawing as icons/valdremo.svg.

Run it from anywhere; it writes next to itself. Needs Pillow (python3-pil).
The cursor is written by hand as a classic 32x32 .cur: a BMP picture with 32-bit colour and alpha,
followed by its AND mask, the hot spot at the tip of the pointing finger.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The hand's outline, clockwise from the tip of the pointing finger, and the creases between the
# fingers; the outline is black, what it encloses white, the rest transparent.
HAND_OUTLINE = [(5, 0), (7, 0), (8, 1), (8, 8), (9, 7), (11, 7), (12, 8), (13, 8), (15, 8), (16, 9),
                (17, 9), (18, 9), (19, 10), (19, 17), (17, 20), (16, 21), (16, 23), (7, 23), (7, 21),
                (6, 20), (1, 14), (1, 12), (2, 11), (3, 11), (4, 12), (4, 1)]
HAND_CREASES = [((8, 9), (8, 12)), ((12, 9), (12, 12)), ((16, 10), (16, 12))]
HOT_SPOT = (6, 0)
SIZE = 32


def hand_pixels():
    from PIL import Image, ImageDraw

    hand = Image.new('RGBA', (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(hand)
    draw.polygon(HAND_OUTLINE, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    for crease in HAND_CREASES:
        draw.line(crease, fill=(0, 0, 0, 255))
    return {(x, y): hand.getpixel((x, y)) for y in range(SIZE) for x in range(SIZE)}


def write_cursor(path):
    pixels = hand_pixels()
    # BITMAPINFOHEADER: the height counts the colour picture and the AND mask together.
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        bits = 0
        for x in range(SIZE):
            r, g, b, a = pixels[(x, y)]
            colour += bytes((b, g, r, a))
            bits = (bits << 1) | (1 if a == 0 else 0)
        mask += struct.pack('>I', bits)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, HOT_SPOT[0], HOT_SPOT[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(directory + entry + image)


def write_icon(path):
    from PIL import Image, ImageDraw

    size = 256
    icon = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(icon)
    # A picture card behind, a PNG card in front, an arrow between them.
    draw.rounded_rectangle((16, 28, 148, 176), 14, fill=(236, 240, 246), outline=(70, 84, 110), width=6)
    for i, colour in enumerate([(231, 76, 60), (241, 196, 15), (46, 204, 113), (52, 152, 219)]):
        draw.rectangle((36 + i * 26, 56, 56 + i * 26, 150), fill=colour)
    draw.rounded_rectangle((108, 84, 240, 232), 14, fill=(255, 255, 255), outline=(33, 97, 140), width=6)
    draw.polygon([(128, 150), (176, 150), (176, 126), (224, 164), (176, 202), (176, 178), (128, 178)],
                 fill=(33, 97, 140))
    icon.save(path)


def write_smaller_icons(source, folder):
    from PIL import Image

    icon = Image.open(source)
    for size in (48, 128):
        icon.resize((size, size), Image.LANCZOS).save(os.path.join(folder, 'valdremo-%d.png' % size))


# The drawing of write_icon as SVG, for the scalable icon theme entry.
SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Valdremo</title>
  <rect x="16" y="28" width="132" height="148" rx="14" fill="#ecf0f6" stroke="#46546e" stroke-width="6"/>
  <rect x="36" y="56" width="20" height="94" fill="#e74c3c"/>
  <rect x="62" y="56" width="20" height="94" fill="#f1c40f"/>
  <rect x="88" y="56" width="20" height="94" fill="#2ecc71"/>
  <rect x="114" y="56" width="20" height="94" fill="#3498db"/>
  <rect x="108" y="84" width="132" height="148" rx="14" fill="#ffffff" stroke="#21618c" stroke-width="6"/>
  <polygon points="128,150 176,150 176,126 224,164 176,202 176,178 128,178" fill="#21618c"/>
</svg>
"""


if __name__ == '__main__':
    write_cursor(os.path.join(HERE, 'beside', 'HAND-M.CUR'))
    write_icon(os.path.join(HERE, 'valdremo.png'))
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    write_smaller_icons(os.path.join(HERE, 'valdremo.png'), os.path.join(HERE, 'icons'))
    with open(os.path.join(HERE, 'icons', 'valdremo.svg'), 'w') as f:
        f.write(SVG)
