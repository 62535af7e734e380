#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's source packages with
# the mingw-w64 toolchain, each into its own folder of a cache outside the
# checkout, named by the source package's version, the toolchain's and the
# recipe's, so a machine builds each once.
# Usage: tools/windows/libraries.sh   (prints the installed folders, one a line)
# BRISKLET_WINDOWS_CACHE: the cache (default ~/.cache/brisklet-windows)
# BRISKLET_JOBS: parallel jobs (default: every core)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=x86_64-w64-mingw32
cache=${BRISKLET_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brisklet-windows}
jobs=${BRISKLET_JOBS:-$(nproc)}
mkdir -p "$cache"

toolchain_version() {
  local gcc mingw
  gcc=$($host-g++-posix -dumpfullversion)
  mingw=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
  echo "gcc$gcc-mingw$mingw"
}
toolchain=$(toolchain_version)

# The versions of a source package that the archive lists, newest first.
source_versions() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -Vru
}

# The folder of one build: both versions in its name, and a digest of its
# recipe, so that a changed recipe builds again.
prefix_of() {
  local recipe_digest
  recipe_digest=$(declare -f "build_$1" | sha256sum | cut -c1-8)
  echo "$cache/$1-${2//[:~]/_}-$toolchain-$recipe_digest"
}

# Builds source package $1 with the function build_$2 into the folder named
# by its newest version that the archive can deliver, unless a whole build
# of it is there already. A folder is marked whole only at the end, so a cut
# build is built again.
cached_build() {
  local package=$1 recipe=$2 version prefix work tree
  for version in $(source_versions "$package"); do
    prefix=$(prefix_of "$recipe" "$version")
    [ -f "$prefix/.whole" ] && { echo "$prefix"; return 0; }
  done
  work=$(mktemp -d "$cache/.build-$recipe.XXXXXX")
  for version in $(source_versions "$package"); do
    (cd "$work" && apt-get source --only-source "$package=$version") >"$work/fetch.log" 2>&1 && break
    rm -rf "${work:?}"/*
    version=
  done
  [ -n "$version" ] || { echo "no source of $package could be fetched" >&2; return 1; }
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  prefix=$(prefix_of "$recipe" "$version")
  rm -rf "$prefix"
  local started=$SECONDS
  # A shell of its own, so that any failing step stops the recipe.
  if ! (cd "$tree" && bash -euo pipefail -c "build_$recipe '$prefix'") >"$work/build.log" 2>&1; then
    echo "building $recipe $version failed; the log: $work/build.log" >&2
    tail -30 "$work/build.log" >&2
    return 1
  fi
  touch "$prefix/.whole"
  echo "built $recipe $version in $((SECONDS - started)) s" >&2
  rm -rf "$work"
  echo "$prefix"
}

build_zlib_minizip() {
  # minizip lies in zlib's source; built static, linked normally.
  local out=$1 cc=$host-gcc-posix
  mkdir -p "$out/lib/pkgconfig" "$out/include/minizip" obj
  local source
  for source in ioapi unzip zip iowin32; do
    $cc -O2 -c contrib/minizip/$source.c -o obj/$source.o -I/usr/$host/include
  done
  $host-ar rcs "$out/lib/libminizip.a" obj/*.o
  cp contrib/minizip/{ioapi,unzip,zip,iowin32}.h "$out/include/minizip/"
  cat >"$out/lib/pkgconfig/minizip.pc" <<PC
Name: minizip
Description: ZIP archives on zlib
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' zlib.h)
Requires: zlib
Libs: -L\${pcfiledir}/.. -lminizip
Cflags: -I\${pcfiledir}/../../include
PC
}

build_lzma() {
  ./configure --host=$host --prefix="$1" --enable-shared --disable-static \
    --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
    --disable-scripts --disable-doc --disable-nls CC=$host-gcc-posix
  make -C src/liblzma -j"$jobs" install
}

build_curl() {
  # Windows' own TLS; no other optional library, so one DLL serves.
  ./configure --host=$host --prefix="$1" --enable-shared --disable-static \
    --with-schannel --with-zlib=/usr/$host --without-libpsl --without-brotli \
    --without-zstd --without-nghttp2 --without-libidn2 --without-librtmp --without-libssh2 \
    --disable-ldap --disable-ldaps --disable-manual --disable-docs CC=$host-gcc-posix
  make -C lib -j"$jobs" install
  make -C include install
  make install-pkgconfigDATA
}

build_openssl() {
  ./Configure mingw64 --cross-compile-prefix=$host- --prefix="$1" --libdir=lib \
    no-tests no-engine no-module shared CC=gcc-posix CXX=g++-posix
  make -j"$jobs" build_libs
  make install_dev  # the headers, the import library and the DLL
}

build_httplib() {
  # Debian's binary package splits the header to build a Linux library; the
  # source's header is the whole library, header-only. The test server's.
  mkdir -p "$1/include" "$1/lib/pkgconfig"
  cp httplib.h "$1/include/"
  printf 'Name: cpp-httplib\nDescription: HTTP server and client in one header\nVersion: %s\nCflags: -I${pcfiledir}/../../include\nLibs: -lws2_32\n' \
    "$(sed -n 's/^#define CPPHTTPLIB_VERSION "\(.*\)"/\1/p' httplib.h)" >"$1/lib/pkgconfig/cpp-httplib.pc"
}

build_googletest() {
  cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$1" -DCMAKE_BUILD_TYPE=Release -Dgtest_disable_pthreads=OFF
  cmake --build build -j"$jobs"
  cmake --install build
}

export -f build_zlib_minizip build_lzma build_curl build_openssl build_httplib build_googletest
export host here jobs
pids=()
cached_build zlib zlib_minizip & pids+=($!)
cached_build xz-utils lzma & pids+=($!)
cached_build curl curl & pids+=($!)
cached_build openssl openssl & pids+=($!)
cached_build googletest googletest & pids+=($!)
cached_build cpp-httplib httplib & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed -eq 0 ] || exit 1
