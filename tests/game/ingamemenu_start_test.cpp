// The overlay's objects, the ball-start table, the start of play with the time-bonus bar and the
// respawn after a lost ball.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/ingamemenu_fixture.h"
#include "tests/game/steps_between.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// ---------------------------------------------------------------- the table

struct StartRow {
    int level;  // level number
    // x and y are where the ball is launched; placex and placey are where it stands before that.
    // Among these rows the two points differ for level 22 (747 against 747.95) and level 29 (747
    // against 745.95).
    double x, y, placex, placey;
    // How many entries the level's skullballs list must hold.
    int skulls;
};

// The row count is asserted before the sampled rows are looked up, so a table of another length
// ends the test at once instead of failing row by row.
TEST(BallStartTable, HoldsEveryLevelWithItsLaunchAndPlacementPoints) {
    ASSERT_EQ(ingamemenuscreens::ballStartRows(), 61);
    const StartRow rows[] = {
        {1, 745.95, 275, 745.95, 275, 0}, {18, 745.95, 275, 745.95, 275, 0}, {19, 750, 415, 750, 415, 0},
        {20, 747, 380, 747, 380, 0},      {22, 747, 380, 747.95, 380, 0},    {24, 385, 270, 385, 270, 0},
        {29, 747, 200, 745.95, 200, 0},   {30, 747, 420, 747, 420, 0},       {31, 745.95, 275, 745.95, 275, 1},
        {34, 747, 400, 747, 400, 0},      {37, 747, 380, 747, 380, 1},       {43, 347, 205, 347, 205, 0},
        {48, 547, 175, 547, 175, 0},      {49, 747, 275, 747, 275, 2},       {59, 747, 360, 747, 360, 1},
        {60, 747, 275, 747, 275, 2},      {61, 747, 275, 747, 275, 0},
    };
    for (const StartRow& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        // Levels count from 1 but the table from 0, so level 22 is asked for as 21.
        const BallStartPlace& p = ingamemenuscreens::ballStartOf(r.level - 1);
        EXPECT_DOUBLE_EQ(p.ball.x, r.x);
        EXPECT_DOUBLE_EQ(p.ball.y, r.y);
        EXPECT_DOUBLE_EQ(p.ball.placex, r.placex);
        EXPECT_DOUBLE_EQ(p.ball.placey, r.placey);
        EXPECT_EQ(static_cast<int>(p.skullballs.size()), r.skulls);
    }
}

// The arguments are table indexes: 30, 31, 36 and 48 stand for levels 31, 32, 37 and 49. An entry
// with usedestroyed set stays away once its skull ball has been destroyed; without it the skull
// ball comes back regardless. The placing test further down plays both rules through.
TEST(BallStartTable, SkullBallEntriesKeepSlotGlideAndDestroyedRule) {
    const auto& l31 = ingamemenuscreens::ballStartOf(30).skullballs;
    // The size has to be asserted before l31[0] is read, because indexing an empty vector is
    // undefined; the lookups below use at(0), which throws instead.
    ASSERT_EQ(l31.size(), 1u);
    EXPECT_FALSE(l31[0].usedestroyed);
    EXPECT_DOUBLE_EQ(l31[0].x, 393.25);
    EXPECT_FALSE(ingamemenuscreens::ballStartOf(31).skullballs.at(0).usedestroyed);
    EXPECT_TRUE(ingamemenuscreens::ballStartOf(36).skullballs.at(0).usedestroyed);
    const auto& l49 = ingamemenuscreens::ballStartOf(48).skullballs;
    ASSERT_EQ(l49.size(), 2u);
    EXPECT_EQ(l49[1].slot, 2);
    EXPECT_DOUBLE_EQ(l49[1].y, 196.4);
    // glidey is where the skull ball's glide ends, 6 above its starting y of 196.4.
    EXPECT_DOUBLE_EQ(l49[1].glidey, 190.4);
}

// The valid indexes run from 0 to 60. Any lookup such as 99 must still give a usable place, here
// with no skull balls, at the same x where ball_mc rests after drawing.
TEST(BallStartTable, ALevelOutsideTheTableStartsAtTheParkingPlace) {
    const BallStartPlace& p = ingamemenuscreens::ballStartOf(99);
    EXPECT_DOUBLE_EQ(p.ball.x, 745.95);
    EXPECT_DOUBLE_EQ(p.ball.y, 275);
    EXPECT_TRUE(p.skullballs.empty());
}

