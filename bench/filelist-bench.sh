#!/usr/bin/env bash
# Times adding 100,000 files to the list, by folder scan and by dropping the folder, until the
# rows are in and the list has painted; also prints the longest pause of the event loop meanwhile.
#
#   bench/filelist-bench.sh                 generates a tree of 10 x 10 folders x 1000 files
#   BENCH_TREE=/some/folder bench/...       uses an existing tree instead (expects BENCH_* to match)
#   BENCH_ROUNDS=5 bench/...                more rounds (default 3)
#   QT_QPA_PLATFORM=xcb xvfb-run -a bench/filelist-bench.sh   with a real X server
#   BUILD_DIR=... BUILD_TYPE=... bench/...  another build folder or type (default build-bench, Release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DVALDREMO_BUILD_GUI=ON -DVALDREMO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target filelist_bench >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$build/tests/filelist_bench" --gtest_also_run_disabled_tests --gtest_filter='FileListBench.*' \
  | grep -E '^(tree|--|folder scan|drop)'
