// The whole game, headless: from a level's start panel into play, through pause and resume.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/runtime/Input.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

class Road : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.runUntilLoaded()); }
    // Opens a level and waits for its start panel.
    bool openLevel(int n) {
        h.clearMessages();
        h.send("level" + std::to_string(n));
        return h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12);
    }
    // Level n opened by a player whose highest level is `reached`, Play tapped, the ball launched.
    void playLevel(int n, int reached) {
        ingame::so().set_thelevel(reached);
        ASSERT_TRUE(openLevel(n));
        h.seconds(0.7);
        h.tap(390.3, 423.6);
        ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    }
    // The last diamond block goes: the level is complete and the tally runs to the next-level button.
    void winToTheResultPanel() {
        test::run().diamondblocknumber = 0;
        ASSERT_TRUE(h.stepUntil([&] { return test::run().nxtlvl == 1; }, 30 * 2));
        ASSERT_TRUE(h.stepUntil(
            [&] { return overlayParts().nextlevelBtn->touchable() && overlayParts().nextlevelBtn->alpha() == 1; },
            30 * 60));
    }
    GameHarness h;
};

TEST_F(Road, PlayFromTheStartPanelLaunchesTheBallAndTheBar) {
    ingame::so().set_thelevel(3);
    ASSERT_TRUE(openLevel(3));
    h.seconds(0.7);  // the panel has slid in
    ASSERT_NE(pieces().ball_mc, nullptr);
    h.tap(390.3, 423.6);  // Play
    EXPECT_EQ(test::run().livesball, 3);
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    EXPECT_DOUBLE_EQ(pieces().ball_mc->alpha(), 1);
    EXPECT_EQ(test::run().gamerunning, 1);
    const double barAtLaunch = orv::test::hud().timebonustimer->x();
    h.seconds(2);
    EXPECT_LT(orv::test::hud().timebonustimer->x(), barAtLaunch);
    // the arrow keys steer
    const double x0 = pieces().ball_mc->x();
    h.keyDown(eng::key::Left);
    h.seconds(0.3);
    h.keyUp(eng::key::Left);
    EXPECT_LT(pieces().ball_mc->x(), x0);
}

TEST_F(Road, ANewPlayersFirstLevelIsBuiltAndPlayed) {
    ASSERT_EQ(ingame::so().thelevel(), 0);
    ingamemenuscreens::state.tutorialcheck = 4;  // steering already learnt in this visit
    ASSERT_TRUE(openLevel(1));
    EXPECT_GT(test::run().blocks.size(), 0u);
    h.seconds(0.7);
    h.tap(390.3, 423.6);
    // the colour cards come first: nothing plays until their Continue
    h.seconds(1.5);
    EXPECT_FALSE(h.sent("myfunction"));
    EXPECT_EQ(test::run().livesball, 3);
    h.tap(723.5, 445.05);  // Continue: the second card
    EXPECT_EQ(ingamemenuscreens::state.tutorialcheck, 5);
    h.seconds(0.3);
    h.tap(723.5, 445.05);  // Continue: play
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
}

TEST_F(Road, LevelTwoFirstTimeTakesTheSteelBallThenPlays) {
    ingame::so().set_thelevel(1);
    ASSERT_TRUE(openLevel(2));
    EXPECT_EQ(ingame::so().thelevel(), 2);
    h.seconds(0.7);
    h.tap(390.3, 423.6);  // Play does not take touches under the unlock card
    EXPECT_FALSE(h.sent("myfunction"));
    EXPECT_EQ(test::run().livesball, 0);
    h.tap(301.6, 360.25);  // the Steel Ball slot: its detail panel with "FREE!"
    h.seconds(0.3);
    h.tap(390.3, 409.35);  // "FREE!"
    EXPECT_EQ(ingame::so().tutorialboostcheck(), 1);
    h.seconds(0.7);
    h.tap(390.3, 423.6);  // Play: the Steel Ball's activation tutorial
    EXPECT_EQ(test::run().livesball, 3);
    h.seconds(1.2);
    EXPECT_FALSE(h.sent("myfunction"));
    h.tap(718, 43);  // the pulsing Steel Ball button
    h.seconds(0.5);
    h.tap(723.5, 445.05);  // Continue
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
}

