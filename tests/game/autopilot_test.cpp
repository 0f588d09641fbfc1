// Levels 1-8 played headless from the level-start panel to the win by the autopilot, through
// taps, a held finger or the arrow keys only. Each level gets a fresh game whose save record
// says the levels before it are done (the progress a player has when the level first opens, so
// its cards come up), and a few seeds; a level counts as won when one seed wins it with the
// three-star bar. Small broken levels in the place of level 3 show the give-up naming the level's
// own fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/LevelScript.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Levels the autopilot could not win with three stars on any seed tried (reported, not hidden).
const std::set<int> kCouldNotWin = {};

constexpr int kSeeds = 6;
const int kFirst = std::getenv("AUTOPILOT_LEVEL") ? std::atoi(std::getenv("AUTOPILOT_LEVEL")) : 1;
const std::uint32_t kFirstSeed =
    std::getenv("AUTOPILOT_SEED") ? static_cast<std::uint32_t>(std::atoi(std::getenv("AUTOPILOT_SEED"))) : 1;
const int kLast = std::getenv("AUTOPILOT_LEVEL") ? kFirst : 8;

LevelPlay playLevel(int n, AutopilotOptions options) { return playInFreshGame(n, options, 30 * 240); }

std::string panelsOf(const PlayOutcome& o) {
    // repeats folded: "play continue x3 …"
    std::ostringstream s;
    for (std::size_t i = 0; i < o.panels.size();) {
        std::size_t j = i;
        while (j < o.panels.size() && o.panels[j] == o.panels[i]) ++j;
        s << o.panels[i];
        if (j - i > 1) s << " x" << (j - i);
        s << ' ';
        i = j;
    }
    return s.str();
}

TEST(Autopilot, WinsLevelsOneToEightWithThreeStars) {
    std::vector<int> lost;
    for (int n = kFirst; n <= kLast; ++n) {
        bool won3 = false;
        for (std::uint32_t seed = kFirstSeed; seed <= kSeeds && !won3; ++seed) {
            const LevelPlay run = playLevel(n, {.seed = seed});
            ASSERT_TRUE(run.opened) << "level " << n << " did not open; ids: " << panelsOf(run.out);
            const PlayOutcome& o = run.out;
            std::cout << "[autopilot] level " << n << " seed " << seed << ": " << (o.won ? "won" : "not won") << " in "
                      << o.playFrames << " play frames, bar " << o.barAtWin << ", " << o.stars << " stars, "
                      << o.ballsLost << " balls lost, " << o.offPlan << " frames off the plan; panels: " << panelsOf(o)
                      << "\n";
            won3 = o.won && o.barAtWin >= TimeBar::kThreeStars;
            // the planner replays the game's frame step: the ball goes where the plan puts it, but
            // for the odd frame (a wall met while the ball was still shrinking from a contact)
            EXPECT_LT(o.offPlan * 50, o.playFrames + 50)
                << "level " << n << " seed " << seed << ": the ball left the plan on " << o.offPlan << " frames";
        }
        if (!won3) lost.push_back(n);
    }
    std::ostringstream list;
    for (int n : lost) list << n << ' ';
    std::cout << "[autopilot] could not win with three stars: " << (lost.empty() ? "none" : list.str()) << "\n";
    for (int n : lost) EXPECT_TRUE(kCouldNotWin.count(n)) << "level " << n << " was not won with three stars";
}

// An opened lock shrinks away and flies off to x -300 while it is still in the block list: the
// planner keeps planning with it off the field. Level 10's first lock opens about 40 s in.
TEST(Autopilot, PlansOnWhileAnOpenedLockFliesOffTheField) {
    GameHarness h({.collect = false});
    ASSERT_TRUE(h.runUntilLoaded());
    progressBefore(10);
    h.send("level10");
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    Autopilot pilot(h, {.seed = 1});
    InGame* field = h.game().screenInGame.get();
    bool flying = false;
    for (int f = 0; f < 30 * 120 && !flying; ++f) {
        pilot.step();
        for (const eng::DisplayObject* lock : field->openingLocks) flying = flying || lock->x() < 0;
    }
    ASSERT_TRUE(flying) << "no lock was opened in two minutes";
    for (int f = 0; f < 30; ++f) pilot.step();
    EXPECT_EQ(test::run().gamerunning, 1);
}

// The same road by the arrow keys: level 3 (no cards), and level 7, whose control switches turn
// the keys round, to their wins.
TEST(Autopilot, SteersByTheArrowKeysToo) {
    for (int n : {3, 7}) {
        const LevelPlay run = playLevel(n, {.seed = 1, .steering = Steering::Keys});
        ASSERT_TRUE(run.opened) << "level " << n;
        EXPECT_TRUE(run.out.won) << "level " << n << ": " << panelsOf(run.out);
    }
}

// After the last ball the continue offers come up; retry() declines them ("Miss out!" twice) and
// takes FAIL's Retry!, and the level starts again. The balls are sent onto a skull block.
TEST(Autopilot, RetryAfterTheLastBallDeclinesTheOffersAndStartsTheLevelAgain) {
    GameHarness h({.collect = false});
    ASSERT_TRUE(h.runUntilLoaded());
    progressBefore(20);
    h.send("level20");
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    Autopilot pilot(h, {.seed = 1});
    auto& s = test::run();
    for (int lost = 0; lost < 3; ++lost) {
        ASSERT_TRUE(h.stepUntil(
            [&] {
                pilot.decide();
                return s.gamerunning == 1;
            },
            30 * 10))
            << "no play";
        const block* skull = nullptr;
        for (block* b : s.blocks)
            if (b->currentFrame == 5 && b->width() > 1) skull = b;
        ASSERT_NE(skull, nullptr);
        const eng::Rect r = skull->boundsInStage();
        pieces().ball_mc->setPosition(r.x + 20, r.y + 5);
        h.step();
        ASSERT_EQ(s.livesball, 2 - lost);
    }
    h.clearMessages();
    ASSERT_TRUE(pilot.retry());
    const std::vector<std::string>& answered = pilot.outcome().panels;
    EXPECT_EQ(std::count(answered.begin(), answered.end(), "miss out"), 2);
    EXPECT_EQ(std::count(answered.begin(), answered.end(), "retry"), 1);
    EXPECT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12)) << "the level did not start again";
}

