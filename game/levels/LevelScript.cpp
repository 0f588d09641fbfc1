/*
 * Keeps one level set for the whole program and turns a level definition into blocks on the play
 * field. The folder, the set and the reader of a half-read folder are shared statics; a change of
 * folder empties the last two. loadlevel works in a fixed order of checks, progress, field values,
 * finish timer and blocks, and takes the first and last state of a block from entranceStart and
 * entranceEnd. The blocks it places are the ones returnFieldBlocks later hands back to the pool.
 */
#include "game/levels/LevelScript.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/LevelProgress.h"
#include "game/events/NavigationEvent.h"
#include "game/levels/Level.h"
#include "game/objectpool/SpritePool.h"
#include "game/objects/block.h"
#include "game/screens/Overlay.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/SavedGame.h"

#ifndef ORV_DEFAULT_LEVEL_DIR
#define ORV_DEFAULT_LEVEL_DIR "data/levels"
#endif

namespace orv {

namespace {

using eng::Prop;

std::filesystem::path& folder() {
    static std::filesystem::path dir = ORV_DEFAULT_LEVEL_DIR;
    return dir;
}

std::optional<LevelSet>& loaded() {
    static std::optional<LevelSet> set;
    return set;
}

// The folder being read a few files at a time, until the set is loaded.
std::optional<LevelFolderReader>& reading() {
    static std::optional<LevelFolderReader> reader;
    return reader;
}

void install(LevelSet set) {
    loaded() = std::move(set);
    reading().reset();
    eng::log::info("levels: {} of {} loaded from {}", loaded()->levels.size(), kLevelCount, folder().string());
}

// The finish timer of the run in progress: a new start of any level replaces it, so one run
// sends "finish" once.
eng::Tween& finishTimer() {
    static eng::Tween t;
    return t;
}

void setSize(block* b, double w, double h) {
    b->setWidth(w);
    b->setHeight(h);
}

}  // namespace

void setLevelFolder(const std::filesystem::path& dir) {
    folder() = dir;
    loaded().reset();
    reading().reset();
}

const std::filesystem::path& levelFolder() { return folder(); }

const LevelSet& levels() {
    // A reader begun by readLevelsAhead supplies the set here, so its folder is not started
    // afresh; loadLevelFolder runs when there is none.
    if (!loaded()) install(reading() ? reading()->take() : loadLevelFolder(folder()));
    // The reference points into the shared set, so it must not be kept across setLevelFolder,
    // which destroys that set.
    return *loaded();
}

bool readLevelsAhead(std::size_t files) {
    if (loaded()) return true;
    if (!reading()) reading().emplace(folder());
    if (reading()->readSome(files)) install(reading()->take());
    return loaded().has_value();
}

void setLevels(LevelSet set) {
    loaded() = std::move(set);
    reading().reset();
}

EntranceState entranceStart(const LevelDefinition& def, const BlockEntry& e) {
    EntranceState s;
    // Hidden blocks grow on their own centre whatever the level's style. For other GrowIn blocks
    // e.start moves the first position; half a block is added to it because the pivot is centred.
    if (e.hidden || def.entrance == EntranceStyle::GrowIn) {
        s.centred = true;
        if (!e.hidden && e.start) {
            s.x = e.start->x + kBlockHalfWidth;
            s.y = e.start->y + kBlockHalfHeight;
        } else {
            s.x = e.centreX();
            s.y = e.centreY();
        }
        return s;  // size 0
    }
    s.x = kEntranceStart.x;
    s.y = kEntranceStart.y;
    // With a scale of 3 the block starts at three times the size entranceEnd gives it.
    const int scale = def.startScaleOf(e);
    s.width = kBlockWidth * scale;
    s.height = kBlockHeight * scale;
    return s;
}

EntranceState entranceEnd(const LevelDefinition& def, const BlockEntry& e) {
    EntranceState s;
    s.width = kBlockWidth;
    s.height = kBlockHeight;
    if (e.hidden || def.entrance == EntranceStyle::GrowIn) {
        s.centred = true;
        s.x = e.centreX();
        s.y = e.centreY();
    } else {
        s.x = e.x;
        s.y = e.y;
    }
    return s;
}

int returnFieldBlocks(PlayField& field) {
    const std::vector<block*> placed = field.blocks().takeAll();
    SpritePool* pool = field.blocks().pool();
    int n = 0;
    // The last placed goes back first. When A, B, C are returned as C, B, A, the pool's stack has
    // A on top, so the next level draws them in the same order again.
    for (int i = static_cast<int>(placed.size()) - 1; i >= 0; --i) {
        block* b = placed[static_cast<std::size_t>(i)];
        if (!b) continue;
        // Stopped before the size is set, or a running entrance would go on resizing a block
        // already in the pool.
        eng::killTweensOf(b);
        setSize(b, 0, 0);
        if (pool && pool->returnSprite(b)) ++n;
    }
    return n;
}

LoadResult loadlevel(const LevelDefinition& def, Level& parent) {
    PlayField& field = parent.field();
    auto& m = ingamemenuscreens::state;
    const int N = def.levelnumber;

    // The field must be empty: whatever is still on it goes back first (left there, it stood among
    // the new level's blocks and the pool ran short).
    if (field.blocks().any()) {
        const int back = returnFieldBlocks(field);
        eng::log::info("level {}: {} blocks still on the field went back to the pool", N, back);
    }
    SpritePool* pool = field.blocks().pool();
    if (!pool) {
        eng::log::error("level {} refused: the play field has no block pool", N);
        return LoadResult::Refused;
    }
    const int needed = static_cast<int>(def.entries.size());
    // Checked after the old blocks went back, so they count as free, and before progress or the
    // timer is touched: 12 entries with 10 free leave both as they were.
    if (needed > pool->counter()) {
        eng::log::error("level {} refused: it has {} blocks and the pool only {} free", N, needed, pool->counter());
        return LoadResult::Refused;
    }
    // Comes after the refusals, so a refused level leaves the earlier run's timer alone, and
    // before the tutorial gate, so that path stops it too.
    finishTimer().kill();

    // Progress and world.
    Savegame& so = SavedGame::so();
    LevelProgress(so).started(N, def.worldraise);

    // The level's texts and its play-field values; the movement tutorial comes first on a first
    // play of level 1.
    const bool tutorial = def.tutorialgate && m.tutorialcheck <= 3 && so.thelevel() <= 1;
    field.startLevel(def, tutorial ? LevelOpening::MovementTutorial : LevelOpening::Play);
    if (tutorial) {
        navigate(&parent, "tutAni");
        return LoadResult::Tutorial;
    }

    // The finish timer.
    auto onFinish = [ref = parent.weakRef()] {
        if (auto* l = dynamic_cast<Level*>(ref.get())) l->finish();
    };
    // If onOverlay returns false, a tween of 0 seconds with no properties, set on the level
    // itself, carries the same delay and callback.
    if (!field.onOverlay(&Overlay::levelTitleTimer, def.finishdelay, onFinish, finishTimer()))
        finishTimer() = eng::tweenTo(&parent, 0, {}, {.delay = def.finishdelay, .onComplete = onFinish});

    // The blocks.
    const eng::Ease ease = def.entrance == EntranceStyle::SlideIn  ? eng::ease::quadOut
                           : def.entrance == EntranceStyle::GrowIn ? eng::ease::backInOut
                                                                   : eng::ease::backOut;
    for (const BlockEntry& e : def.entries) {
        block* b = pool->getSpriteAs<block>();
        if (!b) {
            eng::log::error("level {}: the pool gave no block ({})", N, pool->lastError());
            break;
        }
        parent.addChild(b);
        const EntranceState from = entranceStart(def, e);
        const EntranceState to = entranceEnd(def, e);
        eng::killTweensOf(b);  // nothing of its last level (a dim, a lock's fade) goes on
        b->setAlpha(1);
        // Set in both cases, because a pooled block can still have the pivot of its last level.
        // The centre is 164 / 2 = 82 in the block's unscaled units.
        if (from.centred) b->setPivot(block::kArea / 2, block::kArea / 2);
        else b->setPivot(0, 0);
        b->setPosition(from.x, from.y);
        setSize(b, from.width, from.height);
        b->changeTexture(kindCode(e.kind));
        if (e.hidden) {
            // The start and landed positions are the same centre here, so only the size is
            // tweened.
            eng::tweenTo(b, kEntranceSeconds, {{Prop::Width, to.width}, {Prop::Height, to.height}},
                         {.delay = e.delay, .ease = eng::ease::backInOut});
        } else if (def.entrance == EntranceStyle::SlideIn) {
            eng::tweenTo(b, kEntranceSeconds, {{Prop::X, to.x}, {Prop::Y, to.y}}, {.delay = e.delay, .ease = ease});
        } else {
            eng::tweenTo(b, kEntranceSeconds,
                         {{Prop::X, to.x}, {Prop::Y, to.y}, {Prop::Width, to.width}, {Prop::Height, to.height}},
                         {.delay = e.delay, .ease = ease});
        }
        // returnFieldBlocks works from this list, so a block left out of it would not go back to
        // the pool.
        field.blocks().place(b);
    }
    return LoadResult::Placed;
}

}  // namespace orv
