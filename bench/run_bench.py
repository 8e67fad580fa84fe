#!/usr/bin/python3
"""Times pcx2png against other PCX readers, as whole processes, on the benchmark corpus; then the
   fixed cost of one pcx2png process against an empty one, a batch of files in one call, and files
   whose header claims far more rows than their data holds.
   run_bench.py PCX2PNG CORPUS_DIR OUT_DIR [--runs N] [--huge | --bombs | --sizes]"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_corpus import BOMB_LAYOUTS  # noqa: E402

PILLOW = ('import sys; from PIL import Image; '
          'Image.open(sys.argv[1]).save(sys.argv[2])')


# ImageMagick's own binary, not a wrapper that some machines put first on PATH as "convert".
IMAGEMAGICK = shutil.which('convert-im6.q16') or shutil.which('magick') or 'convert'


MOGRIFY = shutil.which('mogrify-im6.q16') or shutil.which('mogrify')


def hyperfine_medians(commands, runs, warmup):
    """Median wall time in seconds of each command (argument lists), run by hyperfine without a shell."""
    with tempfile.NamedTemporaryFile(suffix='.json') as report:
        subprocess.run(['hyperfine', '-N', '--style', 'none', '-w', str(warmup), '-r', str(runs),
                        '--export-json', report.name] + [' '.join(c) for c in commands],
                       check=True, stdout=subprocess.DEVNULL)
        with open(report.name) as f:
            return [r['median'] for r in json.load(f)['results']]


def interleaved_times(commands, runs):
    """Wall times of each command (argument lists), the commands taking turns run after run, so that
    load from elsewhere that comes and goes hits them alike (hyperfine runs one command's block after
    the other). Output goes to /dev/null; no shell."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, c in enumerate(commands):
            start = time.perf_counter()
            pid = os.posix_spawn(c[0], c, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                                                    (os.POSIX_SPAWN_DUP2, devnull, 2)])
            os.waitpid(pid, 0)
            times[i].append(time.perf_counter() - start)
    os.close(devnull)
    return times


def fixed_cost(pcx2png, corpus, out, runs):
    """One small file against an empty process: what each file costs the window's run."""
    small = os.path.join(corpus, 'small', 'small000.pcx')
    empty, ours = interleaved_times([['/bin/true'], [pcx2png, '-o', os.path.join(out, 'fixed.png'), small]], runs)
    print('\n== fixed cost per file: one 143x101 24-bit file against /bin/true (%d runs taking turns)' % runs)
    for what, pick in (('median', statistics.median), ('fastest', min)):
        print('%-8s /bin/true %.3f ms   pcx2png %.3f ms   -> above the empty process %.3f ms (goal <= 0.3 ms)' % (
            what, pick(empty) * 1e3, pick(ours) * 1e3, (pick(ours) - pick(empty)) * 1e3))
    return {'empty': statistics.median(empty), 'pcx2png': statistics.median(ours)}


def batch(pcx2png, corpus, out, runs):
    """100 small files in one call: pcx2png -j (one per core) and -j 1 against ImageMagick's mogrify."""
    folder = os.path.join(out, 'batch')
    os.makedirs(folder, exist_ok=True)
    names = sorted(f for f in os.listdir(os.path.join(corpus, 'small')) if f.endswith('.pcx'))
    for n in names:
        shutil.copyfile(os.path.join(corpus, 'small', n), os.path.join(folder, n))
    files = [os.path.join(folder, n) for n in names]
    commands = {'pcx2png': [pcx2png] + files, 'pcx2png -j 1': [pcx2png, '-j', '1'] + files}
    if MOGRIFY:
        commands['mogrify'] = [MOGRIFY, '-format', 'png'] + files
    medians = dict(zip(commands, hyperfine_medians(list(commands.values()), runs, 2)))
    print('\n== %d files 143x101 24-bit in one call (%d runs, median wall time, %d cores)' % (
        len(files), runs, os.cpu_count()))
    for name, t in medians.items():
        print('%-14s %8.3f s' % (name, t))
    line = '-> pcx2png vs -j 1: %.3f' % (medians['pcx2png'] / medians['pcx2png -j 1'])
    if 'mogrify' in medians:
        line += '   vs mogrify: %.3f (goal <= 0.1)' % (medians['pcx2png'] / medians['mogrify'])
    print(line)
    return medians


