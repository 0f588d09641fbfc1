// The play field in the whole game, booted headless: a level played to its win.

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/Savegame.h"
#include "game/levels/Level.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

TEST(PlayFieldInTheGame, AWonLevelStoresItsBestAndClearsTheField) {
    GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    InGame* field = h.game().screenInGame.get();
    ASSERT_NE(field, nullptr);
    auto& s = test::run();
    ASSERT_TRUE(s.pool);
    EXPECT_EQ(s.pool->counter(), 144);
    ASSERT_TRUE(orv::test::hud().timebonustimer);  // the HUD was built while loading
    EXPECT_FALSE(s.bsTextures.empty());

    // the play screen opens as for a level id
    h.send("levelcreator");
    EXPECT_TRUE(field->visible());
    EXPECT_EQ(mainMenu::state.levelinitialize, 1);

    // a level as its script sets it up: level 3, ten blocks, one of them a diamond
    Level* holder = h.game().level(3);
    ASSERT_NE(holder, nullptr);
    s.Level = 2;
    s.colourblocknumber = 0;
    s.slockblocknumber = 0;
    s.diamondblocknumber = 1;
    s.timebonusnumber = 10800;
    s.levelscorecountinc = 400;
    for (int i = 0; i < 10; ++i) {
        block* b = s.pool->getSpriteAs<block>();
        ASSERT_NE(b, nullptr);
        holder->addChild(b);
        b->setPivot(0, 0);
        b->setPosition(6 + 65.7 * i, 200);
        b->setWidth(65.7);
        b->setHeight(31.6);
        b->changeTexture(i == 0 ? kindCode(BlockKind::Grey) : kindCode(BlockKind::Diamond));
        s.blocks.push_back(b);
    }
    orv::test::hud().timebonustimer->setX(TimeBar::kStartX);
    h.send("myfunction");
    h.seconds(1);
    EXPECT_EQ(s.gamerunning, 1);
    EXPECT_LT(s.timebonusnumber, 10800);

    // the last diamond goes
    s.diamondblocknumber = 0;
    h.step(1);
    EXPECT_TRUE(h.sent("anstart"));
    EXPECT_EQ(s.gamerunning, 0);
    EXPECT_EQ(s.nxtlvl, 1);
    Savegame so;
    EXPECT_GT(so.levelscore(3), 400);
    EXPECT_DOUBLE_EQ(so.WWorldscore(1), so.levelscore(3));
    h.seconds(1);
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_EQ(s.pool->counter(), 144);
    // Resume from a pause menu would not bring the loop back
    h.send("addtings");
    const int before = s.timebonusnumber;
    h.seconds(1);
    EXPECT_EQ(s.timebonusnumber, before);
}

TEST(PlayFieldInTheGame, AFingerAndTheKeysSteerTheBall) {
    GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    h.send("levelcreator");
    auto& s = test::run();
    auto* ball = pieces().ball_mc.get();
    ASSERT_NE(ball, nullptr);
    s.diamondblocknumber = 5;
    s.colourblocknumber = 5;
    s.Level = 1;
    h.send("myfunction");
    ball->setPosition(400, 300);
    ball->setAlpha(1);
    h.touchBegin(600, 300);
    h.step(10);
    const double afterTouch = ball->x();
    EXPECT_GT(afterTouch, 400 + 8 * 4 - 1e-9);
    h.touchEnd(600, 300);
    h.step(2);
    const double lifted = ball->x();
    h.step(5);
    EXPECT_DOUBLE_EQ(ball->x(), lifted);
    h.keyDown(eng::key::Left);
    h.step(5);
    EXPECT_LT(ball->x(), lifted - 3 * 4 + 1e-9);
    h.keyUp(eng::key::Left);
}

}  // namespace
}  // namespace orv::test
