#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/ (pcx2png.exe, the core and the tests) with
# Debian's MinGW-w64. libdeflate is not packaged for MinGW: it is built from Debian's own source
# package (its Makefile), fetched with apt-get source through a deb-src list derived from this machine's apt
# sources (kept in the build folder, the system's apt configuration is not touched). GoogleTest is
# built from /usr/src/googletest. Both are cached in build-windows/deps/ and built once.
#   scripts/build-windows.sh [--no-tests]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build-windows"
deps="$build/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs=$(($(nproc) < 2 ? $(nproc) : 2))
tests=ON
[ "${1:-}" = "--no-tests" ] && tests=OFF

# The deb-src twin of every deb entry the machine already uses (deb822 and one-line formats).
write_source_list() {
  local out="$1"
  : >"$out/sources.list"
  : >"$out/sources.list.d/deb-src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >>"$out/sources.list.d/deb-src.sources"
    echo >>"$out/sources.list.d/deb-src.sources"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >>"$out/sources.list"
  done
}

# Unpacks Debian's source package $1 into deps/src/$1/tree (apt-get source over the private lists; apt
# checks the files against the signed release files, so dpkg-source need not check them again).
debian_source() {
  local apt="$deps/apt"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::archives=$apt/archives" -o "APT::Sandbox::User=root"
    -o "Acquire::Languages=none")
  if [ ! -d "$apt/lists" ] || [ -z "$(ls "$apt/lists" 2>/dev/null | grep -v -e lock -e partial)" ]; then
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial"
    write_source_list "$apt"
    apt-get -qq "${opts[@]}" update
  fi
  # The version the Linux build links ($2's installed version) first, so that both builds compress
  # alike; then every version the lists know, newest first (a mirror may lack one).
  local versions
  versions="$(dpkg-query -W -f='${Version}' "$2" 2>/dev/null || true)
$(apt-cache "${opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -rV)"
  for v in $versions; do
    rm -rf "$deps/src/$1"
    mkdir -p "$deps/src/$1"
    if (cd "$deps/src/$1" && apt-get -qq "${opts[@]}" source --download-only "$1=$v" >/dev/null 2>&1 &&
      dpkg-source --no-check -x ./*.dsc tree >/dev/null); then
      echo "   $1 $v"
      return
    fi
  done
  echo "cannot fetch the source package $1" >&2
  return 1
}

build_libdeflate() {
  [ -f "$prefix/lib/libdeflate.a" ] && return
  echo "== libdeflate from Debian's source package, cross-built"
  debian_source libdeflate libdeflate-dev
  # Debian 12's libdeflate (1.14, the version the Linux build links) builds with its own Makefile,
  # which knows MinGW; only the static library is needed.
  make -s -C "$deps/src/libdeflate/tree" -j"$jobs" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
    CFLAGS="-O2" libdeflatestatic.lib >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$deps/src/libdeflate/tree/libdeflate.h" "$prefix/include/"
  cp "$deps/src/libdeflate/tree/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
}

# libpng for the tests only: they read every PNG back through it, an independent reader.
build_libpng() {
  [ -f "$prefix/lib/libpng.a" ] && return
  echo "== libpng from Debian's source package, cross-built (tests only)"
  debian_source libpng1.6 libpng-dev
  cmake -S "$deps/src/libpng1.6/tree" -B "$deps/libpng-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DVALDREMO_WINDOWS_DEPS="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON >/dev/null
  cmake --build "$deps/libpng-build" -j"$jobs" >/dev/null
  cmake --install "$deps/libpng-build" >/dev/null
}

build_googletest() {
  [ -f "$prefix/lib/libgtest.a" ] && return
  echo "== GoogleTest from /usr/src/googletest, cross-built"
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$deps/googletest-build" -j"$jobs" >/dev/null
  cmake --install "$deps/googletest-build" >/dev/null
}

mkdir -p "$deps"
build_libdeflate
if [ "$tests" = ON ]; then
  build_googletest
  build_libpng
fi

echo "== Windows build (build-windows/)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVALDREMO_WINDOWS_DEPS="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DVALDREMO_BUILD_GUI=OFF -DVALDREMO_BUILD_TESTS="$tests" -DVALDREMO_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

# One program and nothing beside it: it may import only DLLs that every Windows has.
imports=$(x86_64-w64-mingw32-objdump -p "$build/pcx2png.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
for dll in $imports; do
  case "${dll,,}" in
  kernel32.dll | user32.dll | advapi32.dll | msvcrt.dll | ntdll.dll | bcrypt.dll) ;;
  *)
    echo "pcx2png.exe imports $dll, which Windows does not carry" >&2
    exit 1
    ;;
  esac
done
echo "built $build/pcx2png.exe (imports: $(echo $imports))"