TEST_F(Road, FromLevelEightOnANewRunCostsAHeart) {
    ingame::so().set_thelevel(8);
    ingame::so().set_tutorialboostcheck(4);
    ASSERT_TRUE(openLevel(8));
    h.seconds(0.7);
    const double hearts = ingame::so().heartlives();
    ASSERT_GT(hearts, 0);
    h.tap(390.3, 423.6);
    EXPECT_TRUE(h.sent("Heartusedanimation"));
    EXPECT_FALSE(h.sent("myfunction"));
    h.seconds(0.5);
    EXPECT_EQ(ingame::so().heartlives(), hearts - 1);
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    EXPECT_EQ(test::run().livesball, 3);
}

TEST_F(Road, PauseButtonPausesAndResumeGoesOn) {
    ASSERT_NO_FATAL_FAILURE(playLevel(2, 4));
    h.seconds(0.5);
    auto& m = ingamemenuscreens::state;
    ASSERT_TRUE(overlayParts().pauseBtn->touchable());
    h.tap(overlayParts().pauseBtn->x() + 30, overlayParts().pauseBtn->y() + 30);
    EXPECT_EQ(m.Gamestopped, 1);
    EXPECT_TRUE(h.game().ingamemenu->pause().pauseMenu->visible());
    const double bar = orv::test::hud().timebonustimer->x();
    h.seconds(2);
    EXPECT_DOUBLE_EQ(orv::test::hud().timebonustimer->x(), bar);
    h.tap(h.game().ingamemenu->pause().resumeBtn->x() + 40, h.game().ingamemenu->pause().resumeBtn->y() + 40);
    EXPECT_EQ(m.Gamestopped, 0);
    h.seconds(1);
    EXPECT_LT(orv::test::hud().timebonustimer->x(), bar);
    EXPECT_EQ(test::run().gamerunning, 1);
}

TEST_F(Road, ThePauseOfADeactivationComesOnlyDuringPlayAndWithoutTheClick) {
    ingame::so().set_thelevel(3);
    ASSERT_TRUE(openLevel(3));
    h.seconds(0.7);
    auto& m = ingamemenuscreens::state;
    // on the start panel nothing runs: no pause menu
    h.deactivate();
    h.step(2);
    EXPECT_FALSE(h.game().ingamemenu->pause().pauseMenu->visible());
    h.activate();
    h.step(2);
    h.tap(390.3, 423.6);
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    h.clearMessages();
    // what the play field answers to a deactivation while a level runs
    h.send("gamepaused");
    EXPECT_TRUE(h.game().ingamemenu->pause().pauseMenu->visible());
    EXPECT_EQ(m.Gamestopped, 1);
    EXPECT_FALSE(h.sent("menubutton"));  // no click sound
    h.seconds(1);
    EXPECT_TRUE(h.game().ingamemenu->pause().pauseMenu->visible());
}

TEST_F(Road, RestartFromThePauseMenuBuildsTheLevelAgain) {
    ASSERT_NO_FATAL_FAILURE(playLevel(3, 3));
    h.seconds(0.5);
    h.tap(overlayParts().pauseBtn->x() + 30, overlayParts().pauseBtn->y() + 30);
    h.tap(h.game().ingamemenu->pause().restartBtn->x() + 40, h.game().ingamemenu->pause().restartBtn->y() + 40);
    ASSERT_TRUE(h.game().ingamemenu->pause().restartBtn1->visible());
    h.clearMessages();
    h.tap(h.game().ingamemenu->pause().restartBtn1->x() + 70, h.game().ingamemenu->pause().restartBtn1->y() + 25);
    EXPECT_EQ(test::run().livesball, 0);
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("level3"); }, 30));
    EXPECT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    EXPECT_EQ(test::run().Level, 2);
    // the next Play starts a fresh run
    h.seconds(0.7);
    h.tap(390.3, 423.6);
    EXPECT_EQ(test::run().livesball, 3);
}

