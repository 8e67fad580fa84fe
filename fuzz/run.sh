#!/usr/bin/env bash
# The decoder's fuzz target (clang, ASan and UBSan, built in build-fuzz/).
#
#   fuzz/run.sh                      the test command's run: the same every time
#   fuzz/run.sh --random [SECONDS]   a developer's longer run: a random seed for SECONDS (default 600)
#
# Both replay every file in fuzz/regressions/ first, then fuzz from the seeds: the PCX files of
# tests/codec/fixtures/ and fuzz/corpus/ (the seeds that are no fixture). The test command's run
# uses a fixed seed and a fixed number of runs, from an empty output corpus, with the addresses it
# sees held still, so it finds the same inputs on every run. A crash, a sanitizer report, a hang (10 s per input) or a PNG that libpng
# cannot read stops it with a non-zero exit; the input lands in fuzz-out/ (copy it to
# fuzz/regressions/ once fixed).
# Then every input the fuzzer kept goes through pcx2png, netpbm and GraphicsMagick
# (tests/codec/differential/run_differential.py --replay). pcx2png crashing or writing a PNG that
# does not read back fails; where it reads a file differently from the peers, the file is written
# to fuzz-out/peer-disagreements.txt for a developer to triage, not failed: once triaged it becomes
# a fixture (tests/codec/fixtures/) and a row of disagreements.tsv, or the decoder is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

# The test command's run: about a minute on one loaded core.
fixed_seed=1
fixed_runs=30000

mode=fixed
seconds=600
if [ "${1:-}" = "--random" ]; then
  mode=random
  seconds="${2:-600}"
elif [ $# -gt 0 ]; then
  echo "usage: fuzz/run.sh [--random [SECONDS]]" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVALDREMO_BUILD_GUI=OFF -DVALDREMO_BUILD_TESTS=OFF -DVALDREMO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-2}" --target pcx_fuzzer pcx2png

fuzzer=build-fuzz/fuzz/pcx_fuzzer
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p fuzz-out

shopt -s nullglob
regressions=(fuzz/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
  echo "Replaying ${#regressions[@]} regression file(s)"
  "$fuzzer" -runs=1 "${regressions[@]}" >/dev/null 2>fuzz-out/regressions.log || {
    cat fuzz-out/regressions.log
    exit 1
  }
else
  echo "fuzz/regressions/ holds no file yet: nothing to replay"
fi

rm -rf fuzz-out/seeds
mkdir -p fuzz-out/seeds
cp tests/codec/fixtures/*.pcx fuzz/corpus/* fuzz-out/seeds/

limits=(-max_len=8192 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=fuzz-out/ -print_final_stats=1)
if [ "$mode" = fixed ]; then
  # A fresh output corpus each time: what earlier runs kept would change what this one finds.
  corpus=fuzz-out/fixed-corpus
  rm -rf "$corpus"
  mkdir -p "$corpus"
  # More makes libFuzzer differ from run to run with the same seed: the comparison operands it
  # records include addresses, which move with address space randomisation and with ASan giving
  # memory back to the system on a timer; and it rereads the output corpus every second. All three
  # are turned off (measured: two runs then keep the same inputs, before they did not).
  export ASAN_OPTIONS="${ASAN_OPTIONS}:allocator_release_to_os_interval_ms=-1"
  norandom=(setarch "$(uname -m)" -R)
  if ! "${norandom[@]}" true 2>/dev/null; then
    echo "fuzz/run.sh: cannot turn off address space randomisation here; this run will not repeat exactly" >&2
    norandom=()
  fi
  echo "Fuzzing: seed ${fixed_seed}, ${fixed_runs} runs"
  "${norandom[@]}" "$fuzzer" -seed="$fixed_seed" -runs="$fixed_runs" -reload=0 "${limits[@]}" "$corpus" fuzz-out/seeds
else
  # Kept between random runs, so that each goes on from what the last one found.
  corpus=fuzz-out/corpus
  mkdir -p "$corpus"
  echo "Fuzzing for ${seconds} s with a random seed"
  "$fuzzer" -max_total_time="$seconds" "${limits[@]}" "$corpus" fuzz-out/seeds
fi

echo "Comparing the inputs the fuzzer kept with netpbm and GraphicsMagick"
python3 tests/codec/differential/run_differential.py --pcx2png build-fuzz/codec/pcx2png --source-dir . \
  --replay "$corpus" --disagreements-to fuzz-out/peer-disagreements.txt
