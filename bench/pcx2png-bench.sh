#!/usr/bin/env bash
# Benchmarks pcx2png against GraphicsMagick, ImageMagick, netpbm and Pillow: whole-process time
# (median), PNG size and peak memory on a generated photo-like corpus; then the fixed cost of one
# small file against an empty process (the two taking turns), and 100 small files in one call (pcx2png with
# one job per core, -j 1, and ImageMagick's mogrify).
#   bench/pcx2png-bench.sh [--runs N]      1600x1200 24-bit, 8-bit, 16-colour, 1-bit, 100 small files
#   bench/pcx2png-bench.sh --huge          one 20000x20000 24-bit image (slow; ~2.4 GB of disk while
#                                          the image is made, then 1.7 GB kept: PCX 1.2 GB, PNG 0.5 GB)
#   bench/pcx2png-bench.sh --bombs         only the headers claiming 32768x32767 over a few rows
#   bench/pcx2png-bench.sh --sizes         only the PNG sizes over drawings, grays and photos of every
#                                          layout, against the smaller of gm's and ImageMagick's
# Results go to bench/out/ (corpus, PNGs, results.json). Set PCX2PNG to use an existing binary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench

if [ -z "${PCX2PNG:-}" ]; then
  cmake -S . -B build-bench-codec -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_BUILD_GUI=OFF \
    -DVALDREMO_BUILD_TESTS=OFF >/dev/null
  cmake --build build-bench-codec -j"${BENCH_JOBS:-2}" --target pcx2png png-writers
  PCX2PNG="$PWD/build-bench-codec/codec/pcx2png"
fi
corpus=bench/out/corpus
mkdir -p "$corpus/small"

if [ "${1:-}" = "--huge" ]; then
  if [ ! -f "$corpus/huge.pcx" ]; then
    echo "Generating the 20000x20000 image..."
    bench/make_corpus.py "$corpus" --huge
    ppmtopcx -24bit "$corpus/huge.ppm" > "$corpus/huge.pcx"
    rm -f "$corpus/huge.ppm"
  fi
  exec bench/run_bench.py "$PCX2PNG" "$corpus" bench/out/png --huge
fi

if [ ! -f "$corpus/bombs/sparse-rgba.pcx" ]; then
  bench/make_corpus.py "$corpus/bombs" --bombs
fi
if [ "${1:-}" = "--bombs" ]; then
  exec bench/run_bench.py "$PCX2PNG" "$corpus" bench/out/png "$@"
fi

if [ ! -f "$corpus/sizes/done" ]; then
  bench/make_corpus.py "$corpus/sizes" --sizes
  for f in "$corpus"/sizes/*.ppm; do
    ppmtopcx $(cat "${f%.ppm}.layout") "$f" > "${f%.ppm}.pcx" 2>/dev/null
  done
  touch "$corpus/sizes/done"
fi
if [ "${1:-}" = "--sizes" ]; then
  exec bench/run_bench.py "$PCX2PNG" "$corpus" bench/out/png "$@"
fi

if [ ! -f "$corpus/photo24.pcx" ]; then
  echo "Generating the corpus..."
  bench/make_corpus.py "$corpus"
  ppmtopcx -24bit "$corpus/photo.ppm" > "$corpus/photo24.pcx" 2>/dev/null
  pnmquant -floyd 256 "$corpus/photo.ppm" 2>/dev/null | ppmtopcx -8bit > "$corpus/photo8.pcx" 2>/dev/null
  pnmquant -floyd 16 "$corpus/photo.ppm" 2>/dev/null | ppmtopcx -planes=4 > "$corpus/photo16.pcx" 2>/dev/null
  pgmtopbm -floyd "$corpus/photo.pgm" | ppmtopcx > "$corpus/photo1.pcx" 2>/dev/null
  for f in "$corpus"/small/*.ppm; do ppmtopcx -24bit "$f" > "${f%.ppm}.pcx" 2>/dev/null; done
fi

echo "PNG writers on the rows of the 24-bit image (processor time, in memory):"
if [ -x build-bench-codec/codec/png-writers ]; then
  build-bench-codec/codec/png-writers "$corpus/photo24.pcx" 3
fi
bench/run_bench.py "$PCX2PNG" "$corpus" bench/out/png "$@"
