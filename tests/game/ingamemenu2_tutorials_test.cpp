// The booster-activation tutorials, the movement tutorial of level 1 and the block cards.

#include "game/levels/LevelDefinition.h"
#include "tests/game/ingamemenu_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Calls the overlay's tutorial methods directly after writing progress and run state by hand. Ids
// are only recorded in this fixture, so a test must itself make the call that an id would lead to
// in the running game.
class Tutorials : public Overlay {
protected:
    // A new player on level 1, its tutorial at the given step.
    void onLevelOne(int tutorialStep) {
        so().set_thelevel(0);
        // Level is an index from 0, so 0 is level 1, while thelevel 0 stands for a player who has
        // not reached any level yet.
        g().Level = 0;
        m().tutorialcheck = tutorialStep;
    }
    // Level 1's skull card, due once the colour cards were seen.
    void showSkullCard() {
        // Step 5 is what the second colour card leaves behind; the skull card moves it on to 6.
        onLevelOne(5);
        overlay->deathblocktut();
    }
    // One play frame of level 31 with a skull ball over the ball, the skull card seen or not.
    void frameWithASkullBallOnTheBall(int skullCardSeen) {
        so().set_thelevel(31);
        // Index 30 is level 31, matching the highest level set above.
        g().Level = 30;
        // The stored mark is the only difference between the two tests that use this frame: 0 lets
        // the skull ball card come up, 1 means it was already shown.
        so().set_Deathblocktut(skullCardSeen);
        g().gamerunning = 1;
        // Two balls, so that losing one reads as 1 and the run is not over.
        g().livesball = 2;
        g().colourblocknumber = 5;
        g().diamondblocknumber = 5;
        ball()->setWidth(18.7), ball()->setHeight(18.7);
        ball()->setPosition(400, 300);
        pieces().deathball->setWidth(18.7), pieces().deathball->setHeight(18.7);
        // Both objects are 18.7 wide and high and lie 2 apart on each axis, so they overlap by
        // 16.7 each way and certainly collide.
        pieces().deathball->setPosition(402, 302);
        g().deathballnum[0] = 1;
        // Runs the loop body once by hand; no other frame can blur which step halted play or took
        // the ball.
        field->game();
    }
};

// ---------------------------------------------------------------- booster-activation tutorials

struct DueRow {
    // One set of inputs and the result: due is the number of the booster whose tutorial should
    // start, 0 for none.
    int thelevel, level, stock, done, tapped, due;
};

TEST_F(Tutorials, ABoosterTutorialNeedsAllFiveConditions) {
    // The first three rows meet every condition, and each later row breaks one. For {4, 3, 3, 1,
    // 2, 2}, level index 3 is the highest level 4, there is stock, one tutorial is done, and
    // booster 2 was picked, so tutorial 2 is due. With tapped 1 instead, the last row gives 0.
    const DueRow rows[] = {
        {2, 1, 3, 0, 1, 1}, {4, 3, 3, 1, 2, 2}, {6, 5, 3, 2, 3, 3}, {2, 1, 0, 0, 1, 0},  // no stock
        {2, 1, 3, 1, 1, 0},                                                              // already done
        {2, 1, 3, 0, 0, 0},                                                              // not picked on the panel
        {3, 1, 3, 0, 1, 0},                                                              // not the highest level
        {2, 2, 3, 0, 1, 0},                                                              // another level
        {4, 3, 3, 1, 1, 0},  // the tapped booster is not this level's
    };
    for (const DueRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.thelevel << "/" << r.level << "/" << r.stock << "/" << r.done << "/"
                                        << r.tapped);
        so().set_thelevel(r.thelevel);
        g().Level = r.level;
        // All three boosters get the same stock, so the choice between them rests on the level,
        // the tutorials done and the booster picked.
        so().set_booster1activated(r.stock);
        so().set_booster2activated(r.stock);
        so().set_booster3activated(r.stock);
        so().set_tutorialdone(r.done);
        so().set_boostertapped(r.tapped);
        EXPECT_EQ(overlay->boosterTutorialDue(), r.due);
    }
}

