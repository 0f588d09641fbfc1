// Levels 1-8 played headless from the level-start panel to the win by the autopilot, through
// taps, a held finger or the arrow keys only. Each level gets a fresh game whose save record
// says the levels before it are done (the progress a player has when the level first opens, so
// its cards come up), and a few seeds; a level counts as won when one seed wins it with the
// three-star bar.

#include <gtest/gtest.h>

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

namespace orv::test {
namespace {

// Levels the autopilot could not win with three stars on any seed tried (reported, not hidden).
const std::set<int> kCouldNotWin = {};

constexpr int kSeeds = 6;
const int kFirst = std::getenv("AUTOPILOT_LEVEL") ? std::atoi(std::getenv("AUTOPILOT_LEVEL")) : 1;
const std::uint32_t kFirstSeed = std::getenv("AUTOPILOT_SEED") ? static_cast<std::uint32_t>(std::atoi(std::getenv("AUTOPILOT_SEED"))) : 1;
const int kLast = std::getenv("AUTOPILOT_LEVEL") ? kFirst : 8;

// The save record of a player who has just finished level n - 1.
void progressBefore(int n) {
    auto& so = ingame::so();
    const int done = (n - 1) / 2;  // booster unlocks taken on levels 2, 4, 6
    so.set_thelevel(n - 1);
    so.set_tutorialboostcheck(done);
    so.set_tutorialdone(done);
    so.set_boostertapped(done);
}

struct LevelRun {
    PlayOutcome out;
    bool opened = false;
};

LevelRun playLevel(int n, AutopilotOptions options) {
    LevelRun run;
    GameHarness h({.collect = false});  // no draw list: nothing here looks at the picture
    if (!h.runUntilLoaded()) return run;
    progressBefore(n);
    h.clearMessages();
    h.send("level" + std::to_string(n));
    // the level-start panel, or (level 1 of a new player) the movement tutorial straight away
    run.opened = h.stepUntil([&] { return h.sent("levelobjective1") || h.sent("myfunction"); }, 30 * 12);
    if (!run.opened) {
        for (const Message& m : h.messages()) run.out.panels.push_back(m.id);  // what came instead
        return run;
    }
    Autopilot pilot(h, options);
    run.out = pilot.play(30 * 240);
    return run;
}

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
            const LevelRun run = playLevel(n, {.seed = seed});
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

// The same road by the arrow keys: level 3 (no cards), and level 7, whose control switches turn
// the keys round, to their wins.
TEST(Autopilot, SteersByTheArrowKeysToo) {
    for (int n : {3, 7}) {
        const LevelRun run = playLevel(n, {.seed = 1, .steering = Steering::Keys});
        ASSERT_TRUE(run.opened) << "level " << n;
        EXPECT_TRUE(run.out.won) << "level " << n << ": " << panelsOf(run.out);
    }
}

// One seed plays one game: two runs of it end on the same frame with the same bar.
TEST(Autopilot, ASeedPlaysTheSameGameEveryTime) {
    const LevelRun a = playLevel(1, {.seed = 2});
    const LevelRun b = playLevel(1, {.seed = 2});
    ASSERT_TRUE(a.opened && b.opened);
    EXPECT_EQ(a.out.won, b.out.won);
    EXPECT_EQ(a.out.frames, b.out.frames);
    EXPECT_DOUBLE_EQ(a.out.barAtWin, b.out.barAtWin);
    EXPECT_EQ(a.out.panels, b.out.panels);
}

}  // namespace
}  // namespace orv::test
