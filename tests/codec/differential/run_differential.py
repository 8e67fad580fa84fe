#!/usr/bin/env python3
"""Differential test: pcx2png against netpbm's pcxtoppm and GraphicsMagick over a broad corpus.

Every file is converted by all three; RGB pixels are compared wherever a peer reads the file.
  - Both peers read a file to the same pixels: pcx2png must give exactly those.
  - netpbm reads a file without a warning: pcx2png must read it to the same pixels.
  - The peers disagree (different pixels, or one refuses): disagreements.tsv must name the case and
    whom pcx2png follows, and pcx2png must do just that.
A row of disagreements.tsv overrides the first two rules for the files it names; every row must
match at least one file, so the table never outlives the cases it explains.
pcx2png itself must never crash, exit with an undocumented code or write a PNG that does not read
back: that fails whatever the peers do.

  run_differential.py --pcx2png PATH --source-dir DIR [--every N] [--keep DIR]
  run_differential.py ... --replay FOLDER [--disagreements-to FILE]
With --disagreements-to (the fuzz run), files where pcx2png reads differently from what the rules
above ask are written to FILE for a developer to triage instead of failing; pcx2png's own faults
still fail.
"""
import argparse
import concurrent.futures
import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

PEERS = ("netpbm", "gm")


def parse_pnm(data):
    """(width, height, rgb bytes) of a P4/P5/P6 image, or None."""
    fields, pos = [], 2
    magic = data[:2]
    want = 2 if magic == b"P4" else 3
    while len(fields) < want:
        while pos < len(data) and data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while pos < len(data) and data[pos] != 0x0A:
                pos += 1
            continue
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        if start == pos:
            return None
        fields.append(int(data[start:pos]))
    pos += 1
    w, h = fields[0], fields[1]
    body = data[pos:]
    rgb = bytearray()
    if magic == b"P4":
        stride = (w + 7) // 8
        if len(body) < stride * h:
            return None
        for y in range(h):
            row = body[y * stride:(y + 1) * stride]
            for x in range(w):
                v = 0 if row[x // 8] >> (7 - x % 8) & 1 else 255
                rgb += bytes((v, v, v))
        return w, h, bytes(rgb)
    maxval = fields[2]
    channels = 1 if magic == b"P5" else 3
    size = 2 if maxval > 255 else 1
    count = w * h * channels
    if magic not in (b"P5", b"P6") or len(body) < count * size:
        return None
    if size == 2:
        samples = [(body[2 * i] << 8 | body[2 * i + 1]) for i in range(count)]
    else:
        samples = body[:count]
    if maxval != 255:
        samples = [(s * 255 + maxval // 2) // maxval for s in samples]
    samples = bytes(samples)
    if channels == 1:
        for s in samples:
            rgb += bytes((s, s, s))
        return w, h, bytes(rgb)
    return w, h, samples


def run(args, **kw):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120, **kw)


def decode_with_peers(pcx2png, name, path, scratch):
    """What each reader makes of one file: (pixels or None, warning text) per reader."""
    result = {}
    png = os.path.join(scratch, name.replace("/", "_") + ".png")
    ours = run([pcx2png, "-out", "png", "-o", png, path])
    result["exit"] = ours.returncode
    if ours.returncode in (0, 6):
        pnm = run(["pngtopnm", png])
        result["ours"] = (parse_pnm(pnm.stdout) if pnm.returncode == 0 else ("unreadable PNG",), ours.returncode)
        os.unlink(png)
    else:
        result["ours"] = (None, ours.stderr.decode(errors="replace").strip())
    n = run(["pcxtoppm", path])
    result["netpbm"] = (parse_pnm(n.stdout) if n.returncode == 0 else None, n.stderr.decode(errors="replace").strip())
    g = run(["gm", "convert", "pcx:" + path, "ppm:-"])
    result["gm"] = (parse_pnm(g.stdout) if g.returncode == 0 else None, g.stderr.decode(errors="replace").strip())
    return result


def load_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            pattern, follow, reason = line.rstrip("\n").split("\t")
            if follow not in ("netpbm", "gm", "neither", "ours"):
                raise SystemExit(f"disagreements.tsv: unknown choice '{follow}' for {pattern}")
            rows.append({"pattern": pattern, "follow": follow, "reason": reason, "used": 0})
    return rows


def own_fault(r):
    """Why pcx2png's own run was faulty whatever the peers say (a crash, an undocumented exit
    code, a PNG that does not read back), or None."""
    code = r["exit"]
    if code < 0:
        return f"pcx2png died of signal {-code}"
    if code not in (0, 3, 6):
        return f"pcx2png exited {code}"
    ours = r["ours"][0]
    if code in (0, 6) and (ours is None or len(ours) != 3):
        return "pcx2png wrote a PNG that does not read back"
    return None


def describe(pixels):
    if pixels is None:
        return "refused"
    if isinstance(pixels, tuple) and len(pixels) == 1:
        return pixels[0]
    return f"{pixels[0]}x{pixels[1]}"


def first_difference(a, b):
    if a is None or b is None or len(a) != 3 or len(b) != 3:
        return f"{describe(a)} vs {describe(b)}"
    if a[:2] != b[:2]:
        return f"size {describe(a)} vs {describe(b)}"
    for i in range(0, len(a[2]), 3):
        if a[2][i:i + 3] != b[2][i:i + 3]:
            x, y = i // 3 % a[0], i // 3 // a[0]
            return f"pixel ({x},{y}) {a[2][i:i + 3].hex()} vs {b[2][i:i + 3].hex()}"
    return "same"


def judge(name, r, table):
    """None when pcx2png behaves as required, else the reason it does not."""
    ours, n, g = r["ours"][0], r["netpbm"][0], r["gm"][0]
    rows = [t for t in table if fnmatch.fnmatchcase(name, t["pattern"])]
    peers_agree = n == g
    for row in rows:
        row["used"] += 1
    if n is None and g is None:
        return None  # no peer reads it: nothing to compare with
    if rows:
        # A file may show several listed cases at once (uncompressed and without a palette, say):
        # it passes when pcx2png does what one of them says. When the rows name both peers, each
        # peer is wrong about one of the file's aspects, and reading the file is all we can ask.
        if {row["follow"] for row in rows} >= set(PEERS):
            return None if ours is not None else "a peer reads it, we refuse it"
        complaints = []
        for row in rows:
            follow = row["follow"]
            if follow in PEERS and r[follow][0] is None:
                if ours is None:
                    return None  # refused, as that peer does
                continue  # that peer refuses this file for another listed reason
            if follow in PEERS:
                if ours == r[follow][0]:
                    return None
                complaints.append(f"table says we follow {follow}: {first_difference(ours, r[follow][0])}")
            elif follow == "neither":
                if ours is not None:
                    return None
                complaints.append("table says we read it our own way, yet we refuse it")
            else:
                return None  # a rule of our own, listed and explained in the table
        if not complaints:
            return None if ours is not None else "a peer reads it, we refuse it"
        return "; ".join(complaints)
    if n is not None and peers_agree:
        return None if ours == n else f"both peers agree, we differ: {first_difference(ours, n)}"
    if n is not None and not r["netpbm"][1]:
        if ours != n:
            return f"netpbm reads it without a warning, we differ: {first_difference(ours, n)}"
        if g is None:
            return None if peers_agree else "peers disagree (gm refuses) and the table does not name the case"
    if peers_agree:
        return None  # no peer reads it
    return f"peers disagree ({first_difference(n, g)}) and the table does not name the case"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pcx2png", required=True)
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--every", type=int, default=1, help="compare every Nth file only (sanitizer builds)")
    ap.add_argument("--keep", help="generate into this folder and keep it")
    ap.add_argument("--only", help="compare only files whose corpus name matches this pattern")
    ap.add_argument("--replay", help="compare the files of this folder (a fuzz corpus) instead of the corpus")
    ap.add_argument("--disagreements-to", help="write disagreements with the peers to this file instead of failing")
    opts = ap.parse_args()

    for tool in ("pcxtoppm", "ppmtopcx", "pngtopnm", "gm"):
        if not shutil.which(tool):
            print(f"SKIPPED: {tool} is not installed (scripts/install-deps.sh installs it)")
            return 77

    work = opts.keep or tempfile.mkdtemp(prefix="pcx-differential-")
    os.makedirs(work, exist_ok=True)
    try:
        if opts.replay:
            # Named like the hand-built files, so that the table's rows name their cases too.
            files = [(corpus.describe_file(os.path.join(opts.replay, n), "hand"), os.path.join(opts.replay, n))
                     for n in sorted(os.listdir(opts.replay)) if os.path.isfile(os.path.join(opts.replay, n))]
        else:
            files = corpus.build(opts.source_dir, work)
        files = files[::opts.every]
        if opts.only:
            files = [f for f in files if fnmatch.fnmatchcase(f[0], opts.only)]
        table = load_table(os.path.join(os.path.dirname(os.path.abspath(__file__)), "disagreements.tsv"))
        scratch = os.path.join(work, "out")
        os.makedirs(scratch, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
            results = list(pool.map(lambda f: decode_with_peers(opts.pcx2png, f[0], f[1], scratch), files))

        failures, to_triage, peer_disagreements, both_refuse, agreed = [], [], 0, 0, 0
        for (name, path), r in zip(files, results):
            fault = own_fault(r)
            verdict = judge(name, r, table)
            n, g = r["netpbm"][0], r["gm"][0]
            if n is None and g is None:
                both_refuse += 1
            elif n != g:
                peer_disagreements += 1
            else:
                agreed += 1
            detail = (f"[ours {describe(r['ours'][0])}: {r['ours'][1]}; "
                      f"netpbm {describe(n)}: {r['netpbm'][1][:80]}; gm {describe(g)}: {r['gm'][1][:80]}]")
            if fault:
                failures.append(f"{name} ({path}): {fault} {detail}")
            elif verdict and opts.disagreements_to:
                to_triage.append(f"{path}\t{name}: {verdict} {detail}")
            elif verdict:
                failures.append(f"{name}: {verdict} {detail}")
        if opts.every == 1 and not opts.only and not opts.replay:
            for row in table:
                if not row["used"]:
                    failures.append(f"disagreements.tsv: no file matches '{row['pattern']}'; remove the row")
        print(f"compared {len(files)} files: peers agree on {agreed}, disagree on {peer_disagreements}, "
              f"both refuse {both_refuse}; {len(failures)} failures")
        for row in table:
            print(f"  {row['used']:4} x {row['pattern']}: we follow {row['follow']}")
        for f in failures:
            print("FAIL " + f)
        if opts.disagreements_to:
            with open(opts.disagreements_to, "w", encoding="utf-8") as out:
                out.write("# Files where pcx2png reads differently from what the differential test's rules ask.\n"
                          "# Triage each: fix the decoder, or add the file to tests/codec/fixtures/ and a row to\n"
                          "# tests/codec/differential/disagreements.tsv saying whom we follow and why.\n")
                out.writelines(line + "\n" for line in to_triage)
            print(f"{len(to_triage)} disagreements with the peers to triage, listed in {opts.disagreements_to}")
        return 1 if failures else 0
    finally:
        if not opts.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
