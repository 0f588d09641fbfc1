// The per-frame loop, the star clock, the completion and its stars, scores and achievements.

#include "tests/game/ingame_fixture.h"

#include <cmath>
#include <functional>

#include "game/Savegame.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// A bar position and the stars it is worth. The completion tests reuse it to win a level with the
// bar at x and check the count judged.
struct Band {
    double x;
    int stars;
};

TEST(StarBands, FromTheBarPosition) {
    // The lower limit of a band still belongs to it: 275.38 gives three stars and 275.37 two,
    // 245.44 gives two and 245.43 one. At 213.7, where the bar's run ends, one star is left, not
    // zero.
    const Band bands[] = {{337.35, 3}, {300, 3},    {275.38, 3}, {275.37, 2}, {260, 2},
                          {245.44, 2}, {245.43, 1}, {214.55, 1}, {213.7, 1}};
    for (const auto& b : bands) EXPECT_EQ(TimeBar::starsAt(b.x), b.stars) << "x " << b.x;
}

TEST(StarBands, TheBarShowsThroughItsWindow) {
    // The length is x less 214.55, held at zero: 337.35 gives 122.8 and 275.38 gives 60.83. At
    // 213.7 the difference is -0.85, which without the floor would come out as a negative length.
    EXPECT_NEAR(TimeBar::visibleLength(337.35), 122.8, 1e-9);
    EXPECT_NEAR(TimeBar::visibleLength(275.38), 60.83, 1e-9);
    EXPECT_NEAR(TimeBar::visibleLength(245.44), 30.89, 1e-9);
    EXPECT_EQ(TimeBar::visibleLength(214.55), 0);
    EXPECT_EQ(TimeBar::visibleLength(213.7), 0);
}

TEST(TimeBonus, FramesLeftOverTen) {
    // The division drops the remainder, so 25 frames give 2 and 9 give nothing. A negative count
    // is cut to 0, where plain division would turn -40 into a penalty of -4.
    const std::pair<int, int> cases[] = {{10800, 1080}, {25, 2}, {9, 0}, {0, 0}, {-40, 0}};
    for (auto [left, bonus] : cases) EXPECT_EQ(timeBonusOf(left), bonus) << left;
}

// The star clock as the level start runs it: 360 s from 337.35 to 213.7, default ease.
TEST_F(PlayField, TheBarsCourseOver360Seconds) {
    auto* bar = orv::test::hud().timebonustimer.get();
    ASSERT_NE(bar, nullptr);
    bar->setX(TimeBar::kStartX);
    eng::tweenTo(bar, TimeBar::kSeconds, {{eng::Prop::X, TimeBar::kEndX}});
    int threeEnds = -1, twoEnds = -1;
    // 30 frames a second for the whole 360 seconds, plus two, so the tween has landed on its end
    // value before the exact comparison after the loop.
    for (int f = 1; f <= 360 * 30 + 2; ++f) {
        frames(1);
        if (threeEnds < 0 && TimeBar::starsAt(bar->x()) < 3) threeEnds = f;
        if (twoEnds < 0 && TimeBar::starsAt(bar->x()) < 2) twoEnds = f;
    }
    // The default ease starts fast and slows down, so the limits come early. Three stars end after
    // 61.97 of the 123.65 units, about half the way: an even run would be there at about 180 s,
    // the eased one is at 105.7 s.
    EXPECT_NEAR(threeEnds / 30.0, 105.7, 0.2);
    EXPECT_NEAR(twoEnds / 30.0, 177.6, 0.2);
    EXPECT_DOUBLE_EQ(bar->x(), TimeBar::kEndX);
}

