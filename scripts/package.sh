#!/usr/bin/env bash
# Builds the Debian package valdremo_<version>_<arch>.deb into the current folder:
# a release build in build-package/ (without tests), then cpack -G DEB.
set -euo pipefail
out="$(pwd)"
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_BUILD_TESTS=OFF
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
ls "$out"/valdremo_*.deb