// Follows the tutorial's two waits: first for the tap on the booster button, then for Continue.
// Play may not start before the second.
TEST_F(Tutorials, TheSteelBallTutorialWaitsForItsTapThenContinue) {
    so().set_thelevel(2);
    so().set_tutorialboostcheck(1);
    g().Level = 1;
    so().set_booster1activated(3);
    so().set_tutorialdone(0);
    so().set_boostertapped(1);
    so().set_boosteron(1);
    overlay->playTapped();
    EXPECT_EQ(g().livesball, 3);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Tap boost to activate");
    EXPECT_TRUE(overlayParts().activateboosterBtns[0]->touchable());
    // Pause stays out of reach until Continue, so the tutorial cannot be interrupted by the pause
    // menu.
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    EXPECT_TRUE(sent("startdiamondblockdim"));
    // Waiting alone must not start the level, however long the hint is up.
    seconds(2);
    EXPECT_FALSE(sent("myfunction"));
    // the tap belongs to the tutorial: nothing fires, the stock stays
    overlay->activateboosterTapped(1);
    EXPECT_FALSE(sent("silverball"));
    EXPECT_EQ(so().booster1activated(), 3);
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Now you can break any color block!");
    EXPECT_TRUE(sent("stopblueblockdim"));
    // Only the blocks this booster can break are lit again; the skull blocks stay dim, unlike in
    // the Fire Ball tutorial.
    EXPECT_FALSE(sent("stopdeathblockdim"));
    EXPECT_TRUE(overlayParts().continueBtn->touchable());
    overlay->continueTapped();
    EXPECT_FALSE(overlayParts().continueBtn->touchable());
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    EXPECT_EQ(so().boostertapped(), 1);
    EXPECT_TRUE(sent("stopswitchblockdim"));
    // The start comes a moment after Continue, so the id is looked for only after the delay has
    // run out.
    seconds(1.3);
    EXPECT_TRUE(sent("myfunction"));
}

// Level 6 is index 5, and two tutorials done make the third one due. Its card lights the skull
// blocks, and Continue sets the hold that keeps them from costing a ball.
TEST_F(Tutorials, TheFireBallTutorialMakesSkullBlocksHarmless) {
    so().set_thelevel(6);
    g().Level = 5;
    so().set_booster3activated(3);
    so().set_tutorialdone(2);
    so().set_boostertapped(3);
    overlay->playTapped();
    overlay->activateboosterTapped(3);
    EXPECT_TRUE(sent("stopdeathblockdim"));
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Unleash a destructive ball of fire!");
    overlay->continueTapped();
    // The hold is in place as soon as Continue is tapped, before the ball moves again.
    EXPECT_EQ(g().death, orv::BallLossHold::FireBall);
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());  // it takes touches when play starts
}

// ---------------------------------------------------------------- movement tutorial

class Movement : public Tutorials {
protected:
    // Level 1 opened for the movement tutorial, then the tutorial's route.
    void start() {
        // Step 0 is the tutorial's beginning; it is set before the level is opened and the hints
        // are shown.
        onLevelOne(0);
        LevelDefinition def;
        // The definition carries a number from 1, while the run's Level set above is an index from
        // 0. Nothing else is filled in, as the movement tutorial needs no blocks.
        def.levelnumber = 1;
        field->startLevel(def, LevelOpening::MovementTutorial);
        // Called by hand because the ids sent by startLevel are recorded and lead nowhere here.
        overlay->tutAni();
    }
};

// The side flags start at 1 to show that tutAni clears them itself; left set, both halves would
// count as held already and the tutorial could not be completed.
TEST_F(Movement, ShowsItsHintsThenLaunchesTheBallAlone) {
    m().leftside = 1;  // left over from an earlier visit that no reset reached
    m().rightside = 1;
    start();
    EXPECT_EQ(m().leftside, 0);
    EXPECT_EQ(m().rightside, 0);
    EXPECT_EQ(g().livesball, 3);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Tap and hold to move ball left");
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Tap and hold to move ball right");
    // The hints come first; the ball is launched later, within the next 2.6 seconds.
    EXPECT_FALSE(sent("myfunction"));
    seconds(2.6);
    EXPECT_DOUBLE_EQ(overlayParts().tutorialtext1->alpha(), 1);
    EXPECT_TRUE(sent("myfunction"));
    EXPECT_TRUE(sent("addcontrolls"));
    EXPECT_DOUBLE_EQ(ball()->x(), 390.5);
}