// Brings a level to the point where one diamond is missing and wins it on a chosen frame. Stored
// scores and stars have to be written before the win, because the completion compares its result
// with them.
class Completion : public PlayField {
protected:
    // A level in play: the field placed, the loop on.
    void startLevel(int levelNumber, int blockPoints, int framesLeft, double barX) {
        auto& s = test::run();
        // Level counts from zero: level 3 is held as 2 here, and thislevel reads 3 after the win.
        s.Level = levelNumber - 1;
        s.colourblocknumber = 0;
        s.slockblocknumber = 0;
        // One diamond left on the count keeps the level open. The colour and lock counts are 0
        // already, so taking this one away is enough to complete it.
        s.diamondblocknumber = 1;
        s.levelscorecountinc = blockPoints;
        orv::test::hud().timebonustimer->setX(barX);
        // Ten blocks are taken from the pool so that the clearing after the win has something to
        // give back.
        place(10);
        field->myFunction();
        s.timebonusnumber = framesLeft + 1;  // the loop takes one on the winning frame
    }
    void winNextFrame() {
        // Changes the counter alone and breaks no block; the loop reads the zero on the next frame
        // and completes the level.
        test::run().diamondblocknumber = 0;
        frames(1);
    }
    Savegame so;
};

TEST_F(Completion, StarsScoresAndTheWorldScore) {
    auto& sv = withServices();
    // The stored best must lie below the new total for the win to store anything. The level brings
    // 300 block points plus 505 / 10 = 50 for time, so 350 replaces 300.
    so.set_levelscore(3, 300);
    so.set_WWorldscore(1, 1000);
    startLevel(3, 300, 505, 275.38);
    winNextFrame();
    auto& s = test::run();
    EXPECT_EQ(field->wonStars, 3);
    EXPECT_EQ(s.timebonusnumber, 50);
    EXPECT_DOUBLE_EQ(s.totalscorenumcount, 350);
    EXPECT_DOUBLE_EQ(so.levelscore(3), 350);
    EXPECT_DOUBLE_EQ(so.WWorldscore(1), 1350);  // the whole new best, not the difference
    // The sum over both score services must be one: the score goes to one of them, and goes there
    // once.
    EXPECT_EQ(sv.callLog.count("playgames", "submitScore") + sv.callLog.count("gamecenter", "reportScore"), 1u);
    EXPECT_EQ(s.thislevel, 3);
    EXPECT_EQ(s.nxtlvl, 1);
    EXPECT_EQ(s.death, orv::BallLossHold::None);  // 3 at the win, then the Fire Ball end puts it back to 0
    EXPECT_EQ(s.gamerunning, 0);
    EXPECT_EQ(sent("anstart"), 1);
    EXPECT_EQ(sent("addispressed"), 2);  // the launch and the completion
    // the field clears
    frames(12);
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_EQ(s.pool->counter(), 144);
}

TEST_F(Completion, EqualTotalStoresNothingAndLevel61NeverStores) {
    auto& sv = withServices();
    so.set_levelscore(5, 100);
    // 100 block points and no time bonus make 100, the same as the stored best. A total has to be
    // higher to be stored, so the world score stays at 0 as well.
    startLevel(5, 100, 0, 300);
    winNextFrame();
    EXPECT_DOUBLE_EQ(so.levelscore(5), 100);
    EXPECT_DOUBLE_EQ(so.WWorldscore(1), 0);
    // 500 points and a time bonus of 10 would beat an empty record, yet level 61 adds to none of
    // the four world scores and submits nothing.
    startLevel(61, 500, 100, 300);
    winNextFrame();
    for (int w = 1; w <= 4; ++w) EXPECT_DOUBLE_EQ(so.WWorldscore(w), 0);
    EXPECT_EQ(sv.callLog.count("playgames", "submitScore") + sv.callLog.count("gamecenter", "reportScore"), 0u);
}

TEST_F(Completion, StarsAreJudgedOnTheWinningFrame) {
    const Band bands[] = {{275.38, 3}, {245.44, 2}, {245.43, 1}};
    for (const auto& b : bands) {
        startLevel(2, 0, 0, b.x);
        winNextFrame();
        EXPECT_EQ(field->wonStars, b.stars) << b.x;
        // the bar goes on moving under the panel; the judged count stays
        orv::test::hud().timebonustimer->setX(TimeBar::kEndX);
        // kEndX is worth one star, so judging again in these frames would pull the first two rows
        // down to 1.
        frames(2);
        EXPECT_EQ(field->wonStars, b.stars);
    }
}

