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

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Sanitizer build (ASan + UBSan) and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDREMO_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

if [ -x fuzz/run.sh ]; then
  echo "== Fuzzing the decoder"
  fuzz/run.sh "${FUZZ_SECONDS:-60}"
fi
echo "All tests passed."