// A missing, negative, too large or non-finite value becomes 0, which starts the tutorial from the
// beginning. The upper limit applies to the whole part: 7.9 is cut to 7 and accepted, while 8
// falls back to 0. NaN and 1e300 are in the list because converting them straight to int is
// undefined in C++.
TEST(TutorialCounter, TakesOnlyWholeStepsZeroToSeven) {
    struct Case {
        std::optional<double> stored;
        int expected;
    };
    // a fraction is cut to its whole part
    const Case cases[] = {{std::nullopt, 0}, {0, 0},    {4, 4},   {7, 7},        {4.7, 4},  {0.5, 0}, {7.9, 7}, {8, 0},
                          {-1, 0},           {-0.5, 0}, {NAN, 0}, {INFINITY, 0}, {1e300, 0}};
    for (const Case& c : cases) EXPECT_EQ(ingamemenuscreens::tutorialCounterOf(c.stored), c.expected);
}

// The total appears as plain digits without a thousands separator.
TEST(ShareText, NamesTheWholeTotalAndTheLevel) {
    EXPECT_EQ(ingamemenuscreens::shareText(12345, 7), "Hey bet you can't beat my score: 12345 on level: 7 #Orvellion");
    EXPECT_EQ(ingamemenuscreens::shareText(980, 61), "Hey bet you can't beat my score: 980 on level: 61 #Orvellion");
}

// ---------------------------------------------------------------- drawing

TEST_F(Overlay, DrawsEveryEmitterIdleAtItsParkingPlace) {
    auto& s = pieces();
    std::vector<eng::ParticleSystem*> parked = {
        s.Bluetrail.get(),         s.Greentrail.get(),         s.Yellowtrail.get(),         s.Purpletrail.get(),
        s.Redtrail.get(),          s.Diamondtrail.get(),       s.Silvertrail.get(),         s.Fireball.get(),
        s.littleBluetrail.get(),   s.littleGreentrail.get(),   s.littleYellowtrail.get(),   s.littlePurpletrail.get(),
        s.Deathtrail.get(),        s.Deathtrail1.get(),        s.Deathtrail2.get(),         s.greyhit.get(),
        s.blueexplosion.get(),     s.blueexplosion1.get(),     s.blueexplosion2.get(),      s.greenexplosion.get(),
        s.greenexplosion1.get(),   s.greenexplosion2.get(),    s.yellowexplosion.get(),     s.yellowexplosion1.get(),
        s.yellowexplosion2.get(),  s.purpleexplosion.get(),    s.purpleexplosion1.get(),    s.purpleexplosion2.get(),
        s.diamondexplosion.get(),  s.diamondexplosion1.get(),  s.diamondexplosion2.get(),   s.blackexplosion.get(),
        s.blackexplosion1.get(),   s.blackexplosion2.get(),    s.redexplosion.get(),        s.multiballexplosion.get(),
        s.blueballexplosion.get(), s.greenballexplosion.get(), s.yellowballexplosion.get(), s.purpleballexplosion.get(),
        s.redballexplosion.get()};
    // The list holds 41 emitters; the three border emitters checked at the end make up the rest of
    // the 44. An emitter added to the overlay needs its own entry here, since the sum counts this
    // list and not the overlay's children.
    ASSERT_EQ(parked.size() + 3, 44u);
    for (auto* e : parked) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parent(), overlay.get());
        // A negative x keeps the idle emitter off the left side of the stage.
        EXPECT_DOUBLE_EQ(e->x(), -563);
        EXPECT_DOUBLE_EQ(e->y(), 240);
        EXPECT_FALSE(e->running());
    }
    // the border emitters stand at the blue bars
    ASSERT_NE(s.bottomparticle, nullptr);
    EXPECT_DOUBLE_EQ(s.bottomparticle->x(), 400);
    EXPECT_NEAR(s.bottomparticle->y(), 484.05, 1e-9);
    EXPECT_DOUBLE_EQ(s.leftparticle->x(), -1);
    EXPECT_DOUBLE_EQ(s.leftparticle->y(), 413);
    EXPECT_DOUBLE_EQ(s.rightparticle->x(), 796);
}

