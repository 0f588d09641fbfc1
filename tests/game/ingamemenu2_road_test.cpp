// The whole game, headless: a new player's first level 1 plays the movement tutorial, then the
// level with its cards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/runtime/Input.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Drives the complete game through GameHarness with taps, keys and elapsed time, then checks the
// ids it sent and the objects it shows. GoogleTest builds a new fixture for each test, so the
// harness and the game in it start afresh each time.
class FirstLaunch : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test steps a game that did
    // not load.
    void SetUp() override { ASSERT_TRUE(h.runUntilLoaded()); }
    void tapOn(const eng::DisplayObject* o) {
        // The assertion returns from this helper only: the test is marked failed but its body goes
        // on after the call.
        ASSERT_NE(o, nullptr);
        const eng::Rect r = o->boundsInStage();
        // Taps the middle of the object's box in stage coordinates, so the touch goes through
        // normal hit testing instead of calling a handler.
        h.tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    void shot(const std::string& name) {
        // Pictures are written only when the environment variable names a directory; an ordinary
        // run leaves no files.
        if (const char* dir = std::getenv("ORV_IGM2_SHOT_DIR")) h.screenshot(std::string(dir) + "/" + name + ".png");
    }
    // Holds an arrow key until the id is sent.
    bool steerUntil(int key, const std::string& id) {
        // The key is released on a timeout as well, so a failed wait does not leave the ball
        // steering during later steps.
        h.keyDown(key);
        const bool ok = h.stepUntil([&] { return h.sent(id); }, 30 * 8);
        h.keyUp(key);
        return ok;
    }
    GameHarness h;
};

TEST_F(FirstLaunch, MovementTutorialThenLevelOneWithItsCards) {
    auto& m = ingamemenuscreens::state;
    // Precondition of the whole road: with no level reached yet, opening level 1 leads to the
    // movement tutorial.
    ASSERT_EQ(ingame::so().thelevel(), 0);
    // from the menu, as a new player: Play, the first world, level 1
    ASSERT_TRUE(road::toMenu(h));
    ASSERT_TRUE(road::openLevel(h, 1));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("tutAni"); }, 30 * 6));
    // During the tutorial the level has no blocks; they are there once levelobjective1 has been
    // sent.
    EXPECT_TRUE(test::run().blocks.empty());
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 4));
    h.seconds(0.5);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Tap and hold to move ball left");
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Tap and hold to move ball right");
    shot("01-movement-tutorial");
    ASSERT_TRUE(steerUntil(eng::key::Left, "removeleftsidetut"));
    EXPECT_EQ(m.tutorialcheck, 4);
    // One held side is not enough to open the level; the right side must be held as well.
    EXPECT_FALSE(h.sent("levelobjective1"));
    ASSERT_TRUE(steerUntil(eng::key::Right, "removerightsidetut"));
    // the level is built with its blocks and its start panel opens
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 8));
    EXPECT_FALSE(test::run().blocks.empty());
    h.seconds(0.8);
    shot("02-level-start");
    // The tutorial already sent "myfunction" when it launched the ball. Without clearing, the
    // check that play waits for the cards would fail and the later wait for the start would end at
    // once.
    h.clearMessages();
    h.tap(390.3, 423.6);  // Play
    h.seconds(1);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Hit the Ball against the Star Blocks to change its color");
    EXPECT_FALSE(h.sent("myfunction"));
    shot("03-colour-switch-card");
    h.tap(723.5, 445.05);  // Continue
    h.seconds(0.5);
    EXPECT_EQ(m.tutorialcheck, 5);
    shot("04-colour-card");
    h.tap(723.5, 445.05);  // Continue: play
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    EXPECT_EQ(test::run().gamerunning, 1);
    // the arrow keys steer again after the cards
    h.seconds(0.5);
    // Compares positions around a short key press, which proves steering without tying the test to
    // a speed.
    const double x0 = pieces().ball_mc->x();
    h.keyDown(eng::key::Left);
    h.seconds(0.3);
    h.keyUp(eng::key::Left);
    EXPECT_LT(pieces().ball_mc->x(), x0);
    shot("05-play");
}

