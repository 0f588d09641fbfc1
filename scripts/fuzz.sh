#!/usr/bin/env bash
# Fuzzes one target with libFuzzer for a while:
#   scripts/fuzz.sh TARGET SECONDS      TARGET: level_file, save_record or picture
# Installs clang when it is missing (through the setup script), builds the target with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/ (BUILD_DIR=... for another
# folder) and runs it from its seed corpus fuzz/corpus/TARGET. New inputs go to
# BUILD_DIR/corpus-TARGET, a crash to BUILD_DIR/crash-TARGET-*: copy a crash that is mended into
# fuzz/corpus/TARGET, so that every run of the suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-}
seconds=${2:-60}
case "$target" in
  level_file|save_record|picture) ;;
  *) echo "usage: scripts/fuzz.sh level_file|save_record|picture SECONDS" >&2; exit 2 ;;
esac
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz: SECONDS must be a whole number, not '$seconds'" >&2
  exit 2
fi
./scripts/setup.sh --fuzz
BUILD_DIR=${BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON \
  -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target "fuzz_$target" -j"$(nproc)"
work="$BUILD_DIR/corpus-$target"
mkdir -p "$work"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="$BUILD_DIR/crash-$target-" \
  "$work" "fuzz/corpus/$target"
