#!/usr/bin/env bash
# The demo's launcher update and the signatures of every archive the demo
# server offers, made with a key pair of the demo's own that lives in the demo
# build folder (never in the repository).
#   demo_update.sh key BUILD_DIR               prints the public key as hex, making the pair if missing
#   demo_update.sh sign BUILD_DIR FILE...      writes each FILE's signature beside it as FILE.sig
#   demo_update.sh offer BUILD_DIR SERVED PORT publishes the later build brisklet_next as version 5.23,
#                                              with its signed statement beside the archive
set -euo pipefail
build=$2
key="$build/demo-update-key.pem"

case $1 in
  key)
    mkdir -p "$build"
    [ -f "$key" ] || openssl genpkey -algorithm ed25519 -out "$key" 2>/dev/null
    # The raw key is the last 32 bytes of its DER form.
    openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n'
    ;;
  sign)
    shift 2
    for file in "$@"; do
      openssl pkeyutl -sign -rawin -inkey "$key" -in "$file" -out "$file.sig"
    done
    ;;
  offer)
    served=$3 port=$4
    offer="$served/update/briskletnew"
    bash "$(dirname "$0")/../server/release.sh" "$key" "$build/tools/demo/brisklet_next" 5.23 "$offer"
    printf 'latestversion5.23|http://127.0.0.1:%s/update/briskletnew/Brisklet-5.23.zip' "$port" >"$offer/checkversion"
    ;;
esac
