#!/usr/bin/env bash
# The mod loaders' metadata servers and maven repositories for the demo:
# Fabric and Quilt list 1.20.1 and 23w43b, each with one stable and one
# pre-release loader version whose ready profile starts the demo game; the
# loader jars are copies of it, each with the .sha1 its repository publishes.
# Forge and NeoForge list installers for 1.20.1 (forge_installers.py).
# Usage: loader_data.sh SERVED_DIR PORT DEMO_GAME_JAR
set -euo pipefail
served=$1 port=$2 jar=$3
base="http://127.0.0.1:$port"

# A library in a maven repository, with its .sha1 beside it.
library() {
  mkdir -p "$(dirname "$1")"
  cp "$jar" "$1"
  sha1sum "$1" | cut -d' ' -f1 >"$1.sha1"
}

# loader META VERSIONS_PATH MAVEN_ROOM PREFIX GROUP ARTIFACT STABLE PRE
loader() {
  local meta=$served/$1$2 maven=$3 prefix=$4 group=$5 artifact=$6 stable=$7 pre=$8
  mkdir -p "$meta"
  printf '[{"version": "1.20.1", "stable": true}, {"version": "23w43b", "stable": false}]' >"$meta/game"
  for game in 1.20.1 23w43b; do
    # The list's address is also the folder of the profiles below it.
    mkdir -p "$meta/loader/$game"
    printf '[{"loader": {"version": "%s", "stable": false}}, {"loader": {"version": "%s", "stable": true}}]' \
      "$pre" "$stable" >"$meta/loader/$game/index.html"
    for version in "$stable" "$pre"; do
      mkdir -p "$meta/loader/$game/$version/profile"
      cat >"$meta/loader/$game/$version/profile/json" <<JSON
{"id": "$prefix-$version-$game", "inheritsFrom": "$game", "type": "release",
 "mainClass": "brisklet.demo.DemoGame", "arguments": {"game": []},
 "libraries": [{"name": "$group:$artifact:$version", "url": "$base/$maven/"}]}
JSON
      library "$served/$maven/${group//.//}/$artifact/$version/$artifact-$version.jar"
    done
  done
}

loader fabric-meta /v2/versions fabric-maven fabric-loader net.fabricmc fabric-loader 0.15.11 0.16.0-beta.1
loader quilt-meta /v3/versions quilt-maven/repository/release quilt-loader org.quiltmc quilt-loader 0.26.0 0.26.1-beta.1
python3 "$(dirname "$0")/forge_installers.py" "$served" "$port" "$jar"
