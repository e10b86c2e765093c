#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer build, and runs every test in
# both, with a short run of every reader fuzz target in between. The last line is ctest's summary
# of the sanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== layer check"
scripts/check_layers.sh

echo "== release build and tests"
scripts/build.sh release
ctest --preset release -j "$jobs"

echo "== the desktop program under a virtual X server (screenshots in build/release/xvfb-screenshots)"
timeout 120 tests/xvfb/desktop_test.sh build/release
timeout 120 tests/xvfb/interaction_test.sh build/release
timeout 180 tests/xvfb/shell_test.sh build/release

echo "== reader fuzz targets, 20 s each (longer runs: docs/fuzzing.md)"
scripts/fuzz.sh 20

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
scripts/build.sh asan
ctest --preset asan -j "$jobs"
