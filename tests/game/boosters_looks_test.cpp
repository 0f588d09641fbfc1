// What Steel Ball, Fire Ball and Multi Ball put on at their start and take off at their end.

#include <gtest/gtest.h>

#include "tests/game/boosters_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

using Look = InGame::Look;

// The counts start from the fixture, which stocks 5 of each booster, so one use must leave 4.
// Everything up to the bars is read before any frame runs, which means silverball() has to set the
// colour, picture, trail and button within the call itself.
TEST_F(BoosterField, SteelBallWearsTheSilverLookAndTakesOneFromTheStock) {
    auto& s = test::run();
    field->silverball();
    EXPECT_EQ(so.booster1activated(), 4);
    EXPECT_EQ(s.colour, BallColour::Booster);
    EXPECT_EQ(frame(), BallFrame::Silver);
    EXPECT_EQ(orv::test::hud().life1->currentFrame(), BallFrame::Silver);
    EXPECT_TRUE(pieces().Silvertrail->running());
    EXPECT_DOUBLE_EQ(pieces().Silvertrail->alpha(), 1);
    EXPECT_DOUBLE_EQ(pieces().Bluetrail->alpha(), 0);
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->touchable());
    EXPECT_DOUBLE_EQ(overlayParts().activateboosterBtns[0]->alpha(), 0.5);
    EXPECT_EQ(s.death, orv::BallLossHold::None);  // a skull still costs the ball
    EXPECT_EQ(s.mainSpeed, 4);
    // Ten frames are a third of a second at 30 frames per second, enough for the bars to finish
    // crossing from the blue set to the silver one. Read earlier, the alphas could lie between 0
    // and 1.
    frames(10);
    EXPECT_TRUE(barsAt(Look::Silver, 1));
    EXPECT_TRUE(barsAt(Look::Blue, 0));
}

// Fire Ball starts here ten frames into a running Steel Ball, so the two overlap. It takes over
// the ball picture and stops the silver trail, but the silver bars stay lit beside the yellow ones
// until the boosters end.
TEST_F(BoosterField, FireBallSpeedsTheBallMakesSkullsHarmlessAndLeavesTheSilverBarsAlone) {
    auto& s = test::run();
    field->silverball();
    frames(10);
    field->fireball();
    EXPECT_EQ(so.booster3activated(), 4);
    EXPECT_EQ(s.mainSpeed, 6);
    EXPECT_EQ(s.death, orv::BallLossHold::FireBall);
    EXPECT_EQ(frame(), BallFrame::Fire);
    EXPECT_TRUE(pieces().bottomparticle->running());
    EXPECT_TRUE(pieces().leftparticle->running());
    EXPECT_FALSE(pieces().Silvertrail->running());
    EXPECT_DOUBLE_EQ(pieces().Fireball->alpha(), 1);
    frames(10);
    EXPECT_TRUE(barsAt(Look::Yellow, 1));
    EXPECT_TRUE(barsAt(Look::Silver, 1));
    // the shared end: Steel Ball's first, Fire Ball's second; everything comes back
    frames(8 * kSecond + 2 * kSecond);
    // A booster runs 8 s and then takes 2 s to end, 300 frames together. By now Steel Ball has had
    // 320 frames and Fire Ball 310, so both are over and the last fades have had ten frames to
    // settle. The sum is 0 when both flags are off.
    EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Steel)] + s.boosterOn[orv::boosterIndex(orv::Booster::Fire)],
              0);
    EXPECT_EQ(s.mainSpeed, 4);
    EXPECT_EQ(s.death, orv::BallLossHold::None);
    EXPECT_FALSE(pieces().bottomparticle->running());
    EXPECT_EQ(s.colour, BallColour::Blue);
    EXPECT_EQ(frame(), BallFrame::Blue);
    EXPECT_TRUE(barsAt(Look::Blue, 1));
    EXPECT_TRUE(barsAt(Look::Silver, 0));
    EXPECT_TRUE(barsAt(Look::Yellow, 0));
}