// Each half counts once. The overlay method reacts to a held half and the flag records it, so the
// second left call finds leftside at 1 and changes nothing.
TEST_F(Movement, EndsOnlyWhenBothHalvesWereHeld) {
    start();
    seconds(2.6);
    overlay->removeleftsidetut();
    m().leftside = 1;  // as the loop does after the id
    EXPECT_EQ(m().tutorialcheck, 4);
    seconds(1);
    overlay->removeleftsidetut();  // the same half again: nothing
    seconds(1);
    EXPECT_FALSE(sent("level1"));
    overlay->removerightsidetut();
    m().rightside = 1;
    // The method looks at the flags after a short delay, not at once: rightside is still 0 during
    // the call and is set just after it. The level id therefore appears only once time has passed.
    EXPECT_FALSE(sent("level1"));
    seconds(0.2);
    EXPECT_TRUE(sent("level1"));
    EXPECT_EQ(count("level1"), 1);
    // The ball is held against loss while the level is being exchanged for the one with blocks.
    EXPECT_EQ(g().death, orv::BallLossHold::Card);
    EXPECT_TRUE(sent("removetings"));
    // Another second shows that no card with a Continue button follows the tutorial's end.
    seconds(1);
    EXPECT_FALSE(overlayParts().continueBtn->touchable());
}

// The mirror of the test above: the end depends on both flags being set and not on which half came
// first.
TEST_F(Movement, EndsWhenTheRightHalfComesFirstToo) {
    start();
    seconds(2.6);
    overlay->removerightsidetut();
    m().rightside = 1;
    // a hint moved by any tween does not matter: the flags decide
    overlayParts().tutorialtext2->setX(10);
    overlay->removeleftsidetut();
    m().leftside = 1;
    seconds(0.2);
    EXPECT_EQ(count("level1"), 1);
}

// ---------------------------------------------------------------- block cards

TEST_F(Tutorials, LevelOnesPlayShowsTheColourCardsThenPlays) {
    // Step 4 is what the movement tutorial leaves; Play then shows the colour cards instead of
    // starting the ball.
    onLevelOne(4);
    so().set_tutorialboostcheck(0);
    overlay->playTapped();
    EXPECT_EQ(g().livesball, 3);
    EXPECT_TRUE(sent("startgreyblockdim"));
    // Continue cannot be tapped until the first card's text is in, so a quick tap does not skip a
    // card nobody has read.
    EXPECT_FALSE(overlayParts().continueBtn->touchable());
    seconds(0.7);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Hit the Ball against the Star Blocks to change its color");
    EXPECT_TRUE(sent("stopredswitchblockdim"));
    EXPECT_TRUE(overlayParts().continueBtn->touchable());
    overlay->continueTapped();
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Match the color of the Ball with the Blocks to break them");
    // The first Continue only turns to the second card and stores step 5, the step from which the
    // skull card may come later.
    EXPECT_EQ(m().tutorialcheck, 5);
    EXPECT_FALSE(sent("myfunction"));
    overlay->continueTapped();
    EXPECT_TRUE(sent("addcontrolls"));
    EXPECT_TRUE(sent("myfunction"));
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    EXPECT_FALSE(overlayParts().continueBtn->touchable());
}

TEST_F(Tutorials, ASecondTapOnContinueDuringTheHandOverIsIgnored) {
    so().set_thelevel(9);
    g().Level = 8;
    // The card comes up only while its stored mark is 0, so the mark is cleared before the call.
    so().set_Speciallockblocktut(0);
    g().diamondblocknumber = 2;
    g().slockblocknumber = 2;
    overlay->speciallockblocktut();
    overlay->continueTapped();
    // Compared with the count after the first tap and not with a fixed number, so the test says
    // only that the second tap adds no further start.
    const int starts = count("myfunction");
    overlay->continueTapped();
    EXPECT_EQ(count("myfunction"), starts);
}

