// Every level played to its win, in order, the way a player reaches it: through the main menu,
// the world card and the level select, real input only (taps, a held finger), the autopilot
// steering. After each win the tally ends and the next-level button starts the next level, which
// raises the highest level reached; the player then goes back to the menu (the level-start
// panel's close button) and the level select shows that level open and the one after it still
// locked, and starts it from there. The world changes come after levels 15, 30 and 45 (backdrop
// and music of the next world, the highest world raised, its card open), the "Complete" dialog
// after level 60. Level 61 opens from no menu: it is started by its id and stores nothing.
//
// One case per world, so the four run side by side; each starts where the one before ends (the
// next world's first level started, its card and its first cell open), so together they prove the
// chain from level 1 to level 61. Each world plays on a seed nobody picked for it (its own number),
// world 4 by the arrow keys; a seed that does not win gives the level up through the game's own
// menus (Restart, or Retry! after the last ball) and the next seed plays it; a new run past level
// 7 costs a heart, and with none left the player waits on the panel for the heart clock. After
// each win the save record holds at least the stars of the win and the best score of the level
// (the higher of the one before and the total the tally showed). Each win is reported with its
// seed, its stars and its time of play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "game/Savegame.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int kSeeds = 6;

int worldOf(int n) { return (n - 1) / 15 + 1; }

class Chain {
public:
    // Seeds from `firstSeed` on (1 to kSeeds, round), steering as `steering` says.
    Chain(GameHarness& h, std::uint32_t firstSeed, Steering steering)
        : h_(h), firstSeed_(firstSeed), steering_(steering) {}

    // The main menu at rest, its Play button taking touches.
    AssertionResult menuAtRest() {
        auto& menu = *h_.game().screenmainMenu;
        if (!h_.stepUntil([&] { return road::takesTouches(menu.playBtn.get()); }, 30 * 15)) {
            std::string ids;
            for (const Message& m : h_.messages()) ids += " " + m.id;
            return AssertionFailure() << "the main menu did not come back; ids since:" << ids;
        }
        h_.seconds(1.5);  // the menu's pieces land
        return AssertionSuccess();
    }

    // From the main menu at rest: Play, the world's card, level n's cell. The cells up to n are
    // open, the next one of the world is locked; then the level's panel (or level 1's tutorial).
    AssertionResult openFromLevelSelect(int n) {
        auto& menu = *h_.game().screenmainMenu;
        const int w = worldOf(n), cell = (n - 1) % 15;
        if (!road::tapOn(h_, menu.playBtn.get())) return AssertionFailure() << "level " << n << ": no Play in the menu";
        h_.seconds(1.2);
        eng::DisplayObject* card = menu.worldBtn[static_cast<std::size_t>(w - 1)].get();
        if (!road::takesTouches(card))
            return AssertionFailure() << "level " << n << ": the card of world " << w << " is closed";
        road::tapOn(h_, card);
        h_.seconds(1.2);
        for (int i = 0; i < 15; ++i) {
            const bool open = menu.levelBtn[static_cast<std::size_t>(i)]->currentFrame() == w;
            if (i <= cell && !open)
                return AssertionFailure()
                       << "level " << n << ": the cell of level " << 15 * (w - 1) + i + 1 << " is locked";
            if (i == cell + 1 && open)
                return AssertionFailure()
                       << "level " << n << ": the cell of level " << n + 1 << " is open before its time";
        }
        h_.clearMessages();
        road::tapOn(h_, menu.levelBtn[static_cast<std::size_t>(cell)].get());
        if (!h_.sent("level" + std::to_string(n)))
            return AssertionFailure() << "level " << n << ": its cell did not start it";
        return panel(n);
    }

    // Waits for level n's level-start panel (or, on a new player's level 1, its tutorial).
    AssertionResult panel(int n) {
        if (!h_.stepUntil([&] { return h_.sent("levelobjective1") || h_.sent("myfunction"); }, 30 * 15))
            return AssertionFailure() << "level " << n << ": no level-start panel";
        return AssertionSuccess();
    }

