#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent: packages already present are not fetched again.
# Usage: tools/setup.sh [fuzz] [package] [install-test]
#   fuzz: also clang and its fuzzer runtime; package: the Debian package's
#   tools and checkers; install-test: what makes a clean root to install it in
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-webengine-dev qt6-translations-l10n
  libcurl4-openssl-dev libssl-dev libminizip-dev zlib1g-dev
  nlohmann-json3-dev libsecret-1-dev libcpp-httplib-dev
  libgtest-dev googletest
  fonts-wqy-microhei fonts-wqy-zenhei
  xvfb xauth x11-utils imagemagick
  dbus dbus-x11 gnome-keyring libsecret-tools
  openjdk-17-jdk-headless openjdk-17-jre python3 curl unzip aria2 openssl
  liblzma-dev xz-utils
  nginx xdotool openbox
)

for group in "$@"; do
  case $group in
    fuzz) packages+=(clang libclang-rt-dev llvm) ;;  # llvm: the symbolizer for readable crash reports
    package) packages+=(dpkg-dev lintian desktop-file-utils appstream) ;;
    install-test) packages+=(debootstrap) ;;
    *)
      echo "unknown package group: $group" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
