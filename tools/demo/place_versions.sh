#!/usr/bin/env bash
# Places the demo versions in a launcher's run directory: "Demo" with its
# jar (its library comes from the server on the first launch) and
# "Demo-Modern", whose files all come from the server.
# Usage: tools/demo/place_versions.sh BUILD RUN   (after serve_tree.sh BUILD ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 versions="$2/.minecraft/versions"
mkdir -p "$versions/Demo" "$versions/Demo-Modern"
cp "$root/tools/demo/Demo.json" "$versions/Demo/Demo.json"
cp "$build/tools/demo/demo-game.jar" "$versions/Demo/Demo.jar"
cp "$build/Demo-Modern.json" "$versions/Demo-Modern/Demo-Modern.json"