// Level 5 has three cards, so two taps on Continue turn a card each and the third starts play.
// Each card lights the blocks it speaks of.
TEST_F(Tutorials, LevelFivesThreeCardsFollowEachOther) {
    so().set_thelevel(5);
    g().Level = 4;
    overlay->playTapped();
    seconds(0.7);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Switch the Ball's color to red to...");
    EXPECT_EQ(m().tutorialcheck, 1);
    EXPECT_TRUE(sent("removetings"));
    overlay->continueTapped();
    EXPECT_EQ(overlayParts().tutorialtext2->text(), "Collect the Key Blocks...");
    EXPECT_TRUE(sent("stopkeyblockdim"));
    overlay->continueTapped();
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "...To unlock the Lock Blocks");
    EXPECT_TRUE(sent("stopslockblockdim"));
    // Checked on the last card: none of the earlier taps may have let the ball go.
    EXPECT_FALSE(sent("myfunction"));
    overlay->continueTapped();
    EXPECT_TRUE(sent("myfunction"));
}

// The skull card plans a freeze of all tweens for a little later. Continue after one second must
// take that plan back, or the freeze would strike during play.
TEST_F(Tutorials, TheSkullCardsFreezeIsCancelledByAnEarlyContinue) {
    showSkullCard();
    EXPECT_EQ(m().tutorialcheck, 6);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Watchout for the Skull Blocks!");
    // The loop may send the id again on following frames; the step is already 6, so the repeated
    // call does nothing.
    overlay->deathblocktut();  // the next frame's id: no second card
    EXPECT_EQ(m().tutorialcheck, 6);
    seconds(1);
    overlay->continueTapped();
    EXPECT_FALSE(overlay->freezePending());
    EXPECT_EQ(m().pauseallnum, 0);
    double probe = 0;
    // The tween is made after Continue and gets 3 of its 4 seconds. If the planned freeze still
    // came, the value would stop short of the limit.
    eng::tweenTo(&probe, 4, 1);
    seconds(3);
    EXPECT_GT(probe, 0.6);
}

// The other case: the freeze has already happened. Two readings a second apart are equal, so the
// tween stands still, and it moves on after Continue. Ten seconds is long enough for the tween not
// to finish by itself, as only five pass.
TEST_F(Tutorials, TheLateSkullCardFreezeIsLiftedByContinue) {
    showSkullCard();
    double probe = 0;
    eng::tweenTo(&probe, 10, 1);
    seconds(3);
    const double frozen = probe;
    seconds(1);
    EXPECT_DOUBLE_EQ(probe, frozen);
    overlay->continueTapped();
    seconds(1);
    EXPECT_GT(probe, frozen);
}

// The counts of diamond and lock blocks and the sentence expected for them.
struct LockText {
    double diamonds, locks;
    const char* text;
};

TEST_F(Tutorials, TheSpecialLockCardReadsByTheCounts) {
    // The two nouns take their number independently, so all four pairs are covered. With 1 diamond
    // block and 3 lock blocks the text has "Diamond Block" in the singular but "Lock Blocks that
    // are" in the plural.
    const LockText rows[] = {
        {3, 2, "To break the Diamond Blocks, unlock the Lock Blocks that are in the way!"},
        {1, 1, "To break the Diamond Block, unlock the Lock Block that is in the way!"},
        {1, 3, "To break the Diamond Block, unlock the Lock Blocks that are in the way!"},
        {2, 1, "To break the Diamond Blocks, unlock the Lock Block that is in the way!"},
    };
    for (const LockText& r : rows) {
        SCOPED_TRACE(r.text);
        // The card stores that it was shown; without this reset only the first row would see it.
        so().set_Speciallockblocktut(0);
        g().diamondblocknumber = r.diamonds;
        g().slockblocknumber = r.locks;
        overlay->speciallockblocktut();
        EXPECT_EQ(overlayParts().tutorialtext1->text(), r.text);
        EXPECT_EQ(so().Speciallockblocktut(), 1);
        // Closes the card so the next row starts without one on screen.
        overlay->continueTapped();
    }
}

