// A booster in its two-second ending can be started again once play comes back from the pause
// menu (Resume, or Play on in a confirmation) or from a block card (Continue): its in-play button
// takes the tap. And Multi Ball started again while its last balls wait to be cleared keeps the
// new balls. All of it through taps in a whole game (level 16, whose ball bounces safely in its
// empty right-hand column while the booster runs).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "game/Savegame.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

enum class Back { Resume, PlayOn, CardContinue };

class BoosterEnding : public ::testing::Test {
protected:
    // Level 16 in play with booster k in the slot and three of it in stock, and k started by a
    // tap on its in-play button.
    ::testing::AssertionResult running(int k) {
        if (!h.runUntilLoaded()) return ::testing::AssertionFailure() << "no game";
        progressBefore(16);
        Savegame so;
        so.set_booster1activated(3), so.set_booster2activated(3), so.set_booster3activated(3);
        so.set_boosteron(k);
        h.send("level16");
        if (!h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 15))
            return ::testing::AssertionFailure() << "no level-start panel";
        eng::Button* play = h.game().ingamemenu->levelstartBtn();
        if (!h.stepUntil([&] { return road::takesTouches(play); }, 30 * 5))
            return ::testing::AssertionFailure() << "no Play";
        h.seconds(1);  // the panel at rest
        road::tapOn(h, play);
        if (!h.stepUntil([&] { return road::takesTouches(button(k)); }, 30 * 8))
            return ::testing::AssertionFailure() << "no booster button in play";
        tap(button(k));
        const auto& g = test::run();
        if ((k == 1 ? g.boosterMain[orv::boosterIndex(orv::Booster::Steel)]
                    : (k == 2 ? g.boosterMain[orv::boosterIndex(orv::Booster::Multi)]
                              : g.boosterMain[orv::boosterIndex(orv::Booster::Fire)])) != 1)
            return ::testing::AssertionFailure() << "booster " << k << " did not start";
        return ::testing::AssertionSuccess();
    }
    static eng::Button* button(int k) {
        return k == 1 ? overlayParts().activateboosterBtns[0].get()
                      : (k == 2 ? overlayParts().activateboosterBtns[1].get()
                                : overlayParts().activateboosterBtns[2].get());
    }
    bool tap(eng::Button* b) { return road::tapOn(h, b); }

    GameHarness h{{.collect = false}};
};

void PrintTo(Back b, std::ostream* os) {
    *os << (b == Back::Resume ? "Resume" : (b == Back::PlayOn ? "Play on" : "a card's Continue"));
}

class BackToPlay : public BoosterEnding, public ::testing::WithParamInterface<Back> {};

TEST_P(BackToPlay, StartsASteelBallInItsEndingAgain) {
    ASSERT_TRUE(running(1));
    auto& g = test::run();
    ASSERT_TRUE(h.stepUntil(
        [&] { return g.boosterEnd[orv::boosterIndex(orv::Booster::Steel)] == orv::BoosterEnd::Blinking; }, 30 * 10))
        << "no ending";
    switch (GetParam()) {
        case Back::Resume:
            ASSERT_TRUE(tap(overlayParts().pauseBtn.get()));
            ASSERT_TRUE(tap(h.game().ingamemenu->pause().resumeBtn.get()));
            break;
        case Back::PlayOn:
            ASSERT_TRUE(tap(overlayParts().pauseBtn.get()));
            ASSERT_TRUE(tap(h.game().ingamemenu->pause().homeBtn.get()));
            ASSERT_TRUE(tap(h.game().ingamemenu->pause().playonBtn.get()));
            break;
        case Back::CardContinue:
            // after a lost ball (the launch no longer hands the buttons back), the special-lock
            // card comes with the last colour block while the lock stands
            g.gamerunningboost = 0;
            Savegame().set_Speciallockblocktut(0);
            g.colourblocknumber = 0;
            ASSERT_TRUE(h.stepUntil(
                [&] {
                    return overlayParts().continueBtn->alpha() > 0.9 &&
                           road::takesTouches(overlayParts().continueBtn.get());
                },
                30 * 5));
            ASSERT_TRUE(tap(overlayParts().continueBtn.get()));
            break;
    }
    ASSERT_EQ(g.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking)
        << "the ending ran out before play came back";
    EXPECT_TRUE(road::takesTouches(button(1)));
    const double stock = Savegame().booster1activated();
    tap(button(1));
    EXPECT_EQ(g.boosterMain[orv::boosterIndex(orv::Booster::Steel)], 1) << "the Steel Ball did not start again";
    EXPECT_EQ(g.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::None);
    EXPECT_EQ(Savegame().booster1activated(), stock - 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, BackToPlay, ::testing::Values(Back::Resume, Back::PlayOn, Back::CardContinue),
                         [](const ::testing::TestParamInfo<Back>& p) {
                             return p.param == Back::Resume ? "Resume"
                                                            : (p.param == Back::PlayOn ? "PlayOn" : "CardContinue");
                         });

// When its four balls are all spent, Multi Ball ends at once and gives its button back, and its
// balls are cleared a moment later; started again in that moment, the new balls stay in play.
TEST_F(BoosterEnding, MultiBallStartedAgainWhileItsBallsAreClearedKeepsTheNewOnes) {
    ASSERT_TRUE(running(2));
    auto& g = test::run();
    h.seconds(1);
    // the four balls sent onto four skull blocks: each is spent on its own (and breaks it)
    std::vector<const block*> skulls;
    for (block* b : g.blocks)
        if (b->currentFrame == 5 && b->width() > 1) skulls.push_back(b);
    ASSERT_GE(skulls.size(), 4u);
    int i = 0;
    for (eng::Image* ball :
         {pieces().blueball.get(), pieces().greenball.get(), pieces().yellowball.get(), pieces().purpleball.get()}) {
        const eng::Rect r = skulls[static_cast<std::size_t>(i++)]->boundsInStage();
        ball->setPosition(r.x + 20, r.y + 8);
    }
    ASSERT_TRUE(h.stepUntil(
        [&] { return g.boosterEnd[orv::boosterIndex(orv::Booster::Multi)] == orv::BoosterEnd::Clearing; }, 30 * 2))
        << "Multi Ball did not end";
    ASSERT_TRUE(road::takesTouches(button(2)));
    tap(button(2));
    ASSERT_EQ(g.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 1);
    h.seconds(0.5);
    EXPECT_EQ(g.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 1)
        << "the new Multi Ball was cleared with the last one's balls";
    EXPECT_EQ(h.game().screenInGame->blueballnum, 1);
}

}  // namespace
}  // namespace orv::test
