#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the release build and its tests,
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. a bounded run of the decoder's fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" | tee -a "$log"

echo "== Sanitizer build (ASan + UBSan) and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDREMO_SANITIZE=ON -DVALDREMO_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" | tee -a "$log"

if [ -x fuzz/run.sh ]; then
  echo "== Fuzzing the decoder"
  fuzz/run.sh "${FUZZ_SECONDS:-60}"
fi
# One closing line over both ctest runs (ctest itself stops the script on a failure).
passed=$(grep -oE '[0-9]+ tests failed out of [0-9]+' "$log" | awk '{ total += $6; failed += $1 } END { print total - failed }')
echo "tests: ${passed} passed, 0 failed"

# ---- Windows stage (pcx2png.exe cross-built and tested under Wine; see scripts/test-windows.sh) ----
scripts/test-windows.sh
