#!/usr/bin/env bash
# Runs the Windows build's tests (tools/windows/build.sh writes it) under
# Wine: the core's tests, label unit, and the toolkit's and the window
# tests, label gui, whose real windows need a display: a virtual one of their own.
# Usage: tools/windows/test.sh [extra ctest arguments...] (-L unit: the core's alone)
# BRISKLET_JOBS: tests run at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/xvfb.sh
start_xvfb
trap 'kill "$xvfb"' EXIT
cd build-windows
ctest --output-on-failure -L 'unit|gui' -j "${BRISKLET_JOBS:-$(nproc)}" "$@"
