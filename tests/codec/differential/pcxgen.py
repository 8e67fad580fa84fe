"""Builds PCX files byte by byte: every layout, encoding and header quirk the differential test
feeds to pcx2png and to the peer readers."""
import struct


def rle(data, line_length, break_at_lines=True):
    out = bytearray()
    i = 0
    n = len(data)
    while i < n:
        limit = (i // line_length + 1) * line_length if break_at_lines else n
        run = 1
        while i + run < limit and run < 63 and data[i + run] == data[i]:
            run += 1
        if run > 1 or data[i] >= 0xC0:
            out.append(0xC0 | run)
        out.append(data[i])
        i += run
    return bytes(out)


def header(version, bits, planes, width, height, bytes_per_line, header_palette=b"",
           palette_info=1, x_min=0, y_min=0, encoding=1, dpi=(0, 0)):
    pal = (bytes(header_palette) + bytes(48))[:48]
    h = struct.pack("<BBBBHHHHHH", 0x0A, version, encoding, bits, x_min, y_min,
                    (x_min + width - 1) & 0xFFFF, (y_min + height - 1) & 0xFFFF, dpi[0], dpi[1])
    h += pal + bytes([0, planes]) + struct.pack("<HH", bytes_per_line, palette_info)
    return h + bytes(128 - len(h))


def index_scanlines(bits, planes, width, height, bytes_per_line, indices, pad=0):
    """Lays out palette indices (row major) as PCX scanlines; padding bytes hold `pad`."""
    out = bytearray()
    for y in range(height):
        lines = [bytearray([pad]) * bytes_per_line for _ in range(planes)]
        used = (width * bits + 7) // 8
        for line in lines:
            for b in range(used):
                line[b] = 0
        for x in range(width):
            v = indices[y * width + x]
            if planes == 1:
                per = 8 // bits
                lines[0][x // per] |= (v & ((1 << bits) - 1)) << (8 - bits * (x % per + 1))
            else:
                # plane p holds bit field p of the index, `bits` bits per pixel in each plane
                mask = (1 << bits) - 1
                per = 8 // bits
                for p in range(planes):
                    lines[p][x // per] |= ((v >> (p * bits)) & mask) << (8 - bits * (x % per + 1))
        for line in lines:
            out += line
    return bytes(out)


def plane_scanlines(width, height, bytes_per_line, pixels, channels, pad=0):
    """Interleaved 8-bit pixels (channels per pixel) as one plane per channel per scanline."""
    out = bytearray()
    for y in range(height):
        for c in range(channels):
            line = bytearray([pad]) * bytes_per_line
            for x in range(width):
                line[x] = pixels[(y * width + x) * channels + c]
            out += line
    return bytes(out)


def build(hdr, scanlines, encoding="line", line_length=None):
    """encoding: 'line' (runs end at each scanline), 'plane' (runs end at each plane line),
    'stream' (runs cross lines and planes), 'raw' (uncompressed)."""
    if encoding == "raw":
        return hdr[:2] + b"\x00" + hdr[3:] + scanlines
    if encoding == "stream":
        return hdr + rle(scanlines, len(scanlines) or 1, False)
    return hdr + rle(scanlines, line_length)


def trailing_palette(colours):
    out = bytearray([0x0C])
    for i in range(256):
        out += bytes(colours[i]) if i < len(colours) else b"\0\0\0"
    return bytes(out)