TEST_F(FirstLaunch, ABoosterIsBoughtOnThePanelAndFromTheInPlayMenu) {
    ASSERT_TRUE(road::toMenu(h));
    // Progress past the unlock cards and booster tutorials, so the panel opens with its boosters
    // free to tap and no card in the way.
    ingame::so().set_thelevel(9);
    ingame::so().set_tutorialboostcheck(4);
    ingame::so().set_tutorialdone(3);
    ingame::so().set_globalcurrency(120);
    ingame::so().set_booster2activated(0);
    ingame::so().set_booster1activated(0);
    ASSERT_TRUE(road::openLevel(h, 9));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    h.seconds(1);
    // The array counts from 0 while boosteron counts from 1: element 1 is booster 2, Multi Ball.
    tapOn(overlayParts().boosterBtns[1].get());
    h.seconds(0.5);
    shot("06-detail-panel");
    EXPECT_EQ(overlayParts().boosttext->text(), "Multi Ball");
    tapOn(overlayParts().activateBtn.get());
    EXPECT_EQ(ingame::so().boosteron(), 2);
    ingamemenuscreens* o = nullptr;
    // Climbs from a button the test can reach to the overlay that holds it, stopping at the first
    // parent of that type.
    for (eng::Sprite* p = overlayParts().activateBtn->parent(); p && !o; p = p->parent())
        o = dynamic_cast<ingamemenuscreens*>(p);
    ASSERT_NE(o, nullptr);
    tapOn(o->buyboostBtn());
    // One purchase adds 3 to the empty stock and takes 100 of the 120 diamonds, which leaves 20.
    EXPECT_EQ(ingame::so().booster2activated(), 3);
    EXPECT_EQ(ingame::so().globalcurrency(), 20);
    h.seconds(0.5);
    tapOn(o->buyboostBtn());  // 20 diamonds do not pay: the shop
    EXPECT_TRUE(h.sent("ppurchasescreen"));
    EXPECT_EQ(ingame::so().booster2activated(), 3);
    EXPECT_EQ(ingame::so().globalcurrency(), 20);
    h.seconds(1);
    shot("07-shop-over-panel");
}

TEST_F(FirstLaunch, LevelTwoTeachesTheSteelBall) {
    ASSERT_TRUE(road::toMenu(h));
    // Highest level and opened level are both 2, the case in which the start panel shows the Steel
    // Ball's unlock card.
    ingame::so().set_thelevel(2);  // level 2 just reached
    ASSERT_TRUE(road::openLevel(h, 2));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    h.seconds(1.5);
    shot("08-unlock-card");
    tapOn(overlayParts().boosterBtns[0].get());
    h.seconds(0.5);
    shot("09-free");
    h.tap(390.3, 409.35);  // "FREE!"
    EXPECT_EQ(ingame::so().booster1activated(), 3);
    h.seconds(1);
    shot("10-panel-after-free");
    h.tap(390.3, 423.6);  // Play
    h.seconds(1.5);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Tap boost to activate");
    shot("11-tap-boost");
    h.tap(718, 43);
    h.seconds(0.6);
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Now you can break any color block!");
    shot("12-steel-ball-line");
    h.tap(723.5, 445.05);  // Continue
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    h.seconds(0.5);
    EXPECT_EQ(ingame::so().tutorialdone(), 1);
    // The free pack gave 3. The tap in the tutorial spends nothing; one is used as play starts, so
    // 2 remain.
    EXPECT_EQ(ingame::so().booster1activated(), 2);
    shot("13-steel-ball-fired");
}

TEST_F(FirstLaunch, LevelFivesCardsLeadIntoPlay) {
    ingame::so().set_thelevel(4);
    ingame::so().set_tutorialboostcheck(2);
    ingame::so().set_tutorialdone(2);
    h.clearMessages();
    // Sends the level id directly instead of walking through the menu, after setting progress to
    // level 4 reached.
    h.send("level5");
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    h.seconds(1);
    h.tap(390.3, 423.6);  // Play
    h.seconds(1);
    for (int i = 0; i < 3; ++i) {
        // The three cards share one Continue position, so the button must be back before each tap
        // or that tap would be lost.
        EXPECT_TRUE(overlayParts().continueBtn->touchable()) << i;
        h.tap(723.5, 445.05);
        h.seconds(0.6);
    }
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    // No key is held here, so a change in either coordinate shows that the ball moves by itself.
    const double x0 = pieces().ball_mc->x(), y0 = pieces().ball_mc->y();
    h.seconds(1);
    EXPECT_TRUE(pieces().ball_mc->x() != x0 || pieces().ball_mc->y() != y0);
    EXPECT_EQ(test::run().gamerunning, 1);
    // the arrow keys steer after the cards
    const double x1 = pieces().ball_mc->x();
    h.keyDown(eng::key::Left);
    h.seconds(0.3);
    h.keyUp(eng::key::Left);
    EXPECT_LT(pieces().ball_mc->x(), x1);
    shot("14-level5-play");
}

}  // namespace
}  // namespace orv::test