TEST_F(Completion, ALevelPastItsTimeBonusGetsNone) {
    startLevel(4, 250, 0, 300);
    // Replaces the count that startLevel put in, as if play had run long past the bonus. The
    // negative count becomes 0 before it is added, so the total stays at the 250 block points.
    test::run().timebonusnumber = -200;
    winNextFrame();
    EXPECT_EQ(test::run().timebonusnumber, 0);
    EXPECT_DOUBLE_EQ(test::run().totalscorenumcount, 250);
}

TEST_F(Completion, StargateCountsTheStarsOfThisResult) {
    auto& sv = withServices();
    for (int n = 1; n <= 3; ++n) so.set_levelstarsnum(n, 3);
    so.set_levelstarsnum(4, 1);  // 10 stars stored
    startLevel(4, 0, 0, 300);    // three stars now: 12
    winNextFrame();
    // The new result takes the place of the one star stored for level 4: 9 + 3 = 12. Adding it on
    // top would give 13.
    EXPECT_EQ(field->totallevelstarsnum, 12);
    EXPECT_EQ(Savegame::state._stargate1, 1);
    EXPECT_EQ(sv.callLog.count("playgames", "unlockAchievement"), 1u);
    // reported once
    startLevel(4, 0, 0, 300);
    winNextFrame();
    // The total still passes the gate, but _stargate1 has been 1 since the first win, and that
    // holds back a second report.
    EXPECT_EQ(sv.callLog.count("playgames", "unlockAchievement"), 1u);
}

// Each star gate opens once the stars pass its count (10, 49, 149), counting this result's three
// stars on level 4, and not a star before.
TEST_F(Completion, EachStarGateOpensJustPastItsCount) {
    auto& sv = withServices();
    const struct {
        int total;
        std::vector<std::string> reported;
    } rows[] = {
        {.total = 10, .reported = {}},
        {.total = 11, .reported = {"stargate"}},
        {.total = 49, .reported = {"stargate"}},
        {.total = 50, .reported = {"stargate", "stargateii"}},
        {.total = 149, .reported = {"stargate", "stargateii"}},
        {.total = 150, .reported = {"stargate", "stargateii", "stargateiii"}},
    };
    for (const auto& row : rows) {
        auto& st = Savegame::state;
        // The flags outlast a win, so they go back to 0 for each row. Otherwise the row for 49
        // would report nothing, its gate being open since the row for 11.
        st._stargate1 = st._stargate2 = st._stargate3 = 0;
        sv.callLog.clear();
        // For a total of 50, 47 stars are handed out: fifteen levels get three, the next gets two
        // and the rest none. Level 4 is stored as 0 and brings its three with the win.
        int stored = row.total - 3;  // stored on the other levels, three stars a level at most
        for (int n = 1; n <= 60; ++n) {
            const int here = n == 4 ? 0 : std::min(stored, 3);
            so.set_levelstarsnum(n, here);
            stored -= here;
        }
        startLevel(4, 0, 0, 300);
        winNextFrame();
        EXPECT_EQ(field->totallevelstarsnum, row.total);
        std::vector<std::string> reported;
        // Achievements other than the star gates are left out of the list. Comparing whole lists
        // also checks the order and that no gate is reported twice.
        for (const auto& c : sv.callLog.calls("playgames", "unlockAchievement"))
            if (c.args.at(0).starts_with("stargate")) reported.push_back(c.args.at(0));
        EXPECT_EQ(reported, row.reported) << row.total << " stars";
    }
}

TEST_F(Completion, Level7ReportsInitiationEveryTime) {
    auto& sv = withServices();
    for (int i = 0; i < 2; ++i) {
        startLevel(7, 0, 0, 200);
        winNextFrame();
    }
    // One report per win: unlike the star gates, this achievement is not held back after its first
    // report.
    EXPECT_EQ(sv.callLog.count("playgames", "unlockAchievement"), 2u);
}

