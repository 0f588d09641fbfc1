#!/usr/bin/env bash
# Fails when a C++ file of the repository is not laid out as .clang-format says, naming each file
# and the first lines that differ. Format a file with `clang-format-14 -i FILE`, or the lines a
# change touches with `git diff -U0 | clang-format-diff-14 -p1 -i`. Files under a folder named
# `unformatted` are the check's own fixtures and are left out.
#   scripts/check-format.sh [ROOT]    (ROOT: the source tree, by default this one)
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
# One version of the tool: another lays some lines out otherwise.
tool=clang-format-14
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "no $tool on this machine (scripts/setup.sh installs it)"
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '^build' | grep -v '/unformatted/')
else
    mapfile -t files < <(find . -name '*.cpp' -o -name '*.h' | grep -v '/build' | grep -v '/unformatted/')
fi
failed=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! out=$("$tool" --style=file "$f" | diff -u "$f" - 2>&1); then
        echo "$f is not formatted:"
        echo "$out" | sed -n '3,14p'
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "every file is formatted (${#files[@]} files)"
exit $failed