TEST_F(Overlay, TextsAndPlacesAreTheGamesOwn) {
    auto& s = m();
    EXPECT_EQ(overlayParts().getreadytext->text(), "Get Ready!");
    EXPECT_DOUBLE_EQ(overlayParts().getreadytext->alpha(), 0);
    EXPECT_EQ(pm().pausetext->text(), "Paused");
    EXPECT_EQ(pm().quit->text(), "Quit Level?");
    EXPECT_EQ(pm().restart->text(), "Restart Level?");
    EXPECT_EQ(pm().quitinfo->text(), "You will lose a life");
    EXPECT_EQ(overlayParts().levelscore->text(), "Level Score");
    EXPECT_EQ(overlayParts().bonusscore->text(), "Bonus Score");
    EXPECT_EQ(overlayParts().totalscore->text(), "Total Score");
    EXPECT_EQ(overlayParts().currentlevelscoretext->text(), "Level Score:");
    EXPECT_EQ(overlayParts().playbtntext->text(), "Play!");
    EXPECT_EQ(pm().homeBtn1->text(), "End Game");
    EXPECT_EQ(pm().playonBtn->text(), "Play on");
    EXPECT_EQ(pm().restartBtn1->text(), "Restart");
    EXPECT_EQ(overlayParts().shareBtn->text(), "Share");
    EXPECT_EQ(s.boosterquantity[0]->text(), "0");
    EXPECT_EQ(pieces().greenx5->text(), "+5");
    EXPECT_DOUBLE_EQ(pieces().ball_mc->x(), 745.95);
    EXPECT_DOUBLE_EQ(pieces().ball_mc->alpha(), 0);
    // This is the small resting size; the launch grows the ball to 18.7.
    EXPECT_NEAR(pieces().ball_mc->width(), 13.7, 1e-9);
    EXPECT_DOUBLE_EQ(pieces().deathball->x(), -745.95);
    EXPECT_DOUBLE_EQ(pieces().blueball->x(), -600);
    // the dimmers cover the stage with a margin and take no touches
    for (auto* d : {overlayParts().square.get(), overlayParts().square1.get()}) {
        // With a width of 823 the dimmer reaches from -14 to 809.
        EXPECT_DOUBLE_EQ(d->x(), -14);
        EXPECT_NEAR(d->width(), 823, 1e-9);
        EXPECT_FALSE(d->touchable());
    }
    // drawing order: balls under the dimmer, "Get Ready!" over both dimmers and the pause menu
    const int ballAt = overlay->getChildIndex(pieces().ball_mc.get());
    const int squareAt = overlay->getChildIndex(overlayParts().square.get());
    const int square1At = overlay->getChildIndex(overlayParts().square1.get());
    EXPECT_LT(ballAt, squareAt);
    EXPECT_LT(squareAt, overlay->getChildIndex(overlayParts().levelstartscreen.get()));
    EXPECT_LT(square1At, overlay->getChildIndex(pm().pauseMenu.get()));
    EXPECT_LT(overlay->getChildIndex(pm().pauseMenu.get()), overlay->getChildIndex(overlayParts().getreadytext.get()));
    EXPECT_LT(overlay->getChildIndex(overlayParts().getreadytext.get()),
              overlay->getChildIndex(overlayParts().boosterBtns[0].get()));
}

TEST_F(Overlay, CountLabelsFollowTheSaveRecordBeforeAndAfterDrawing) {
    // Booster 2 belongs to index 1 of the label arrays. No frame is stepped between the setter and
    // the checks, so the labels must change within the setter call itself.
    so().set_booster2activated(7);
    EXPECT_EQ(m().boosterquantity[1]->text(), "7");
    EXPECT_EQ(m().activateboosterquantity[1]->text(), "7");
    // the labels ride on their buttons
    EXPECT_EQ(m().boosterquantity[1]->parent(), &overlayParts().boosterBtns[1]->overlay());
}

