#!/usr/bin/env bash
# Configures and builds the project into build/ (Release by default; BUILD_TYPE=Debug to change,
# SANITIZE=ON for AddressSanitizer + UndefinedBehaviorSanitizer, TSAN=ON for ThreadSanitizer;
# JOBS=n builds n at a time, all the cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The asset generator runs at build time: under ThreadSanitizer it needs the suppressions too.
if [ "${TSAN:-OFF}" = ON ]; then
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
fi
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  -DORV_SANITIZE="${SANITIZE:-OFF}" \
  -DORV_TSAN="${TSAN:-OFF}" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"
