// Steering by keys, the respawn after a lost ball, the shake reset and the sound effects.

#include "tests/game/ingame_fixture.h"

#include "engine/sound/Audio.h"
#include "game/Savegame.h"
#include "game/screens/shell/closebtn.h"
#include "services/Social.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

class Steering : public PlayField {
protected:
    eng::MovieClip* ball() { return pieces().ball_mc.get(); }
    // Puts a key event into the input queue. It takes effect when the next frame reads the input,
    // so a test has to run a frame before it looks at the result.
    void key(bool down, int code) { eng::Input::current().pushKey(down, code); }
};

TEST_F(Steering, KeysMoveTheBallByTheSteeringStep) {
    struct Case {
        int code;
        double speed, switchnum, perFrame;
    };
    // perFrame is the signed step expected: right adds the speed and left takes it off, a
    // switchnum of 1 turns the two round, and Up and A do not steer.
    const Case cases[] = {
        {eng::key::Right, 4, 0, 4}, {eng::key::RightSecondary, 4, 0, 4},
        {eng::key::Left, 4, 0, -4}, {eng::key::LeftSecondary, 4, 0, -4},
        {eng::key::Right, 6, 0, 6}, {eng::key::Right, 4, 1, -4},
        {eng::key::Left, 4, 1, 4},  {eng::key::Up, 4, 0, 0},
        {eng::key::A, 4, 0, 0},
    };
    for (const auto& c : cases) {
        test::run().mainSpeed = c.speed;
        test::run().switchnum = c.switchnum;
        ball()->setX(400);
        field->addcontrolls();
        key(true, c.code);
        frames(5);  // the key lands in the first frame's input, the ball moves in every frame
        EXPECT_NEAR(ball()->x(), 400 + 5 * c.perFrame, 1e-9) << c.code << " speed " << c.speed;
        // The key is released and one more frame run, so that the next case does not start with
        // two keys held.
        key(false, c.code);
        frames(1);
    }
}

TEST_F(Steering, BothKeysCancel) {
    field->addcontrolls();
    ball()->setX(400);
    key(true, eng::key::Left);
    key(true, eng::key::Right);
    frames(10);
    EXPECT_DOUBLE_EQ(ball()->x(), 400);
}

TEST_F(Steering, TheBallStaysInsideTheSideWalls) {
    // At 12 a frame, 20 frames would carry the ball 240 to the left from x 30, far beyond the
    // wall, so the exact stop shows the clamp at work.
    test::run().mainSpeed = 12;  // keys and touch together with Fire Ball
    field->addcontrolls();
    ball()->setX(30);
    key(true, eng::key::Left);
    frames(20);
    EXPECT_DOUBLE_EQ(ball()->x(), ingame::kInnerLeft);
    key(false, eng::key::Left);
    key(true, eng::key::Right);
    frames(100);
    // The ball's x is its left edge, so at the right wall its width has to be added.
    EXPECT_NEAR(ball()->x() + ball()->width(), ingame::kInnerRight, 1e-9);
}

TEST_F(Steering, SwitchingKeysOnOrOffClearsTheFlags) {
    field->addcontrolls();
    key(true, eng::key::Right);
    frames(1);
    EXPECT_TRUE(field->rightKeyDown);
    // The key is still held down, but removetings clears the flag; otherwise the ball would go on
    // moving by itself once play resumes.
    field->removetings();
    EXPECT_FALSE(field->rightKeyDown);
    // released while play stops: key-up still heard
    key(true, eng::key::Left);
    frames(1);
    // The left key went down while key-down was not heard, so its flag stays false, and addtings
    // does not make up for it afterwards.
    EXPECT_FALSE(field->leftKeyDown);  // key-down is off
    field->addtings();
    EXPECT_FALSE(field->leftKeyDown);
    EXPECT_FALSE(field->rightKeyDown);
}