// drawScreen passes the stored number through the same rule as tutorialCounterOf: 4.7 gives 4, and
// 12 is out of range and gives 0.
TEST_F(Overlay, AStoredTutorialCounterIsReadAtDrawing) {
    for (auto [stored, expected] : {std::pair{5.0, 5}, std::pair{4.7, 4}, std::pair{12.0, 0}}) {
        eng::LocalStore::open("savedtutorialtest0.1").write(stored);
        // A second overlay is drawn while the fixture's own still exists. Its result can be read
        // through m() because the tutorial counter is state the overlays share, not a member of
        // each one.
        auto other = std::make_unique<ingamemenuscreens>(*field, *closer);
        other->drawScreen();
        EXPECT_EQ(m().tutorialcheck, expected) << stored;
    }
    // Removes the last value written, 12, so that no later drawing reads it.
    eng::LocalStore::open("savedtutorialtest0.1").clear();
}

TEST_F(Overlay, TheFieldKeepsTheFirstOverlayMadeOverItAndLogsAStepWithoutOne) {
    auto other = std::make_unique<ingamemenuscreens>(*field, *closer);
    // The cast names orv::Overlay in full because a plain Overlay means the test fixture in this
    // namespace.
    EXPECT_EQ(field->attachedOverlay(), static_cast<orv::Overlay*>(overlay.get()));
    // the field's overlay gone, a step on it is an error in the log and changes nothing
    overlay.reset();
    // The capture has to exist before the step is tried, or the error line would be missed. The
    // second overlay is still alive here, yet the field does not take it up in place of the first.
    LogCapture log;
    field->onOverlay(&orv::Overlay::showNextLevelButton);
    EXPECT_TRUE(log.has("no overlay is made over the field"));
    // With no overlay to ask, a step that returns a value gives false.
    EXPECT_FALSE(field->onOverlay(&orv::Overlay::dimmerWhite));
}

// Neither call may start a tween or send a message: after a second the bar is still at 300 and the
// recorded ids are empty.
TEST_F(Overlay, TimeBonusTweenIdsChangeNothing) {
    bar()->setX(300);
    overlay->timebonusTweenplay();
    overlay->timebonusTweenpause();
    seconds(1);
    EXPECT_DOUBLE_EQ(bar()->x(), 300);
    EXPECT_TRUE(ids.empty());
}

// ---------------------------------------------------------------- start of play

TEST_F(Overlay, LevelStartPlacesTheBallAndLaunchesItAfterOneAndAHalfTenths) {
    // thelevel is the highest level the player has reached, counted from 1, while Level is the one
    // being played, counted from 0. With progress at 30, level 22 is an ordinary replay.
    so().set_thelevel(30);
    g().Level = 21;  // level 22: placed first at (747.95, 380), launched at (747, 380)
    overlay->levelpos();
    EXPECT_DOUBLE_EQ(ball()->x(), 747.95);
    EXPECT_DOUBLE_EQ(ball()->y(), 380);
    // The launch falls between 1 and 1.2 seconds after levelpos. Until then the ball is placed but
    // invisible.
    seconds(1);
    EXPECT_FALSE(sent("myfunction"));
    EXPECT_DOUBLE_EQ(ball()->alpha(), 0);
    seconds(0.2);
    EXPECT_TRUE(sent("myfunction"));
    EXPECT_DOUBLE_EQ(ball()->x(), 747);
    EXPECT_NEAR(ball()->width(), 18.7, 1e-9);
    EXPECT_DOUBLE_EQ(ball()->alpha(), 1);
    // arrow keys come back with the launch
    EXPECT_TRUE(sent("addcontrolls"));
    // The order matters: the controls must be back before play begins, so that the player can
    // steer from the first moment.
    EXPECT_LT(indexOf("addcontrolls"), indexOf("myfunction"));
}