// One row of the table below: the state of the run when a booster ends, and the look that must
// follow from it.
struct Restore {
    const char* name;
    // Written to the run before the booster starts. The end goes back to this colour, except that
    // with no colour blocks left the look becomes Diamond whatever is stored here.
    BallColour bcolour;
    double colourblocks;  // colour blocks left at the end
    BallColour colour;    // colour after the end
    int frame;            // -1: unchanged
    Look bars;            // the set at alpha 1 once the fades are over
};

// Joins the booster field with a table row, so each row runs as its own test on a fresh field.
class LookAtTheEnd : public BoosterField, public ::testing::WithParamInterface<Restore> {};

TEST_P(LookAtTheEnd, BothEndsPutTheLookOfBcolourBack) {
    const Restore r = GetParam();
    auto& s = test::run();
    // Both boosters run in one field, so Fire Ball starts from whatever Steel Ball's end left
    // behind. The inputs bcolour and colourblocknumber are written again each time round for that
    // reason.
    for (bool steel : {true, false}) {
        SCOPED_TRACE(steel ? "Steel Ball" : "Fire Ball");
        s.bcolour = r.bcolour;
        s.colourblocknumber = r.colourblocks;
        if (steel) field->silverball();
        else field->fireball();
        frames(10);
        // Kept for the row whose frame is -1: there the end must leave the booster's own picture
        // on the ball, and that picture differs between Steel Ball and Fire Ball.
        const int before = frame();
        // The end is called by hand after 10 frames, long before the 8 s timer would bring it, so
        // the result doesn't depend on the blinking phase.
        if (steel) field->endsilverball();
        else field->endfireball();
        frames(10);
        EXPECT_EQ(s.colour, r.colour);
        EXPECT_EQ(frame(), r.frame < 0 ? before : r.frame);
        // A row with frame -1 skips the bars and the trail, so its bars value is never read.
        if (r.frame >= 0) {
            EXPECT_TRUE(barsAt(r.bars, 1));
            // Checking the other sets too catches bars that the booster lit and its end forgot.
            // Fire Ball lights the yellow set, for example, so in the Red row that set must be
            // back at 0.
            for (int l = 0; l < InGame::kLooks; ++l) {
                if (static_cast<Look>(l) != r.bars) {
                    EXPECT_TRUE(barsAt(static_cast<Look>(l), 0)) << l;
                }
            }
            const bool diamond = r.bars == Look::Diamond;
            EXPECT_EQ(pieces().Diamondtrail->running(), diamond);
            EXPECT_DOUBLE_EQ(pieces().Diamondtrail->alpha(), diamond ? 1 : 0);
        }
    }
}

// Yellow and Red return to the stored colour. The two Diamond rows get there by different ways:
// one has Diamond stored, the other has Green stored but 0 colour blocks left. With None stored,
// the colour stays Booster. The names may hold only letters and digits, because they become part
// of the test names.
INSTANTIATE_TEST_SUITE_P(Boosters, LookAtTheEnd,
                         ::testing::Values(Restore{.name = "Yellow",
                                                   .bcolour = BallColour::Yellow,
                                                   .colourblocks = 5,
                                                   .colour = BallColour::Yellow,
                                                   .frame = BallFrame::Yellow,
                                                   .bars = Look::Yellow},
                                           Restore{.name = "Red",
                                                   .bcolour = BallColour::Red,
                                                   .colourblocks = 5,
                                                   .colour = BallColour::Red,
                                                   .frame = BallFrame::Red,
                                                   .bars = Look::Red},
                                           Restore{.name = "DiamondPhase",
                                                   .bcolour = BallColour::Diamond,
                                                   .colourblocks = 0,
                                                   .colour = BallColour::Diamond,
                                                   .frame = BallFrame::Diamond,
                                                   .bars = Look::Diamond},
                                           Restore{.name = "LastColourBlockBrokenByTheBooster",
                                                   .bcolour = BallColour::Green,
                                                   .colourblocks = 0,
                                                   .colour = BallColour::Diamond,
                                                   .frame = BallFrame::Diamond,
                                                   .bars = Look::Diamond},
                                           Restore{.name = "AfterQuit",
                                                   .bcolour = BallColour::None,
                                                   .colourblocks = 5,
                                                   .colour = BallColour::Booster,
                                                   .frame = -1,
                                                   .bars = Look::Blue}),
                         [](const ::testing::TestParamInfo<Restore>& i) { return std::string(i.param.name); });

