#!/usr/bin/env bash
# A launcher release as the self-update takes it:
#   release.sh KEY.pem BUILD VERSION FOLDER
# writes FOLDER/Brisklet-VERSION.zip holding BUILD as update.exe, the signed
# statement beside it (.statement, .statement.sig) that the launcher checks
# before it fetches the archive, and the archive's own signature (.sig).
# The statement names the machine this script runs on, as `uname -m` does:
# make a release on a machine of the kind the build is for.
set -euo pipefail
key=$1 build=$2 version=$3 folder=$4
[[ $version =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "release.sh: version $version is not digits with one point" >&2; exit 2; }
archive="$folder/Brisklet-$version.zip"
mkdir -p "$folder"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$build" "$staging/update.exe"
rm -f "$archive"
(cd "$staging" && python3 -m zipfile -c "$(realpath "$archive")" update.exe)
printf 'format=brisklet-update-1\nversion=%s\nmachine=%s\nsha256=%s\n' "$version" "$(uname -m)" \
  "$(sha256sum "$archive" | cut -d' ' -f1)" >"$archive.statement"
for file in "$archive" "$archive.statement"; do
  openssl pkeyutl -sign -rawin -inkey "$key" -in "$file" -out "$file.sig"
done
