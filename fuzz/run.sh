#!/usr/bin/env bash
# Builds the decoder's fuzz target with clang, ASan and UBSan in build-fuzz/, replays every file
# in fuzz/regressions/, then fuzzes for SECONDS seconds (default 60). Exits non-zero on a finding;
# the input that caused it lands in fuzz-out/ (copy it to fuzz/regressions/ once fixed).
# Then every input the fuzzer kept (fuzz-out/corpus/) goes through pcx2png, netpbm and
# GraphicsMagick: where netpbm reads one without a warning, pcx2png must give the same pixels
# (tests/codec/differential/run_differential.py --replay; disagreements.tsv lists the exceptions).
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVALDREMO_BUILD_GUI=OFF -DVALDREMO_BUILD_TESTS=OFF -DVALDREMO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-2}" --target pcx_fuzzer pcx2png

fuzzer=build-fuzz/fuzz/pcx_fuzzer
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

shopt -s nullglob
regressions=(fuzz/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
  echo "Replaying ${#regressions[@]} regression file(s)"
  "$fuzzer" -runs=1 "${regressions[@]}" >/dev/null 2>fuzz-regressions.log || { cat fuzz-regressions.log; exit 1; }
  rm -f fuzz-regressions.log
fi

mkdir -p fuzz-out/corpus
echo "Fuzzing for ${seconds} s"
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=fuzz-out/ -print_final_stats=1 fuzz-out/corpus fuzz/corpus

echo "Comparing the fuzz corpus with netpbm and GraphicsMagick"
python3 tests/codec/differential/run_differential.py --pcx2png build-fuzz/codec/pcx2png --source-dir . \
  --replay fuzz-out/corpus
