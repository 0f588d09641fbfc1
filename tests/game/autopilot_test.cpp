// Levels 1-8 played headless from the level-start panel to the win by the autopilot, through
// taps, a held finger or the arrow keys only. Each level gets a fresh game whose save record
// says the levels before it are done (the progress a player has when the level first opens, so
// its cards come up), and a few seeds; a level counts as won when one seed wins it with the
// three-star bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/InGame.h"
#include "game/screens/InGameShared.h"
#include "game/screens/ingamemenuscreens.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Levels the autopilot could not win with three stars on any seed tried (reported, not hidden).
const std::set<int> kCouldNotWin = {};

constexpr int kSeeds = 6;
const int kFirst = std::getenv("AUTOPILOT_LEVEL") ? std::atoi(std::getenv("AUTOPILOT_LEVEL")) : 1;
const std::uint32_t kFirstSeed = std::getenv("AUTOPILOT_SEED") ? static_cast<std::uint32_t>(std::atoi(std::getenv("AUTOPILOT_SEED"))) : 1;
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
            std::cout << "[autopilot] level " << n << " seed " << seed << ": "
                      << (o.won ? "won" : "not won") << " in " << o.playFrames << " play frames, bar "
                      << o.barAtWin << ", " << o.stars << " stars, " << o.ballsLost << " balls lost, "
                      << o.offPlan << " frames off the plan; panels: " << panelsOf(o) << "\n";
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
    for (int n : lost)
        EXPECT_TRUE(kCouldNotWin.count(n)) << "level " << n << " was not won with three stars";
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
    EXPECT_EQ(InGame::state.gamerunning, 1);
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
    auto& s = InGame::state;
    for (int lost = 0; lost < 3; ++lost) {
        ASSERT_TRUE(h.stepUntil([&] { pilot.decide(); return s.gamerunning == 1; }, 30 * 10)) << "no play";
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

}  // namespace
}  // namespace orv::test
