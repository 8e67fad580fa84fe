"""The differential test's corpus: the files in the source tree, files that netpbm's ppmtopcx and
GraphicsMagick write in each of their layouts, and hand-built variants. Everything generated is
deterministic (fixed seeds), so a failure names a file that the next run builds again."""
import glob
import os
import random
import subprocess

from pcxgen import build as build_pcx, header, index_scanlines, plane_scanlines, trailing_palette

EGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
       (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
       (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def source_files(source_dir):
    found = []
    for label, pattern in (("fixture", "tests/codec/fixtures/*.pcx"), ("fuzz-corpus", "fuzz/corpus/*"),
                           ("fuzz-regression", "fuzz/regressions/*"),
                           ("sample", "resources/beside/Samples/*.pcx")):
        for path in sorted(glob.glob(os.path.join(source_dir, pattern))):
            if os.path.isfile(path) and not os.path.basename(path).startswith("."):
                found.append((f"{label}/{os.path.basename(path)}", path))
    return found


def ppm(width, height, colours, rnd, gray=False):
    """A P6 image with `colours` distinct colours in runs (0: smooth true colour)."""
    palette = []
    while len(palette) < colours:
        c = (rnd.randrange(256),) * 3 if gray else (rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))
        if c not in palette:
            palette.append(c)
    out = bytearray()
    for y in range(height):
        for x in range(width):
            if colours:
                out += bytes(palette[(x // 3 + y * 2 + (rnd.randrange(4) == 0)) % colours])
            else:
                out += bytes(((x * 255) // max(1, width - 1), (y * 97) % 256, (x * y * 7 + rnd.randrange(8)) % 256))
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(out)


PPMTOPCX_OPTIONS = {
    2: [[], ["-packed"], ["-planes=1"], ["-8bit"], ["-24bit"]],
    4: [[], ["-packed"], ["-planes=2"], ["-8bit"]],
    8: [[], ["-planes=3"], ["-8bit"]],
    16: [[], ["-packed"], ["-planes=4"], ["-8bit"]],
    200: [[]],
    0: [[]],
}


def sizes():
    """Every width from 1 to 17 with varying heights, and a few larger sizes."""
    return [(w, 1 + w % 5) for w in range(1, 18)] + [(40, 23), (67, 9), (130, 4)]


def from_writers(work):
    """Files written by ppmtopcx and GraphicsMagick."""
    rnd = random.Random(9)
    made = []
    src = os.path.join(work, "ppm")
    os.makedirs(src, exist_ok=True)
    os.makedirs(os.path.join(work, "ppmtopcx"), exist_ok=True)
    os.makedirs(os.path.join(work, "gm"), exist_ok=True)
    jobs = []
    for colours, option_sets in PPMTOPCX_OPTIONS.items():
        for w, h in sizes():
            if colours > w * h:
                continue
            image = os.path.join(src, f"c{colours}-{w}x{h}.ppm")
            with open(image, "wb") as f:
                f.write(ppm(w, h, colours, rnd))
            for options in option_sets:
                tag = "".join(o.strip("-").replace("=", "") for o in options) or "default"
                jobs.append((f"ppmtopcx/c{colours}-{tag}-{w}x{h}.pcx", ["ppmtopcx", *options, image]))
            if w in (3, 9, 17):
                offset = ["-xpos=%d" % (w * 3 - 20), "-ypos=%d" % (w * 11)]
                jobs.append((f"ppmtopcx/c{colours}-offset-{w}x{h}.pcx", ["ppmtopcx", *offset, image]))
            for kind in ("default", "Palette", "Grayscale", "Bilevel", "TrueColor", "TrueColorMatte"):
                args = [] if kind == "default" else ["-type", kind]
                jobs.append((f"gm/c{colours}-{kind}-{w}x{h}.pcx", ["gm", "convert", image, *args]))
    # Grayscale sources (ppmtopcx writes an 8-bit file with a gray palette).
    for w, h in sizes()[::3]:
        image = os.path.join(src, f"gray-{w}x{h}.ppm")
        with open(image, "wb") as f:
            f.write(ppm(w, h, min(w * h, 50), rnd, gray=True))
        jobs.append((f"ppmtopcx/gray-{w}x{h}.pcx", ["ppmtopcx", image]))
        jobs.append((f"gm/gray-Grayscale-{w}x{h}.pcx", ["gm", "convert", image, "-type", "Grayscale"]))

    def write(job):
        name, args = job
        path = os.path.join(work, name)
        if args[0] == "gm":
            r = subprocess.run([*args, "pcx:" + path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            with open(path, "wb") as f:
                r = subprocess.run(args, stdout=f, stderr=subprocess.DEVNULL)
        return (name, path) if r.returncode == 0 and os.path.getsize(path) > 128 else None

    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
        made = [m for m in pool.map(write, jobs) if m]
    return made


LAYOUTS = [(1, 1), (1, 2), (1, 3), (1, 4), (2, 1), (4, 1), (8, 1), (8, 3), (8, 4)]


def header_palette(kind, rnd, bits=2):
    if kind == "zero":
        return b""
    if kind == "ega":
        return bytes(c for rgb in EGA for c in rgb)
    if kind == "ramp":
        return bytes(i * 16 for i in range(16) for _ in range(3))
    if kind == "cga":  # CGA settings: background nibble and flag bits; one byte for two colours
        first = rnd.choice([0x00, 0x10, 0x70, 0xF0, 0xFF])
        return bytes([first]) if bits == 1 else bytes([first, 0, 0, rnd.choice([0x00, 0x20, 0x40, 0x60])])
    return bytes(rnd.randrange(256) for _ in range(48))


def indices_with_runs(count, colours, rnd):
    out = []
    while len(out) < count:
        out += [rnd.randrange(colours)] * rnd.choice([1, 1, 2, 5, 70])
    return out[:count]


def hand_built(work, count=760):
    """Random but reproducible variants: every version, layout, encoding, stride, palette."""
    rnd = random.Random(2024)
    os.makedirs(os.path.join(work, "hand"), exist_ok=True)
    made = []
    for i in range(count):
        bits, planes = LAYOUTS[i % len(LAYOUTS)]
        version = rnd.choice([0, 2, 3, 4, 5])
        encoding = rnd.choice(["line", "line", "stream", "raw"])
        width = rnd.choice(list(range(1, 18)) + [31, 64, 99])
        height = rnd.choice([1, 2, 3, 7, 16])
        extra = rnd.choice([0, 0, 1, 2, 3])
        bpl = (width * bits + 7) // 8 + extra
        info = rnd.choice([0, 1, 1, 2])
        x_min, y_min = rnd.choice([(0, 0), (0, 0), (5, 9), (65530, 3)])
        pad = rnd.randrange(256)
        tail = b""
        palette_kind = "none"
        if bits == 8 and planes >= 3:
            pixels = bytes(rnd.choice([rnd.randrange(256), 0, 255]) for _ in range(width * height * planes))
            if planes == 4 and rnd.randrange(2):
                pixels = bytes(0 if k % 4 == 3 else b for k, b in enumerate(pixels))  # alpha all zero
            scan = plane_scanlines(width, height, bpl, pixels, planes, pad)
            hp = header_palette(rnd.choice(["zero", "random"]), rnd)
        else:
            colours = 1 << (bits * planes)
            idx = indices_with_runs(width * height, colours, rnd)
            scan = index_scanlines(bits, planes, width, height, bpl, idx, pad)
            if bits == 8:
                palette_kind = rnd.choice(["random", "random", "gray", "none", "placeholder", "random+trailer"])
                hp = header_palette(rnd.choice(["zero", "random"]), rnd)
                if palette_kind.startswith("random"):
                    tail = trailing_palette([(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))
                                             for _ in range(256)])
                elif palette_kind == "gray":
                    tail = trailing_palette([(k, k, k) for k in range(256)])
                elif palette_kind == "placeholder":
                    tail = trailing_palette([])
                if palette_kind.endswith("trailer"):
                    tail += bytes(rnd.randrange(256) for _ in range(rnd.choice([1, 7, 128, 700])))
            else:
                choices = ["zero", "ega", "ramp", "random"] + (["cga"] * 2 if planes == 1 and bits <= 2 else [])
                palette_kind = rnd.choice(choices)
                hp = header_palette(palette_kind, rnd, bits)
        hdr = header(version, bits, planes, width, height, bpl, hp, info, x_min, y_min,
                     dpi=rnd.choice([(0, 0), (300, 300), (width, height)]))
        data = build_pcx(hdr, scan, encoding, planes * bpl) + tail
        name = (f"hand/b{bits}p{planes}-v{version}-{encoding}-x{extra}-pal{palette_kind}-pi{info}"
                f"-at{x_min}x{y_min}-{width}x{height}-{i}.pcx")
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        made.append((name, path))
    return made


def named_cases(work):
    """Layouts that real programs write and that must be read where a peer reads them."""
    rnd = random.Random(77)
    os.makedirs(os.path.join(work, "named"), exist_ok=True)
    cases = {}
    w, h = 13, 5
    ramp16 = bytes(i * 16 for i in range(16) for _ in range(3))
    # Monochrome with only the CGA settings byte, and with two real colours.
    idx2 = indices_with_runs(w * h, 2, rnd)
    for byte in (0xFF, 0x0F, 0x70):
        cases[f"mono-cga-{byte:02x}"] = build_pcx(header(5, 1, 1, w, h, 2, bytes([byte])),
                                                  index_scanlines(1, 1, w, h, 2, idx2), "line", 2)
    cases["mono-two-colours"] = build_pcx(header(5, 1, 1, w, h, 2, bytes([200, 10, 0, 0, 40, 90])),
                                          index_scanlines(1, 1, w, h, 2, idx2), "line", 2)
    # Version 3 planar 16 colours with a real palette, and with uniform ones.
    idx16 = indices_with_runs(w * h, 16, rnd)
    for tag, pal in (("ramp", ramp16), ("zero", b""), ("same", bytes([7]) * 48)):
        cases[f"v3-16-{tag}"] = build_pcx(header(3, 1, 4, w, h, 2, pal), index_scanlines(1, 4, w, h, 2, idx16), "line", 8)
    # 2 bits x 4 planes and 4 bits x 4 planes (some EGA programs).
    for bits in (2, 4):
        bpl = (w * bits + 7) // 8
        idx = indices_with_runs(w * h, 1 << (bits * 4), rnd)
        cases[f"b{bits}p4"] = build_pcx(header(5, bits, 4, w, h, bpl, ramp16), index_scanlines(bits, 4, w, h, bpl, idx),
                                        "line", 4 * bpl)
    # 8 bits x 4 planes with a real alpha plane.
    px = bytes(rnd.randrange(256) for _ in range(w * h * 4))
    cases["rgba-alpha"] = build_pcx(header(5, 8, 4, w, h, w), plane_scanlines(w, h, w, px, 4), "line", 4 * w)
    # 24 bits with palette info 2.
    px = bytes(rnd.randrange(256) for _ in range(w * h * 3))
    cases["rgb-info2"] = build_pcx(header(5, 8, 3, w, h, w + 1, palette_info=2), plane_scanlines(w, h, w + 1, px, 3),
                                   "line", 3 * (w + 1))
    # 256 colours with bytes after the palette, and odd bytes per line.
    idx = indices_with_runs(w * h, 256, rnd)
    pal = trailing_palette([(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256)) for _ in range(256)])
    for extra in (1, 100, 769, 2000):
        cases[f"p256-trailing{extra}"] = build_pcx(header(5, 8, 1, w, h, w), index_scanlines(8, 1, w, h, w, idx),
                                                   "line", w) + pal + bytes(range(256)) * (extra // 256) + bytes(extra % 256)
    cases["p256-oddbpl"] = build_pcx(header(5, 8, 1, w, h, w + 2), index_scanlines(8, 1, w, h, w + 2, idx, 0x55),
                                     "line", w + 2) + pal
    # Bytes after the pixel data and no marked palette at the end; bytes between the data and a
    # marked palette at the end (named in the scheme of the hand-built files, whose table rows they share).
    body = build_pcx(header(5, 8, 1, w, h, w), index_scanlines(8, 1, w, h, w, idx), "line", w)
    junk = bytes(rnd.randrange(256) for _ in range(56))
    cases["../hand/b8p1-v5-line-x0-palunmarked-pi1-at0x0-13x5-named"] = body + bytes(range(1, 256)) * 4
    cases["../hand/b8p1-v5-line-x0-palgap-pi1-at0x0-13x5-named"] = body + junk + pal
    # A header with not even one row of pixel data behind it.
    cases["nodata-300x200"] = header(5, 8, 3, 300, 200, 300) + bytes([0xFF, 0x10]) * 4
    made = []
    for name, data in cases.items():
        path = os.path.normpath(os.path.join(work, "named", name + ".pcx"))
        with open(path, "wb") as f:
            f.write(data)
        made.append((os.path.normpath(f"named/{name}.pcx"), path))
    return made


def build(source_dir, work):
    return source_files(source_dir) + from_writers(work) + hand_built(work) + named_cases(work)


def data_end(data, needed):
    """Offset just after the RLE data that holds `needed` bytes of scanlines."""
    got, i = 0, 128
    while got < needed and i < len(data):
        got += (data[i] & 0x3F) if data[i] >= 0xC0 else 1
        i += 2 if data[i] >= 0xC0 else 1
    return i


def describe_file(path, label):
    """A name for a file from elsewhere (a fuzz corpus) in the scheme of the hand-built files, taken
    from its header, so that disagreements.tsv names its case the same way."""
    with open(path, "rb") as f:
        data = f.read()
    base = os.path.basename(path)
    if len(data) < 128 or data[0] != 0x0A:
        return f"{label}/other-{base}"
    bits, planes, version = data[3], data[65], data[1]
    encoding = "raw" if data[2] == 0 else "stream"
    le16 = lambda at: data[at] | data[at + 1] << 8
    x_min, y_min, x_max, y_max = le16(4), le16(6), le16(8), le16(10)
    width, height = ((x_max - x_min) & 0xFFFF) + 1, ((y_max - y_min) & 0xFFFF) + 1
    extra = min(3, max(0, le16(66) - (width * bits + 7) // 8))
    pal = data[16:64]
    if data_end(data, planes * le16(66)) >= len(data) and encoding == "stream":
        return f"{label}/nodata-{base}"  # not even the first row is there
    if bits == 8 and planes == 1:
        marker = len(data) >= 128 + 769 and data[-769] == 0x0C
        kind = ("placeholder" if not any(data[-768:]) else "random") if marker else "unmarked"
        if marker and data_end(data, height * le16(66)) + 769 < len(data):
            kind = "gap"
    elif bits == 8:
        kind = "none"
    elif len(set(pal[3 * i:3 * i + 3] for i in range(min(16, 1 << (bits * planes))))) == 1:
        kind = "zero"
    elif bits == 1 and planes == 1 and not any(pal[1:]):
        kind = "cga"
    elif bits == 2 and planes == 1 and not pal[0] & 0x0F and not pal[3] & 0x1F and not any(pal[i] for i in (1, 2, 4, 5, 6, 7, 8, 9, 10, 11)):
        kind = "cga"
    elif bits == 1 and planes == 1 and pal[:6] == bytes([0, 0, 0, 0, 0, 170]):
        kind = "ega"
    else:
        kind = "random"
    at = "at0x0"
    if x_min > x_max or x_min >= 0x8000 or x_max >= 0x8000:
        at = "at65530x3"  # the window starts at a negative X or wraps past 65535
    elif y_min > y_max or y_min >= 0x8000 or y_max >= 0x8000:
        at = "at0x65535"  # the same with Y
    return (f"{label}/b{bits}p{planes}-v{version}-{encoding}-x{extra}-pal{kind}-pi{le16(68)}-{at}"
            f"-{width}x{height}-{base}")
