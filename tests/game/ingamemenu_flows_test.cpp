// The level-start panel and Play, pause and resume, quit and restart, the next-level button and
// the continues.

#include <optional>

#include "game/screens/economy/currencyscreens.h"
#include "tests/game/ingamemenu_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// ---------------------------------------------------------------- level-start panel

TEST_F(Overlay, PanelShowsTheBestScoreAndLeavesLevel61sText) {
    // Scores are stored by level number and Level counts from 0, so index 4 reads the score in
    // slot 5, which is 4321. Index 5 reads slot 6, which has no score and shows 0.
    so().set_thelevel(10);
    so().set_levelscore(5, 4321);
    g().Level = 4;
    overlay->levelobjective1();
    EXPECT_EQ(overlayParts().currentlevelscore->text(), "4321");
    g().Level = 5;  // never completed
    overlay->levelobjective1();
    EXPECT_EQ(overlayParts().currentlevelscore->text(), "0");
    // A marker text: if the panel wrote anything for index 60, the 777 would be gone.
    overlayParts().currentlevelscore->setText("777");
    g().Level = 60;
    overlay->levelobjective1();
    EXPECT_EQ(overlayParts().currentlevelscore->text(), "777");
    EXPECT_EQ(closer->plusFlow(), orv::PlusFlow::LevelStart);
    EXPECT_EQ(g().gamerunning, 0);
    EXPECT_TRUE(sent("menuin"));
}

TEST_F(Overlay, PlayCaptionTellsWhetherTheRunCostsAHeart) {
    // Highest level, balls left, and the caption and heart sign expected. Up to highest level 7
    // Play costs nothing whatever the balls. From 8 on, balls left mean "Continue!" without a
    // heart, and 0 balls mean "Play!" with the heart shown.
    struct Case {
        int thelevel;
        double balls;
        const char* caption;
        bool heart;
    };
    const Case cases[] = {{7, 0, "Play!", false},
                          {7, 2, "Play!", false},
                          {8, 2, "Continue!", false},
                          {8, 0, "Play!", true},
                          {30, 0, "Play!", true}};
    for (const Case& c : cases) {
        so().set_thelevel(c.thelevel);
        g().livesball = c.balls;
        // The opened level stays the same in every row, so caption and heart can depend only on
        // the highest level and the balls.
        g().Level = 2;
        overlay->levelobjective1();
        EXPECT_EQ(overlayParts().playbtntext->text(), c.caption) << c.thelevel << " " << c.balls;
        EXPECT_EQ(overlay->heart()->visible(), c.heart) << c.thelevel << " " << c.balls;
    }
}

// Sets the progress the panel reads: the highest level reached, the boosters tried and the level
// played (its number); the text names it for a trace.
std::string progressAt(int thelevel, int tbc, int level) {
    // Takes the level as a number from 1 and stores it as an index, so level 5 becomes Level 4.
    ingame::so().set_thelevel(thelevel);
    ingame::so().set_tutorialboostcheck(tbc);
    test::run().Level = level - 1;
    return "tl " + std::to_string(thelevel) + " tbc " + std::to_string(tbc) + " level " + std::to_string(level);
}

TEST_F(Overlay, BoosterSlotsFollowProgress) {
    // One state of progress and the slots expected for it. In {4, 1, 4} the player opens the
    // newest level with one booster tried: two slots show, only the second can be tapped, and Play
    // waits until it is taken. In {4, 1, 3} the same progress on an older level shows just the
    // tried booster and leaves Play open.
    struct Case {
        int thelevel, tbc, level;  // level number
        std::array<bool, 3> shown;
        std::array<bool, 3> touchable;
        bool playTouchable;
    };
    const Case cases[] = {
        {0, 0, 1, {false, false, false}, {false, false, false}, true},  // A
        {3, 1, 2, {true, false, false}, {true, false, false}, true},    // B
        {4, 1, 3, {true, false, false}, {true, false, false}, true},    // B
        {6, 2, 5, {true, true, false}, {true, true, false}, true},      // C
        {2, 0, 2, {true, false, false}, {true, false, false}, false},   // D: Steel Ball card
        {4, 1, 4, {true, true, false}, {false, true, false}, false},    // E
        {6, 2, 6, {true, true, true}, {false, false, true}, false},     // F
        {9, 4, 8, {true, true, true}, {true, true, true}, true},        // G
        {7, 2, 7, {true, true, true}, {true, true, true}, true},        // G: card never finished
        {2, 0, 1, {false, false, false}, {false, false, false}, true},  // no row: still playable
        {5, 2, 3, {true, true, false}, {true, true, false}, true},      // C
    };
    for (const Case& c : cases) {
        // The trace argument also sets the progress for the row, so removing the trace would leave
        // every row running on the state before it.
        SCOPED_TRACE(progressAt(c.thelevel, c.tbc, c.level));
        // Switched off first, so a touchable Play afterwards was opened by this panel and is not
        // left from the row before. The unlock card rows must leave it off.
        overlay->levelstartBtn()->setTouchable(false);
        overlay->levelobjective1();
        eng::Button* slots[3] = {overlayParts().boosterBtns[0].get(), overlayParts().boosterBtns[1].get(),
                                 overlayParts().boosterBtns[2].get()};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(slots[k]->visible(), c.shown[k]) << "slot " << k + 1;
            // A hidden slot cannot be tapped, so its touch flag is not part of the rule and is not
            // compared.
            if (c.shown[k]) {
                EXPECT_EQ(slots[k]->touchable(), c.touchable[k]) << "slot " << k + 1;
            }
        }
        EXPECT_EQ(overlay->levelstartBtn()->touchable(), c.playTouchable);
        // The pause button belongs to play and stays off while the panel is up.
        EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    }
}