TEST_F(Road, AWonLevelGoesOnToTheNextOnesStartPanel) {
    ASSERT_NO_FATAL_FAILURE(playLevel(3, 3));
    h.seconds(1);
    // a tap on the next-level button before the level is won does nothing
    h.tap(552.6, 193.5);
    EXPECT_EQ(test::run().Level, 2);
    ASSERT_NO_FATAL_FAILURE(winToTheResultPanel());
    // share the score
    ASSERT_TRUE(overlayParts().shareBtn->visible() && overlayParts().shareBtn->touchable());
    h.tap(overlayParts().shareBtn->x() + 70, overlayParts().shareBtn->y() + 25);
    std::string tweet;
    for (const auto& c : h.calls())
        if (c.service == "social" && c.op == "showTwitter") tweet = c.args.at(0);
    EXPECT_EQ(tweet, "Hey bet you can't beat my score: " +
                         std::to_string(static_cast<long long>(test::run().totalscorenumcount)) +
                         " on level: 3 #Orvellion");
    h.clearMessages();
    h.tap(552.6, 193.5);
    EXPECT_TRUE(h.sent("level4"));
    EXPECT_EQ(test::run().Level, 3);
    EXPECT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
}

// Where the glyphs of a text stand on the stage.
eng::Rect glyphsOnStage(const eng::TextField& t) {
    const eng::Rect r = t.textBounds();
    const eng::Point a = t.localToGlobal({r.x, r.y}), b = t.localToGlobal({r.right(), r.bottom()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    const eng::Rect i = a.intersection(b);
    return i.width > 0 && i.height > 0;
}

TEST_F(Road, TheResultPanelsScoresStayClearOfTheNextLevelButton) {
    ASSERT_NO_FATAL_FAILURE(playLevel(3, 3));
    h.seconds(1);
    ASSERT_NO_FATAL_FAILURE(winToTheResultPanel());
    h.seconds(1.5);  // everything has come in; the button pulses
    // the room the button takes over one pulse
    eng::Rect button = overlayParts().nextlevelBtn->boundsInStage();
    for (int f = 0; f < 24; ++f) {
        h.step();
        const eng::Rect b = overlayParts().nextlevelBtn->boundsInStage();
        const double l = std::min(button.x, b.x), t = std::min(button.y, b.y);
        button = {l, t, std::max(button.right(), b.right()) - l, std::max(button.bottom(), b.bottom()) - t};
    }
    ASSERT_GT(button.width, 85);
    const eng::Rect panel = overlayParts().levelcompletescreen->boundsInStage();
    const eng::Rect share = overlayParts().shareBtn->boundsInStage();
    eng::TextField* texts[] = {overlayParts().levelscore.get(),    overlayParts().bonusscore.get(),
                               overlayParts().totalscore.get(),    overlayParts().levelscorenum.get(),
                               overlayParts().bonusscorenum.get(), overlayParts().totalscorenum.get()};
    for (const char* number : {"0", "1076", "15000"}) {
        for (auto* t : {overlayParts().levelscorenum.get(), overlayParts().bonusscorenum.get(),
                        overlayParts().totalscorenum.get()})
            t->setText(number);
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            const eng::Rect g = glyphsOnStage(*texts[i]);
            SCOPED_TRACE(texts[i]->text() + " with the numbers at " + number);
            EXPECT_FALSE(overlaps(g, button));
            EXPECT_FALSE(overlaps(g, share));
            EXPECT_GE(g.x, panel.x);
            EXPECT_LE(g.right(), panel.right());
            EXPECT_LE(g.bottom(), panel.bottom());
            for (std::size_t j = i + 1; j < std::size(texts); ++j)
                EXPECT_FALSE(overlaps(g, glyphsOnStage(*texts[j]))) << "and " << texts[j]->text();
        }
    }
    EXPECT_FALSE(overlaps(share, button));
}

}  // namespace
}  // namespace orv::test
