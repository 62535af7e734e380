#!/usr/bin/env bash
# Places an old single-jar installation in a .minecraft/bin folder, as games
# kept it before versions had folders of their own: the demo game as
# minecraft.jar, stand-in library jars and a natives folder.
# Usage: old_install.sh DEMO_GAME_JAR BIN_FOLDER
set -euo pipefail
game_jar=$1
bin=$2
mkdir -p "$bin/natives"
cp "$game_jar" "$bin/minecraft.jar"
stand_in=$(mktemp -d)
trap 'rm -rf "$stand_in"' EXIT
echo "A stand-in for the demo: the demo game needs no library." > "$stand_in/README"
for lib in lwjgl lwjgl_util jinput; do jar cf "$bin/$lib.jar" -C "$stand_in" README; done
for native in liblwjgl.so libopenal.so libjinput-linux64.so; do cp "$stand_in/README" "$bin/natives/$native"; done
