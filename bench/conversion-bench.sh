#!/usr/bin/env bash
# Times the conversion run over real files: 100 small 143×101 PCX files and 1600×1200 files
# (24-bit and 8-bit palette), headless, with the real embedded converter and real processes.
# For the same files it times the converter alone and prints what the run adds per file.
#
#   bench/conversion-bench.sh [BUILD_FOLDER]     (default: build-bench, a Release build)
#
# Needs netpbm (ppmpat, pnmquant, ppmtopcx) for the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
jobs="${JOBS:-2}"

for tool in ppmpat pnmquant ppmtopcx; do
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian package netpbm)" >&2; exit 1; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j"$jobs" --target conversion_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/large" "$work/out" "$work/temp"
export TEMP="$work/temp"

echo "Making the corpus in $work"
for i in $(seq 1 100); do
  ppmpat -camo -randomseed="$i" 143 101 | ppmtopcx -24bit > "$work/small/small-$i.pcx" 2>/dev/null
done
ppmpat -camo -randomseed=7 1600 1200 > "$work/large.ppm"
ppmtopcx -24bit "$work/large.ppm" > "$work/large/large-24bit.pcx" 2>/dev/null
pnmquant 256 "$work/large.ppm" 2>/dev/null | ppmtopcx -8bit > "$work/large/large-8bit.pcx" 2>/dev/null

bench="$build/conversion/conversion_bench"
BENCH_LABEL="100 small 143x101 24-bit" "$bench" --repeat 7 "$work/out" "$work"/small/*.pcx
BENCH_LABEL="1600x1200 24-bit" "$bench" --repeat 5 "$work/out" "$work/large/large-24bit.pcx"
BENCH_LABEL="1600x1200 8-bit palette" "$bench" --repeat 5 "$work/out" "$work/large/large-8bit.pcx"
echo "Goal: 100 small files in at most 500 ms, at most 5 ms per file beyond the converter."
