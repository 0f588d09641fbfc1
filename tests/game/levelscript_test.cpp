// Starting a level from its data: entrances, the finish timer, progress and world, the
// tutorial gate, and the field handed over clean.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Router.h"
#include "game/Savegame.h"
#include "game/levels/Level.h"
#include "game/levels/LevelScript.h"
#include "game/screens/shell/SavedGame.h"
#include "tests/game/ingame_fixture.h"

namespace orv::test {
namespace {

// Tests count time in frames of 1/30 s. Checks near a delay leave one or two frames of room, since
// an event can only show up on a frame.
constexpr double kFrame = 1.0 / 30.0;
constexpr double kEps = 1e-6;

class LevelStart : public PlayField {
protected:
    void SetUp() override {
        PlayField::SetUp();
        auto& m = ingamemenuscreens::state;
        // The title starts at x 313.2 on purpose: the entrance test expects 321.2 after a start,
        // so that check passes only if the x was really changed. The y of -387.6 must stay as it
        // is.
        overlayParts().leveltext = std::make_unique<eng::TextField>(160.9, 60.9, "Level 1");
        overlayParts().leveltext->setPosition(313.2, -387.6);
        stage->addChild(overlayParts().leveltext.get());
        // the movement tutorial is over unless a test says otherwise
        m.tutorialcheck = 4;
        // Counts the queued saves. The lambda captures this fixture, so TearDown has to clear the
        // handler before the fixture is gone.
        Savegame::queueHandler = [this](Savegame&) { ++saves; };
        ASSERT_FALSE(levels().levels.empty()) << "no level data in " << levelFolder();
    }

    void TearDown() override {
        Savegame::queueHandler = nullptr;
        // The levels were built with a reference to the field and hang on the stage, so they are
        // dropped while the base fixture still stands.
        levelObjects.clear();
        PlayField::TearDown();
    }

    // The level object of level n, on the stage (made once per test).
    Level& level(int n) {
        for (auto& l : levelObjects)
            if (l->number() == n) return *l;
        // The vector holds pointers, so a Level& given out earlier stays valid when another level
        // is added and the vector grows.
        levelObjects.push_back(std::make_unique<Level>(n, *field));
        stage->addChild(levelObjects.back().get());
        return *levelObjects.back();
    }

    // Callers must pass a level that is in the loaded set, because the result is a reference.
    const LevelDefinition& def(int n) {
        const LevelDefinition* d = levels().find(n);
        EXPECT_NE(d, nullptr) << "level " << n;
        return *d;
    }

    // Goes straight to loadlevel so that a test can see the LoadResult. The level object is made
    // on first use.
    LoadResult start(int n) { return loadlevel(def(n), level(n)); }

    // Runs frames until `seconds` have passed since the start of the test's clock.
    void runTo(double seconds) {
        // Half a frame of slack absorbs the rounding of summed thirtieths: runTo(4) stops after
        // 120 frames even if the sum ends a hair under 4. The time is absolute, so a time already
        // passed runs nothing.
        while (elapsed + kFrame / 2 < seconds) {
            frames(1);
            elapsed += kFrame;
        }
    }

