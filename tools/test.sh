#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: tools/test.sh [BUILD_DIR] [extra cmake arguments...]
# BRISKLET_JOBS: parallel jobs for the build and the tests (default: every core)
# BUILD_TARGETS: build only these targets (default: all); CTEST_ARGS: extra ctest arguments
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=${1:-build}
shift || true
jobs=${BRISKLET_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja "$@"
# shellcheck disable=SC2086  # a list of targets
cmake --build "$build" -j "$jobs" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
cd "$build"
# shellcheck disable=SC2086  # a list of arguments
ctest --output-on-failure -j "$jobs" ${CTEST_ARGS:-}
