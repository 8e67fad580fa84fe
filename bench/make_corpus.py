#!/usr/bin/python3
"""Writes photo-like PPM/PGM/PBM images for the benchmark: smooth colour fields with fine grain,
like a scanned photo, not flat colour.
   make_corpus.py OUT_DIR [--huge]"""
import os
import random
import sys

from PIL import Image, ImageFilter


def photo(width, height, seed):
    rnd = random.Random(seed)
    cells = Image.new('RGB', (max(2, width // 48), max(2, height // 48)))
    cells.putdata([(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))
                   for _ in range(cells.width * cells.height)])
    base = cells.resize((width, height), Image.BICUBIC)
    base = base.filter(ImageFilter.GaussianBlur(radius=max(1, width // 300)))
    # Gradients from the lighting, then grain: a little independent noise per channel.
    light = Image.linear_gradient('L').resize((width, height)).convert('RGB')
    base = Image.blend(base, light, 0.25)
    grain = Image.merge('RGB', [Image.effect_noise((width, height), 10 + 3 * c) for c in range(3)])
    return Image.blend(base, grain, 0.12)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    if '--huge' in sys.argv:
        # 20000 x 20000: tiles of a 2000 x 2000 photo, mirrored in turn. A row is 60000 bytes,
        # longer than deflate's 32 KiB window, so the repetition does not make it easier to compress.
        tile = photo(2000, 2000, 99)
        huge = Image.new('RGB', (20000, 20000))
        for ty in range(10):
            for tx in range(10):
                t = tile.transpose(Image.FLIP_LEFT_RIGHT) if (tx + ty) % 2 else tile
                huge.paste(t, (tx * 2000, ty * 2000))
        huge.save(os.path.join(out, 'huge.ppm'))
        return
    big = photo(1600, 1200, 1)
    big.save(os.path.join(out, 'photo.ppm'))
    big.convert('L').save(os.path.join(out, 'photo.pgm'))
    small_dir = os.path.join(out, 'small')
    os.makedirs(small_dir, exist_ok=True)
    for i in range(100):
        photo(143, 101, 1000 + i).save(os.path.join(small_dir, 'small%03d.ppm' % i))


main()