// What else each row of the panel shows: the locks of the boosters not open yet (their alpha
// once in place; 0.3 beside an unlock card), the alpha of the open slots, the close button, the
// dimmer's "anstart" and the card's first line.
TEST_F(Overlay, PanelRowsLockTheBoostersNotYetOpen) {
    // Outside the range of an alpha, so it cannot be mistaken for a real value.
    constexpr double no = -1;  // a lock or slot not shown
    struct Case {
        int thelevel, tbc, level;  // level number
        std::array<double, 3> locks, slots;
        // Three outcomes are needed: on, off, or not touched by the panel.
        std::optional<bool> close;  // touchable; none: the row leaves it as it was
        bool anstart;
        const char* card;
    };
    const char* first = "Boosts are a great way of helping you complete levels and of course are so much fun!";
    const char* next = "A new Boost has been unlocked!";
    // Each row combines locks and slots so that a booster shows one or the other. In {4, 1, 4}
    // boosters 1 and 2 have slots and 3 has a lock, all at 0.3, because the unlock card stands in
    // front. In {3, 1, 2} there is no card, and the same kinds of parts stand at full alpha.
    const Case cases[] = {
        {0, 0, 1, {1, 1, 1}, {no, no, no}, std::nullopt, false, nullptr},  // the very first panel
        {3, 1, 2, {no, 1, 1}, {1, no, no}, true, true, nullptr},
        {6, 2, 5, {no, no, 1}, {1, 1, no}, true, true, nullptr},
        {2, 0, 2, {no, 0.3, 0.3}, {0.3, no, no}, false, false, first},
        {4, 1, 4, {no, no, 0.3}, {0.3, 0.3, no}, false, false, next},
        {6, 2, 6, {no, no, no}, {0.3, 0.3, 0.3}, false, false, next},
        {9, 4, 8, {no, no, no}, {1, 1, 1}, true, true, nullptr},
        {2, 0, 1, {1, 1, 1}, {no, no, no}, true, true, nullptr},  // no row
        {5, 1, 1, {no, 1, 1}, {1, no, no}, true, true, nullptr},  // no row: one booster tried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(progressAt(c.thelevel, c.tbc, c.level));
        // The text is emptied so that an empty string afterwards means this row showed no card,
        // and the ids are cleared so "anstart" is counted for this row alone.
        overlayParts().tutorialtext1->setText("");
        ids.clear();
        overlay->levelobjective1();
        // A row without a value skips the check, as the button then depends on whatever the
        // previous state was.
        if (c.close) {
            EXPECT_EQ(closeButton()->touchable(), *c.close);
        }
        EXPECT_EQ(sent("anstart"), c.anstart ? 1 : 0);
        EXPECT_EQ(overlayParts().tutorialtext1->text(), c.card ? c.card : "");
        // Locks and slots fade in; their alpha can be compared only once that has finished.
        seconds(0.6);
        for (std::size_t k = 0; k < 3; ++k) {
            eng::Image* lock = overlayParts().boosterlocks[k].get();
            eng::Button* slot = overlayParts().boosterBtns[k].get();
            // An exact comparison is right here, as a hidden entry holds the very same constant.
            EXPECT_EQ(lock->visible(), c.locks[k] != no) << "lock " << k + 1;
            if (c.locks[k] != no) {
                EXPECT_NEAR(lock->alpha(), c.locks[k], 1e-9) << "lock " << k + 1;
            }
            EXPECT_EQ(slot->visible(), c.slots[k] != no) << "slot " << k + 1;
            if (c.slots[k] != no) {
                EXPECT_NEAR(slot->alpha(), c.slots[k], 1e-9) << "slot " << k + 1;
            }
        }
    }
}

// Highest level 7 with stage 2 stored means the level 6 unlock card was never completed. Opening
// level 7 then stores stage 4 from the panel itself, so the player is not held up by a card for a
// level already passed.
TEST_F(Overlay, RowGStoresTheLastUnlockStage) {
    so().set_thelevel(7);
    so().set_tutorialboostcheck(2);
    g().Level = 6;
    overlay->levelobjective1();
    EXPECT_EQ(so().tutorialboostcheck(), 4);
    EXPECT_TRUE(sent("anstart"));
}

// The booster's own animation waits until the card's text is in: it is absent right after the call
// and present 1.2 seconds later. The close button is off, so the card cannot be left by closing
// the panel.
TEST_F(Overlay, UnlockCardLightsItsBoosterAfterTheText) {
    so().set_thelevel(4);
    so().set_tutorialboostcheck(1);
    g().Level = 3;
    overlay->levelobjective1();
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "A new Boost has been unlocked!");
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Let's try one out!");
    EXPECT_FALSE(sent("Booster2an"));
    seconds(1.2);
    EXPECT_TRUE(sent("Booster2an"));
    EXPECT_FALSE(closeButton()->touchable());
}

