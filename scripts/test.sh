#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
