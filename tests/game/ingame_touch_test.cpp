// Touch steering, the launch and the opening of the play screen.

#include "tests/game/ingame_fixture.h"

#include "game/screens/play/touch.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Puts a touch layer on the stage above the play field. The pointer helpers go through
// stage->handlePointer, so a test covers the whole way from the stage to the ball. The ball starts
// at x 400, and the expected positions are that plus the steps made.
class TouchSteering : public PlayField {
protected:
    void SetUp() override {
        PlayField::SetUp();
        layer = std::make_unique<touch>(*field);
        stage->addChild(layer.get());
        layer->addispressed();
        ball()->setX(400);
    }
    void TearDown() override {
        // The layer was built on *field and its raw pointer handed to the stage, so it goes before
        // the base fixture takes down its own objects.
        layer.reset();
        PlayField::TearDown();
    }
    eng::MovieClip* ball() { return pieces().ball_mc.get(); }
    void down(double x, double y) { stage->handlePointer(eng::TouchPhase::Began, x, y); }
    void move(double x, double y) { stage->handlePointer(eng::TouchPhase::Moved, x, y); }
    void up(double x, double y) { stage->handlePointer(eng::TouchPhase::Ended, x, y); }
    std::unique_ptr<touch> layer;
};

// Covers both halves, the swapped sides of switchnum 1, the dead spots and the speed. At x 400 or
// at y 91.4 and above on the screen the ball stays put. With speed 6 on the right half, five
// frames bring it to 400 + 5 * 6 = 430.
TEST_F(TouchSteering, TheHalfWhereTheFingerWentDownSteers) {
    struct Case {
        double x, y, switchnum, speed, perFrame;
    };
    const Case cases[] = {
        {600, 300, 0, 4, 4}, {100, 300, 0, 4, -4}, {600, 300, 1, 4, -4}, {100, 300, 1, 4, 4},
        {400, 300, 0, 4, 0}, {600, 91.4, 0, 4, 0}, {600, 50, 0, 4, 0},   {600, 300, 0, 6, 6},
    };
    for (const auto& c : cases) {
        test::run().switchnum = c.switchnum;
        test::run().mainSpeed = c.speed;
        ball()->setX(400);
        down(c.x, c.y);
        frames(5);
        EXPECT_NEAR(ball()->x(), 400 + 5 * c.perFrame, 1e-9) << c.x << "," << c.y << " switch " << c.switchnum;
        up(c.x, c.y);
        // Two frames pass before the resting place is read, so a last step right after the lift is
        // allowed; movement in the two frames after that is not.
        frames(2);
        const double at = ball()->x();
        frames(2);
        EXPECT_DOUBLE_EQ(ball()->x(), at);  // lifted: no more steering
    }
}

// The side is fixed when the finger goes down. Two frames before the move and three after it all
// go right: 400 + 5 * 4 = 420. If the move chose the side again, the ball would end at 408 - 12 =
// 396.
TEST_F(TouchSteering, DraggingAcrossTheMiddleDoesNotTurnTheBall) {
    down(600, 300);
    frames(2);
    move(100, 300);
    frames(3);
    EXPECT_NEAR(ball()->x(), 420, 1e-9);
}

TEST_F(TouchSteering, ASecondTouchReplacesTheFirstAndKeysAddUp) {
    down(600, 300);
    down(620, 300);  // one steering, not two
    frames(2);
    // Two frames at 4 make 408; two steerings running side by side would make 416.
    EXPECT_NEAR(ball()->x(), 408, 1e-9);
    field->addcontrolls();
    eng::Input::current().pushKey(true, eng::key::Right);
    frames(3);
    // Key and touch each add 4 a frame, so the step is 8 and three frames lead from 408 to 432.
    EXPECT_NEAR(ball()->x(), 408 + 3 * 8, 1e-9);
}

// With key and touch at 6 each, a step is 12 and need not land on the wall. The right edge, x plus
// width, must still end exactly on kInnerRight.
TEST_F(TouchSteering, KeysAndTouchTogetherStillStopAtTheWall) {
    test::run().mainSpeed = 6;
    field->addcontrolls();
    eng::Input::current().pushKey(true, eng::key::Right);
    down(700, 300);
    frames(60);
    EXPECT_NEAR(ball()->x() + ball()->width(), ingame::kInnerRight, 1e-9);
}

TEST_F(TouchSteering, StoppingListeningAndSteering) {
    down(600, 300);
    frames(1);
    // Listening and steering end separately: removeispressed only refuses new touches, while
    // removebuttonhold ends the steering in progress. The three frames before that call give 400 +
    // 3 * 4 = 412.
    layer->removeispressed();  // a steering already running goes on
    frames(2);
    EXPECT_NEAR(ball()->x(), 412, 1e-9);
    layer->removebuttonhold();
    frames(2);
    EXPECT_NEAR(ball()->x(), 412, 1e-9);
    down(100, 300);  // not listening
    frames(2);
    EXPECT_NEAR(ball()->x(), 412, 1e-9);
    // the launch listens again
    test::run().diamondblocknumber = 3;
    // Listening is switched on again first, so the false below can only come from removetings.
    layer->addispressed();
    layer->removetings();
    EXPECT_FALSE(layer->listening());
    layer->addtings();
    EXPECT_TRUE(layer->listening());
}