// The bar slows down as it goes. With u as the share of the 360 seconds still left, it has covered
// 1 - u * u of its 123.65 path. At 180 seconds u is 0.5, three quarters of the path are done and x
// is about 244.6.
TEST_F(Overlay, TheBarRunsItsCourseOver360Seconds) {
    so().set_thelevel(10);
    g().Level = 4;
    overlay->levelpos();
    EXPECT_DOUBLE_EQ(bar()->x(), TimeBar::kStartX);
    for (double t : {60.0, 105.0, 180.0, 300.0}) {
        // The times are absolute, so each round steps only what is left since the previous one.
        seconds(t - loop.seconds());
        const double u = 1 - loop.seconds() / 360;
        EXPECT_NEAR(bar()->x(), 337.35 - 123.65 * (1 - u * u), 0.05) << t;
    }
    // This goes on to 370 seconds, past the end of the course, to show that the bar stops at kEndX
    // and does not run on.
    seconds(70);
    EXPECT_DOUBLE_EQ(bar()->x(), TimeBar::kEndX);
}

TEST_F(Overlay, APauseOfAMinuteDelaysTheFirstStarByAMinute) {
    so().set_thelevel(10);
    g().Level = 4;
    overlay->levelpos();
    seconds(100);
    overlay->gamepaused();
    seconds(60);
    overlay->Resume();
    // -1 means the bar has not crossed the mark yet; it also keeps the loop going.
    int crossedAt = -1;
    // At 30 frames a second this allows 100 seconds at most, so a bar that stays stuck after the
    // pause fails the assertion below instead of looping forever.
    for (int f = 0; f < 30 * 100 && crossedAt < 0; ++f) {
        frames(1);
        if (bar()->x() < TimeBar::kThreeStars) crossedAt = static_cast<int>(loop.frame());
    }
    ASSERT_GT(crossedAt, 0);
    // 100 seconds run before the pause, 60 pass during it and about 5.7 follow. Without the pause
    // the crossing would come near 105.7 seconds. The tolerance of 0.1 equals three frames.
    EXPECT_NEAR(crossedAt / 30.0, 165.7, 0.1);
}

