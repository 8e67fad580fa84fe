#!/usr/bin/env bash
# Writes the Windows packages into the current folder:
#   valdremo-VERSION-windows-x64.zip  the portable folder Valdremo\ (valdremo.exe, pcx2png.exe, the
#                                     files beside the program, Samples\)
#   valdremo-VERSION-setup.exe        the per-user installer (NSIS)
# Builds build-windows/ first when valdremo.exe is not there.
#   scripts/package-windows.sh
set -euo pipefail
out="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"
version="$(sed -nE 's/^project\(Valdremo VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"
[ -f build-windows/valdremo.exe ] || scripts/build-windows.sh --no-tests
command -v makensis >/dev/null || {
  echo "makensis is missing (Debian package nsis)" >&2
  exit 2
}

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
folder="$stage/Valdremo"
mkdir -p "$folder/Samples"
cp build-windows/valdremo.exe build-windows/pcx2png.exe "$folder/"
cp resources/beside/HAND-M.CUR resources/beside/drag.ico "$folder/"
cp resources/beside/Samples/*.pcx "$folder/Samples/"
# Windows line ends for the one text file.
sed 's/$/\r/' resources/copyright >"$folder/copyright.txt"

zip_name="valdremo-$version-windows-x64.zip"
rm -f "$out/$zip_name"
(cd "$stage" && TZ=UTC zip -q -X -r "$out/$zip_name" Valdremo)

cp build-windows/codec/pcx2png.ico "$folder/valdremo.ico"
setup_name="valdremo-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$folder" -DOUTFILE="$out/$setup_name" resources/windows/valdremo.nsi
echo "wrote $out/$zip_name"
echo "wrote $out/$setup_name"