TEST_F(Completion, ResumeAfterAWinDoesNotRunItAgain) {
    auto& sv = withServices();
    startLevel(3, 100, 0, 300);
    winNextFrame();
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    const auto submits = sv.callLog.count("playgames", "submitScore");
    const double world = so.WWorldscore(1);
    // the pause menu's Resume: loop and keys on, play flag set
    test::run().gamerunning = 1;
    field->addtings();
    frames(30);
    // The diamond count is still 0, so a loop put back by addtings would find the level won and
    // run the completion a second time. The launch in startLevel is what brings the handler back.
    EXPECT_FALSE(loop.hasFrameHandler(field.get(), &InGame::game));
    EXPECT_EQ(sv.callLog.count("playgames", "submitScore"), submits);
    EXPECT_DOUBLE_EQ(so.WWorldscore(1), world);
    EXPECT_EQ(sent("anstart"), 1);
    // the next start plays again
    startLevel(4, 0, 0, 300);
    EXPECT_TRUE(loop.hasFrameHandler(field.get(), &InGame::game));
}

TEST_F(PlayField, TheLoopMovesTheBallAndCountsTheBonusDown) {
    auto& s = test::run();
    s.timebonusnumber = 10800;
    s.diamondblocknumber = 3;
    auto* ball = pieces().ball_mc.get();
    ball->setPosition(400, 200);
    field->myFunction();
    field->myFunction();  // twice: still one loop
    frames(10);
    // One loop takes off one a frame: 10800 - 10. A second handler from the repeated launch would
    // leave 10780 and move the ball 60 down instead of 30.
    EXPECT_EQ(s.timebonusnumber, 10790);
    EXPECT_NEAR(ball->y(), 230, 1e-9);
    EXPECT_EQ(field->count, 10);
}

TEST_F(PlayField, ParkedSkullBallsStayParkedAndGetNoSteps) {
    auto& s = test::run();
    pieces().deathball = std::make_unique<eng::Image>(nullptr);
    pieces().deathball1 = std::make_unique<eng::Image>(nullptr);
    pieces().deathball->setQuadSize(18, 18);
    pieces().deathball1->setQuadSize(18, 18);
    pieces().deathball->setPosition(393.25, 275.2);
    pieces().deathball1->setPosition(100, 100);
    // 1 puts a skull ball in play and 0 leaves it out. The launch gives steps to the first alone,
    // and the loop parks the second at (800, -800), hidden, although it stood at (100, 100).
    s.deathballnum[0] = 1;
    s.deathballnum[1] = 0;
    s.diamondblocknumber = 3;
    field->myFunction();
    EXPECT_EQ(s.dxDirection[0], 2);
    EXPECT_EQ(s.dyDirection[0], 3);
    EXPECT_EQ(s.dxDirection[1], 0);
    frames(2);
    // Two frames with steps of 2 and 3. The x step is taken off, so the ball goes 4 to the left;
    // the y step is added, so it goes 6 down.
    EXPECT_NEAR(pieces().deathball->x(), 393.25 - 4, 1e-9);
    EXPECT_NEAR(pieces().deathball->y(), 275.2 + 6, 1e-9);
    EXPECT_EQ(pieces().deathball1->x(), 800);
    EXPECT_EQ(pieces().deathball1->y(), -800);
    EXPECT_FALSE(pieces().deathball1->visible());
}

TEST_F(PlayField, TheDiamondPhaseSkipsTwoFramesOf32) {
    auto& s = test::run();
    s.colourblocknumber = 0;
    s.slockblocknumber = 0;
    s.diamondblocknumber = 2;
    s.colour = s.bcolour = BallColour::Green;
    field->count = 32;  // count % 32 == 0: skipped, and so is the next
    field->myFunction();
    frames(2);
    EXPECT_EQ(s.colour, BallColour::Green);
    frames(1);
    EXPECT_EQ(s.colour, BallColour::Diamond);
    EXPECT_EQ(pieces().ball_mc->currentFrame(), 0);  // no frames in an empty clip
}

TEST_F(PlayField, NoDiamondPhaseBeforeALevelSetItsCounts) {
    auto& s = test::run();
    // Diamonds alone do not start the phase: the colour and lock counts still hold a fresh run's
    // values, which do not pass for zero. 40 frames are more than the skipped ones could hide.
    s.diamondblocknumber = 2;
    field->myFunction();
    frames(40);
    EXPECT_EQ(s.colour, BallColour::Blue);
    s.colourblocknumber = 0;
    s.boosterOn[orv::boosterIndex(orv::Booster::Steel)] = 1;  // Steel Ball on: nothing
    frames(40);
    EXPECT_EQ(s.colour, BallColour::Blue);
}