// With no progress and the tutorial counter at 0 or 2, the ball starts at (390.5, 97) and the bar
// stands still. From counter 3 on, or once thelevel shows progress, the launch uses the table's
// place and the bar runs. Each state must still send myfunction exactly once, or the level would
// hang before play.
TEST_F(Overlay, EveryStateOfLevelOneLaunchesTheBall) {
    struct Case {
        int thelevel;
        int tutorialcheck;
        double x, y;  // where the ball is launched
        bool barRuns;
    };
    const Case cases[] = {{0, 0, 390.5, 97, false},  {0, 2, 390.5, 97, false},  {0, 3, 745.95, 275, true},
                          {0, 4, 745.95, 275, true}, {0, 7, 745.95, 275, true}, {2, 0, 745.95, 275, true},
                          {5, 4, 745.95, 275, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("thelevel " + std::to_string(c.thelevel) + " tutorialcheck " + std::to_string(c.tutorialcheck));
        ids.clear();
        so().set_thelevel(c.thelevel);
        m().tutorialcheck = c.tutorialcheck;
        g().Level = 0;
        // The previous round's launch left the ball visible, so it is hidden again before the next
        // start.
        ball()->setAlpha(0);
        overlay->levelpos();
        seconds(1.3);
        EXPECT_EQ(count("myfunction"), 1);
        EXPECT_DOUBLE_EQ(ball()->x(), c.x);
        EXPECT_DOUBLE_EQ(ball()->y(), c.y);
        EXPECT_EQ(bar()->x() < TimeBar::kStartX, c.barRuns);
    }
}

// The sampled levels 16, 23 and 30 send blocktopleft once, while their neighbours 15 and 31 do
// not. Level 20 lies between them, but with rewarded at 1 it sends nothing.
TEST_F(Overlay, GrowInLevelsRepivotTheirBlocksOncePerRun) {
    so().set_thelevel(40);
    struct Case {
        int level;
        double rewarded;
        bool repivots;
    };
    const Case cases[] = {{15, 0, false}, {16, 0, true}, {23, 0, true}, {30, 0, true}, {31, 0, false}, {20, 1, false}};
    for (const Case& c : cases) {
        ids.clear();
        g().Level = c.level - 1;
        overlay->rewarded = c.rewarded;
        overlay->levelpos();
        EXPECT_EQ(count("blocktopleft"), c.repivots ? 1 : 0) << "level " << c.level;
    }
}

TEST_F(Overlay, SkullBallsArePlacedUnlessDestroyedWhereThatCounts) {
    so().set_thelevel(60);
    // level 37: a destroyed skull ball stays away
    g().Level = 36;
    // deathballdone records that a skull ball was destroyed, while deathballnum tells whether it
    // is in play. Slot 0 is the first skull ball.
    g().deathballdone[0] = 1;
    overlay->levelpos();
    EXPECT_EQ(g().deathballnum[0], 0);
    // level 31: it comes back whatever happened to it
    g().Level = 30;
    overlay->levelpos();
    EXPECT_EQ(g().deathballnum[0], 1);
    EXPECT_DOUBLE_EQ(pieces().deathball->x(), 393.25);
    // level 49: the second skull ball glides while it grows
    g().deathballdone[0] = 0;
    g().Level = 48;
    overlay->levelpos();
    EXPECT_EQ(g().deathballnum[1], 1);
    EXPECT_DOUBLE_EQ(pieces().deathball1->y(), 196.4);
    seconds(1.3);
    // By now the glide has reached glidey and the skull ball has its full width, the same 18.7 as
    // the launched ball.
    EXPECT_DOUBLE_EQ(pieces().deathball1->y(), 190.4);
    EXPECT_NEAR(pieces().deathball1->width(), 18.7, 1e-9);
}

// ---------------------------------------------------------------- respawn

TEST_F(Overlay, RespawnPutsBackOnlyTheSkullBallsInPlayAndLeavesTheBarRunning) {
    so().set_thelevel(60);
    g().Level = 48;
    overlay->levelpos();
    seconds(100);
    const double barBefore = bar()->x();
    // Forgets the messages of the level start, so that the checks below count the respawn's alone.
    ids.clear();
    g().deathballnum[0] = 0;  // skull ball 1 destroyed
    // Both skull balls are moved to places the table does not use. The first must still be there
    // after the respawn, as it is out of play; the second must return to its table place and glide
    // again.
    pieces().deathball->setPosition(-500, -500);
    pieces().deathball1->setPosition(100, 100);
    overlay->levelposdeathhit();
    // A respawn continues the same run, so the blocks must not be repivoted a second time.
    EXPECT_FALSE(sent("blocktopleft"));
    EXPECT_DOUBLE_EQ(pieces().deathball->x(), -500);
    EXPECT_DOUBLE_EQ(pieces().deathball1->x(), 620.55);
    EXPECT_DOUBLE_EQ(pieces().deathball1->y(), 196.4);
    seconds(1.2);
    EXPECT_EQ(count("myfunction"), 1);
    EXPECT_TRUE(sent("addcontrolls"));
    EXPECT_LT(bar()->x(), barBefore);  // not set back
    EXPECT_DOUBLE_EQ(pieces().deathball1->y(), 190.4);
}

// Unlike levelpos, which has a separate tutorial start for level 1, the respawn takes the ball to
// the level's table place.
TEST_F(Overlay, RespawnOnLevelOneUsesItsRowWhateverTheProgress) {
    so().set_thelevel(0);
    m().tutorialcheck = 6;
    g().Level = 0;
    overlay->levelposdeathhit();
    seconds(1.2);
    EXPECT_DOUBLE_EQ(ball()->x(), 745.95);
    EXPECT_EQ(count("myfunction"), 1);
}

// The respawn must cancel the pending freeze. Otherwise it would fire at 0.5 seconds, stop the
// relaunch tween before its end after 1 second, and myfunction would not come. Setting pauseallnum
// to 1 here shows that the respawn clears the freeze even when the flag is raised again.
TEST_F(Overlay, AStaleDeferredFreezeNeverFreezesARespawn) {
    so().set_thelevel(60);
    g().Level = 9;
    overlay->pauseallfromseven();  // a freeze pending 0.5 s
    EXPECT_TRUE(overlay->freezePending());
    m().pauseallnum = 1;  // a skull ball costs the ball
    overlay->levelposdeathhit();
    EXPECT_FALSE(overlay->freezePending());
    seconds(1.3);
    EXPECT_EQ(count("myfunction"), 1);  // the relaunch tween was not frozen
}

TEST_F(Overlay, ADeferredFreezePausesEverythingOnlyWhileArmed) {
    // The result panel serves merely as something to move: 400 in 4 seconds is 100 a second. The
    // freeze comes after half a second, so the probe stops at about 50 and is still there a second
    // later.
    auto* probe = overlayParts().levelcompletescreen.get();
    probe->setX(0);
    eng::tweenTo(probe, 4, {{eng::Prop::X, 400}}, {.ease = eng::ease::linear});
    overlay->pauseallfromseven();
    seconds(1);
    const double frozen = probe->x();
    seconds(1);
    EXPECT_DOUBLE_EQ(probe->x(), frozen);
    // The freeze holds every tween of the engine, so without this the second half would see no
    // movement even when disarmed.
    eng::resumeAll();
    // disarmed before it fires: nothing freezes
    m().pauseallnum = 0;
    // With pauseallnum at 0, pauseall leaves the tweens running and the probe moves on from where
    // it was frozen.
    overlay->pauseall();
    const double before = probe->x();
    seconds(0.5);
    EXPECT_GT(probe->x(), before);
}

// ---------------------------------------------------------------- the panel's verbs

// The level-start panel and Activate at a moment of a panel turn: on the move, folded to width 0.
std::string panelNow() {
    auto& parts = overlayParts();
    // Each word starts with a space and the panel's words come before Activate's. The table below
    // compares these strings exactly, so spelling and order have to match; an empty string means
    // both are at rest and unfolded.
    std::string out;
    auto* panel = parts.levelstartscreen.get();
    auto* activate = parts.activateBtn.get();
    if (eng::isTweening(panel)) out += " panel-moves";
    if (panel->width() == 0) out += " panel-folded";
    if (eng::isTweening(activate)) out += " activate-moves";
    if (activate->width() == 0) out += " activate-folded";
    return out;
}

using PanelCase = StepsBetweenCase<ingamemenuscreens>;

// Overlay is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PanelVerb : public Overlay, public ::testing::WithParamInterface<PanelCase> {};

// Each verb receives steps of the field and has to run them at fixed points between its own
// actions. panelNow is read at those points and once more afterwards, which shows what the verb
// had already done by then.
TEST_P(PanelVerb, RunsTheFieldsStepsBetweenItsOwnInTheirOrder) {
    const PanelCase& c = GetParam();
    auto& parts = overlayParts();
    // The two parts have different types, so both are cast to their common base to fit in one
    // list.
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(parts.levelstartscreen.get()),
                                  static_cast<eng::DisplayObject*>(parts.activateBtn.get())}) {
        // Stops anything left moving and gives both a width above 0, so that panelNow starts from
        // an empty string and each word seen comes from the verb.
        eng::killTweensOf(o);
        o->setWidth(100);
    }
    const auto [seen, expected] = stepsSeen<ingamemenuscreens>(c, *overlay, panelNow);
    EXPECT_EQ(seen, expected);
}