// One seed plays one game: two runs of it end on the same frame with the same bar.
TEST(Autopilot, ASeedPlaysTheSameGameEveryTime) {
    const LevelPlay a = playLevel(1, {.seed = 2});
    const LevelPlay b = playLevel(1, {.seed = 2});
    ASSERT_TRUE(a.opened && b.opened);
    EXPECT_EQ(a.out.won, b.out.won);
    EXPECT_EQ(a.out.frames, b.out.frames);
    EXPECT_DOUBLE_EQ(a.out.barAtWin, b.out.barAtWin);
    EXPECT_EQ(a.out.panels, b.out.panels);
}

// Plays it once gave up on ("nothing worth meeting is in reach"): on level 51 the purple ball
// bouncing between two diamonds has to pass under switches it did not choose to get to the yellow
// one; on level 53 the ball has to slip close past a skull out of a pocket; level 57 by the keys
// takes a detour under the switches of its lower corridor.
TEST(Autopilot, TakesTheWaysRoundAPlayerTakes) {
    struct Case {
        int level;
        Steering steering;
        std::uint32_t seed;
    };
    for (const Case& c : {Case{51, Steering::Touch, 2}, Case{51, Steering::Keys, 1}, Case{53, Steering::Touch, 4},
                          Case{57, Steering::Keys, 2}}) {
        const LevelPlay run = playLevel(c.level, {.seed = c.seed, .steering = c.steering});
        ASSERT_TRUE(run.opened) << "level " << c.level;
        EXPECT_TRUE(run.out.won) << "level " << c.level << (c.steering == Steering::Keys ? " by keys" : "") << ", seed "
                                 << c.seed << ": " << run.out.reason;
    }
}

// A level that no play can win because of the level itself: the give-up says so and names what
// is left on the field. Each is a small level in the place of level 3 (a blue block and a
// diamond), broken one way; the same level sound is won.
struct Placed {
    BlockKind kind;
    int column, row;
};

LevelDefinition smallLevel(const std::vector<Placed>& blocks, int colourblocks, int diamondblocks) {
    LevelDefinition d = *levels().find(3);
    d.entries.clear();
    for (const Placed& b : blocks) {
        BlockEntry e;
        e.kind = b.kind;
        e.cell = Cell{b.column, b.row};
        const std::optional<Point> at = cellTopLeft(*e.cell, d.column9x);
        e.x = at->x;
        e.y = at->y;
        e.delay = 1 + 0.05 * static_cast<double>(d.entries.size());
        d.entries.push_back(e);
    }
    d.colourblocks = colourblocks;
    d.diamondblocks = diamondblocks;
    return d;
}

TEST(Autopilot, SaysWhenTheLevelItselfCannotBeWonAndWhatIsLeft) {
    const LevelSet shipped = levels();
    const std::vector<Placed> sound = {{BlockKind::Blue, 5, 5}, {BlockKind::Diamond, 5, 8}};
    std::vector<Placed> walled = sound;  // greys on every side of the diamond
    for (int c = 4; c <= 6; ++c)
        for (int r = 7; r <= 9; ++r)
            if (c != 5 || r != 8) walled.push_back({BlockKind::Grey, c, r});
    struct Case {
        const char* what;
        LevelDefinition def;
        std::string says;   // "" for a level that is won
        std::string names;  // what is left on the field
    };
    const Case cases[] = {
        {"sound", smallLevel(sound, 1, 1), "", ""},
        {"a diamond walled in", smallLevel(walled, 1, 1),
         "the level cannot be won: as its file starts it, no way leads to the win (",
         "; left on the field: diamond (5, 8)"},
        {"one diamond more counted than placed", smallLevel(sound, 1, 2),
         "the level cannot be won: it waits for 1 more diamond block(s) and the field has none",
         "; left on the field: nothing but greys and skulls"},
        {"one colour block more counted than placed", smallLevel(sound, 2, 1),
         "the level cannot be won: it waits for 1 more colour block(s) and the field has none",
         "; left on the field: diamond (5, 8)"},
    };
    for (const Case& c : cases) {
        LevelSet set = shipped;
        set.levels[3] = c.def;
        setLevels(std::move(set));
        const LevelPlay run = playLevel(3, {.seed = 1});
        ASSERT_TRUE(run.opened) << c.what;
        EXPECT_EQ(run.out.won, c.says.empty()) << c.what << ": " << run.out.reason;
        EXPECT_EQ(run.out.levelFault, !c.says.empty()) << c.what << ": " << run.out.reason;
        EXPECT_EQ(run.out.reason.rfind(c.says, 0), 0u) << c.what << ": " << run.out.reason;
        EXPECT_NE(run.out.reason.find(c.names), std::string::npos) << c.what << ": " << run.out.reason;
    }
    setLevels(shipped);
}

}  // namespace
}  // namespace orv::test
