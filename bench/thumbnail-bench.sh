#!/usr/bin/env bash
# Benchmarks a 256-pixel thumbnail of the 1600x1200 24-bit corpus image, whole process (what a
# file manager pays per PCX file): pcx2png --size 256 against GraphicsMagick's and ImageMagick's
# -thumbnail 256x256, with hyperfine. Also shows that the three thumbnails agree.
#   bench/thumbnail-bench.sh [--runs N]
# Results go to bench/out/thumbnails/. Set PCX2PNG to use an existing binary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
runs=30
[ "${1:-}" = "--runs" ] && runs=$2

if [ -z "${PCX2PNG:-}" ]; then
  cmake -S . -B build-bench-codec -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_BUILD_GUI=OFF \
    -DVALDREMO_BUILD_TESTS=OFF >/dev/null
  cmake --build build-bench-codec -j"${BENCH_JOBS:-2}" --target pcx2png
  PCX2PNG="$PWD/build-bench-codec/codec/pcx2png"
fi
corpus=bench/out/corpus
out=bench/out/thumbnails
mkdir -p "$corpus" "$out"
if [ ! -f "$corpus/photo24.pcx" ]; then
  bench/make_corpus.py "$corpus"
  ppmtopcx -24bit "$corpus/photo.ppm" > "$corpus/photo24.pcx" 2>/dev/null
fi
input="$corpus/photo24.pcx"
magick=convert
command -v magick >/dev/null && magick=magick

hyperfine --warmup 3 --runs "$runs" --export-markdown "$out/results.md" \
  -n "pcx2png --size 256" "$PCX2PNG --size 256 -o $out/pcx2png.png $input" \
  -n "gm convert -thumbnail 256x256" "gm convert $input -thumbnail 256x256 $out/gm.png" \
  -n "ImageMagick -thumbnail 256x256" "$magick $input -thumbnail 256x256 $out/im.png"

echo
echo "Thumbnails (size, and mean absolute difference to pcx2png's in 0..255):"
for f in pcx2png gm im; do
  printf '  %-8s %s, %s bytes' "$f" "$(gm identify -format '%wx%h' "$out/$f.png")" "$(stat -c %s "$out/$f.png")"
  if [ "$f" != pcx2png ]; then
    printf ', difference %s' "$(gm compare -metric MAE "$out/pcx2png.png" "$out/$f.png" 2>/dev/null | awk '/Total/ { printf "%.2f", $2 * 255 }')"
  fi
  echo
done
