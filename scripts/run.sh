#!/usr/bin/env bash
# Installs what is missing, builds Valdremo and starts it. Only the program is built (with pcx2png,
# which it carries inside), not the tests; build/ is configured as the test command configures it
# (scripts/release-options.sh), so either command reuses what the other built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
source scripts/release-options.sh
cmake -S . -B build "${release_options[@]}"
cmake --build build -j"$(nproc)" --target valdremo
exec build/valdremo "$@"