// Walks the unlock card from start to end: the slot opens the detail panel, the buy button hands
// out the free pack, and only then does Play open.
TEST_F(Overlay, TheUnlockedBoosterIsTakenAndPlayOpensAgain) {
    so().set_thelevel(2);
    so().set_tutorialboostcheck(0);
    g().Level = 1;
    overlay->levelobjective1();
    EXPECT_FALSE(overlay->levelstartBtn()->touchable());
    overlay->boosterSlotTapped(2);  // not the booster of this card: nothing
    // Unchanged progress shows that tapping another booster's slot neither unlocks nor takes
    // anything.
    EXPECT_EQ(so().tutorialboostcheck(), 0);
    overlay->boosterSlotTapped(1);
    EXPECT_EQ(overlay->buyboostBtn()->text(), "FREE!");
    overlay->buyTapped();
    // Taking the pack raises the stage from 0 to 1, gives a stock of 3, and selects the booster,
    // so it counts as both switched on and tapped for the tutorial that follows.
    EXPECT_EQ(so().tutorialboostcheck(), 1);
    EXPECT_EQ(so().booster1activated(), 3);
    EXPECT_EQ(m().boosterquantity[0]->text(), "3");
    EXPECT_EQ(so().boosteron(), 1);
    EXPECT_EQ(so().boostertapped(), 1);
    // Only the booster unlocked so far gets a button for use in play.
    EXPECT_TRUE(overlayParts().activateboosterBtns[0]->visible());
    EXPECT_FALSE(overlayParts().activateboosterBtns[1]->visible());
    EXPECT_TRUE(overlay->levelstartBtn()->touchable());
    EXPECT_TRUE(sent("boostbought"));
    overlay->playTapped();
    // The highest level is below 8, so Play gives three balls without using a heart.
    EXPECT_EQ(g().livesball, 3);
    EXPECT_TRUE(sent("anend"));
}

// While the shop lies over the panel, Play and the slots must not react to taps meant for the
// shop. Closing it gives the touches back.
TEST_F(Overlay, ShopOverThePanelTakesItsTouchesUntilItCloses) {
    so().set_thelevel(9);
    g().Level = 8;
    overlay->levelobjective1();
    overlay->levelstartandboostfalse();
    EXPECT_FALSE(overlay->levelstartBtn()->touchable());
    EXPECT_FALSE(overlayParts().boosterBtns[2]->touchable());
    overlay->levelstartandboosttrue();
    EXPECT_TRUE(overlay->levelstartBtn()->touchable());
    EXPECT_TRUE(overlayParts().boosterBtns[0]->touchable());
}

// ---------------------------------------------------------------- Play

TEST_F(Overlay, HeartRuleAtPlay) {
    // Progress, hearts and balls before Play, the outcome by name, and the balls after it. Below
    // highest level 8 a run is free and starts with 3 balls, even if 2 were left, as in {5, 3, 2}.
    // From 8 on, balls left are played on as they are. With none left a heart is used for 3 new
    // ones, and without hearts the heart screen opens and no ball is given.
    struct Case {
        int thelevel;
        double hearts, balls;
        int level;           // level number
        const char* expect;  // "free", "heart", "continue", "heartscreen"
        double ballsAfter;
    };
    const Case cases[] = {
        {3, 0, 0, 3, "free", 3},       {7, 0, 0, 3, "free", 3},        {5, 3, 2, 3, "free", 3},
        {8, 3, 0, 8, "heart", 3},      {8, 5, 0, 8, "heart", 3},       {8, 0, 2, 8, "continue", 2},
        {12, 3, 1, 10, "continue", 1}, {8, 0, 0, 8, "heartscreen", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expect) + " tl " + std::to_string(c.thelevel));
        ids.clear();
        so().set_thelevel(c.thelevel);
        so().set_heartlives(c.hearts);
        g().livesball = c.balls;
        g().Level = c.level - 1;
        // Both continue marks start at 1, so the reset to 0 made by a new run paid with a heart
        // can be told from the other outcomes, which leave the mark alone.
        g().anotherchance = g().lastchance = 1;
        // The closer is shared by all rows, so panels opened by an earlier one are dropped first.
        closer->toBase();
        overlay->playTapped();
        EXPECT_EQ(g().livesball, c.ballsAfter);
        const std::string e = c.expect;
        // Sent results are compared with the outcome's name, so each row also checks that the
        // other outcomes did not happen.
        EXPECT_EQ(sent("Heartusedanimation"), e == "heart");
        EXPECT_EQ(sent("heartscreen"), e == "heartscreen");
        EXPECT_EQ(g().anotherchance, e == "heart" ? 0 : 1);
        EXPECT_FALSE(overlay->levelstartBtn()->touchable());
        if (e == "heartscreen") {
            // The heart screen must be on top of the closer with its button on, because closing it
            // is the way back to the panel.
            EXPECT_TRUE(closer->onTop(ClosePanel::Hearts));
            EXPECT_TRUE(closeButton()->touchable());
            EXPECT_FALSE(sent("anend"));
        } else if (e == "heart") {
            EXPECT_FALSE(sent("anend"));  // the start waits a second
            seconds(1.05);
            EXPECT_TRUE(sent("anend"));
        } else {
            EXPECT_TRUE(sent("anend"));
        }
        // Lets the start sequence run out and then drops what is still waiting, so no late call of
        // this row sends an id in the next.
        seconds(2.5);
        loop.run(1);
        eng::killAllDelayedCalls();
    }
}

