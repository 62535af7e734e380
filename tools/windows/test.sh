#!/usr/bin/env bash
# Runs the Windows build's tests (tools/windows/build.sh writes it) under
# Wine: the core's tests, label unit.
# Usage: tools/windows/test.sh [extra ctest arguments...]
# BRISKLET_JOBS: tests run at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/../../build-windows"
ctest --output-on-failure -L unit -j "${BRISKLET_JOBS:-$(nproc)}" "$@"