    // Plays the open level to its win, a seed after another.
    AssertionResult win(int n) {
        std::string reasons;
        scoreBefore_ = n <= 60 ? Savegame().levelscore(n) : 0;
        for (std::uint32_t k = 0; k < kSeeds; ++k) {
            const std::uint32_t seed = (firstSeed_ - 1 + k) % kSeeds + 1;
            waitForAHeart();
            Autopilot pilot(h_, {.seed = seed, .steering = steering_});
            const PlayOutcome out = pilot.play(30 * 300);
            if (out.won) {
                starsWon_ = out.stars;
                std::cout << "[all levels] level " << n << ": seed " << seed << ", " << out.stars << " stars, "
                          << out.playFrames / 30 << " s of play" << std::endl;
                return AssertionSuccess();
            }
            reasons += "\n  seed " + std::to_string(seed) + ": " + out.reason;
            h_.clearMessages();
            if (!pilot.retry()) return AssertionFailure() << "level " << n << ": could not start it again" << reasons;
            if (AssertionResult r = panel(n); !r) return r;
        }
        return AssertionFailure() << "level " << n << " was not won by any seed" << reasons;
    }

    // After a win, at the end of the tally: the level's stars stored are at least the stars won,
    // and its best score is the higher of the one stored before and the total shown.
    AssertionResult stored(int n) {
        if (!road::waitForTally(h_)) return AssertionFailure() << "level " << n << ": the tally did not end";
        const std::string shown = overlayParts().totalscorenum ? overlayParts().totalscorenum->text() : "";
        const double total = std::atof(shown.c_str());
        Savegame so;
        if (so.levelstarsnum(n) < starsWon_)
            return AssertionFailure() << "level " << n << ": " << starsWon_ << " stars won, " << so.levelstarsnum(n)
                                      << " stored";
        if (const double best = std::max(scoreBefore_, total); total < 1 || so.levelscore(n) != best)
            return AssertionFailure() << "level " << n << ": the tally showed \"" << shown << "\" (best before "
                                      << scoreBefore_ << "), the best score stored is " << so.levelscore(n);
        return AssertionSuccess();
    }

    // After a win: the tally, then the next-level button. Level n + 1 starts and raises the
    // highest level reached; after 15, 30 and 45 with the next world's backdrop and music.
    AssertionResult next(int n) {
        if (AssertionResult r = stored(n); !r) return r;
        h_.clearMessages();
        if (!road::tapOn(h_, overlayParts().nextlevelBtn.get()))
            return AssertionFailure() << "level " << n << ": no next-level button";
        if (n % 15 == 0) {
            const std::string w = std::to_string(worldOf(n) + 1);
            if (!h_.sent("bg" + w) || !h_.sent("startworld" + w))
                return AssertionFailure() << "level " << n << ": no backdrop or music of world " << w;
        }
        if (!h_.sent("level" + std::to_string(n + 1)))
            return AssertionFailure() << "level " << n << ": the next-level button did not start level " << n + 1;
        Savegame so;
        if (so.thelevel() != n + 1)
            return AssertionFailure() << "level " << n + 1 << " did not raise the highest level reached ("
                                      << so.thelevel() << ")";
        if (n % 15 == 0 && so.theworld() != worldOf(n) + 1)
            return AssertionFailure() << "level " << n + 1 << " did not open world " << worldOf(n) + 1;
        return panel(n + 1);
    }

    // From a level-start panel back to the main menu by its close button; false (and the panel
    // left as it is) where the panel offers none (the booster unlock cards).
    bool closePanel() {
        eng::DisplayObject* close = closeButton();
        double lastX = -1, lastY = -1;
        int still = 0;
        const bool ready = h_.stepUntil(
            [&] {
                // in place: it slides in with the panel
                still = close->x() == lastX && close->y() == lastY ? still + 1 : 0;
                lastX = close->x();
                lastY = close->y();
                return road::takesTouches(close) && close->alpha() > 0.9 && still >= 3;
            },
            30 * 3);
        if (!ready) return false;
        h_.clearMessages();
        road::tapOn(h_, close);
        return h_.sent("closebutton");
    }