// Checks both sides of each step in size, for example 99 at 15 and 100 at 11. From 10000 on, the
// result is the 7 passed as second argument.
TEST(BoosterCounters, FontSizeByNumberOwned) {
    const std::pair<double, int> cases[] = {{0, 15}, {99, 15}, {100, 11}, {999, 11}, {1000, 9}, {9999, 9}, {10000, 7}};
    for (auto [owned, size] : cases) EXPECT_EQ(boosterCounterFontSize(owned, 7), size) << owned;
}

TEST_F(PlayField, OpeningThePlayScreen) {
    auto& s = test::run();
    // Values left from an earlier run: red ball and score 500 must be reset by initialize, while
    // no balls left keeps the life ball out.
    s.livesball = 0;
    s.colour = s.bcolour = BallColour::Red;
    s.scorecount = 500;
    field->setVisible(false);
    field->initialize();
    EXPECT_TRUE(field->visible());
    EXPECT_EQ(sent("closebtnini"), 1);
    EXPECT_EQ(sent("ingamemenuadd"), 1);
    EXPECT_EQ(mainMenu::state.levelinitialize, 1);
    EXPECT_EQ(s.colour, BallColour::Blue);
    EXPECT_EQ(s.scorecount, 0);
    EXPECT_EQ(orv::test::hud().scorenumber->text(), "0");
    // Pause stays off during the opening; the launch in myFunction turns it on.
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    frames(40);
    // the HUD is in place, the blue bars shown, no life ball came in
    EXPECT_NEAR(orv::test::hud().levelnum->y(), 36.85, 1e-9);
    EXPECT_NEAR(orv::test::hud().timebonustimer->x(), TimeBar::kStartX, 1e-9);
    EXPECT_NEAR(orv::test::hud().borderleftblue->alpha(), 1, 1e-9);
    EXPECT_NEAR(orv::test::hud().borderbottomblue->alpha(), 1, 1e-9);
    EXPECT_NEAR(orv::test::hud().borderleftred->alpha(), 0, 1e-9);
    EXPECT_NEAR(orv::test::hud().life1->y(), -78.15, 1e-9);
    // with boosteron 0 no in-play booster button comes in
    EXPECT_NEAR(overlayParts().activateboosterBtns[0]->y(), -76, 1e-9);
}

TEST_F(PlayField, TheLaunchShowsTheLookOfTheBallsColour) {
    auto& s = test::run();
    pieces().Diamondtrail = std::make_unique<eng::ParticleSystem>(eng::ParticleConfig{}, nullptr);
    pieces().Bluetrail = std::make_unique<eng::ParticleSystem>(eng::ParticleConfig{}, nullptr);
    s.diamondblocknumber = 3;
    s.colour = s.bcolour = BallColour::Diamond;
    s.gamerunningboost = 0;
    overlayParts().activateboosterBtns[0]->setTouchable(false);
    field->myFunction();
    EXPECT_EQ(s.gamerunning, 1);
    EXPECT_DOUBLE_EQ(orv::test::hud().borderleftdiamond->alpha(), 1);
    EXPECT_DOUBLE_EQ(orv::test::hud().borderleftblue->alpha(), 0);
    EXPECT_DOUBLE_EQ(pieces().Diamondtrail->alpha(), 1);
    EXPECT_DOUBLE_EQ(pieces().Bluetrail->alpha(), 0);
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->touchable());  // after a lost ball they wait
    EXPECT_EQ(sent("addispressed"), 1);
    // Hidden by hand, so the check after the frames passes only if the launch itself shows the
    // trail again.
    pieces().Diamondtrail->setVisible(false);
    frames(4);
    EXPECT_TRUE(pieces().Diamondtrail->visible());
}

// Level counts from 0 and thelevel from 1, so both name level 2 here. The first launch raises
// tutorialdone from 0 to 1, which keeps the second one from sending the message again.
TEST_F(PlayField, TheSteelBallTutorialFiresOnceOnLevel2) {
    auto& s = test::run();
    Savegame so;
    so.set_thelevel(2);
    so.set_booster1activated(1);
    so.set_tutorialdone(0);
    s.Level = 1;
    s.diamondblocknumber = 3;
    field->myFunction();
    EXPECT_EQ(sent("silverball"), 1);
    EXPECT_EQ(so.tutorialdone(), 1);
    field->myFunction();
    EXPECT_EQ(sent("silverball"), 1);
}

}  // namespace
}  // namespace orv::test
