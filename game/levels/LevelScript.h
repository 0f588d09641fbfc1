#pragma once
// Starting a level from its data: the progress and world raise, the texts, the play field's
// level values, the level-1 tutorial gate, the blocks taken from the pool with the level's
// entrance, and the finish timer that sends "finish".
//
// The level data (data/levels) is read once, on first use of levels(); the app may point
// the folder elsewhere with setLevelFolder before that.

#include <filesystem>

#include "game/levels/LevelDefinition.h"
#include "game/levels/LevelLoader.h"

namespace orv {

class Level;
class PlayField;
class block;

// The folder of the level files (the build's data/levels by default). Setting it drops a set
// already loaded, so the next levels() reads the new folder.
void setLevelFolder(const std::filesystem::path& dir);
const std::filesystem::path& levelFolder();
// The level set, read and checked on first use; broken levels are logged and left out.
const LevelSet& levels();
// Reads up to that many more level files ahead of the first use; true once the set is loaded.
bool readLevelsAhead(std::size_t files);
// Puts a set in place of the loaded one (tools and tests).
void setLevels(LevelSet set);

// What a call of loadlevel did.
enum class LoadResult {
    Placed,    // values set, blocks placed, finish timer running
    Tutorial,  // level 1's tutorial gate held: "tutAni" sent, no block placed
    Refused,   // more entries than free blocks, or no play field: nothing changed
};

// The entrance's start state and landed state of one entry, in the block's parent's space.
// Position refers to the pivot: pivot (0, 0) is the top-left corner, (82, 82) the centre.
struct EntranceState {
    double x = 0, y = 0;
    double width = 0, height = 0;
    bool centred = false;
};
EntranceState entranceStart(const LevelDefinition& def, const BlockEntry& e);
EntranceState entranceEnd(const LevelDefinition& def, const BlockEntry& e);

// Starts level `def` with `parent` as the parent of its blocks and the sender of its ids.
// Blocks still on the field go back to the pool first; a level with more entries than free
// blocks is refused (logged) and nothing else changes.
LoadResult loadlevel(const LevelDefinition& def, Level& parent);

// Gives every block placed on the field back to its pool at once (size 0, tweens stopped) and
// empties the list. Returns how many went back.
int returnFieldBlocks(PlayField& field);

}  // namespace orv
