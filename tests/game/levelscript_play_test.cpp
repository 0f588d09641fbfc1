// A new player's first level, played headless from its tutorial to its win by steering alone: the
// autopilot only taps panels and holds a finger on the left or the right half of the screen, as a
// player would. The stars and the score that follow come from the bar and the tally.

#include <gtest/gtest.h>

#include <string>

#include "game/Savegame.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

TEST(PlayALevel, LevelOneIsWonBySteeringAlone) {
    GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    h.clearMessages();
    h.send("level1");
    EXPECT_EQ(h.count("tutAni"), 1);  // a new player: the movement tutorial comes first

    InGame* field = h.game().screenInGame.get();
    ASSERT_NE(field, nullptr);
    auto& s = test::run();
    Autopilot pilot(h, AutopilotOptions{.seed = 1});
    int scoreAtWin = -1;
    int framesLeftAtWin = 0;
    double barAtWin = 0;
    for (int frame = 0; frame < 30 * 360 && !field->levelWon; ++frame) {
        framesLeftAtWin = s.timebonusnumber - 1;  // the win's frame counts one more
        if (orv::test::hud().timebonustimer) barAtWin = orv::test::hud().timebonustimer->x();
        pilot.step();
        if (field->levelWon) scoreAtWin = s.levelscorecountinc;  // what the win is judged on
    }
    ASSERT_TRUE(field->levelWon) << "still " << s.colourblocknumber << " colour and " << s.diamondblocknumber
                                 << " diamond blocks after six minutes, ball colour " << static_cast<int>(s.colour);
    EXPECT_TRUE(h.sent("levelobjective1"));
    EXPECT_EQ(s.colourblocknumber, 0);
    EXPECT_EQ(s.diamondblocknumber, 0);
    EXPECT_GT(scoreAtWin, 0);
    EXPECT_EQ(scoreAtWin % 50, 0);
    EXPECT_GE(field->wonStars, 1);
    EXPECT_EQ(field->wonStars, TimeBar::starsAt(barAtWin));
    EXPECT_EQ(field->totallevelstarsnum, field->wonStars);  // a first win of a fresh game
    h.seconds(12);                                          // the tally counts up, the stars are stored
    Savegame so;
    EXPECT_EQ(so.levelstarsnum(1), field->wonStars);
    EXPECT_EQ(so.levelscore(1), scoreAtWin + timeBonusOf(framesLeftAtWin));
    ASSERT_NE(overlayParts().totalscorenum, nullptr);
    EXPECT_EQ(overlayParts().totalscorenum->text(),
              std::to_string(scoreAtWin + timeBonusOf(framesLeftAtWin)));  // the tally shows it
    EXPECT_EQ(so.WWorldscore(1), so.levelscore(1));
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_EQ(s.pool->counter(), 144);
}

}  // namespace
}  // namespace orv::test
