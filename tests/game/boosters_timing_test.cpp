// The boosters' timing: the main period, the 2 s ending and the end, on the shared counter and
// the two one-second timers.

#include <gtest/gtest.h>

#include "tests/game/boosters_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

struct Timeline {
    const char* name;
    int booster;      // 1 Steel Ball, 2 Multi Ball, 3 Fire Ball
    double thelevel;  // highest level reached
    double level;     // index of the level played
    int mainSeconds;  // when the ending begins
};

class BoosterTimeline : public BoosterField, public ::testing::WithParamInterface<Timeline> {
protected:
    void start(int booster) {
        if (booster == 1) field->silverball();
        else if (booster == 2) field->multiball();
        else field->fireball();
    }
    static double mainFlag(int booster) {
        auto& s = test::run();
        return booster == 1 ? s.boosterMain[orv::boosterIndex(orv::Booster::Steel)]
                            : (booster == 2 ? s.boosterMain[orv::boosterIndex(orv::Booster::Multi)]
                                            : s.boosterMain[orv::boosterIndex(orv::Booster::Fire)]);
    }
    static double endingFlag(int booster) {
        auto& s = test::run();
        const auto end = booster == 1 ? s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)]
                                      : (booster == 2 ? s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)]
                                                      : s.boosterEnd[orv::boosterIndex(orv::Booster::Fire)]);
        return static_cast<int>(end);
    }
};

TEST_P(BoosterTimeline, MainPeriodEndingAndEndComeOnTheSecond) {
    const Timeline t = GetParam();
    so.set_thelevel(t.thelevel);
    test::run().Level = orv::LevelIndex::read(t.level);
    start(t.booster);
    EXPECT_EQ(field->boosterseconds, t.mainSeconds);
    frames(t.mainSeconds * kSecond - 1);
    EXPECT_EQ(mainFlag(t.booster), 1);
    EXPECT_EQ(endingFlag(t.booster), 0);
    frames(1);  // the Nth tick
    EXPECT_EQ(mainFlag(t.booster), 0);
    EXPECT_EQ(endingFlag(t.booster), 1);
    EXPECT_EQ(field->boosterseconds, 2);
    EXPECT_FALSE(test::run().timer->running());
    EXPECT_TRUE(test::run().timer1->running());
    frames(2 * kSecond - 1);
    EXPECT_EQ(endingFlag(t.booster), 1);
    frames(1);
    EXPECT_EQ(mainFlag(t.booster), 0);
    EXPECT_EQ(endingFlag(t.booster), 0);
    EXPECT_FALSE(test::run().timer1->running());
    EXPECT_EQ(field->boosterseconds, 0);
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterTimeline,
                         ::testing::Values(Timeline{"Steel", 1, 20, 9, 8},
                                           Timeline{"SteelOnItsUnlockLevel", 1, 2, 1, 14},
                                           Timeline{"SteelOnLevel2Later", 1, 3, 1, 8}, Timeline{"Multi", 2, 20, 4, 30},
                                           Timeline{"MultiOnItsUnlockLevel", 2, 4, 3, 14},
                                           Timeline{"MultiOnLevel4Later", 2, 5, 3, 30}, Timeline{"Fire", 3, 20, 9, 8},
                                           Timeline{"FireOnItsUnlockLevel", 3, 6, 5, 14},
                                           Timeline{"FireOnLevel6Later", 3, 7, 5, 8}),
                         [](const ::testing::TestParamInfo<Timeline>& i) { return std::string(i.param.name); });

TEST_F(BoosterField, APauseAfterATickLengthensTheBoosterByThePausedPartOfTheSecond) {
    auto& s = test::run();
    field->silverball();
    frames(kSecond + 21);  // 0.7 s after the first tick
    EXPECT_EQ(field->boosterseconds, 7);
    // the pause: both timers stop, every tween and delayed call freezes
    s.timer->stop();
    s.timer1->stop();
    eng::pauseAll();
    frames(5 * kSecond);
    EXPECT_EQ(field->boosterseconds, 7);
    // Resume starts the main timer again by the flags
    eng::resumeAll();
    s.timer->start();
    frames(7 * kSecond - 1);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Steel)], 1);
    frames(1);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking);  // 8.7 s of play
}

TEST_F(BoosterField, TwoBoostersShareTheCounterAndEndInTheSameTicks) {
    auto& s = test::run();
    field->multiball();
    EXPECT_EQ(field->boosterseconds, 30);
    frames(3 * kSecond);
    EXPECT_EQ(field->boosterseconds, 27);
    field->silverball();  // the counter takes Steel Ball's 8 s; the timer keeps its phase
    EXPECT_EQ(field->boosterseconds, 8);
    frames(8 * kSecond - 1);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Steel)], 1);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 1);
    frames(1);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::Blinking);
    frames(2 * kSecond);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::None);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)],
              orv::BoosterEnd::None);  // ended and cleared in the same tick
    EXPECT_EQ(field->blueballnum, 0);
    EXPECT_DOUBLE_EQ(pieces().blueball->x(), -600);
}

TEST_F(BoosterField, ABoosterStartedDuringAnEndingCountsTwiceASecond) {
    auto& s = test::run();
    field->silverball();
    frames(8 * kSecond);
    ASSERT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking);
    field->fireball();  // counter 8, both timers running
    frames(kSecond);
    EXPECT_EQ(field->boosterseconds, 6);
    // timer1 reaches 0 first: it ends Steel Ball only
    frames(3 * kSecond);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::None);
    EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Steel)], 0);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Fire)], 1);
    EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Fire)], 1);
    // then timer finds the counter at 0 and begins Fire Ball's ending
    frames(kSecond);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Fire)], 0);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Fire)], orv::BoosterEnd::Blinking);
    EXPECT_EQ(field->boosterseconds, 2);
}