// Runs the same steps for the lock card and the skull ball card, as both halt a level already in
// play.
TEST_F(Tutorials, InPlayCardsStopTheBoosterTimersAndContinueStartsThemAgain) {
    for (int card = 0; card < 2; ++card) {
        SCOPED_TRACE(card);
        so().set_thelevel(31);
        g().Level = 30;
        // Steel Ball in its main period belongs to timer and Multi Ball in its ending to timer1.
        // These two marks tell Continue which timers to start again; with neither set, a stopped
        // timer would stay stopped.
        g().boosterMain[orv::boosterIndex(orv::Booster::Steel)] = 1;
        g().boosterEnd[orv::boosterIndex(orv::Booster::Multi)] = orv::BoosterEnd::Clearing;
        g().timer->start();
        g().timer1->start();
        // Both marks are cleared on each pass, so either card can come up whichever was shown
        // before.
        so().set_Speciallockblocktut(0);
        so().set_Deathblocktut(0);
        g().diamondblocknumber = 2;
        g().slockblocknumber = 1;
        if (card == 0) overlay->speciallockblocktut();
        else overlay->deathballtut();
        EXPECT_FALSE(g().timer->running());
        EXPECT_FALSE(g().timer1->running());
        seconds(0.5);
        EXPECT_DOUBLE_EQ(orv::test::hud().scorenumber->fontSize(), 13);
        overlay->continueTapped();
        EXPECT_TRUE(g().timer->running());
        EXPECT_TRUE(g().timer1->running());
        EXPECT_TRUE(sent("addcontrolls"));
    }
    EXPECT_EQ(so().Deathblocktut(), 1);
    // shown once per record
    ids.clear();
    overlay->deathballtut();
    EXPECT_FALSE(sent("removetings"));
}

// While the key is carried, its sign would shine over the dimmed field. The card lowers it from 1
// to 0.1 and Continue brings it back with a short fade, hence the wait before the last check.
TEST_F(Tutorials, TheDiamondCardDimsTheKeySignWhileTheKeyIsCarried) {
    // Step 6 is the one the skull card leaves; the diamond card comes after it.
    onLevelOne(6);
    g().key = 1;
    pieces().keyimage->setAlpha(1);
    overlay->diamondblocktut();
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Now break the Diamond Blocks!");
    EXPECT_DOUBLE_EQ(pieces().keyimage->alpha(), 0.1);
    EXPECT_TRUE(sent("stopdiamondblockdim"));
    EXPECT_TRUE(sent("startblueblockdim"));
    overlay->continueTapped();
    seconds(0.6);
    EXPECT_DOUBLE_EQ(pieces().keyimage->alpha(), 1);
}

// Index 6 is level 7. It has a single card, so the first Continue already starts play.
TEST_F(Tutorials, TheControlSwitchCardOfLevelSeven) {
    so().set_thelevel(7);
    g().Level = 6;
    overlay->playTapped();
    seconds(0.7);
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Watchout for Control Switch Blocks, they reverse the controls!");
    EXPECT_TRUE(sent("stopswitchblockdim"));
    overlay->continueTapped();
    EXPECT_TRUE(sent("myfunction"));
}

TEST_F(Tutorials, ACardThatHaltsPlayEndsThatFramesLoop) {
    // this frame's collision would lose the ball; the card halts play first
    frameWithASkullBallOnTheBall(0);
    // The id proves that the card was called for in this very frame; the unchanged 2 balls prove
    // that the collision behind it was not reached.
    EXPECT_TRUE(sent("Deathblocktut"));
    EXPECT_EQ(g().livesball, 2);
}

TEST_F(Tutorials, WithoutTheCardTheSameFrameLosesTheBall) {
    // the counter-check of the test above: the same frame with the card already seen
    frameWithASkullBallOnTheBall(1);
    // 2 balls become 1, which shows that the positions in the helper really collide and that the
    // test above does not pass for want of a hit.
    EXPECT_EQ(g().livesball, 1);
}

}  // namespace
}  // namespace orv::test