TEST_F(Overlay, PlayStartsTheRunWithGetReadyAndThePauseButtonLast) {
    so().set_thelevel(5);
    g().Level = 2;
    overlay->levelobjective1();
    // The panel needs to be in place before Play is tapped, as it would be for a player.
    seconds(0.6);
    overlay->playTapped();
    EXPECT_FALSE(overlay->levelstartBtn()->touchable());  // a second tap cannot reach it
    // The ball gets its starting colour with the tap, before the start sequence has run.
    EXPECT_EQ(g().colour, orv::BallColour::Blue);
    EXPECT_EQ(m().Gamestopped, 0);
    // Pause is not yet available: pausing during "get ready" would interrupt a start that is still
    // being counted down.
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    // "Get ready" is still up after 0.7 seconds and gone after 1.05; pause and the controls come
    // on by then.
    seconds(0.7);
    EXPECT_GT(overlayParts().getreadytext->alpha(), 0.9);
    seconds(0.35);
    EXPECT_DOUBLE_EQ(overlayParts().getreadytext->alpha(), 0);
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    EXPECT_TRUE(sent("addcontrolls"));
    seconds(1);
    // The panel leaves upwards, so a negative y means it is on its way out or gone, and the close
    // button leaves with it.
    EXPECT_LT(overlayParts().levelstartscreen->y(), 0);
    EXPECT_DOUBLE_EQ(closeButton()->y(), -405.85);
}

TEST_F(Overlay, ATapReachesOnlyAShownTouchablePlayButton) {
    so().set_thelevel(5);
    g().Level = 2;
    overlay->levelobjective1();
    seconds(0.6);
    auto* play = overlay->levelstartBtn();
    eng::Event tap(eng::EventType::Triggered, true);
    // Sends the button's own event instead of calling playTapped(), so this covers the link
    // between the button and its handler, which the other Play tests pass by.
    play->dispatchEvent(tap);
    EXPECT_EQ(g().livesball, 3);
    EXPECT_TRUE(sent("plusbuttontouchableoff"));
}

// ---------------------------------------------------------------- pause and resume

TEST_F(Overlay, PauseFreezesTweensAndTimersAndResumeBringsThemBack) {
    so().set_thelevel(9);
    g().Level = 8;
    g().gamerunning = 1;
    g().diamondblocknumber = 4;
    g().livesball = 3;
    // Marks Steel Ball as being in its main period, which is what makes Resume start timer again.
    g().boosterMain[orv::boosterIndex(orv::Booster::Steel)] = 1;
    g().timer->start();
    // Any display object would do as a probe; this one is not moved by anything else during the
    // test.
    auto* probe = overlayParts().levelcompletescreen.get();
    probe->setX(0);
    // Linear over 2 seconds, so it stands near 50 of 200 when the pause comes and has plenty left
    // to travel after it.
    eng::tweenTo(probe, 2, {{eng::Prop::X, 200}}, {.ease = eng::ease::linear});
    seconds(0.5);
    overlay->gamepaused();
    EXPECT_FALSE(g().timer->running());
    EXPECT_EQ(m().Gamestopped, 1);
    EXPECT_TRUE(pm().pauseMenu->visible());
    EXPECT_TRUE(pm().resumeBtn->visible());
    EXPECT_DOUBLE_EQ(overlayParts().square->alpha(), 1);
    EXPECT_TRUE(sent("removetings"));
    const double frozen = probe->x();
    // Longer than the whole tween: had it gone on, the probe would now stand at 200.
    seconds(3);
    EXPECT_DOUBLE_EQ(probe->x(), frozen);
    // tweens made during the pause run
    auto* other = overlayParts().levelcompletescreentext.get();
    other->setX(0);
    eng::tweenTo(other, 0.2, {{eng::Prop::X, 50}});
    seconds(0.3);
    EXPECT_DOUBLE_EQ(other->x(), 50);

    overlay->Resume();
    EXPECT_TRUE(g().timer->running());
    EXPECT_EQ(g().gamerunning, 1);
    EXPECT_EQ(m().Gamestopped, 0);
    EXPECT_FALSE(pm().pauseMenu->visible());
    EXPECT_DOUBLE_EQ(overlayParts().square->alpha(), 0);
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    EXPECT_TRUE(sent("addtings"));
    seconds(0.5);
    // Past the frozen value means the tween went on from where it stood.
    EXPECT_GT(probe->x(), frozen);
    // Steel Ball runs: its button stays out of reach; the others come back
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->touchable());
    EXPECT_TRUE(overlayParts().activateboosterBtns[1]->touchable());
}