TEST_F(Steering, TheRelaunchAfterALostBallBringsTheKeysBack) {
    test::run().diamondblocknumber = 3;
    field->addcontrolls();
    field->myFunction();
    // a lost ball: the collision step stops play
    field->removetings();
    EXPECT_FALSE(loop.hasFrameHandler(field.get(), &InGame::moveChar));
    field->hitdeath();
    test::run().death = orv::BallLossHold::Card;
    // the menus relaunch through myFunction at the end of the ball's grow-in
    frames(35);
    field->myFunction();
    EXPECT_TRUE(loop.hasFrameHandler(field.get(), &InGame::moveChar));
    ball()->setX(400);
    key(true, eng::key::Right);
    frames(3);
    // Three frames at 4 each. A second moveChar handler, from addcontrolls and the relaunch
    // together, would bring the ball to 424.
    EXPECT_NEAR(ball()->x(), 412, 1e-9);
}

TEST_F(Steering, RespawnTimeline) {
    auto& s = test::run();
    Savegame so;
    // Booster 2 has its button at index 1: the stored number counts from one, the buttons from
    // zero.
    so.set_boosteron(2);
    s.boosterMain[orv::boosterIndex(orv::Booster::Multi)] = 0;
    field->hitdeath();
    // Set after hitdeath, since the test plays the part of the collision step. The hold must still
    // be there at 0.17 s and be gone at 0.23 s.
    s.death = orv::BallLossHold::Card;  // the collision step, in the same frame
    EXPECT_EQ(sent("levelposdeathhit"), 1);
    EXPECT_DOUBLE_EQ(pieces().ball_mc->x(), 745.95);
    EXPECT_NEAR(pieces().ball_mc->width(), 13.7, 1e-9);
    EXPECT_DOUBLE_EQ(pieces().ball_mc->alpha(), 0);
    // Both buttons are switched off by hand, so the one that is on at the end was switched on by
    // the respawn.
    overlayParts().activateboosterBtns[0]->setTouchable(false);
    overlayParts().activateboosterBtns[1]->setTouchable(false);
    frames(5);  // 0.17 s
    EXPECT_EQ(s.death, orv::BallLossHold::Card);
    frames(2);  // 0.23 s
    EXPECT_EQ(s.death, orv::BallLossHold::None);
    EXPECT_NEAR(overlayParts().getreadytext->alpha(), 1, 1e-9);
    // 29 frames in all, just short of a second. Two more cross it, and in that gap the text goes
    // out and the button comes back.
    frames(22);  // 0.97 s
    EXPECT_FALSE(overlayParts().activateboosterBtns[1]->touchable());
    EXPECT_GT(overlayParts().getreadytext->alpha(), 0);
    frames(2);  // 1.03 s
    EXPECT_NEAR(overlayParts().getreadytext->alpha(), 0, 1e-9);
    EXPECT_TRUE(overlayParts().activateboosterBtns[1]->touchable());
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->touchable());  // not the level's booster
}

TEST_F(Steering, ABoosterInItsMainPeriodKeepsItsButtonAway) {
    auto& s = test::run();
    Savegame so;
    so.set_boosteron(3);
    // The Fire booster is number 3 with its button at index 2. Its main period is on, so 40
    // frames, well past the one-second step, must not bring the button back.
    s.boosterMain[orv::boosterIndex(orv::Booster::Fire)] = 1;
    overlayParts().activateboosterBtns[2]->setTouchable(false);
    field->hitdeath();
    frames(40);
    EXPECT_FALSE(overlayParts().activateboosterBtns[2]->touchable());
}

TEST_F(PlayField, EndShakePutsTheFieldBack) {
    field->setPosition(3, -7);
    field->endShake();
    EXPECT_EQ(field->x(), 0);
    EXPECT_EQ(field->y(), 0);
}

// Installs a silent audio engine that notes what it is asked to play. The base fixture is set up
// first and taken down last, and the engine is uninstalled in between so that later tests do not
// find it.
class Sounds : public PlayField {
protected:
    void SetUp() override {
        PlayField::SetUp();
        audio = eng::Audio::makeSilent();
        eng::Audio::install(audio);
        audio->setRecording(true);
    }
    void TearDown() override {
        eng::Audio::install(nullptr);
        PlayField::TearDown();
    }
    std::shared_ptr<eng::Audio> audio;
};

