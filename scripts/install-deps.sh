#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and benchmarking need
# (--run: only what configuring, building and running the program need, for scripts/run.sh;
# --bench: also the benchmark peers; --windows: only what the Windows build and its tests need).
# Skips apt-get entirely when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  libdeflate-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev
  clang clang-format libclang-rt-14-dev
  fonts-liberation2 xvfb xauth x11-utils
  netpbm graphicsmagick python3
  dpkg-dev desktop-file-utils appstream man-db groff-base
  tumbler dbus-daemon dbus-bin libglib2.0-bin
)
case "${1:-}" in
# Configuring build/ looks for GoogleTest and Python too (the tests are configured, not built).
--run) packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  libgl-dev libdeflate-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev python3 fonts-liberation2) ;;
--bench) packages+=(imagemagick python3-pil time hyperfine) ;;
# The Windows build and its tests under Wine (scripts/build-windows.sh, scripts/test-windows.sh):
# the Linux converter they are compared with, the cross compilers, zlib for them, Wine, dpkg-dev
# to unpack the source packages, and the writers of part of the differential corpus (netpbm,
# GraphicsMagick); for the window's test Xvfb, xdotool, ImageMagick and NSIS.
--windows) packages=(build-essential cmake ninja-build python3 libdeflate-dev zlib1g-dev dpkg-dev mingw-w64 libz-mingw-w64-dev wine wine64 netpbm graphicsmagick
  xvfb xdotool imagemagick nsis) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
