#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Fails when any test fails.
# Arguments go to ctest (e.g. -L whole, -E name); JOBS=n runs n at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ "${TSAN:-OFF}" = ON ]; then
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
fi
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
