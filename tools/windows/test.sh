#!/usr/bin/env bash
# Runs the Windows build's tests (tools/windows/build.sh writes it) under
# Wine: the core's tests, label unit, and the toolkit's and the window
# tests, label gui, whose real windows need a display: a virtual one of their own.
# Usage: tools/windows/test.sh [extra ctest arguments...] (-L unit: the core's alone)
# BRISKLET_JOBS: tests run at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/xvfb.sh
wine_folder=$PWD/build-windows/wine
export WINEPREFIX=$wine_folder/prefix
quietly() { "$@" </dev/null >/dev/null 2>&1; }

start_xvfb
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb"' EXIT
# One Wine server and Wine's own programs for the whole run, started apart
# from the tests: started by a test's program, they would keep that test's
# output open, and so the test running, until the last test had ended. The
# first program sets the build's Wine folder up; its server is let go first.
quietly bash tools/windows/wine_run.sh "$wine_folder" wineboot
wineserver -w
quietly wineserver -p
quietly bash tools/windows/wine_run.sh "$wine_folder" wineboot

cd build-windows
ctest --output-on-failure -L 'unit|gui' -j "${BRISKLET_JOBS:-$(nproc)}" "$@"