TEST_F(Sounds, EffectsPlayCentredAndOnlyWhileSwitchedOn) {
    // Each method with the sound name it must play. The calls are made in table order, and the
    // record is compared by index, so order counts too.
    const std::pair<void (InGame::*)(), const char*> effects[] = {
        {&InGame::destroysound, "destroys"},
        {&InGame::colourswitchsound, "colourswitchs"},
        {&InGame::lockhitsound, "lockblocks"},
        {&InGame::deathhitsound, "deathhits"},
        {&InGame::keysound, "keysounds"},
        {&InGame::star01, "star1s"},
        {&InGame::menuin, "menuins"},
        {&InGame::menuout, "menuouts"},
        {&InGame::menubutton, "menubuttons"},
        {&InGame::boostbought, "boostboughts"},
        {&InGame::boostactivate, "boostactivates"},
        {&InGame::heartgained, "heartgaineds"},
        {&InGame::failsound, "failsounds"},
        {&InGame::currencybutton, "currencybuttons"},
        {&InGame::plusbutton, "plusbuttons"},
        {&InGame::closebutton, "closebuttons"},
    };
    for (auto [fn, name] : effects) (field.get()->*fn)();
    // With greyhitz at 0 the plain hit sounds; with 1 it is silent. That makes one entry after the
    // sixteen of the table.
    field->greyhitz = 0;
    field->hitsound();
    field->greyhitz = 1;
    field->hitsound();  // a hit that broke something: no plain hit sound
    const auto& played = audio->played();
    ASSERT_EQ(played.size(), 17u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(played[i].name, effects[i].second);
    EXPECT_EQ(played[16].name, "hits");
    for (const auto& p : played) {
        EXPECT_FLOAT_EQ(p.pan, 0);
        EXPECT_FLOAT_EQ(p.volume, 0.1f);
    }
    audio->clearPlayed();
    // 1 means the effects are switched off and 0 that they are on.
    mainMenu::state.togglesfx = 1;
    field->menuin();
    field->star01();
    EXPECT_TRUE(audio->played().empty());
    mainMenu::state.togglesfx = 0;
    field->menuin();
    field->menuin();
    // Two calls in a row give two entries; a repeat is not swallowed.
    EXPECT_EQ(audio->played().size(), 2u);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

TEST_F(PlayField, PausedTimersOfALevelLeftDoNotComeBack) {
    int ran = 0;
    eng::delayedCall(0.5, [&] { ++ran; });
    // A tween without targets that serves as a timer: after half a second it would run its
    // callback.
    eng::tweenTo(field.get(), 0.5, {}, {.onComplete = [&] { ++ran; }});
    eng::pauseAll();                            // the pause menu
    field->blockout();                          // restart: the field clears
    eng::delayedCall(0.2, [&] { ran += 10; });  // made afterwards: runs
    field->myFunction();                        // the next level's launch resumes everything paused
    frames(40);
    // The two paused callbacks would each add 1 and give 12. 10 means blockout dropped them and
    // the later call ran once.
    EXPECT_EQ(ran, 10);
}

TEST_F(PlayField, TheCloseButtonGoesToTheLastPlaceAskedFor) {
    auto* b = closeOnStage();
    b->setPosition(493.2, -405.85);
    b->setAlpha(0);
    field->heartcloseposition();
    frames(3);
    // Asked for while the first move is under way. The button must end at this place, fully
    // visible, and not be drawn back by the earlier request.
    field->purchaseclosebtnposition();
    frames(20);
    EXPECT_NEAR(b->x(), 593.45, 1e-9);
    EXPECT_NEAR(b->y(), 86.3, 1e-9);
    EXPECT_NEAR(b->alpha(), 1, 1e-9);
}

TEST_F(PlayField, EveryRatingSendsThanks) {
    auto& sv = withServices();
    if (!sv.ratingPrompt || !sv.ratingPrompt->isSupported()) GTEST_SKIP() << "no rating prompt on this platform";
    InGame other(*closer);
    stage->addChild(&other);
    other.drawGame2();
    ASSERT_TRUE(sv.ratingPrompt->events.didRate);
    // The handler comes from drawGame2 and is called twice by hand. It stays in place after the
    // first call, so each rating sends its own message.
    sv.ratingPrompt->events.didRate();
    sv.ratingPrompt->events.didRate();
    EXPECT_EQ(sent("Thanksforrating"), 2);
}

}  // namespace
}  // namespace orv::test
