#!/usr/bin/env bash
# The Windows build, cross-built here with mingw-w64: installs what it needs,
# builds the libraries from Debian's sources (once, into a cache outside the
# checkout: tools/windows/libraries.sh) and writes build-windows/ with the
# launcher (bin/Brisklet.exe), the core, the toolkit and their tests, every
# DLL they need beside them in bin/.
# Usage: tools/windows/build.sh [extra cmake arguments...]
# BRISKLET_JOBS: parallel jobs (default: every core)
# BRISKLET_WINDOWS_BUILD: the build folder (default: build-windows)
# BRISKLET_WINDOWS_TARGETS: the targets to build, separated by spaces (default: all)
set -euo pipefail
cd "$(dirname "$0")/../.."
export BRISKLET_JOBS=${BRISKLET_JOBS:-$(nproc)}
build=$(realpath -m "${BRISKLET_WINDOWS_BUILD:-build-windows}")
read -ra targets <<<"${BRISKLET_WINDOWS_TARGETS:-all}"

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  libz-mingw-w64-dev nlohmann-json3-dev
  cmake ninja-build pkg-config make perl dpkg-dev openjdk-17-jdk-headless
  wine wine64 fonts-wqy-microhei locales qt6-base-dev imagemagick xvfb x11-utils
  python3 xz-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# apt-get source needs the source side of the configured archive.
if [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
  bash tools/windows/source_archive.sh | $sudo tee /etc/apt/sources.list.d/brisklet-sources.sources >/dev/null
  $sudo apt-get update
fi

# One installed folder a line; a failed library build stops here.
installed=$(bash tools/windows/libraries.sh)
mapfile -t prefixes <<<"$installed"

# nlohmann-json, header-only, as Debian installs it, in a folder of its own:
# the cross build must not search the build machine's /usr/include.
headers=$build/headers
rm -rf "$headers"
mkdir -p "$headers/include" "$headers/share/cmake"
cp -r /usr/include/nlohmann "$headers/include/"
cp -r /usr/share/cmake/nlohmann_json "$headers/share/cmake/"

# The built-in pictures: make_pictures is a Qt program, so it is built and
# run on this machine, and the icon made of its picture.
pictures=$build/pictures
mkdir -p "$pictures"
# shellcheck disable=SC2046 # the flags are words
c++ -std=c++20 -O1 -fPIC resources/make_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o "$build/make_pictures"
"$build/make_pictures" "$pictures"
convert "$pictures/icon.png" -define icon:auto-resize=64,48,32,16 "$pictures/icon.ico"

# Configured afresh each time: a library built again lies in another folder,
# and CMake would keep finding the old one.
rm -f "$build/CMakeCache.txt"
prefix_path=$(IFS=';'; echo "${prefixes[*]};$headers")
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix_path" -DBRISKLET_PICTURES_DIR="$pictures" "$@"
cmake --build "$build" -j"$BRISKLET_JOBS" --target "${targets[@]}"