// Read a row as a timeline. When the panel opens, nothing moves at the first step, the panel moves
// at the second, and Activate joins in after it. When it folds, the width is already 0 at the
// first step, while Activate folds only later.
const PanelCase kPanelTurns[] = {
    {.name = "ThePanelOpens",
     .verb =
         [](ingamemenuscreens& o, auto a, auto b) {
             const double locks[3] = {0, 1, 1};
             o.panelOpens(locks, a, b, {});
         },
     .atFirst = "",
     .atSecond = " panel-moves",
     .after = " panel-moves activate-moves"},
    {.name = "ThePanelLeaves",
     .verb = oneStepBetween<ingamemenuscreens>([](ingamemenuscreens& o, auto a) { o.panelLeaves(a); }),
     .atFirst = "",
     .atSecond = " panel-moves",
     .after = " panel-moves"},
    {.name = "ThePanelFolds",
     .verb = oneStepBetween<ingamemenuscreens>([](ingamemenuscreens& o, auto a) { o.panelFolds(a); }),
     .atFirst = " panel-folded",
     .atSecond = " panel-folded activate-folded",
     .after = " panel-folded activate-folded"},
};
// gtest builds the test names from these, so each name must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, PanelVerb, ::testing::ValuesIn(kPanelTurns),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv::test
