#!/usr/bin/env bash
# Writes the tree the development server offers: the demo data, the demo
# game as a library, the modern demo version (its manifest also written to
# BUILD/Demo-Modern.json), the start-time downloads, the update data, the
# loader data, a modpack to import (PACK) and every archive's signature.
# With DEMO_UPDATE=1 also the later signed build of the launcher.
# Usage: tools/demo/serve_tree.sh BUILD SERVED PORT PACK
#   BUILD: a build folder holding the demo targets and the demo key (demo_update.sh key)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 served=$2 port=$3 pack=$4
jar="$build/tools/demo/demo-game.jar"

rm -rf "$served"
cp -r "$root/tools/demo" "$served"
mkdir -p "$served/libraries/brisklet/demo/demo-lib/1.0"
cp "$jar" "$served/libraries/brisklet/demo/demo-lib/1.0/demo-lib-1.0.jar"
# A second demo version in the modern manifest form, all of its files served.
python3 "$root/tools/demo/modern_version.py" "$served" "$port" "$jar" "$build/Demo-Modern.json"
[ "${DEMO_UPDATE:-}" != 1 ] || bash "$root/tools/demo/demo_update.sh" offer "$build" "$served" "$port"
# The start-time downloads: natives, background pictures, sound files.
cp -r "$build/tools/demo/refresh/." "$served/"
python3 "$root/tools/server/draw_backgrounds.py" "$served/update/archives/bgskin.zip"

bash "$root/tools/demo/make_update_data.sh" "$served" "http://127.0.0.1:$port" "$jar"
bash "$root/tools/demo/loader_data.sh" "$served" "$port" "$jar"
# A modpack to import beside the launcher ("导入整合包"), its files on the server.
python3 "$root/tools/demo/pack_data.py" "$served" "$pack"
# The launcher unpacks no archive of its update server without its signature.
bash "$root/tools/demo/demo_update.sh" sign "$build" "$served"/update/archives/*.zip "$served"/update/packages/*.zip
