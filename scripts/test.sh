#!/usr/bin/env bash
# The test command (CI runs it through .ci/run). Installs what is missing, then runs the named
# stages, all of them by default, in this order:
#   format        clang-format --dry-run -Werror over every C++ file of the tree
#   release       release build (warnings as errors, the stricter ones included) and its unit tests
#   asan          the same build with AddressSanitizer and UndefinedBehaviorSanitizer: the unit
#                 tests, the AsNobody tests as nobody and every 8th file of the differential test
#   fuzz          the decoder's fuzz target: its regressions, then a fixed seed and number of runs
#                 (fuzz/run.sh); peer disagreements it finds go to fuzz-out/peer-disagreements.txt
#   package       the Debian package built from the release build and checked (tests/package/)
#   differential  pcx2png against netpbm and GraphicsMagick over some 1,700 files
#   unprivileged  the tests marked AsNobody again as the user nobody (tests/support/PermissionTests.h)
#   windows       the Windows build (MinGW-w64) and its tests under Wine: the core's and the codec's
#                 tests, pcx2png.exe against the Linux build (scripts/test-windows.sh)
# Every stage runs even when one before it failed, and prints its time. The last line,
# "tests: N passed, N failed", is what CI reads: ctest entries count one each (one per test case),
# a check without ctest (format, fuzz) or a failed build counts as one.
#   scripts/test.sh [STAGE...]        e.g. scripts/test.sh release unprivileged
#
# To add a stage: write a function stage_NAME that returns non-zero on failure (run ctest through
# run_ctest, anything else through check), and put NAME into `stages` where CI should run it.
set -uo pipefail
cd "$(dirname "$0")/.."

stages=(format release asan fuzz package differential unprivileged windows)

jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
passed=0
failed=0

# run_ctest BUILD_DIR [CTEST_ARGUMENTS...]: runs ctest and adds its counts to the totals.
run_ctest() {
  local dir=$1 out status
  shift
  out="$(mktemp)"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
  local counts
  counts=$(grep -oE '[0-9]+ tests failed out of [0-9]+' "$out" | tail -1)
  rm -f "$out"
  if [ -z "$counts" ]; then
    echo "no ctest summary from $dir $*"
    failed=$((failed + 1))
    return 1
  fi
  local f t
  read -r f _ _ _ _ t <<<"$counts"
  passed=$((passed + t - f))
  failed=$((failed + f))
  return "$status"
}

# check NAME COMMAND...: one check that passes or fails as a whole.
check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed=$((failed + 1))
    return 1
  fi
}

# build DIR CMAKE_ARGUMENTS...: configures and builds once per run of this script; a failed build
# counts as one failure, and stages that need it fail at once after that.
declare -A built=()
build() {
  local dir=$1
  shift
  if [ -z "${built[$dir]:-}" ]; then
    if cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j"$jobs"; then
      built[$dir]=ok
    else
      built[$dir]=failed
      echo "FAILED: build of $dir"
      failed=$((failed + 1))
    fi
  fi
  [ "${built[$dir]}" = ok ]
}

# build/ is configured with the options scripts/run.sh uses too, so each reuses the other's build.
source scripts/release-options.sh
build_release() { build build "${release_options[@]}"; }
build_asan() {
  build build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDREMO_SANITIZE=ON -DVALDREMO_WERROR=ON \
    -DVALDREMO_STRICT_WARNINGS=ON
}

format_check() {
  local files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
  fi
  clang-format --dry-run -Werror "${files[@]}"
}

stage_format() { check format format_check; }
# Every entry of the release build that no later stage runs (the "unit" ones, and any unlabelled).
stage_release() { build_release && run_ctest build -LE '^(unprivileged|differential|package)$'; }
stage_asan() {
  build_asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan
}
stage_fuzz() { check fuzz fuzz/run.sh; }
stage_package() { build_release && run_ctest build -L package; }
stage_differential() { build_release && run_ctest build -L differential; }
stage_unprivileged() { build_release && run_ctest build -L unprivileged; }
stage_windows() { check windows scripts/test-windows.sh; }

requested=("$@")
[ ${#requested[@]} -gt 0 ] || requested=("${stages[@]}")
for stage in "${requested[@]}"; do
  if ! declare -F "stage_$stage" >/dev/null; then
    echo "scripts/test.sh: unknown stage '$stage' (stages: ${stages[*]})" >&2
    exit 1
  fi
done

scripts/install-deps.sh || exit 1

summary=()
for stage in "${requested[@]}"; do
  echo "== Stage $stage"
  start=$(date +%s)
  if "stage_$stage"; then result=ok; else result=FAILED; fi
  seconds=$(($(date +%s) - start))
  echo "== Stage $stage: $result in ${seconds} s"
  summary+=("$(printf '  %-13s %6d s  %s' "$stage" "$seconds" "$result")")
done

echo "Stage times:"
printf '%s\n' "${summary[@]}"
echo "tests: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
