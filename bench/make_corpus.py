#!/usr/bin/python3
"""Writes photo-like PPM/PGM/PBM images for the benchmark: smooth colour fields with fine grain,
like a scanned photo, not flat colour; with --bombs, PCX files whose header claims far more rows
than their data holds; with --sizes, PPM images of every kind for the size comparison (drawings of
few colours, grays, photos, at sizes from sprites to screens), each with the PCX layout it is to
be written in.
   make_corpus.py OUT_DIR [--huge | --bombs | --sizes]"""
import os
import random
import struct
import sys


def pcx_rle(data):
    """PCX run-length coding, runs ending at the end of the data."""
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 63 and data[i + run] == data[i]:
            run += 1
        if run > 1 or data[i] >= 0xC0:
            out.append(0xC0 | run)
        out.append(data[i])
        i += run
    return bytes(out)


def sparse_pcx(bits, planes, rows, width=32768, height=32767):
    """A version-5 PCX whose header claims width x height and whose data holds `rows` rows of
    bands of a few colours."""
    bpl = (width * bits + 7) // 8
    line = b''.join(bytes(((x // 4096) * 37 + p * 50) & 0xFF for x in range(bpl)) for p in range(planes))
    head = struct.pack('<BBBBHHHHHH', 0x0A, 5, 1, bits, 0, 0, width - 1, height - 1, 0, 0)
    head += bytes(48) + bytes([0, planes]) + struct.pack('<HH', bpl, 1)
    return head + bytes(128 - len(head)) + b''.join(pcx_rle(line) for _ in range(rows))


BOMB_LAYOUTS = (('24bit', 8, 3, 2), ('mono', 1, 1, 5), ('16colour', 1, 4, 5), ('rgba', 8, 4, 1))


def bombs(out):
    """Four files of a few KB claiming 32768 x 32767 pixels over one to five rows (pcx2png refuses
    them), and the same layouts with 328 rows, the least it converts (1 row in 100)."""
    os.makedirs(out, exist_ok=True)
    for name, bits, planes, rows in BOMB_LAYOUTS:
        with open(os.path.join(out, 'bomb-%s.pcx' % name), 'wb') as f:
            f.write(sparse_pcx(bits, planes, rows))
        with open(os.path.join(out, 'sparse-%s.pcx' % name), 'wb') as f:
            f.write(sparse_pcx(bits, planes, 328))


def photo(width, height, seed):
    from PIL import Image, ImageFilter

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


def drawing(width, height, colours, seed, gray=False):
    """Flat shapes and lines in `colours` colours (no smoothing): a sprite, an icon, a screen."""
    from PIL import Image, ImageDraw

    rnd = random.Random(seed)
    if gray:
        palette = [(v, v, v) for v in sorted(rnd.sample(range(256), colours))]
    else:
        palette = [tuple(rnd.randrange(256) for _ in range(3)) for _ in range(colours)]
    img = Image.new('RGB', (width, height), palette[0])
    draw = ImageDraw.Draw(img)
    for i in range(max(colours * 3, 12)):
        c = palette[i % colours]
        x0, y0 = rnd.randrange(width), rnd.randrange(height)
        x1, y1 = x0 + rnd.randrange(1, width // 2 + 2), y0 + rnd.randrange(1, height // 2 + 2)
        shape = rnd.randrange(3)
        if shape == 0:
            draw.rectangle([x0, y0, x1, y1], fill=c)
        elif shape == 1:
            draw.ellipse([x0, y0, x1, y1], fill=c)
        else:
            draw.line([x0, y0, x1, y1], fill=c, width=rnd.randrange(1, 4))
    return img


# name, PCX layout (ppmtopcx option), what makes the picture.
SIZE_CASES = (
    [('draw24-%dc-%dx%d' % (c, w, h), '-24bit', lambda w=w, h=h, c=c: drawing(w, h, c, w * c + h))
     for c in (2, 4, 16, 60, 256) for w, h in ((32, 32), (143, 101), (320, 200), (640, 480))]
    + [('gray24-%dc-%dx%d' % (c, w, h), '-24bit', lambda w=w, h=h, c=c: drawing(w, h, c, c + w, gray=True))
       for c in (2, 16, 200) for w, h in ((64, 48), (640, 200))]
    + [('photo24-%dx%d' % (w, h), '-24bit', lambda w=w, h=h: photo(w, h, w + h))
       for w, h in ((32, 32), (143, 101), (640, 480))]
    + [('grayphoto24-%dx%d' % (w, h), '-24bit', lambda w=w, h=h: photo(w, h, w).convert('L').convert('RGB'))
       for w, h in ((143, 101), (640, 480))]
    + [('draw8-%dc-%dx%d' % (c, w, h), '-8bit', lambda w=w, h=h, c=c: drawing(w, h, c, 7 * w + c))
       for c in (16, 100, 256) for w, h in ((32, 32), (143, 101), (640, 480))]
    + [('photo8-%dx%d' % (w, h), '-8bit', lambda w=w, h=h: photo(w, h, 3 * w).quantize(256).convert('RGB'))
       for w, h in ((32, 32), (143, 101), (640, 480))]
    + [('draw4planes-%dx%d' % (w, h), '-planes=4', lambda w=w, h=h: drawing(w, h, 16, 5 * w))
       for w, h in ((32, 32), (143, 101), (640, 480))]
)


def size_corpus(out):
    """SIZE_CASES as NAME.ppm with NAME.layout beside it (the ppmtopcx option)."""
    os.makedirs(out, exist_ok=True)
    for name, layout, make in SIZE_CASES:
        make().save(os.path.join(out, name + '.ppm'))
        with open(os.path.join(out, name + '.layout'), 'w') as f:
            f.write(layout + '\n')


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    if '--bombs' in sys.argv:
        bombs(out)
        return
    if '--sizes' in sys.argv:
        size_corpus(out)
        return
    from PIL import Image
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


if __name__ == '__main__':
    main()
