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
# One file: its first differing lines when it is not formatted (run side by side below).
check_one() {
    [ -f "$2" ] || return 0
    local out
    if ! out=$("$1" --style=file "$2" | diff -u "$2" - 2>&1); then
        echo "$2 is not formatted:"
        echo "$out" | sed -n '3,14p'
    fi
}
export -f check_one
report=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 8 -P "$(nproc)" bash -c 'for f in "${@:2}"; do check_one "$1" "$f"; done' _ "$tool")
if [ -n "$report" ]; then
    echo "$report"
    exit 1
fi
echo "every file is formatted (${#files[@]} files)"
exit 0
