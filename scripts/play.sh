#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
exec ./build/app/orvellion "$@"
