#!/usr/bin/env python3
"""pcx2png.exe (under Wine) against the Linux pcx2png over the differential corpus: every PNG must
be the same byte for byte, and every failure line the same. The corpus is copied into folders as
NNNNN.pcx, with three big images that make the compressor use its bands and threads, and converted
in a few batch calls per pass (Wine's start-up is paid a few times, not
once per file): -j 1 and -j 4 as they are, and --size 48 for thumbnails.

  compare_windows.py --linux PCX2PNG --windows PCX2PNG.EXE --source-dir DIR [--keep DIR] [--wine WINE]
Exit 0 when nothing differs, 1 otherwise, 77 when the corpus cannot be made (netpbm or gm missing).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

BATCH = 400  # names per call: well within Windows' 32,767-character command line


def raw_pcx(path, width, height, planes, scanlines, palette=None):
    """An uncompressed PCX file (encoding 0) of 8-bit planes."""
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 0, 8))
    header[8:12] = ((width - 1) & 0xFFFF).to_bytes(2, "little") + ((height - 1) & 0xFFFF).to_bytes(2, "little")
    header[65] = planes
    header[66:68] = width.to_bytes(2, "little")
    header[68] = 1
    with open(path, "wb") as f:
        f.write(bytes(header) + scanlines + (b"\x0c" + palette if palette else b""))


def big_files(folder):
    """Images large enough for the compressor's bands and threads, which the corpus never reaches:
    noise is run-length coded in 1 MiB bands on every core, and rows above 32 MiB go through zlib
    bands whatever they hold."""
    os.makedirs(folder, exist_ok=True)
    made = []
    for name, width, height in (("noise-1600x1200", 1600, 1200), ("noise-4000x3000", 4000, 3000)):
        path = os.path.join(folder, name + ".pcx")
        raw_pcx(path, width, height, 3, os.urandom(width * height * 3))
        made.append(("big/" + name, path))
    width, height = 2400, 1800
    row = bytes((x // 7 + x // 300) % 256 for x in range(width))
    drawing = b"".join(row[y % 50:] + row[:y % 50] for y in range(height))
    path = os.path.join(folder, "drawing-2400x1800.pcx")
    raw_pcx(path, width, height, 1, drawing, bytes(range(256)) * 3)
    made.append(("big/drawing-2400x1800", path))
    return made


def convert(command, folder, names, extra):
    """Runs command over the names in batches inside folder; returns the failure lines in order."""
    lines = []
    for start in range(0, len(names), BATCH):
        r = subprocess.run([*command, *extra, "--", *names[start:start + BATCH]], cwd=folder,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=1800)
        lines += r.stderr.decode("utf-8", errors="replace").splitlines()
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--linux", required=True)
    ap.add_argument("--windows", required=True)
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--wine", default="wine")
    ap.add_argument("--keep")
    opts = ap.parse_args()
    for tool in ("ppmtopcx", "gm"):
        if not shutil.which(tool):
            print(f"SKIPPED: {tool} is not installed (it writes part of the corpus)")
            return 77

    work = opts.keep or tempfile.mkdtemp(prefix="pcx-windows-")
    os.makedirs(work, exist_ok=True)
    try:
        files = corpus.build(opts.source_dir, os.path.join(work, "corpus")) + big_files(os.path.join(work, "big"))
        names = [f"{i:05}.pcx" for i in range(len(files))]
        passes = [("-j 1", ["-j", "1"]), ("-j 4", ["-j", "4"]), ("--size 48", ["--size", "48", "-j", "2"])]
        linux_command = [os.path.abspath(opts.linux)]
        windows_command = [opts.wine, os.path.abspath(opts.windows)]
        differences = []
        for label, extra in passes:
            results = {}
            for side, command in (("linux", linux_command), ("windows", windows_command)):
                folder = os.path.join(work, f"{side} {label}")
                os.makedirs(folder)
                for name, (_, path) in zip(names, files):
                    shutil.copyfile(path, os.path.join(folder, name))
                lines = convert(command, folder, names, extra)
                results[side] = (folder, lines)
            pngs = same = 0
            for name, (corpus_name, _) in zip(names, files):
                png = name[:-4] + ".png"
                a, b = (os.path.join(results[s][0], png) for s in ("linux", "windows"))
                if not os.path.exists(a) and not os.path.exists(b):
                    continue
                pngs += 1
                if os.path.exists(a) and os.path.exists(b):
                    with open(a, "rb") as fa, open(b, "rb") as fb:
                        if fa.read() == fb.read():
                            same += 1
                            continue
                state = lambda p: "missing" if not os.path.exists(p) else f"{os.path.getsize(p)} bytes"
                differences.append(f"{label}: {corpus_name} ({name}): Linux PNG {state(a)}, Windows PNG {state(b)}")
            if results["linux"][1] != results["windows"][1]:
                linux_lines, windows_lines = results["linux"][1], results["windows"][1]
                for k in range(max(len(linux_lines), len(windows_lines))):
                    left = linux_lines[k] if k < len(linux_lines) else "(none)"
                    right = windows_lines[k] if k < len(windows_lines) else "(none)"
                    if left != right:
                        differences.append(f"{label}: failure line {k + 1}: Linux '{left}', Windows '{right}'")
            print(f"{label}: {len(files)} files, {pngs} PNGs compared, {pngs - same} differ; "
                  f"{len(results['linux'][1])} failure lines (Linux), {len(results['windows'][1])} (Windows)")
        for d in differences[:50]:
            print("DIFF " + d)
        if len(differences) > 50:
            print(f"... and {len(differences) - 50} more")
        print(f"compared {len(files)} corpus files in {len(passes)} passes: {len(differences)} differences")
        return 1 if differences else 0
    finally:
        if not opts.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