    int saves = 0;
    // Not reset by start(), so a test that starts a second level must add the time already run to
    // its delays.
    double elapsed = 0;
    // Owns the levels; the stage is only given plain pointers to them.
    std::vector<std::unique_ptr<Level>> levelObjects;
};

// ---- the entrances ----

struct EntranceCase {
    int level;
    const char* what;
};

class Entrances : public LevelStart, public ::testing::WithParamInterface<EntranceCase> {};

// Every block: its kind, its start state before its delay, its landed place and size once its
// entrance has run; the pool's count; "finish" once, at the finish delay.
TEST_P(Entrances, EveryBlockStartsAndLandsAsItsEntryTells) {
    const LevelDefinition& d = def(GetParam().level);
    const int n = static_cast<int>(d.entries.size());
    // The checks before the frame loop run with no frame stepped, so they see what the start
    // itself set up.
    ASSERT_EQ(start(d.levelnumber), LoadResult::Placed);

    auto& f = test::run();
    // An ASSERT, because the loops below index the blocks by entry number. The pool holds 144
    // blocks in all, so its counter must have dropped by one for each entry.
    ASSERT_EQ(static_cast<int>(f.blocks.size()), n);
    EXPECT_EQ(f.pool->counter(), 144 - n);

    // The start state, at once.
    for (int i = 0; i < n; ++i) {
        const BlockEntry& e = d.entries[static_cast<std::size_t>(i)];
        block* b = f.blocks[static_cast<std::size_t>(i)];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(b->currentFrame, kindCode(e.kind));
        EXPECT_EQ(b->parent(), &level(d.levelnumber));
        EXPECT_EQ(level(d.levelnumber).getChildIndex(b), i);  // list order is drawing order
        // Blocks that grow, which means hidden ones in any style and all blocks of a grow-in
        // level, are held by their centre and begin at size 0. The others keep their pivot at the
        // top left and wait at one shared place, (354, 494).
        const bool centred = e.hidden || d.entrance == EntranceStyle::GrowIn;
        EXPECT_NEAR(b->pivotX(), centred ? 82 : 0, kEps);
        EXPECT_NEAR(b->pivotY(), centred ? 82 : 0, kEps);
        if (centred) {
            // A start cell is given by its top-left corner, so half a block is added to reach the
            // centre. A hidden entry's start cell is ignored, and an entry without one grows at
            // its own centre.
            const double sx = e.start && !e.hidden ? e.start->x + kBlockHalfWidth : e.centreX();
            const double sy = e.start && !e.hidden ? e.start->y + kBlockHalfHeight : e.centreY();
            EXPECT_NEAR(b->x(), sx, kEps);
            EXPECT_NEAR(b->y(), sy, kEps);
            EXPECT_NEAR(b->width(), 0, kEps);
            EXPECT_NEAR(b->height(), 0, kEps);
        } else {
            // Only fly-in enlarges the waiting block. With a startscale of 2 a coloured block
            // waits at 131.4 by 63.2, while a grey one in the same level is still three times the
            // size, 197.1 by 94.8.
            const int scale = d.entrance == EntranceStyle::FlyIn ? (e.kind == BlockKind::Grey ? 3 : d.startscale) : 1;
            EXPECT_NEAR(b->x(), 354, kEps);
            EXPECT_NEAR(b->y(), 494, kEps);
            EXPECT_NEAR(b->width(), 65.7 * scale, kEps);
            EXPECT_NEAR(b->height(), 31.6 * scale, kEps);
        }
    }

    // Frame by frame: waiting before the delay, landed after delay + 0.4 s.
    std::vector<bool> landedSeen(static_cast<std::size_t>(n), false);
    int finishesBefore = 0;
    // The extra 0.2 s is six frames, more than the two-frame margin of the landing check, so the
    // block with the largest delay is still judged before the loop ends.
    while (elapsed < d.largestDelay() + kEntranceSeconds + 0.2) {
        runTo(elapsed + kFrame);
        // Keeps the last count read more than two frames ahead of the finish delay; the check for
        // 0 after the loop then proves that no finish came early.
        if (elapsed < d.finishdelay - 2 * kFrame) finishesBefore = sent("finish");
        for (int i = 0; i < n; ++i) {
            const BlockEntry& e = d.entries[static_cast<std::size_t>(i)];
            block* b = f.blocks[static_cast<std::size_t>(i)];
            // Frames close to a change are not judged. With a delay of 1 s, waiting is checked
            // while t is below about 0.967 and landing from the first frame after about 1.467.
            if (elapsed < e.delay - kFrame) {
                if (!e.hidden && d.entrance != EntranceStyle::GrowIn) {
                    ASSERT_NEAR(b->x(), 354, kEps) << "entry " << i << " moved before its delay, t=" << elapsed;
                } else {
                    ASSERT_NEAR(b->width(), 0, kEps) << "entry " << i << " grew before its delay, t=" << elapsed;
                }
            } else if (elapsed > e.delay + kEntranceSeconds + 2 * kFrame && !landedSeen[static_cast<std::size_t>(i)]) {
                // Each block is measured once, at its first frame past the margin. The flags are
                // checked after the loop, so a block that was never measured fails the test.
                landedSeen[static_cast<std::size_t>(i)] = true;
                SCOPED_TRACE("entry " + std::to_string(i) + " at t=" + std::to_string(elapsed));
                // Stage bounds do not depend on the pivot, so grown and slid blocks can be
                // measured alike. What differs is the data: x and y of a hidden entry are its
                // centre, those of the others the top-left corner.
                eng::Rect r = b->boundsInStage();
                EXPECT_NEAR(r.width, 65.7, kEps);
                EXPECT_NEAR(r.height, 31.6, kEps);
                if (e.hidden) {
                    EXPECT_NEAR(r.x + r.width / 2, e.x, kEps);
                    EXPECT_NEAR(r.y + r.height / 2, e.y, kEps);
                } else {
                    EXPECT_NEAR(r.x, e.x, kEps);
                    EXPECT_NEAR(r.y, e.y, kEps);
                }
            }
        }
    }
    for (int i = 0; i < n; ++i) EXPECT_TRUE(landedSeen[static_cast<std::size_t>(i)]) << "entry " << i;
    EXPECT_EQ(finishesBefore, 0);
    EXPECT_EQ(sent("finish"), 1);
    runTo(elapsed + 3);
    EXPECT_EQ(sent("finish"), 1) << "the finish timer fires once";
    // the panel's title waits where the panel slides it from
    EXPECT_NEAR(overlayParts().leveltext->x(), 321.2, kEps);
    EXPECT_NEAR(overlayParts().leveltext->y(), -387.6, kEps);
}

// Test names are built from the level number alone, and gtest wants them unique, so a level can
// stand in this list only once.
INSTANTIATE_TEST_SUITE_P(Styles, Entrances,
                         ::testing::Values(EntranceCase{1, "slide-in"}, EntranceCase{6, "slide-in, hidden grey"},
                                           EntranceCase{20, "grow-in, a start cell"},
                                           EntranceCase{27, "grow-in, hidden grey"}, EntranceCase{31, "fly-in 3x"},
                                           EntranceCase{32, "fly-in 2x"},
                                           EntranceCase{48, "fly-in, hidden grey, shortest finish"},
                                           EntranceCase{19, "the largest level"}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

TEST_F(LevelStart, FinishComesAtTheFinishDelayNotBefore) {
    const LevelDefinition& d = def(3);  // finish before the last block lands
    start(3);
    // Two frames on either side of the delay pin the finish to a window of about 0.13 s.
    runTo(d.finishdelay - 2 * kFrame);
    EXPECT_EQ(sent("finish"), 0);
    runTo(d.finishdelay + 2 * kFrame);
    EXPECT_EQ(sent("finish"), 1);
}

// ---- values ----

TEST_F(LevelStart, TheLevelSetsItsTextsAndThePlayFieldValues) {
    auto& f = test::run();
    ASSERT_TRUE(orv::test::hud().levelnum);
    // The three levels start one after another on the same field, so the second and third also
    // have to replace the blocks of the one before.
    for (int n : {9, 16, 45}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelDefinition& d = def(n);
        f.timebonusnumber = 0;  // as InGame.initialize leaves it
        // Stale values are planted before each start, so the zeros expected below can only come
        // from the start itself.
        f.key = 1;
        f.switchnum = 1;
        f.incscore = orv::ScoreCountUp::Plus200;
        f.levelscorecount = 500;
        f.levelscorecountinc = 450;
        // Cleared here because level 9, the first in the list, leaves it at 1, and the other two
        // are expected to show 0.
        f.keynumber = 0;
        ASSERT_EQ(start(n), LoadResult::Placed);
        EXPECT_EQ(orv::test::hud().levelnum->text(), std::to_string(n));
        EXPECT_EQ(overlayParts().leveltext->text(), "Level " + std::to_string(n));
        EXPECT_EQ(f.timebonusnumber, 10800);
        EXPECT_EQ(f.key, 0);
        EXPECT_EQ(f.switchnum, 0);
        EXPECT_EQ(f.incscore, orv::ScoreCountUp::None);
        EXPECT_EQ(f.levelscorecount, 0);
        EXPECT_EQ(f.levelscorecountinc, 0);
        // The play field counts levels from zero: level 9 is stored as 8.
        EXPECT_EQ(f.Level, n - 1);
        EXPECT_EQ(f.colourblocknumber, d.colourblocks);
        EXPECT_EQ(f.diamondblocknumber, d.diamondblocks);
        EXPECT_EQ(f.slockblocknumber, d.slockblocks);
        EXPECT_EQ(f.keynumber, n == 9 ? 1 : 0);
    }
}

struct ProgressCase {
    int level;
    int before;
    int after;
};

class Progress : public LevelStart, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, TheHighestLevelRisesOnlyFromTheLevelBelow) {
    const auto& p = GetParam();
    // With the world already at 4, levels 16, 31 and 46 have no world to raise and so queue no
    // save of their own, which would spoil the count of 0 below.
    SavedGame::so().set_theworld(4);
    SavedGame::so().set_thelevel(p.before);
    start(p.level);
    EXPECT_EQ(SavedGame::so().thelevel(), p.after);
    EXPECT_EQ(saves, 0) << "the progress raise queues no save";
}

// Every level, from the highest level two below it, one below it, at it and one above it (and, for
// level 2, from 0 and 1): level 1 raises nothing, level 2 raises anything below 2 to 2, every
// other level N raises exactly N - 1 to N.
std::vector<ProgressCase> everyLevelsRaise() {
    std::vector<ProgressCase> cases;
    for (int n = 1; n <= kLevelCount; ++n) {
        for (int before : {n - 2, n - 1, n, n + 1}) {
            // Only level 1 gives a negative value here, -1, which is no real progress.
            if (before < 0) continue;
            // For level 5, progress of 3, 4, 5 and 6 becomes 3, 5, 5 and 6. For level 2, 0 and 1
            // both become 2, while 3 stays 3.
            const int after = n == 1 ? before : (n == 2 ? std::max(before, 2) : (before == n - 1 ? n : before));
            cases.push_back({n, before, after});
        }
        // Level 2 takes the larger value instead of looking for an exact match, so progress far
        // above it is tried as well: it must not be pulled down.
        if (n == 2) cases.push_back({2, 9, 9});
    }
    return cases;
}

// Both numbers go into the name, since each level appears with several starting values.
INSTANTIATE_TEST_SUITE_P(EveryLevel, Progress, ::testing::ValuesIn(everyLevelsRaise()),
                         [](const ::testing::TestParamInfo<ProgressCase>& p) {
                             return "Level" + std::to_string(p.param.level) + "From" + std::to_string(p.param.before);
                         });

// before and after are values of theworld; saves is how often the queue handler must have run.
struct WorldCase {
    int level;
    double before;
    double after;
    int saves;
};

class WorldRaise : public LevelStart, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(WorldRaise, TheLevelsThatOpenAWorldRaiseItAndSave) {
    const auto& p = GetParam();
    SavedGame::so().set_theworld(p.before);
    start(p.level);
    EXPECT_EQ(SavedGame::so().theworld(), p.after);
    EXPECT_EQ(saves, p.saves);
}

// Levels 16, 31 and 46 lift the world to at least 2, 3 and 4. A world may be skipped, as from 1
// straight to 3, and that still queues one save. Levels 15 and 17 show that the neighbours change
// nothing.
INSTANTIATE_TEST_SUITE_P(Worlds, WorldRaise,
                         ::testing::Values(WorldCase{16, 1, 2, 1}, WorldCase{16, 2, 2, 0}, WorldCase{16, 4, 4, 0},
                                           WorldCase{31, 1, 3, 1}, WorldCase{31, 3, 3, 0}, WorldCase{46, 3, 4, 1},
                                           WorldCase{46, 4, 4, 0}, WorldCase{15, 1, 1, 0}, WorldCase{17, 1, 1, 0}));

// ---- the level-1 tutorial gate ----

struct GateCase {
    double tutorialcheck;
    int thelevel;
    bool gate;
};

class TutorialGate : public LevelStart, public ::testing::WithParamInterface<GateCase> {};

TEST_P(TutorialGate, AFirstPlayOfLevelOneRunsTheTutorialOnAnEmptyField) {
    const auto& p = GetParam();
    // Replaces the 4 from SetUp, and has to be set before the start, which chooses between
    // tutorial and level.
    ingamemenuscreens::state.tutorialcheck = p.tutorialcheck;
    SavedGame::so().set_thelevel(p.thelevel);
    const LoadResult r = start(1);
    auto& f = test::run();
    EXPECT_EQ(orv::test::hud().levelnum->text(), "1");
    EXPECT_EQ(SavedGame::so().thelevel(), p.thelevel);
    // Long enough for level 1 to send its finish, so a count of 0 in the tutorial case means that
    // no timer was set.
    runTo(6);
    if (p.gate) {
        EXPECT_EQ(r, LoadResult::Tutorial);
        EXPECT_EQ(f.colourblocknumber, 1);
        EXPECT_EQ(sent("tutAni"), 1);
        EXPECT_TRUE(f.blocks.empty());
        EXPECT_EQ(f.pool->counter(), 144);
        EXPECT_EQ(sent("finish"), 0);
    } else {
        EXPECT_EQ(r, LoadResult::Placed);
        EXPECT_EQ(f.colourblocknumber, 28);
        EXPECT_EQ(sent("tutAni"), 0);
        EXPECT_EQ(f.blocks.size(), 40u);
        EXPECT_EQ(sent("finish"), 1);
    }
}

// The gate needs both a low tutorialcheck and a low thelevel. 3 and 1 are the highest values here
// that open it; each closed case breaks just one of the two conditions.
INSTANTIATE_TEST_SUITE_P(Gate, TutorialGate,
                         ::testing::Values(GateCase{0, 0, true}, GateCase{3, 1, true}, GateCase{4, 0, false},
                                           GateCase{0, 2, false}, GateCase{7, 1, false}));

// ---- the field handed over clean ----

TEST_F(LevelStart, ALevelWithMoreEntriesThanFreeBlocksIsRefused) {
    auto& f = test::run();
    // blocks taken from the pool that are not on the field (so nothing can give them back)
    for (int i = 0; i < 40; ++i) ASSERT_NE(f.pool->getSprite(), nullptr);
    ASSERT_EQ(f.pool->counter(), 104);
    // Guards the premise: if the level data shrank to 104 entries or fewer, the start would fit
    // and the test would prove nothing.
    ASSERT_GT(def(19).entries.size(), 104u);
    // 18 is the one value that a start of level 19 would raise, so finding it unchanged shows that
    // a refused start leaves progress alone. The 3 in f.Level does the same for the play field,
    // where a start would write 18.
    SavedGame::so().set_thelevel(18);
    f.Level = 3;
    EXPECT_EQ(start(19), LoadResult::Refused);
    runTo(9);
    EXPECT_EQ(f.pool->counter(), 104);
    EXPECT_TRUE(f.blocks.empty());
    EXPECT_EQ(SavedGame::so().thelevel(), 18);
    EXPECT_EQ(f.Level, 3);
    EXPECT_EQ(sent("finish"), 0);
    EXPECT_EQ(level(19).numChildren(), 0);
    // a level that fits still starts
    EXPECT_EQ(start(1), LoadResult::Placed);
    // The 40 blocks taken by hand are still out, so 104 less the 40 of level 1 leaves 64.
    EXPECT_EQ(f.pool->counter(), 64);
}

TEST_F(LevelStart, BlocksStillOnTheFieldGoBackFirst) {
    auto& f = test::run();
    auto old = place(60, kindCode(BlockKind::Diamond));
    ASSERT_EQ(f.pool->counter(), 84);
    ASSERT_EQ(start(1), LoadResult::Placed);
    EXPECT_EQ(f.blocks.size(), 40u);
    // 84 free, plus the 60 given back, less the 40 of level 1. Without the return it would be 44.
    EXPECT_EQ(f.pool->counter(), 104);
    for (block* b : f.blocks) EXPECT_EQ(b->parent(), &level(1));
    runTo(4);
    const LevelDefinition& d = def(1);
    for (std::size_t i = 0; i < d.entries.size(); ++i) {
        EXPECT_NEAR(f.blocks[i]->x(), d.entries[i].x, kEps) << i;
        // The blocks put down beforehand were all diamonds, so a reused block that kept its old
        // picture would show up here.
        EXPECT_EQ(f.blocks[i]->currentFrame, kindCode(d.entries[i].kind)) << i;
    }
}

TEST_F(LevelStart, AGrowInLevelStartedWhileTheFieldClearsKeepsItsBlocks) {
    auto& f = test::run();
    start(1);
    runTo(4);
    field->blockout();  // the blocks shrink for 0.3 s
    // Only 0.1 s into the 0.3 s shrink, so the next level starts while the clearing is still at
    // work.
    runTo(4.1);
    start(20);  // its blocks wait at width 0, which the clearing's returns would take
    const std::size_t n = def(20).entries.size();
    runTo(12);
    EXPECT_EQ(f.blocks.size(), n);
    EXPECT_EQ(f.pool->counter(), 144 - static_cast<int>(n));
    for (block* b : f.blocks) EXPECT_NEAR(b->width(), 65.7, kEps);
}

TEST_F(LevelStart, AStartDuringTheEntrancesPlacesTheLevelOnceAndFinishesOnce) {
    auto& f = test::run();
    const LevelDefinition& d = def(5);
    start(5);
    runTo(2);
    start(5);  // a restart with the first run's blocks still coming in
    EXPECT_EQ(f.blocks.size(), d.entries.size());
    EXPECT_EQ(f.pool->counter(), 144 - static_cast<int>(d.entries.size()));
    // The clock runs on from the first start, hence the 2. The extra second gives a timer left
    // over from the first start time to send a second finish.
    runTo(2 + d.finishdelay + 1);
    EXPECT_EQ(sent("finish"), 1);
    for (std::size_t i = 0; i < d.entries.size(); ++i) EXPECT_NEAR(f.blocks[i]->y(), d.entries[i].y, kEps) << i;
}

TEST_F(LevelStart, ASlideInLevelAfterAGrowInLevelShowsTopLeftBlocksOfOneCell) {
    auto& f = test::run();
    start(20);
    runTo(6);
    field->blockout();
    runTo(6.5);
    ASSERT_TRUE(f.blocks.empty());
    start(2);
    runTo(12);
    const LevelDefinition& d = def(2);
    for (std::size_t i = 0; i < d.entries.size(); ++i) {
        block* b = f.blocks[i];
        // Grow-in blocks had their pivot at 82 and began at size 0; blocks that come back out of
        // the pool must carry neither into a slide-in level.
        EXPECT_EQ(b->pivotX(), 0) << i;
        EXPECT_NEAR(b->width(), 65.7, kEps) << i;
        EXPECT_NEAR(b->height(), 31.6, kEps) << i;
        EXPECT_NEAR(b->x(), d.entries[i].x, kEps) << i;
    }
}

TEST_F(LevelStart, BlocksOfTheLastLevelComeWithNothingOfItStillRunning) {
    auto& f = test::run();
    start(1);
    runTo(4);
    for (int code = 0; code < kBlockKindCount; ++code) field->dimKind(code, true);  // a tutorial card
    runTo(4.1);
    field->blockout();  // Home while the blocks fade
    // The clearing began at 4.1 and takes 0.3 s, so the field is empty by now, only 0.35 s after
    // the dimming began.
    runTo(4.45);
    ASSERT_TRUE(f.blocks.empty());
    start(2);
    runTo(9);
    // A fade still running on a reused block would leave its alpha below 1.
    for (std::size_t i = 0; i < f.blocks.size(); ++i) EXPECT_DOUBLE_EQ(f.blocks[i]->alpha(), 1) << i;
}

TEST_F(LevelStart, BlocktopleftTwiceMovesNothingTheSecondTime) {
    auto& f = test::run();
    const LevelDefinition& d = def(20);
    start(20);
    runTo(d.finishdelay + 0.2);
    // The first call turns centre-held blocks into top-left ones: the pivot goes from 82 to 0 and
    // the position shifts to match, so nothing moves on screen.
    field->blocktopleft();
    std::vector<std::pair<double, double>> after1;
    for (std::size_t i = 0; i < f.blocks.size(); ++i) {
        block* b = f.blocks[i];
        EXPECT_EQ(b->pivotX(), 0) << i;
        EXPECT_EQ(b->pivotY(), 0) << i;
        EXPECT_NEAR(b->x(), d.entries[i].x, kEps) << i;
        EXPECT_NEAR(b->y(), d.entries[i].y, kEps) << i;
        after1.emplace_back(b->x(), b->y());
    }
    field->blocktopleft();
    for (std::size_t i = 0; i < f.blocks.size(); ++i) {
        // Compared exactly, not within kEps, so even a rounding drift from the second call fails.
        EXPECT_EQ(f.blocks[i]->x(), after1[i].first) << i;
        EXPECT_EQ(f.blocks[i]->y(), after1[i].second) << i;
    }
    EXPECT_EQ(f.bs, f.blocks.front());
}

TEST_F(LevelStart, ALevelWhoseFileIsMissingIsNotOffered) {
    LevelSet partial = levels();
    partial.levels.erase(7);
    setLevels(std::move(partial));
    // At 6, a start of level 7 would raise progress to 7, so a value still at 6 shows that the
    // start did nothing.
    SavedGame::so().set_thelevel(6);
    level(7).start();
    setLevelFolder(levelFolder());  // reads the shipped set again
    EXPECT_EQ(SavedGame::so().thelevel(), 6);
    EXPECT_TRUE(test::run().blocks.empty());
    runTo(8);
    EXPECT_EQ(sent("finish"), 0);
    level(8).start();  // the others still run
    // Level 8 raises progress only from 7, so it stays at 6 although the level runs.
    EXPECT_EQ(SavedGame::so().thelevel(), 6);
    EXPECT_EQ(test::run().blocks.size(), def(8).entries.size());
}

TEST_F(LevelStart, TheLevelMethodIsRoutedByItsName) {
    Level& l = level(12);
    EXPECT_EQ(l.className(), "Leveltwelve");
    SavedGame::so().set_thelevel(11);
    // The call carries only the two names, not the object. Progress going from 11 to 12 and the
    // block count show that it reached the right level.
    EXPECT_TRUE(router().call("Leveltwelve", "level12"));
    EXPECT_EQ(SavedGame::so().thelevel(), 12);
    EXPECT_EQ(test::run().blocks.size(), def(12).entries.size());
}

}  // namespace
}  // namespace orv::test