    // After level 60: the next-level button opens "Complete", whose Continue stores level 61 as
    // reached and leaves for the main menu.
    AssertionResult complete() {
        if (AssertionResult r = stored(60); !r) return r;
        if (!road::tapOn(h_, overlayParts().nextlevelBtn.get()))
            return AssertionFailure() << "level 60: no next-level button";
        currencyscreens& cs = *h_.game().screencurrency;
        if (!h_.stepUntil(
                [&] { return cs.errortitle->text() == "Complete" && road::takesTouches(cs.continueBtn.get()); },
                30 * 5))
            return AssertionFailure() << "no \"Complete\" dialog after level 60";
        h_.seconds(0.6);
        road::tapOn(h_, cs.continueBtn.get());
        if (Savegame().thelevel() != 61) return AssertionFailure() << "\"Complete\" did not store level 61";
        return menuAtRest();
    }

    // Levels first to last, each reached through the level select.
    AssertionResult play(int first, int last) {
        if (AssertionResult r = openFromLevelSelect(first); !r) return r;
        for (int n = first; n <= last; ++n) {
            if (AssertionResult r = win(n); !r) return r;
            if (n == 60) return complete();
            if (AssertionResult r = next(n); !r) return r;
            // back to the menu, and level n + 1 again from the level select; where the panel has
            // no close button, it is played from there and the level select checks it later
            if (!closePanel()) continue;
            if (AssertionResult r = menuAtRest(); !r) return r;
            if (AssertionResult r = openFromLevelSelect(n + 1); !r) return r;
            if (n == last) break;
        }
        return AssertionSuccess();
    }

private:
    // A new run past level 7 costs a heart: with none, the player waits on the panel.
    void waitForAHeart() {
        Savegame so;
        if (so.thelevel() <= 7 || test::run().livesball > 0 || so.heartlives() >= 1) return;
        h_.stepUntil([&] { return Savegame().heartlives() >= 1; }, 30 * 60 * 31);
    }

    GameHarness& h_;
    std::uint32_t firstSeed_;
    Steering steering_;
    int starsWon_ = 0;        // by the last win
    double scoreBefore_ = 0;  // the best score of the level played, before its win
};

// A fresh game at the main menu; past world 1, with the progress of a player who has won the
// level before `first` and started `first` by the next-level button, as the case before ends.
class LevelChain : public ::testing::TestWithParam<int> {
protected:
    AssertionResult startAt(int first) {
        if (!road::toMenu(h)) return AssertionFailure() << "the main menu did not come up";
        if (first > 1) {
            progressBefore(first);
            ingame::so().set_thelevel(first);
            ingame::so().set_theworld(worldOf(first));
        }
        return AssertionSuccess();
    }

    GameHarness h{{.collect = false}};
    // the world's own number for its seed, and world 4 by the arrow keys
    Chain chain{h, static_cast<std::uint32_t>(GetParam()), GetParam() == 4 ? Steering::Keys : Steering::Touch};
};

// Each world's levels in turn; worlds 1 to 3 to the next world's first level, reached and opened;
// world 4 to the "Complete" dialog, and then level 61, which no menu opens: its id starts it, and
// its win stores nothing for it.
TEST_P(LevelChain, EveryLevelWonInTurn) {
    const int world = GetParam(), first = 15 * (world - 1) + 1;
    ASSERT_TRUE(startAt(first));
    ASSERT_TRUE(chain.play(first, first + 14));
    if (world < 4) return;
    EXPECT_FALSE(mainMenu::cardOpen(5, Savegame().theworld()));
    h.clearMessages();
    h.send("level61");
    ASSERT_TRUE(chain.panel(61));
    EXPECT_TRUE(chain.win(61));
    h.seconds(3);
    EXPECT_EQ(Savegame().levelstarsnum(61), 0);
    EXPECT_EQ(Savegame().thelevel(), 61);
}

INSTANTIATE_TEST_SUITE_P(Worlds, LevelChain, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "World" + std::to_string(p.param); });

}  // namespace
}  // namespace orv::test
