#!/usr/bin/env python3
"""The output rules of pcx2png.exe, run under Wine, one row each (and one for its resources): names in every script and long
paths, the path forms, photo.PCX -> photo.png, read-only and device outputs refused, inputs never
changed, and a process killed (kill -9 of the Wine process) or interrupted (Ctrl+C, which Wine
delivers for SIGINT) during a big write leaving nothing behind.

  run_output_rules.py --windows PCX2PNG.EXE --linux PCX2PNG [--wine WINE]
Prints one line per row and exits 1 when a row fails. Folders are made under $TMPDIR; Wine shows
the build machine's / as drive Z:.
"""
import argparse
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(ROOT, "..", "fixtures")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def raw_pcx(path, width, height):
    """An uncompressed 24-bit PCX of noise: large, and slow to compress."""
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 0, 8))
    header[8:12] = (width - 1).to_bytes(2, "little") + (height - 1).to_bytes(2, "little")
    header[65] = 3
    header[66:68] = width.to_bytes(2, "little")
    header[68] = 1
    with open(path, "wb") as f:
        f.write(bytes(header) + os.urandom(width * height * 3))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Rows:
    def __init__(self, opts):
        self.exe = os.path.abspath(opts.windows)
        self.linux = os.path.abspath(opts.linux)
        self.wine = opts.wine
        self.failed = 0
        self.base = tempfile.mkdtemp(prefix="pcx2png-exe-rules-")

    def folder(self, name):
        path = os.path.join(self.base, name)
        os.makedirs(path)
        return path

    def run(self, args, cwd, **kw):
        return subprocess.run([self.wine, self.exe, *args], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=600, **kw)

    def row(self, name, ok, detail=""):
        print(f"{'PASS' if ok else 'FAIL'}  {name}" + (f"  ({detail})" if detail and not ok else ""))
        self.failed += 0 if ok else 1

    def linux_png(self, pcx, folder):
        out = os.path.join(folder, "linux-reference.png")
        subprocess.run([self.linux, "-o", out, pcx], check=True)
        with open(out, "rb") as f:
            data = f.read()
        os.unlink(out)
        return data

    def converts(self, name, folder, pcx_name, args, png_name, fixture="truecolour-24bit.pcx", cwd=None):
        """A row that must convert: exit 0, the PNG where expected, the same bytes as Linux, the
        input unchanged."""
        pcx = os.path.join(folder, pcx_name)
        shutil.copyfile(os.path.join(FIXTURES, fixture), pcx)
        before = digest(pcx)
        r = self.run(args, cwd or folder)
        png = os.path.join(folder, png_name)
        ok = r.returncode == 0 and os.path.exists(png)
        detail = f"exit {r.returncode}: {r.stderr.decode(errors='replace').strip()}"
        if ok:
            with open(png, "rb") as f:
                ok = f.read() == self.linux_png(pcx, self.folder(name.replace(" ", "_") + "-ref"))
                detail = "PNG differs from the Linux one"
        if ok and digest(pcx) != before:
            ok, detail = False, "the input changed"
        self.row(name, ok, detail)

    def refused(self, name, folder, output, code, reason, check=None):
        pcx = os.path.join(folder, "in.pcx")
        if not os.path.exists(pcx):
            shutil.copyfile(os.path.join(FIXTURES, "many-8bit.pcx"), pcx)
        before = sorted(os.listdir(folder))
        r = self.run(["-o", output, "in.pcx"], folder)
        err = r.stderr.decode(errors="replace").strip()
        ok = r.returncode == code and reason in err and sorted(os.listdir(folder)) == before
        if ok and check:
            ok = check()
        self.row(name, ok, f"exit {r.returncode}: {err}; folder {sorted(os.listdir(folder))}")

    def ended_during_write(self, name, how, replace=False, jobs=None):
        """Starts a conversion of big inputs, waits until a temporary file holds several MB, ends
        the process, and checks that nothing is left but the inputs (and an old output, unchanged)."""
        folder = self.folder(name.replace(" ", "_"))
        inputs = ["big.pcx"] if not jobs else [f"big{k}.pcx" for k in range(3)]
        for n in inputs:
            raw_pcx(os.path.join(folder, n), 6000, 4000)
        old = None
        if replace:
            with open(os.path.join(folder, "big.png"), "wb") as f:
                f.write(b"the old output")
            old = digest(os.path.join(folder, "big.png"))
        expected = sorted(os.listdir(folder))
        args = (["-j", str(jobs)] if jobs else []) + inputs
        p = subprocess.Popen([self.wine, self.exe, *args], cwd=folder, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        started = False
        for _ in range(600):
            temps = [n for n in os.listdir(folder) if n.startswith(".big")]
            try:
                if temps and max(os.path.getsize(os.path.join(folder, t)) for t in temps) > 4_000_000:
                    started = True
                    break
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        p.send_signal(how)
        code = p.wait(timeout=60)
        time.sleep(0.5)  # wineserver closes the handles of the ended process
        left = sorted(os.listdir(folder))
        ok = started and left == expected and (old is None or digest(os.path.join(folder, "big.png")) == old)
        self.row(name, ok, f"started {started}, exit {code}, left {left}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--windows", required=True)
    ap.add_argument("--linux", required=True)
    ap.add_argument("--wine", default="wine")
    opts = ap.parse_args()
    rows = Rows(opts)
    try:
        with open(rows.exe, "rb") as f:
            program = f.read()
        wanted = [v.encode("utf-16-le") for v in ("ProductName", "Valdremo", "FileDescription", "PCX to PNG converter",
                                                   "ProductVersion")] + [b"longPathAware"]
        for icon in ("valdremo-48.png", "valdremo-128.png"):
            with open(os.path.join(ROOT, "..", "..", "..", "resources", "icons", icon), "rb") as f:
                wanted.append(f.read())
        rows.row("version resource, icon (PNG entries) and long-path manifest in the program",
                 all(w in program for w in wanted), "missing from pcx2png.exe")
        f = rows.folder("names")
        rows.converts("names in any script (Greek, Japanese, emoji)", f, "Ελληνικά 日本語 😀.pcx",
                      ["Ελληνικά 日本語 😀.pcx"], "Ελληνικά 日本語 😀.png")
        rows.converts("photo.PCX -> photo.png", f, "photo.PCX", ["photo.PCX"], "photo.png")
        rows.converts("drive form Z:\\...\\x.pcx with -o", f, "drive.pcx",
                      ["-o", windows_path(os.path.join(f, "drive.png")), windows_path(os.path.join(f, "drive.pcx"))],
                      "drive.png")
        rows.converts("\\\\?\\ form", f, "prefixed.pcx", ["\\\\?\\" + windows_path(os.path.join(f, "prefixed.pcx"))],
                      "prefixed.png")
        rows.converts("relative form with ..", f, "rel.pcx", ["..\\names\\rel.pcx"], "rel.png")
        long_root = rows.folder("long")
        components = ["folder-" + "x" * 50] * 6
        deep = os.path.join(long_root, *components)
        os.makedirs(deep)
        name = "n" * 100
        rows.converts(f"absolute path of {len(windows_path(deep)) + 105} characters", deep, name + ".pcx",
                      [windows_path(os.path.join(deep, name + ".pcx"))], name + ".png")
        rows.converts(f"relative path of {len(os.path.join(*components)) + 105} characters", deep, "r" + name[1:] + ".pcx",
                      ["\\".join(components) + "\\r" + name[1:] + ".pcx"], "r" + name[1:] + ".png", cwd=long_root)

        f = rows.folder("refusals")
        ro = os.path.join(f, "read-only.png")
        with open(ro, "wb") as out:
            out.write(b"keep me")
        os.chmod(ro, 0o444)
        rows.refused("read-only output: exit 4, file unchanged", f, "read-only.png", 4, "output is read-only",
                     lambda: open(ro, "rb").read() == b"keep me")
        for device in ("NUL", "CON", "COM1", "nul.png"):
            rows.refused(f"{device} as output: exit 4", f, device, 4, "is a device")
        os.makedirs(os.path.join(f, "folder.png"))
        rows.refused("folder as output: exit 4", f, "folder.png", 4, "is a folder")
        rows.refused("the input as output: exit 5", f, "IN.PCX", 5, "is the input file itself")

        for jobs in ("1", "2"):
            f = rows.folder(f"batch-j{jobs}")
            shutil.copyfile(os.path.join(FIXTURES, "many-8bit.pcx"), os.path.join(f, "photo.pcx"))
            shutil.copyfile(os.path.join(FIXTURES, "sixteen-4planes.pcx"), os.path.join(f, "PHOTO.PCX"))
            with open(os.path.join(FIXTURES, "many-8bit.pcx"), "rb") as src, open(os.path.join(f, "cut.pcx"), "wb") as out:
                out.write(src.read()[:200])  # the first rows only: written with a warning (6)
            r = rows.run(["-j", jobs, "photo.pcx", "PHOTO.PCX", "missing.pcx", "cut.pcx"], f)
            lines = r.stderr.decode(errors="replace").splitlines()
            expected = ["pcx2png: PHOTO.PCX: cannot write PHOTO.png: it is the output of an earlier input",
                        "pcx2png: missing.pcx: cannot open: No such file or directory"]
            ok = (r.returncode == 4 and lines[:2] == expected and len(lines) == 3 and lines[2].startswith("pcx2png: cut.pcx")
                  and digest(os.path.join(f, "photo.png")) == hashlib.sha256(
                      rows.linux_png(os.path.join(f, "photo.pcx"), rows.folder(f"batch-ref{jobs}"))).hexdigest())
            rows.row(f"batch -j {jobs}: photo.PCX after photo.pcx refused, worst failure (4) wins over the warning",
                     ok, f"exit {r.returncode}: {lines}")

        rows.ended_during_write("kill -9 during a big write leaves nothing", signal.SIGKILL)
        rows.ended_during_write("kill -9 while replacing keeps the old output, nothing else", signal.SIGKILL,
                                replace=True)
        rows.ended_during_write("Ctrl+C (SIGINT) during a big write leaves nothing", signal.SIGINT)
        rows.ended_during_write("kill -9 during -j 3 of big files leaves nothing", signal.SIGKILL, jobs=3)
        rows.ended_during_write("Ctrl+C during -j 3 of big files leaves nothing", signal.SIGINT, jobs=3)
    finally:
        shutil.rmtree(rows.base, ignore_errors=True)
    print(f"output rules: {rows.failed} failed")
    return 1 if rows.failed else 0


if __name__ == "__main__":
    sys.exit(main())
