#!/usr/bin/env bash
# Fails when a source file includes across a layer it must not. The layers, from the bottom:
# engine/ (our platform: the only place SDL is included), services/, game/, app/; a layer
# includes only from the layers below it, and only tools/assetgen includes from tools/.
# Inside game/, the floors from the bottom: the game's model (objects/, objectpool/, events/, the
# save record, the purchases, a level's progress, the booster and pack tables); the screens'
# shared root (game/screens/*.h, *.cpp: the faces Game hands the screens, such as the play field,
# the overlay and the close button); the screen folders, themselves floors from the bottom:
# shell/, menu/, economy/, overlay/, play/ (each includes only the folders below it); levels/
# beside them; then Game. A folder keeps its places and helpers to itself.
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

# The same for a list of files: rule_files <what may not be included> <why> <file>...
rule_files() {
    local what=$1 why=$2 hits
    shift 2
    hits=$(grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($what)" "$@" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$why:"
        echo "$hits"
        failed=1
    fi
}

screens='game/screens/|game/levels/LevelScript|game/Game\.h|game/Routes'
for model in game/objects game/objectpool game/events; do
    rule "$model" "$screens" "the game's model knows nothing of the screens, the level scripts or Game"
done
rule_files "$screens" "the game's model knows nothing of the screens, the level scripts or Game" \
    game/Savegame.* game/Purchases.* game/LevelProgress.* game/Boosters.h game/DiamondPacks.h
rule_files 'game/screens/(play|overlay|economy|menu|shell)/' \
    "the screens' shared root includes no screen folder" game/screens/*.h game/screens/*.cpp
# The screen folders, from the bottom. A lower folder never includes a higher one: what it needs
# from above (the close button's panels, the count on show, the end of loading) Game hands it as
# a face in the shared root, a member or a callback, so each folder builds and reads on the ones
# below it alone.
floors=(shell menu economy overlay play)
for ((i = 0; i < ${#floors[@]} - 1; i++)); do
    above=$(IFS='|'; echo "${floors[*]:i+1}")
    rule "game/screens/${floors[i]}" "game/screens/($above)/" \
        "game/screens/${floors[i]}/ includes no screen folder above it (${above//|/, })"
done

# A folder's own parts: its places, its helpers, the collision tables.
for part in play/Collision.h play/FieldObjects.h play/BallLooks.h overlay/OverlayParts.h \
    economy/EconomyLayout.h economy/EconomyParts.h menu/MenuLayout.h; do
    folder=${part%%/*}
    hits=$(grep -rlE --include='*.h' --include='*.cpp' "#[[:space:]]*include[[:space:]]*\"game/screens/$part\"" game app 2>/dev/null |
        grep -v "^game/screens/$folder/")
    if [ -n "$hits" ]; then
        echo "game/screens/$part is $folder/'s own; included from outside it:"
        echo "$hits"
        failed=1
    fi
done

if [ "$failed" -eq 0 ]; then
    echo "layers: every include keeps to its layer"
fi
exit "$failed"
