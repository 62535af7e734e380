#!/usr/bin/env bash
# A launcher release as the self-update takes it:
#   release.sh KEY.pem BUILD VERSION FOLDER
# writes FOLDER/Brisklet-VERSION.zip holding BUILD as update.exe, the signed
# statement beside it (.statement, .statement.sig) that the launcher checks
# before it fetches the archive, and the archive's own signature (.sig).
# The statement names the system and the machine the build is for, read from
# the build itself (tools/server/build_target.py), so a Windows build made
# here is released as one.
set -euo pipefail
key=$1 build=$2 version=$3 folder=$4
[[ $version =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "release.sh: version $version is not digits with one point" >&2; exit 2; }
target=$(python3 "$(dirname "$0")/build_target.py" "$build")
read -r os machine <<<"$target"
mkdir -p "$folder"
archive="$(realpath "$folder")/Brisklet-$version.zip"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$build" "$staging/update.exe"
rm -f "$archive"
(cd "$staging" && python3 -m zipfile -c "$archive" update.exe)
printf 'format=brisklet-update-2\nversion=%s\nos=%s\nmachine=%s\nsha256=%s\n' "$version" "$os" "$machine" \
  "$(sha256sum "$archive" | cut -d' ' -f1)" >"$archive.statement"
for file in "$archive" "$archive.statement"; do
  openssl pkeyutl -sign -rawin -inkey "$key" -in "$file" -out "$file.sig"
done
