#!/usr/bin/env bash
# The Windows stage of the tests: builds pcx2png.exe, the core's and the codec's tests with MinGW-w64
# (scripts/build-windows.sh) and runs them under Wine in a private, throw-away Wine prefix:
#   1. the core's and the codec's GoogleTest tests (test_core.exe, test_codec.exe),
#   2. pcx2png.exe against the Linux pcx2png over the differential corpus, byte for byte
#      (tests/codec/differential/compare_windows.py),
#   3. the output rules, one row each (tests/codec/windows/run_output_rules.py),
#   4. valdremo.exe driven on Xvfb, and its installer (scripts/test-windows-window.sh).
# Prints the time of each step and one closing line; exits non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs=$(($(nproc) < 2 ? $(nproc) : 2))
took() { echo "$((SECONDS - $1)) s"; }

start=$SECONDS
scripts/install-deps.sh --windows
install_time=$(took "$start")

start=$SECONDS
scripts/build-windows.sh
# The Linux converter the Windows one is compared with: the codec alone, release flags as in build/.
cmake -S . -B build-windows/linux-reference -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_BUILD_GUI=OFF \
  -DVALDREMO_BUILD_TESTS=OFF >/dev/null
cmake --build build-windows/linux-reference -j"$jobs" --target pcx2png >/dev/null
build_time=$(took "$start")

# A Wine prefix of our own, made here and removed afterwards; console programs need no display.
wine_home="$(mktemp -d)"
export WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$wine_home"
}
trap cleanup EXIT

failed=()
start=$SECONDS
wineboot -i >/dev/null 2>&1
prefix_time=$(took "$start")

echo "== Core tests under Wine"
start=$SECONDS
wine build-windows/tests/test_core.exe --gtest_brief=1 || failed+=("core tests")
core_time=$(took "$start")

echo "== Codec tests under Wine"
start=$SECONDS
# pamscale and pngtopnm, the oracles of two tests, are Linux programs that a Windows program cannot
# start; those tests run in the Linux build.
if ! wine build-windows/tests/codec/test_codec.exe --gtest_brief=1 \
  --gtest_filter='-*ScaledLikePamscale*:PngWriterReaders.NetpbmReadsTheOutput'; then
  failed+=("codec tests")
fi
unit_time=$(took "$start")

echo "== pcx2png.exe against the Linux pcx2png over the differential corpus"
start=$SECONDS
set +e
python3 tests/codec/differential/compare_windows.py --linux build-windows/linux-reference/codec/pcx2png \
  --windows build-windows/pcx2png.exe --source-dir "$root"
status=$?
set -e
[ $status -eq 0 ] || [ $status -eq 77 ] || failed+=("differential comparison")
compare_time=$(took "$start")

echo "== Output rules of pcx2png.exe"
start=$SECONDS
python3 tests/codec/windows/run_output_rules.py --windows build-windows/pcx2png.exe \
  --linux build-windows/linux-reference/codec/pcx2png || failed+=("output rules")
rules_time=$(took "$start")

# ---- The Windows window (valdremo.exe): its own script, prefix, home and display ----
echo "== valdremo.exe under Wine on Xvfb, and its installer"
start=$SECONDS
scripts/test-windows-window.sh || failed+=("window")
window_time=$(took "$start")
# ---- end of the window's section ----

echo "== Windows stage times: install $install_time, build $build_time, Wine prefix $prefix_time," \
  "core tests $core_time, codec tests $unit_time, corpus comparison $compare_time, output rules $rules_time," \
  "window $window_time"
if [ ${#failed[@]} -ne 0 ]; then
  echo "windows: FAILED (${failed[*]})"
  exit 1
fi
echo "windows: all passed"
