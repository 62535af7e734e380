#!/usr/bin/env bash
# Builds the launcher's Debian package: an installation (cmake --install) of
# a build without the self-update, whose dependencies are computed from the
# libraries the launcher links and those it opens at run time, then checked
# with lintian, desktop-file-validate and appstreamcli.
#   tools/package.sh [BUILD_DIR]   (default build-package; the .deb is written there)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh package
build=${1:-build-package}
maintainer=${BRISKLET_MAINTAINER:-The Brisklet developers <packages@brisklet.net>}

# Debian's hardening flags; the package manager, not the launcher, updates it.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBRISKLET_SELF_UPDATE=OFF >/dev/null
cmake --build "$build" --target brisklet brisklet_webview

version=$(sed -n 's/^inline constexpr double built_in_version = \([0-9.]*\);$/\1/p' updates/self_update.h)
arch=$(dpkg --print-architecture)
[ -n "$version" ] || { echo "package: no version in updates/self_update.h" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/debian/brisklet"  # where dpkg-shlibdeps expects a package's files
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null
chmod 755 "$stage"

doc="$stage/usr/share/doc/brisklet"
mkdir -p "$doc"
cp packaging/copyright "$doc/copyright"
date=$(git log -1 --format=%cD 2>/dev/null || date -R)
printf 'brisklet (%s) unstable; urgency=medium\n\n  * Brisklet %s.\n\n -- %s  %s\n' \
  "$version" "$version" "$maintainer" "$date" | gzip -9n >"$doc/changelog.gz"

# What the launcher and its web-view module link, as dpkg-shlibdeps finds it.
printf 'Source: brisklet\n\nPackage: brisklet\nArchitecture: any\n' >"$work/debian/control"
linked=$(cd "$work" && dpkg-shlibdeps -O -e"$stage/usr/bin/brisklet" \
  -e"$stage/usr/lib/brisklet/libbrisklet_webview.so" | sed -n 's/^shlibs:Depends=//p')

# The libraries the launcher opens when first needed, which dpkg-shlibdeps
# cannot see: their names come from the code that opens them, their package
# and least version from the shlibs file of the package that holds each.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
opened=""
for soname in $(bash tools/opened_libraries.sh); do
  owner=$(dpkg-query -S "*/$multiarch/$soname" | head -1 | cut -d: -f1-2)
  name=${soname%%.so.*} major=${soname##*.so.}
  dependency=$(awk -v n="$name" -v m="$major" '$1 == n && $2 == m {$1 = $2 = ""; sub(/^ +/, ""); print; exit}' \
    "$(dpkg-query --control-path "$owner" shlibs)")
  [ -n "$dependency" ] || { echo "package: no shlibs entry for $soname in $owner" >&2; exit 1; }
  opened+=", $dependency"
done

# By hand: Qt's platform plugin (loaded by Qt itself, so invisible to both
# ways above) and a font with the Chinese characters of every text. Qt's
# Chinese texts for its own dialogs are recommended: without them the
# open-file dialog speaks English.
by_hand="qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk"

mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: brisklet
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $linked$opened, $by_hand
Recommends: default-jre | java-runtime, xdg-utils, qt6-translations-l10n
Section: misc
Priority: optional
Homepage: https://www.brisklet.net
Description: launcher for the game Minecraft with a Chinese interface
 Brisklet installs versions of the game Minecraft with their libraries,
 assets and Java runtimes, logs the player in and starts the game. It also
 installs game packages, imports old installations and manages versions.
 .
 Installed from this package, it keeps each player's settings and game
 files in the player's own data folder.
CONTROL
deb="$build/brisklet_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null

desktop-file-validate "$stage/usr/share/applications/net.brisklet.Brisklet.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/net.brisklet.Brisklet.metainfo.xml"
lintian --fail-on error "$deb"
echo "package: $deb"