def bomb_files(pcx2png, corpus, out, runs):
    """A few KB claiming 32768 x 32767 pixels over 1-5 rows (refused), and the same layouts with
    328 rows, 1 in 100 (converted, the rest black): --size 256 and a plain conversion."""
    folder = os.path.join(corpus, 'bombs')
    names = ['%s-%s' % (kind, layout[0]) for kind in ('bomb', 'sparse') for layout in BOMB_LAYOUTS]
    print('\n== headers claiming 32768x32767 over a few rows (median wall time of %d runs, exit code)' % runs)
    print('%-18s %9s %6s %14s %14s %s' % ('file', 'bytes', 'rows', '--size 256 [s]', 'plain [s]', 'PNG bytes'))
    results = {}
    for name in names:
        pcx = os.path.join(folder, name + '.pcx')
        png = os.path.join(out, name + '.png')
        thumb = [pcx2png, '--size', '256', '-o', os.path.join(out, name + '-256.png'), pcx]
        plain = [pcx2png, '-o', png, pcx]
        codes = [subprocess.run(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
                 for c in (thumb, plain)]
        times = [statistics.median(t) for t in interleaved_times([thumb, plain], runs)]
        rows = 328 if name.startswith('sparse') else dict((l[0], l[3]) for l in BOMB_LAYOUTS)[name.split('-')[1]]
        size = os.path.getsize(png) if os.path.exists(png) and codes[1] == 6 else 0
        print('%-18s %9d %6d %9.3f (%d) %9.3f (%d) %d' % (name, os.path.getsize(pcx), rows, times[0], codes[0],
                                                          times[1], codes[1], size))
        results[name] = {'size 256': times[0], 'plain': times[1], 'exit': codes}
        if os.path.exists(png):
            os.unlink(png)
    worst = max(max(r['size 256'], r['plain']) for n, r in results.items() if n.startswith('bomb'))
    print('-> slowest bomb: %.3f s (goal <= 0.1 s each, --size 256 and plain)' % worst)
    return results


def size_line(pcx2png, corpus, out):
    """PNG sizes over the drawings, grays and photos of every PCX layout (make_corpus.py --sizes):
    ours against the smaller of GraphicsMagick's and ImageMagick's, file by file and in total."""
    names = sorted(f[:-4] for f in os.listdir(corpus) if f.endswith('.pcx'))
    folder = os.path.join(out, 'sizes')
    os.makedirs(folder, exist_ok=True)
    tools = {k: v for k, v in peers(pcx2png).items() if k in ('pcx2png', 'gm', 'imagemagick')}
    ours_total = best_total = 0
    above = []
    mismatched = []
    for name in names:
        sizes = {}
        for tool, command in tools.items():
            png = os.path.join(folder, '%s-%s.png' % (name, tool))
            subprocess.run(command(os.path.join(corpus, name + '.pcx'), png), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            sizes[tool] = os.path.getsize(png)
        best = min(v for k, v in sizes.items() if k != 'pcx2png')
        ours_total += sizes['pcx2png']
        best_total += best
        if sizes['pcx2png'] > 1.02 * best:
            above.append('%s %.3f' % (name, sizes['pcx2png'] / best))
        if 'gm' in tools and not same_pixels(os.path.join(folder, name + '-pcx2png.png'),
                                             os.path.join(folder, name + '-gm.png')):
            mismatched.append(name)
    print('\n== PNG size over %d files (drawings, grays, photos; 24-bit, 8-bit, 4 planes; 32x32 to 640x480)'
          % len(names))
    print('pcx2png %d bytes, the smaller of gm and ImageMagick per file %d bytes -> %.3f' % (
        ours_total, best_total, ours_total / best_total))
    print('-> files above 1.02x the smaller peer: %d of %d%s' % (len(above), len(names),
                                                                (': ' + ', '.join(above)) if above else ''))
    print('-> files whose pixels differ from gm\'s: %d%s' % (len(mismatched),
                                                           (': ' + ', '.join(mismatched)) if mismatched else ''))
    return {'pcx2png': ours_total, 'smaller peer': best_total, 'above 1.02': len(above),
            'pixels differ': len(mismatched)}


def peers(pcx2png):
    """name -> function(input, output) returning the command (argument list)."""
    tools = {
        'pcx2png': lambda i, o: [pcx2png, '-out', 'png', '-o', o, i],
        'gm': lambda i, o: ['gm', 'convert', i, o],
        'imagemagick': lambda i, o: [IMAGEMAGICK, i, o],
        'netpbm': lambda i, o: ['sh', '-c', 'pcxtoppm "$1" | pnmtopng > "$2"', 'sh', i, o],
        'pillow': lambda i, o: ['/usr/bin/python3', '-c', PILLOW, i, o],
    }
    need = {'gm': 'gm', 'imagemagick': IMAGEMAGICK, 'netpbm': 'pcxtoppm', 'pillow': '/usr/bin/python3'}
    return {k: v for k, v in tools.items() if k not in need or shutil.which(need[k])}


def run_batch(command, pairs):
    start = time.perf_counter()
    for i, o in pairs:
        r = subprocess.run(command(i, o), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if r.returncode != 0 or not os.path.exists(o):
            raise RuntimeError('%s failed on %s: %s' % (command(i, o)[0], i, r.stderr.decode()[-300:]))
    return time.perf_counter() - start


def peak_rss_kib(command):
    r = subprocess.run(['/usr/bin/time', '-v'] + command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    m = re.search(rb'Maximum resident set size \(kbytes\): (\d+)', r.stderr)
    return int(m.group(1)) if m else None


def same_pixels(a, b):
    try:
        with Image.open(a) as x, Image.open(b) as y:
            return x.convert('RGBA').tobytes() == y.convert('RGBA').tobytes()
    except Exception:
        return False


def main():
    pcx2png, corpus, out = sys.argv[1], sys.argv[2], sys.argv[3]
    runs = int(sys.argv[sys.argv.index('--runs') + 1]) if '--runs' in sys.argv else 5
    tools = peers(pcx2png)
    os.makedirs(out, exist_ok=True)
    cases = [('24-bit 1600x1200', ['photo24.pcx']), ('8-bit 1600x1200', ['photo8.pcx']),
             ('16-colour planar 1600x1200', ['photo16.pcx']), ('1-bit 1600x1200', ['photo1.pcx']),
             ('100 files 143x101 24-bit', sorted('small/' + f for f in os.listdir(os.path.join(corpus, 'small'))
                                                 if f.endswith('.pcx')))]
    if '--huge' in sys.argv:
        # Only pcx2png: the point is its memory on an image of 1.2 GB of pixels (Pillow refuses
        # images this large, the others take many minutes).
        cases = [('24-bit 20000x20000', ['huge.pcx'])]
        tools = {'pcx2png': tools['pcx2png']}
        runs = 1
    results = {}
    if '--bombs' in sys.argv:
        cases = []
    if '--sizes' in sys.argv:
        results['sizes'] = size_line(pcx2png, os.path.join(corpus, 'sizes'), out)
        return
    for title, files in cases:
        print('\n== %s (%d run%s, median wall time of the whole batch)' % (title, runs, '' if runs == 1 else 's'))
        row = {}
        for name, command in tools.items():
            pairs = [(os.path.join(corpus, f), os.path.join(out, name + '-' + f.replace('/', '-')[:-4] + '.png'))
                     for f in files]
            times = [run_batch(command, pairs) for _ in range(runs)]
            size = sum(os.path.getsize(o) for _, o in pairs)
            rss = peak_rss_kib(command(*pairs[0]))
            exact = all(same_pixels(o, os.path.join(out, 'pcx2png-' + os.path.basename(o).split('-', 1)[1]))
                        for _, o in pairs[:5]) if name != 'pcx2png' else True
            row[name] = {'time': statistics.median(times), 'size': size, 'rss': rss, 'same': exact}
        ours = row['pcx2png']
        print('%-12s %10s %9s %12s %9s %10s %s' % ('tool', 'time [s]', 'ours/it', 'PNG bytes', 'ours/it',
                                                  'peak RSS', 'same pixels as pcx2png'))
        for name, r in row.items():
            print('%-12s %10.3f %9.3f %12d %9.3f %7.1f MiB %s' % (
                name, r['time'], ours['time'] / r['time'], r['size'], ours['size'] / r['size'],
                (r['rss'] or 0) / 1024, 'yes' if r['same'] else 'NO'))
        others = {k: v for k, v in row.items() if k != 'pcx2png'}
        if others:
            fastest = min(others, key=lambda k: others[k]['time'])
            smallest = min(others, key=lambda k: others[k]['size'])
            print('-> time vs fastest peer (%s): %.3f   size vs smallest peer (%s): %.4f   peak RSS %.1f MiB' % (
                fastest, ours['time'] / others[fastest]['time'], smallest, ours['size'] / others[smallest]['size'],
                (ours['rss'] or 0) / 1024))
            if 'gm' in others:
                print('-> time vs GraphicsMagick: %.3f' % (ours['time'] / others['gm']['time']))
        results[title] = row
    if '--huge' not in sys.argv and '--bombs' not in sys.argv:
        results['sizes'] = size_line(pcx2png, os.path.join(corpus, 'sizes'), out)
        results['fixed cost'] = fixed_cost(pcx2png, corpus, out, max(500, runs))
        results['batch in one call'] = batch(pcx2png, corpus, out, max(10, runs))
    if '--huge' not in sys.argv:
        results['bombs'] = bomb_files(pcx2png, corpus, out, max(10, runs))
    with open(os.path.join(out, 'results.json'), 'w') as f:
        json.dump(results, f, indent=1)


main()