TEST_F(BoosterField, StartingARunningBoosterRestartsItsSecondsAndTakesOneMore) {
    auto& s = test::run();
    field->fireball();
    frames(5 * kSecond);
    EXPECT_EQ(field->boosterseconds, 3);
    field->fireball();
    EXPECT_EQ(field->boosterseconds, 8);
    EXPECT_EQ(so.booster3activated(), 3);
    frames(8 * kSecond);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Fire)], orv::BoosterEnd::Blinking);
}

TEST_F(BoosterField, ABoosterWithNoStockLeftDoesNotStart) {
    auto& s = test::run();
    so.set_booster1activated(0);
    so.set_booster2activated(0);
    so.set_booster3activated(0);
    field->silverball();
    field->multiball();
    field->fireball();
    EXPECT_EQ(so.booster1activated(), 0);
    EXPECT_EQ(so.booster2activated(), 0);
    EXPECT_EQ(so.booster3activated(), 0);
    EXPECT_EQ(
        s.boosterOn[orv::boosterIndex(orv::Booster::Steel)] + s.boosterMain[orv::boosterIndex(orv::Booster::Steel)] +
            s.boosterMain[orv::boosterIndex(orv::Booster::Multi)] + s.boosterOn[orv::boosterIndex(orv::Booster::Fire)] +
            s.boosterMain[orv::boosterIndex(orv::Booster::Fire)],
        0);
    EXPECT_EQ(field->blueballnum, 0);
    EXPECT_EQ(s.mainSpeed, 4);
    EXPECT_EQ(s.colour, BallColour::Blue);
    EXPECT_FALSE(s.timer->running());
}

TEST_F(BoosterField, AnEndCancelsOnlyTheBoostersOwnDelayedCalls) {
    // what else may be pending: the all-spent check and the trails of the play field, a
    // menu's step, a call with no owner
    const int other = 0;
    int ran = 0;
    eng::delayedCall(
        0.3, [&] { ++ran; }, field.get());
    eng::delayedCall(
        0.1, [&] { ++ran; }, &other);
    eng::delayedCall(0.5, [&] { ++ran; });
    for (auto end : {&InGame::endsilverball, &InGame::endfireball, &InGame::endmultiball}) {
        ((*field).*end)();
    }
    frames(kSecond);
    EXPECT_EQ(ran, 3);
}

TEST_F(BoosterField, ALaterEndDropsThePendingClearingOfTheMultiBalls) {
    auto& s = test::run();
    field->multiball();
    field->endmultiball();
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::Clearing);
    frames(3);
    field->endsilverball();  // within the 0.21 s
    frames(kSecond);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::Clearing);
    field->endmultiball();
    frames(8);  // the clearing of an end comes 0.21 s after it
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::None);
    EXPECT_DOUBLE_EQ(pieces().blueball->x(), -600);
}

TEST_F(BoosterField, AnEndUnderThePauseDropsThePausedClearingToo) {
    auto& s = test::run();
    field->multiball();
    field->endmultiball();
    eng::pauseAll();         // the pause menu opens
    field->endsilverball();  // quit confirmed
    eng::resumeAll();
    frames(kSecond);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::Clearing);
}

TEST_F(BoosterField, TheAllSpentCheckSurvivesASteelBallEnd) {
    auto& s = test::run();
    field->multiball();
    frames(12 * kSecond);
    // the collision step spends the last ball and schedules the check
    field->blueballnum = field->greenballnum = field->yellowballnum = field->purpleballnum = 0;
    InGame* g = field.get();
    eng::delayedCall(
        0.3, [g] { g->colourballnumzero(); }, g);
    frames(2);
    field->endsilverball();  // the Steel Ball end after a respawn
    frames(8);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 0);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::Clearing);
    frames(8);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::None);
    // the main timer counts on and stops without effect
    frames(20 * kSecond);
    EXPECT_FALSE(s.timer->running());
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::None);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 0);
}

TEST_F(BoosterField, TheButtonBlinksThroughTheEndingAndStopsAtHalfWhenPlayStops) {
    auto& m = ingamemenuscreens::state;
    auto* b = overlayParts().activateboosterBtns[0].get();
    field->silverball();
    frames(8 * kSecond);
    ASSERT_EQ(test::run().boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking);
    frames(10);  // held at 0.5 for the first 0.4 s
    EXPECT_NEAR(b->alpha(), 0.5, 1e-9);
    frames(7);  // up at 1 at 0.6 s
    EXPECT_NEAR(b->alpha(), 1, 0.05);
    frames(6);  // down again at 0.8 s
    EXPECT_NEAR(b->alpha(), 0.5, 0.05);
    // play stops: the next step dims to 0.5 and the chain ends there
    m.Gamestopped = 1;
    frames(12);
    EXPECT_NEAR(b->alpha(), 0.5, 0.05);
    frames(12);
    EXPECT_NEAR(b->alpha(), 0.5, 1e-9);
    EXPECT_EQ(test::run().boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking);
    frames(13);  // the end still comes at 2 s and gives the button back
    EXPECT_EQ(test::run().boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::None);
    EXPECT_DOUBLE_EQ(b->alpha(), 1);
    EXPECT_TRUE(b->touchable());
}

}  // namespace
}  // namespace orv::test
