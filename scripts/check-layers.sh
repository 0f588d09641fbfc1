#!/usr/bin/env bash
# Fails when a source file includes across a layer it must not. The layers, from the bottom:
# engine/ (our platform: the only place SDL is included), services/, game/, app/; a layer
# includes only from the layers below it, and only tools/assetgen includes from tools/.
#   scripts/check-layers.sh [ROOT]    (ROOT: the source tree, by default this one)
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
failed=0

# rule <folder> <what may not be included (an extended regex after the include's opening quote
# or bracket)> <why>
rule() {
    [ -d "$1" ] || return 0
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$1")
    if [ -n "$hits" ]; then
        echo "$3:"
        echo "$hits"
        failed=1
    fi
}

rule game 'SDL' "game/ reaches the platform only through engine/ (no SDL header)"
rule services 'SDL' "services/ reaches the platform only through engine/ (no SDL header)"
rule app 'SDL' "app/ reaches the platform only through engine/ (no SDL header)"
rule engine 'game/|app/|services/' "engine/ knows nothing of the services, the game or the app"
rule services 'game/|app/' "services/ knows nothing of the game or the app"
rule game 'app/|tools/' "game/ includes nothing from app/ or tools/ (shared asset names: assetnames/)"

if [ "$failed" -eq 0 ]; then
    echo "layers: every include keeps to its layer"
fi
exit "$failed"