TEST_F(PlayField, HudStarsShrinkPastTheirLimits) {
    auto& s = test::run();
    s.diamondblocknumber = 2;
    // The last position worth three stars, so the first star stays whole. A hundredth less and it
    // has faded 20 frames later, while the second star stays, its limit being lower.
    orv::test::hud().timebonustimer->setX(275.38);
    field->myFunction();
    frames(20);
    EXPECT_DOUBLE_EQ(orv::test::hud().firststar->alpha(), 1);
    orv::test::hud().timebonustimer->setX(275.37);
    frames(20);
    EXPECT_NEAR(orv::test::hud().firststar->alpha(), 0, 1e-9);
    EXPECT_DOUBLE_EQ(orv::test::hud().secondstar->alpha(), 1);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// Eight pointers to one shared placeholder. The tests look at frame numbers, not pictures, and the
// ball's looks use numbers up to 7, which an empty clip cannot show.
std::vector<std::shared_ptr<eng::Texture>> eightFrames() {
    return std::vector<std::shared_ptr<eng::Texture>>(8, eng::Texture::placeholder());
}

TEST_F(PlayField, TutorialCardsOpenFromTheLoop) {
    auto& s = test::run();
    Savegame so;
    so.set_thelevel(40);
    s.diamondblocknumber = 3;
    s.colourblocknumber = 0;
    s.slockblocknumber = 1;
    field->myFunction();
    frames(1);
    EXPECT_EQ(sent("Speciallockblocktut"), 1);
    EXPECT_EQ(sent("removetings"), 1);
    // the card sets its flag: once per save record
    so.set_Speciallockblocktut(1);
    s.slockblocknumber = 0;
    s.colourblocknumber = 2;
    s.Level = 30;
    frames(1);
    EXPECT_EQ(sent("Deathblocktut"), 1);
}

TEST_F(PlayField, FirstPlayOfLevel1SendsEachSideOnce) {
    auto& m = ingamemenuscreens::state;
    auto& s = test::run();
    s.diamondblocknumber = 3;
    s.colourblocknumber = 3;
    m.tutorialcheck = 2;
    field->myFunction();
    pieces().ball_mc->setX(250);
    // Three frames on the same side but one message: leftside turns 1 with the first and holds
    // back the rest.
    frames(3);
    EXPECT_EQ(sent("removeleftsidetut"), 1);
    EXPECT_EQ(m.leftside, 1);
    pieces().ball_mc->setX(530);
    frames(3);
    EXPECT_EQ(sent("removerightsidetut"), 1);
    m.tutorialcheck = 5;
    pieces().ball_mc->setX(470);
    frames(1);
    EXPECT_EQ(sent("deathblocktut"), 1);
}

TEST_F(PlayField, RelaunchWithSteelBallShowsTheSilverLook) {
    auto& s = test::run();
    // The launch tells the look from the ball's current frame, so the clip needs real frames here.
    pieces().ball_mc = std::make_unique<eng::MovieClip>(eightFrames());
    pieces().ball_mc->setCurrentFrame(BallFrame::Silver);
    s.colour = s.bcolour = BallColour::Green;
    s.diamondblocknumber = 3;
    field->myFunction();
    EXPECT_EQ(s.colour, BallColour::Booster);
    EXPECT_EQ(s.bcolour, BallColour::Green);
    EXPECT_DOUBLE_EQ(orv::test::hud().bordertopsilver->alpha(), 1);
    EXPECT_DOUBLE_EQ(orv::test::hud().bordertopgreen->alpha(), 0);
    // with Fire Ball the look stays as it is
    pieces().ball_mc->setCurrentFrame(BallFrame::Fire);
    // The yellow bar is raised and the silver one lowered by hand, so a launch that applied the
    // silver look again would fail both checks.
    orv::test::hud().bordertopyellow->setAlpha(1);
    orv::test::hud().bordertopsilver->setAlpha(0);
    field->myFunction();
    EXPECT_DOUBLE_EQ(orv::test::hud().bordertopyellow->alpha(), 1);
    EXPECT_DOUBLE_EQ(orv::test::hud().bordertopsilver->alpha(), 0);
}

TEST_F(PlayField, ColourLooksSetFramesAndColours) {
    auto& s = test::run();
    pieces().ball_mc = std::make_unique<eng::MovieClip>(eightFrames());
    orv::test::hud().life1 = std::make_unique<eng::MovieClip>(eightFrames());
    using Trail = std::unique_ptr<eng::ParticleSystem> FieldObjects::*;
    // Pointers to members, so that one table can name a trail and the loops can both fill it and
    // read it on the live field's pieces.
    const Trail trails[] = {&FieldObjects::Bluetrail,   &FieldObjects::Greentrail, &FieldObjects::Yellowtrail,
                            &FieldObjects::Purpletrail, &FieldObjects::Redtrail,   &FieldObjects::Diamondtrail,
                            &FieldObjects::Silvertrail, &FieldObjects::Fireball};
    for (Trail t : trails) {
        eng::ParticleConfig config;
        config.ok = true;
        config.maxParticles = 10;
        pieces().*t = std::make_unique<eng::ParticleSystem>(config, nullptr);
    }
    struct Case {
        InGame::Look look;
        int frame;
        BallColour colour;
        Trail trail;
    };
    const Case cases[] = {{InGame::Look::Blue, 0, BallColour::Blue, &FieldObjects::Bluetrail},
                          {InGame::Look::Green, 1, BallColour::Green, &FieldObjects::Greentrail},
                          {InGame::Look::Yellow, 5, BallColour::Yellow, &FieldObjects::Yellowtrail},
                          {InGame::Look::Purple, 2, BallColour::Purple, &FieldObjects::Purpletrail},
                          {InGame::Look::Red, 3, BallColour::Red, &FieldObjects::Redtrail},
                          {InGame::Look::Diamond, 7, BallColour::Diamond, &FieldObjects::Diamondtrail}};
    auto onlyTrail = [&](Trail on) {
        for (Trail t : trails) {
            EXPECT_EQ((pieces().*t)->running(), t == on);
            EXPECT_EQ((pieces().*t)->alpha(), t == on ? 1 : 0);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        // Without the fade the frames, bars and trails take their values at once, so no frames
        // need to run before the checks.
        field->showLook(c.look, {.fade = false});
        EXPECT_EQ(pieces().ball_mc->currentFrame(), c.frame);
        EXPECT_EQ(orv::test::hud().life1->currentFrame(), c.frame);
        EXPECT_EQ(s.colour, c.colour);
        EXPECT_EQ(s.bcolour, c.colour);
        onlyTrail(c.trail);
        int shown = 0;
        // Counts the bars at full alpha over all the looks. Four is one look's set; bars left up
        // by the previous case would make it eight.
        for (int l = 0; l < InGame::kLooks; ++l) {
            auto b = orv::test::hud().bars(static_cast<InGame::Look>(l));
            for (auto* bar : {b.left, b.right, b.top, b.bottom}) shown += bar->alpha() == 1 ? 1 : 0;
        }
        EXPECT_EQ(shown, 4);
    }
    field->showLook(InGame::Look::Silver, {.fade = false});
    EXPECT_EQ(s.colour, BallColour::Booster);
    // The silver look changes colour but not bcolour, which still holds Diamond from the last row
    // of the table.
    EXPECT_EQ(s.bcolour, BallColour::Diamond);
    onlyTrail(&FieldObjects::Silvertrail);
}

TEST_F(PlayField, TheBarIsClippedToItsWindowInPlay) {
    field->initialize();
    frames(12);
    auto* clip = orv::test::hud().timebonustimer->parent();
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->clipRect().has_value());
    // The window's left edge is the bar's start position, so a bar moving left slides out of sight
    // behind it.
    EXPECT_NEAR(clip->clipRect()->x, 337.35, 1e-9);
    EXPECT_NEAR(clip->clipRect()->y, 50.85, 1e-9);
}

TEST_F(PlayField, BordersStandWhereTheWallsAre) {
    for (int l = 0; l < InGame::kLooks; ++l) {
        auto b = orv::test::hud().bars(static_cast<InGame::Look>(l));
        EXPECT_NEAR(b.left->boundsInStage().x, 0, 1e-9);
        EXPECT_NEAR(b.left->y(), 63, 1e-9);
        EXPECT_NEAR(b.right->boundsInStage().right(), 801, 1e-9);
        EXPECT_NEAR(b.top->y(), 43.3, 1e-9);
        EXPECT_NEAR(b.bottom->y(), 474.05, 1e-9);
        EXPECT_NEAR(b.top->height() - b.bottom->height(), 3, 1e-9);
    }
    // The inner edges of the blue bars must meet the limits that stop the ball in the steering
    // tests, or the ball would stop away from the drawn wall.
    EXPECT_NEAR(orv::test::hud().borderrightblue->boundsInStage().x, ingame::kInnerRight, 1e-6);
    EXPECT_NEAR(orv::test::hud().borderleftblue->boundsInStage().right(), ingame::kInnerLeft, 1e-6);
}

// The icons as a run's three losses leave them: each one place to the right, out of sight.
void lostRunIcons(InGame::Hud& h) {
    // life3 and life2 both stand at kLifeX[2] here, so a step that set the height alone would
    // leave two icons on one spot.
    h.life3->setPosition(hud::kLifeX[2], hud::kLifeParkedY);
    h.life2->setPosition(hud::kLifeX[2], hud::kLifeParkedY);
    h.life1->setPosition(hud::kLifeX[1], hud::kLifeParkedY);
}
// Every icon at its own place, at height y.
void iconsAt(const InGame::Hud& h, double y) {
    const auto lifes = h.lifeBalls();
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(lifes[i]->x(), hud::kLifeX[i]) << "life" << i + 1;
        EXPECT_DOUBLE_EQ(lifes[i]->y(), y) << "life" << i + 1;
    }
}