TEST_F(BoosterField, AnEndGivesTheButtonBackOnlyWithDiamondsAndBallsLeft) {
    auto& s = test::run();
    struct Case {
        double lives, diamonds;
        bool back;
    };
    for (const Case c : {Case{3, 4, true}, Case{0, 4, false}, Case{3, 0, false}}) {
        // The trace number tells the cases apart: 34, 4 and 30.
        SCOPED_TRACE(c.lives * 10 + c.diamonds);
        field->fireball();
        // The counts change between start and end because the end is what reads them. Zero balls
        // or zero diamonds each suffice to keep the button dimmed at 0.5.
        s.livesball = c.lives;
        s.diamondblocknumber = c.diamonds;
        field->endfireball();
        EXPECT_EQ(overlayParts().activateboosterBtns[2]->touchable(), c.back);
        EXPECT_DOUBLE_EQ(overlayParts().activateboosterBtns[2]->alpha(), c.back ? 1 : 0.5);
    }
}

// Follows Multi Ball through release, fade, clearing and an immediate second start. The fixture
// parks the four balls at -600 with alpha 0, so any other values come from the booster.
TEST_F(BoosterField, MultiBallReleasesTheFourBallsAtTheMainBallAndClearsThemAtItsEnd) {
    auto& s = test::run();
    field->bluexDirection = -4;  // the sign of the last bounce carries over
    field->multiball();
    EXPECT_EQ(so.booster2activated(), 4);
    for (auto* ball :
         {pieces().blueball.get(), pieces().greenball.get(), pieces().yellowball.get(), pieces().purpleball.get()}) {
        EXPECT_DOUBLE_EQ(ball->x(), 400);
        EXPECT_DOUBLE_EQ(ball->y(), 300);
        EXPECT_DOUBLE_EQ(ball->alpha(), 1);
    }
    // Each ball out counts 1, so the sum of 4 means that all four are in play.
    EXPECT_EQ(field->blueballnum + field->greenballnum + field->yellowballnum + field->purpleballnum, 4);
    EXPECT_EQ(field->bluexDirection, -4);
    EXPECT_TRUE(pieces().littlePurpletrail->running());
    EXPECT_EQ(s.colour, BallColour::Blue);  // the main ball keeps its look
    // the pop of the main ball
    frames(3);
    // The pop is caught in flight after 0.1 s and must be back at the original 18.7 after 0.3 s; a
    // width left larger would stay with the ball.
    EXPECT_GT(pieces().ball_mc->width(), 18.7);
    frames(6);
    EXPECT_NEAR(pieces().ball_mc->width(), 18.7, 1e-6);
    // an end by the id fades the balls, then clears them 0.21 s later
    field->endmultiball();
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::Clearing);
    // The button returns in the same call, while the balls are still fading, so a new start can
    // arrive before the clearing is done.
    EXPECT_TRUE(overlayParts().activateboosterBtns[1]->touchable());
    // 0.21 s is 6.3 frames. After 3 frames the balls are half faded but still in place; after 8
    // they have been cleared and parked.
    frames(3);
    EXPECT_GT(pieces().blueball->alpha(), 0);
    EXPECT_DOUBLE_EQ(pieces().blueball->x(), 400);
    frames(5);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::None);
    EXPECT_EQ(field->blueballnum, 0);
    EXPECT_DOUBLE_EQ(pieces().blueball->x(), -600);
    EXPECT_DOUBLE_EQ(pieces().blueball->alpha(), 0);
    EXPECT_FALSE(pieces().littleBluetrail->running());
    // started again at once: the balls show although the last fade had not ended
    field->multiball();
    // Half a second gives a fade left over from the previous end time to pull the alpha down
    // again, if the new start had not overridden it.
    frames(15);
    EXPECT_DOUBLE_EQ(pieces().blueball->alpha(), 1);
}

}  // namespace
}  // namespace orv::test