// A booster in its ending can be started again: only one in its main period keeps its button off.
TEST_F(Overlay, ResumeGivesABoosterBackOutsideItsMainPeriod) {
    // The marks of the boosters and what the return to play should give: which buttons can be
    // tapped, and whether timer1 runs.
    struct Case {
        const char* what;
        double silverMain, silverEnd, multiEnd, fireEnd;
        std::array<bool, 3> touchable;
        bool timer1;
    };
    // A main period switches off only that booster's button. Any ending, in its first or second
    // stage, leaves all three on and needs timer1. With silverMain 1 the first button is off and
    // timer1 stays stopped; with silverEnd 1 it is the other way round.
    const Case cases[] = {{"none running", 0, 0, 0, 0, {true, true, true}, false},
                          {"steel main period", 1, 0, 0, 0, {false, true, true}, false},
                          {"steel ending", 0, 1, 0, 0, {true, true, true}, true},
                          {"multi ending (second stage)", 0, 0, 2, 0, {true, true, true}, true},
                          {"fire ending", 0, 0, 0, 1, {true, true, true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g().diamondblocknumber = 3;
        g().livesball = 2;
        g().boosterMain[orv::boosterIndex(orv::Booster::Steel)] = c.silverMain;
        g().boosterEnd[orv::boosterIndex(orv::Booster::Steel)] = static_cast<orv::BoosterEnd>(c.silverEnd);
        g().boosterEnd[orv::boosterIndex(orv::Booster::Multi)] = static_cast<orv::BoosterEnd>(c.multiEnd);
        g().boosterEnd[orv::boosterIndex(orv::Booster::Fire)] = static_cast<orv::BoosterEnd>(c.fireEnd);
        // Stopped by hand, so a running timer1 after the pause was started by the return to play
        // and not left from the previous row.
        g().timer1->stop();
        overlay->gamepaused();
        overlay->playonTapped();
        EXPECT_EQ(overlayParts().activateboosterBtns[0]->touchable(), c.touchable[0]);
        EXPECT_EQ(overlayParts().activateboosterBtns[1]->touchable(), c.touchable[1]);
        EXPECT_EQ(overlayParts().activateboosterBtns[2]->touchable(), c.touchable[2]);
        EXPECT_EQ(g().timer1->running(), c.timer1);
    }
}

// Covers both confirmations opened from the pause menu. Quit takes the place of the menu's own
// buttons while the menu's frame stays visible, and play on leaves everything in one step.
TEST_F(Overlay, ConfirmationsReplaceThePauseMenuAndPlayOnReturnsToPlay) {
    g().gamerunning = 1;
    overlay->gamepaused();
    overlay->homeTapped();
    EXPECT_TRUE(pm().quit->visible());
    // The confirmation slides between a place on the stage and one above it, so the sign of y
    // tells whether it is in or out.
    EXPECT_GT(pm().quit->y(), 0);
    EXPECT_TRUE(pm().homeBtn1->visible());
    EXPECT_TRUE(pm().playonBtn->visible());
    EXPECT_FALSE(pm().resumeBtn->visible());
    EXPECT_TRUE(pm().pauseMenu->visible());
    // Leaving the pause button off keeps a second pause from starting on top of the first.
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    overlay->playonTapped();
    EXPECT_FALSE(pm().pauseMenu->visible());
    EXPECT_FALSE(pm().playonBtn->visible());
    EXPECT_LT(pm().quit->y(), 0);
    EXPECT_EQ(g().gamerunning, 1);
    EXPECT_EQ(m().Gamestopped, 0);
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    EXPECT_TRUE(sent("addtings"));
    overlay->rewarded = 1;
    overlay->gamepaused();
    overlay->restartTapped();
    EXPECT_TRUE(pm().restart->visible());
    EXPECT_TRUE(pm().restartBtn1->visible());
    // The mark of a continue is already cleared when the restart question opens, before it is
    // confirmed.
    EXPECT_EQ(overlay->rewarded, 0);
}

TEST_F(Overlay, PauseDimsOnlyFullyShownTutorialTextsOnLevelOne) {
    g().Level = 0;
    so().set_tutorialboostcheck(0);
    // One text fully shown and one at 0.3. Only the first is halved to 0.5 and brought back to 1
    // by Resume; the other keeps its 0.3 through both, so a text that is not fully in view is not
    // made brighter by a pause.
    overlayParts().tutorialtext1->setAlpha(1);
    overlayParts().tutorialtext2->setAlpha(0.3);
    overlay->gamepaused();
    EXPECT_DOUBLE_EQ(overlayParts().tutorialtext1->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(overlayParts().tutorialtext2->alpha(), 0.3);
    overlay->Resume();
    EXPECT_DOUBLE_EQ(overlayParts().tutorialtext1->alpha(), 1);
    EXPECT_DOUBLE_EQ(overlayParts().tutorialtext2->alpha(), 0.3);
}

TEST_F(Overlay, AnInPlayBoosterFiresOnlyWithStock) {
    g().gamerunning = 1;
    g().diamondblocknumber = 5;
    g().livesball = 3;
    so().set_thelevel(9);
    g().Level = 8;
    // A three-digit stock; the font size and position of its two quantity labels are checked along
    // with the shot.
    so().set_booster3activated(150);
    overlay->activateboosterTapped(3);
    EXPECT_EQ(count("fireball"), 1);
    // The button goes off with the shot, so the same booster cannot be fired twice by a double
    // tap.
    EXPECT_FALSE(overlayParts().activateboosterBtns[2]->touchable());
    EXPECT_DOUBLE_EQ(m().activateboosterquantity[2]->fontSize(), 11);
    EXPECT_DOUBLE_EQ(m().boosterquantity[2]->x(), 38.45);
    // Without stock the same kind of tap sends no booster id.
    so().set_booster1activated(0);
    overlay->activateboosterTapped(1);
    EXPECT_FALSE(sent("silverball"));
    EXPECT_EQ(m().boosterz, 1);  // no stock: the in-play booster menu opens instead
}

// Continue has to start the ball itself. A start left to a delayed call would be lost here, since
// all delayed calls are dropped while the card is up.
TEST_F(Overlay, PlayGoesOnAfterTheLockCardsContinue) {
    so().set_Speciallockblocktut(0);
    so().set_thelevel(9);
    g().Level = 8;
    g().gamerunning = 1;
    overlay->speciallockblocktut();
    g().gamerunning = 0;         // the loop stops itself right after the id
    eng::killAllDelayedCalls();  // a booster ending in the same moment
    // Time passes without Continue: the card stays and nothing starts the ball.
    frames(15);
    EXPECT_EQ(so().Speciallockblocktut(), 1);
    EXPECT_FALSE(sent("myfunction"));
    overlay->continueTapped();
    EXPECT_TRUE(sent("myfunction"));
    EXPECT_TRUE(sent("addcontrolls"));
}

// ---------------------------------------------------------------- quit and restart

TEST_F(Overlay, RestartResetsTheLevelAndBuildsItAgain) {
    // Everything a run can leave behind is given a value other than its start value, so each check
    // after the restart shows a real reset. Index 11 is level 12, which must be built again.
    g().Level = 11;
    g().livesball = 2;
    g().deathballnum[0] = g().deathballdone[0] = g().deathballnum[1] = 1;
    g().dxDirection[0] = 3;
    g().diamondblocknumber = 2;
    g().slockblocknumber = 1;
    g().scorecount = 900;
    m().tutorialcheck = 5;
    m().leftside = m().rightside = 1;
    pieces().keyimage->setY(8.4);
    pieces().switchimage->setVisible(true);
    g().gamerunning = 1;
    overlay->gamepaused();
    overlay->restartTapped();
    // Drops the ids sent by pausing and by opening the question, so the order checked below is
    // that of the confirmed restart alone.
    ids.clear();
    overlay->restartConfirmed();
    EXPECT_EQ(m().tutorialcheck, 0);
    EXPECT_EQ(m().leftside + m().rightside, 0);
    // None of these values was set below 0, so a sum of 0 means that each one is 0.
    EXPECT_EQ(g().deathballnum[0] + g().deathballdone[0] + g().deathballnum[1] + g().dxDirection[0], 0);
    EXPECT_EQ(g().diamondblocknumber, 0);
    EXPECT_EQ(g().slockblocknumber, 0);
    EXPECT_EQ(g().scorecount, 0);
    EXPECT_EQ(g().livesball, 0);
    // A restart goes straight back into a level and sets blue, while leaving for the menu sets no
    // colour.
    EXPECT_EQ(g().colour, orv::BallColour::Blue);
    EXPECT_DOUBLE_EQ(pieces().keyimage->y(), -91.65);
    EXPECT_FALSE(pieces().switchimage->visible());
    EXPECT_DOUBLE_EQ(pieces().deathball->x(), -500);
    EXPECT_EQ(overlayParts().levelscorenum->text(), "0");
    EXPECT_FALSE(pm().pauseMenu->visible());
    EXPECT_DOUBLE_EQ(overlayParts().square->alpha(), 0);
    // the booster ends before the rebuild; "blockout" before the level id
    EXPECT_LT(indexOf("endsilverball"), indexOf("blockout"));
    EXPECT_TRUE(sent("completelyendmultiball"));
    EXPECT_FALSE(sent("home"));
    EXPECT_FALSE(sent("level12"));
    // The level id is held back for a moment: not yet sent after 0.3 seconds, sent exactly once
    // after 0.4.
    seconds(0.3);
    EXPECT_FALSE(sent("level12"));
    seconds(0.1);
    EXPECT_EQ(count("level12"), 1);
    // The index is unchanged, so the same level is rebuilt and not the next one.
    EXPECT_EQ(g().Level, 11);
    EXPECT_DOUBLE_EQ(orv::test::hud().life1->y(), -78.15);
    EXPECT_NEAR(bar()->x(), TimeBar::kStartX, 1e-9);
}

TEST_F(Overlay, EndGameResetsTheRunAndLeavesWithHomeLast) {
    // Run from world 1 and from a later world, because the ids sent on leaving differ:
    // "startworld1" goes out only when the world left is above 1, "stopworld2" both times.
    for (double world : {1.0, 2.0}) {
        SCOPED_TRACE(world);
        ids.clear();
        mainMenu::state.wworldnumber = world;
        g().livesball = 3;
        g().deathballdone[1] = 1;
        overlay->rewarded = 1;
        m().tutorialcheck = 4;
        g().gamerunning = 1;
        overlay->gamepaused();
        overlay->homeTapped();
        overlay->endGameTapped();
        // "home" comes last, so the run has been reset before the change of screen is asked for.
        EXPECT_EQ(ids.back(), "home");
        EXPECT_EQ(g().livesball, 0);
        EXPECT_EQ(g().colour, orv::BallColour::None);
        EXPECT_EQ(g().deathballdone[1], 0);
        EXPECT_EQ(overlay->rewarded, 0);
        EXPECT_EQ(m().tutorialcheck, 0);
        EXPECT_EQ(sent("startworld1"), world > 1);
        EXPECT_TRUE(sent("stopworld2"));
        // Unlike a restart, leaving does not send this booster ending.
        EXPECT_FALSE(sent("completelyendmultiball"));
    }
}

TEST_F(Overlay, APendingFreezeOfTheLeftRunNeverFiresAfterRestart) {
    g().Level = 3;
    // Plans the same kind of delayed freeze as the skull card; it is still waiting when the level
    // is restarted.
    overlay->pauseallfromseven();
    g().gamerunning = 1;
    overlay->gamepaused();
    overlay->restartTapped();
    overlay->restartConfirmed();
    // The restart itself must take the freeze back, or the tweens of the rebuilt level would stop
    // shortly after it begins.
    EXPECT_FALSE(overlay->freezePending());
    auto* probe = overlayParts().levelcompletescreen.get();
    probe->setX(0);
    eng::tweenTo(probe, 2, {{eng::Prop::X, 200}}, {.ease = eng::ease::linear});
    // Half of a linear 2 second tween brings the probe to about 100 of 200; the limit of 50 leaves
    // room for frame rounding.
    seconds(1);
    EXPECT_GT(probe->x(), 50);
}

// ---------------------------------------------------------------- level complete

class NextLevel : public Overlay {
protected:
    // Puts the run into the state after a win. levelIndex counts from 0, so win(4) is level 5 won
    // and thislevel becomes 5.
    void win(int levelIndex) {
        g().Level = levelIndex;
        // The mark that a level was won; without it the next-level button does nothing.
        g().nxtlvl = 1;
        g().totalscorenumcount = 1234;
        g().totalscorenumcountinc = 1235;  // the tally has ended
        g().thislevel = levelIndex + 1;
        overlayParts().nextlevelBtn->setTouchable(true);
    }
};

TEST_F(NextLevel, StartsTheNextLevelAndResetsTheLevelState) {
    win(4);
    m().tutorialcheck = 7;
    g().deathballdone[0] = 1;
    // A panel is left open on the closer, so reaching the base again shows that the button clears
    // it.
    closer->open(ClosePanel::BoosterMenu, {});
    overlay->nextlevelTapped();
    EXPECT_EQ(g().Level, 5);
    EXPECT_EQ(count("level6"), 1);
    // The old blocks are cleared away before the next level is asked for; in the other order the
    // clearing could hit the new ones.
    EXPECT_LT(indexOf("blockout"), indexOf("level6"));
    EXPECT_EQ(g().nxtlvl, 0);
    EXPECT_EQ(m().tutorialcheck, 0);
    EXPECT_TRUE(closer->atBase());
    EXPECT_EQ(g().deathballdone[0], 0);
    EXPECT_EQ(g().colour, orv::BallColour::None);
    // Switched off at once, so a second tap cannot reach the button while the result is leaving.
    EXPECT_FALSE(overlayParts().nextlevelBtn->touchable());
    // Level 6 is in the same world as level 5, so the background is not changed.
    EXPECT_FALSE(sent("bg2"));
    seconds(0.6);
    EXPECT_EQ(g().totalscorenumcount, 0);  // the scores back once the result has gone
    EXPECT_EQ(overlayParts().totalscorenum->text(), "0");
    EXPECT_NEAR(bar()->x(), TimeBar::kStartX, 1e-9);
}

TEST_F(NextLevel, ChangesTheWorldAfterLevels15_30_45) {
    // The finished level, the run of ids that changes background and music, and the level that
    // follows. The background id comes first after level 15 and last after levels 30 and 45.
    struct Case {
        int level;  // level finished
        std::vector<std::string> ids;
        std::string next;
    };
    const Case cases[] = {
        {15, {"bg2", "stopworld1", "startworld2", "stopworld3", "stopworld4"}, "level16"},
        {30, {"stopworld1", "stopworld2", "startworld3", "stopworld4", "bg3"}, "level31"},
        {45, {"stopworld1", "stopworld2", "stopworld3", "startworld4", "bg4"}, "level46"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ids.clear();
        win(c.level - 1);
        overlay->nextlevelTapped();
        // Finds where the run begins; the loop then needs the ids to follow one another without a
        // gap. A list that ends too early makes at() throw, which fails the test.
        const int at = indexOf(c.ids.front());
        ASSERT_GE(at, 0);
        for (std::size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(ids.at(at + i), c.ids[i]);
        // The next level is asked for only after the world has been changed.
        EXPECT_GT(indexOf(c.next), at);
    }
}

TEST_F(NextLevel, AfterLevel60TheCompleteDialogComesInstead) {
    // Index 59 is level 60, the last one with a win to go on from: the index stays as it is and no
    // level id is sent.
    win(59);
    overlay->nextlevelTapped();
    EXPECT_FALSE(sent("level61"));
    EXPECT_EQ(g().Level, 59);
    // The dialog waits until the result has gone, between 0.45 and 0.55 seconds after the tap.
    seconds(0.45);
    EXPECT_FALSE(sent("gamecomplete"));
    seconds(0.1);
    EXPECT_TRUE(sent("gamecomplete"));
}

// Only a won level goes on, also while its tally still counts; a tap never skips a level.
TEST_F(NextLevel, ATapBeforeTheWinSkipsNothing) {
    // Index 6 is level 7, so "level8" is the only id a correct tap may send.
    win(6);
    g().nxtlvl = 0;  // not won at all
    overlay->nextlevelTapped();
    EXPECT_FALSE(sent("level8"));
    EXPECT_EQ(g().Level, 6);
    g().nxtlvl = 1;
    // 500 is below the total of 1234, so the tally is still running; the won mark alone is enough
    // to go on.
    g().totalscorenumcountinc = 500;  // still counting
    overlay->nextlevelTapped();
    EXPECT_TRUE(sent("level8"));
    // a second tap in the same moment finds nxtlvl 0
    overlay->nextlevelTapped();
    EXPECT_EQ(count("level8"), 1);
    EXPECT_EQ(count("level9"), 0);
}

TEST_F(Overlay, ActivateLevelSendsTheLevelOfItsIndexOnly) {
    // The id carries the index plus 1, checked at both ends of the range and once inside: 0 gives
    // "level1" and 60 gives "level61".
    for (auto [index, id] : {std::pair{0.0, "level1"}, std::pair{5.0, "level6"}, std::pair{60.0, "level61"}}) {
        ids.clear();
        g().Level = orv::LevelIndex::read(index);
        overlay->activatelevel();
        EXPECT_EQ(count(id), 1);
    }
    // Below the range, above it, and not a whole number: read() accepts these values, and no level
    // is sent for them.
    for (double bad : {-1.0, 61.0, 2.5}) {
        ids.clear();
        g().Level = orv::LevelIndex::read(bad);
        overlay->activatelevel();
        // Searching backwards from position 0 can match only at the very start, so this rejects
        // every id that begins with "level" and lets others pass.
        for (const auto& s : ids) EXPECT_NE(s.rfind("level", 0), 0u) << s;
    }
}

// ---------------------------------------------------------------- continues

TEST_F(Overlay, ContinuesResumeTheSameLevelWithTheirBalls) {
    // The two continues: one ball through Rewardedone, three balls through Rewardedthree.
    struct Case {
        bool three;
        double balls;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 3}}) {
        SCOPED_TRACE(c.three ? "three" : "one");
        ids.clear();
        so().set_thelevel(25);
        g().Level = 19;  // a grow-in level: no second re-pivot
        // Both marks start at 0, so each pass shows that only the mark of the continue used is
        // set: lastchance for one ball, anotherchance for three.
        g().anotherchance = g().lastchance = 0;
        // The state in which a run ends: no balls, the loss hold on, the square shown and the time
        // bar part of the way along. The continue has to undo each of these.
        g().death = orv::BallLossHold::Card;
        g().livesball = 0;
        mainMenu::state.worldnumber = 2;
        overlayParts().square->setAlpha(1);
        bar()->setX(240);
        if (c.three) overlay->Rewardedthree();
        else overlay->Rewardedone();
        EXPECT_EQ(g().livesball, c.balls);
        EXPECT_EQ(g().anotherchance, c.three ? 1 : 0);
        EXPECT_EQ(g().lastchance, c.three ? 0 : 1);
        EXPECT_EQ(g().death, orv::BallLossHold::None);
        EXPECT_EQ(overlay->rewarded, 1);
        EXPECT_DOUBLE_EQ(overlayParts().square->alpha(), 0);
        EXPECT_FALSE(sent("blocktopleft"));
        // The music is dealt with before anything else: these are the first two ids sent, for the
        // world set above.
        EXPECT_EQ(ids.at(0), "stopworld1");
        EXPECT_EQ(ids.at(1), "startworld2");
        EXPECT_NEAR(bar()->x(), TimeBar::kStartX, 1e-9);  // a fresh run of the bar
        // The controls come back soon after the continue, about a second before the ball is
        // started, so the player can get ready to steer.
        seconds(0.15);
        EXPECT_TRUE(sent("addcontrolls"));
        seconds(1.1);
        // One start and no more; a second one would run the ball twice.
        EXPECT_EQ(count("myfunction"), 1);
        EXPECT_DOUBLE_EQ(ball()->x(), 747);
        EXPECT_DOUBLE_EQ(ball()->y(), 380);
        // The next pass must not receive ids from calls this one left waiting.
        eng::killAllDelayedCalls();
    }
    // the next level-start panel clears the continue mark
    overlay->levelobjective1();
    EXPECT_EQ(overlay->rewarded, 0);
}

TEST_F(Overlay, AContinueLeavesTheMusicAloneBeforeAnyWorldWasChosen) {
    // With the value 100 no world counts as chosen, so there is no music to stop or start.
    mainMenu::state.worldnumber = 100;
    overlay->Rewardedone();
    // Looks for "world" anywhere in the id, which covers both the "startworld" and the "stopworld"
    // ids.
    for (const auto& s : ids) EXPECT_EQ(s.find("world"), std::string::npos) << s;
}

}  // namespace
}  // namespace orv::test