// The steps the overlay and the level scripts take on the HUD change the live play field's own
// pieces, and only the ones each step names.
TEST_F(PlayField, HudStepsChangeTheLiveFieldsHud) {
    auto& h = hud();
    struct Case {
        const char* step;
        std::function<void()> run;
        std::function<void()> check;
    };
    // The steps run in this order on one HUD, so each finds what the one before left. Some
    // therefore spoil their goal first: the square is made opaque, the score text red, the bar
    // moved to 250.
    const Case cases[] = {
        {.step = "showLevelNumber",
         .run = [] { test::field().showLevelNumber(17); },
         .check = [&h] { EXPECT_EQ(h.levelnum->text(), "17"); }},
        {.step = "dimField at once",
         .run = [] { test::field().dimField(1, 0); },
         .check = [&h] { EXPECT_DOUBLE_EQ(h.square->alpha(), 1); }},
        {.step = "dimField over 0.5 s",
         .run = [&h] { h.square->setAlpha(1), test::field().dimField(0, 0.5); },
         .check = [&h] { EXPECT_DOUBLE_EQ(h.square->alpha(), 0); }},
        {.step = "lifeBallsTo one ball",
         .run = [] { test::field().lifeBallsTo(1, hud::kLifeY); },
         .check =
             [&h] {
                 EXPECT_DOUBLE_EQ(h.life1->y(), hud::kLifeY);
                 EXPECT_DOUBLE_EQ(h.life2->y(), hud::kLifeParkedY);
                 EXPECT_DOUBLE_EQ(h.life3->y(), hud::kLifeParkedY);
             }},
        {.step = "lifeBallsTo three balls after a run lost them",
         .run = [&h] { lostRunIcons(h), test::field().lifeBallsTo(3, hud::kLifeY); },
         .check = [&h] { iconsAt(h, hud::kLifeY); }},
        {.step = "lifeBallsUp after a run lost them",
         .run = [&h] { lostRunIcons(h), test::field().lifeBallsUp(); },
         .check = [&h] { iconsAt(h, hud::kLifeParkedY); }},
        {.step = "scoreTextBack",
         .run =
             [&h] {
                 h.scorenumber->setColor(0xFF0000), h.scorenumber->setFontSize(30), test::field().scoreTextBack(13);
             },
         .check =
             [&h] {
                 EXPECT_EQ(h.scorenumber->color(), 0xFFFFFFu);
                 EXPECT_DOUBLE_EQ(h.scorenumber->fontSize(), 13);
             }},
        {.step = "runTimeBar from its start",
         .run = [&h] { h.timebonustimer->setX(250), test::field().runTimeBar(0.5, 0, true); },
         .check = [&h] { EXPECT_DOUBLE_EQ(h.timebonustimer->x(), TimeBar::kEndX); }},
        {.step = "timeBarFull ends the run",
         .run = [] { test::field().runTimeBar(10, 0, true), test::field().timeBarFull(); },
         .check = [&h] { EXPECT_DOUBLE_EQ(h.timebonustimer->x(), TimeBar::kStartX); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.run();
        // 30 frames are one second, longer than the half-second fade and bar run. The 10 s run of
        // the last step would still be moving, so a bar at its start shows that timeBarFull
        // stopped it.
        frames(30);
        c.check();
    }
}

// Before its HUD is built the HUD steps of a play field change nothing there, and the run's
// counters are still set.
TEST(HudSteps, BeforeTheHudOnlyTheCountersChange) {
    resetClassState();
    closebtn close;
    // The HUD pieces of this field are still null pointers, so a step that used one without a
    // check would crash here.
    InGame field(close);
    field.run().scorecount = 120;
    field.run().levelscorecount = 80;
    field.dimField(1, 0.5);
    field.lifeBallsTo(3, hud::kLifeY);
    field.lifeBallsUp();
    field.runTimeBar(360, 0, true);
    field.timeBarFull();
    field.timeBarAndStarsBack(0.3);
    field.scoreTextWhite();
    field.scoreTextBack(15);
    field.applyLookBars(InGame::Look::Blue);
    field.scoresToZero();
    EXPECT_EQ(field.run().scorecount, 0);
    EXPECT_EQ(field.run().levelscorecount, 0);
    EXPECT_FALSE(FieldAccess::hud(field).timebonustimer);
    resetClassState();
}

// Each play field owns its run: a new one starts fresh, whatever the one before it left, and
// two side by side keep their own.
TEST(PlayFieldRun, ANewPlayFieldStartsAFreshRun) {
    resetClassState();
    const orv::Run fresh;
    closebtn close;
    {
        InGame first(close);
        auto& r = first.run();
        r.Level = 7, r.scorecount = 900, r.livesball = 1, r.boosterMain[orv::boosterIndex(orv::Booster::Multi)] = 1;
        ASSERT_TRUE(r.pool);
        // This block is still out when the field ends; the next field must nevertheless come with
        // a full pool.
        r.blocks.push_back(r.pool->getSpriteAs<block>());
        InGame beside(close);
        EXPECT_EQ(beside.run().Level, fresh.Level);
        EXPECT_EQ(beside.run().scorecount, fresh.scorecount);
        EXPECT_EQ(first.run().Level, 7);
    }
    InGame next(close);
    const auto& r = next.run();
    EXPECT_EQ(r.Level, fresh.Level);
    EXPECT_EQ(r.scorecount, fresh.scorecount);
    EXPECT_EQ(r.livesball, fresh.livesball);
    EXPECT_EQ(r.boosterMain[orv::boosterIndex(orv::Booster::Multi)],
              fresh.boosterMain[orv::boosterIndex(orv::Booster::Multi)]);
    // NaN is unequal even to itself, so this value cannot be compared with the fresh run's as the
    // others are.
    EXPECT_TRUE(std::isnan(r.totalscorenumcount));
    EXPECT_TRUE(r.blocks.empty());
    ASSERT_TRUE(r.pool);
    EXPECT_EQ(r.pool->counter(), 144);
    resetClassState();
}

}  // namespace
}  // namespace orv::test
