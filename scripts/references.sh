#!/usr/bin/env bash
# The reference pictures of the main screens (tests/reference/, compared by ReferencePictures.*).
#   scripts/references.sh [check]   builds, compares every screen with its reference and writes
#                                   reference | now | difference (red) for each into
#                                   build/reference-diff/; fails when a screen moved
#   scripts/references.sh retake    builds and takes every reference anew (when a change of look
#                                   is meant); commit tests/reference/ with the change
# BUILD_DIR=... for another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
mode=${1:-check}
case "$mode" in
  check|retake) ;;
  *) echo "usage: $0 [check|retake]" >&2; exit 2 ;;
esac
BUILD_DIR="$BUILD_DIR" ./scripts/build.sh >/dev/null
tests="$BUILD_DIR/tests/game/reference_pictures_tests"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ "$mode" = retake ]; then
  ORV_REFERENCE_UPDATE=1 "$tests" --gtest_filter='ReferencePictures.*' --gtest_brief=1
  echo "references taken anew in tests/reference/:"
  git status --short tests/reference/
  exit 0
fi
out="$BUILD_DIR/reference-diff"
rm -rf "$out"
mkdir -p "$out"
status=0
ORV_REFERENCE_OUT="$out" "$tests" --gtest_filter='ReferencePictures.*' --gtest_brief=1 || status=$?
echo "reference | now | difference, one picture a screen: $out/"
ls "$out"
exit $status
