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
  # die_after_fork=0: the kill loops and the two-game cases fork a player from a process whose
  # storage writer runs; a fork waits until the writer is between two pieces of work, so the
  # child inherits no lock a job held and may start a writer of its own.
  export TSAN_OPTIONS="die_after_fork=0 suppressions=$PWD/scripts/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
fi
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
