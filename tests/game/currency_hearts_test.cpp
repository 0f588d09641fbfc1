// Hearts: the one-second heart clock with its 29:59 countdown, the heart screen and its refill,
// and the catch-up of the hearts missed while the app was away.

#include <gtest/gtest.h>

#include "engine/runtime/DeviceClock.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

class CurrencyHearts : public CurrencyGame {
protected:
    // Steps to just after the heart clock's next tick.
    void nextTick() {
        const int before = cs().timer.currentCount();
        ASSERT_TRUE(h.stepUntil([&] { return cs().timer.currentCount() != before; }, 40));
    }
    void setCountdown(double hearts, int minutes, int seconds) {
        rec().set_heartlives(hearts);
        rec().set_saveddatenummins(minutes);
        st().saveddatenumsecs = seconds;
    }
    std::string hudTime() { return cs().hearttime->text(); }
};

TEST_F(CurrencyHearts, SpendingTheFifthHeartStartsTheCountdownAt2959) {
    ASSERT_EQ(rec().heartlives(), 5);
    h.send("Heartusedanimation");
    h.seconds(0.25);
    EXPECT_EQ(rec().heartlives(), 4);
    EXPECT_EQ(cs().hearttext->text(), "4");
    EXPECT_EQ(hudTime(), "29:59");
    nextTick();
    EXPECT_EQ(hudTime(), "29:58");
    EXPECT_EQ(cs().heartlivesnumber->text(), "Time to next life: 29:58");
    // A heart spent while the countdown runs leaves it as it is.
    h.send("Heartusedanimation");
    h.seconds(0.25);
    EXPECT_EQ(rec().heartlives(), 3);
    EXPECT_EQ(rec().saveddatenummins(), 29);
}

TEST_F(CurrencyHearts, AMinuteLasts59TicksAndNeverShowsZeroSeconds) {
    setCountdown(3, 29, 2);
    nextTick();
    EXPECT_EQ(hudTime(), "29:01");
    nextTick();
    EXPECT_EQ(hudTime(), "28:59");
}

TEST_F(CurrencyHearts, TheLastTickShows0000AndBringsAHeart) {
    setCountdown(3, 0, 2);
    nextTick();
    EXPECT_EQ(hudTime(), "00:01");
    const std::size_t from = h.messages().size();
    nextTick();
    EXPECT_EQ(hudTime(), "00:00");
    EXPECT_EQ(rec().heartlives(), 4);
    EXPECT_TRUE(sentFrom(from, "heartgained"));
    nextTick();
    EXPECT_EQ(hudTime(), "29:58");
    EXPECT_EQ(cs().hearttext->text(), "4");
}

TEST_F(CurrencyHearts, ReachingFiveHeartsRestsTheCountdown) {
    setCountdown(4, 0, 1);
    nextTick();
    EXPECT_EQ(rec().heartlives(), 5);
    nextTick();
    EXPECT_EQ(hudTime(), "Full");
    EXPECT_EQ(rec().saveddatenummins(), 29);
    EXPECT_EQ(st().saveddatenumsecs, 59);
}

TEST_F(CurrencyHearts, OutOfRangeCountdownsAddAHeartOnTheNextTick) {
    struct Case {
        int minutes;
        double heartsAfter;
        int minutesAfter;
    };
    for (const Case c : {Case{31, 4, 29}, Case{-8, 4, 21}}) {
        SCOPED_TRACE(c.minutes);
        setCountdown(3, c.minutes, 30);
        nextTick();
        EXPECT_EQ(rec().heartlives(), c.heartsAfter);
        EXPECT_EQ(rec().saveddatenummins(), c.minutesAfter);
    }
}

TEST_F(CurrencyHearts, TheHeartScreenSellsARefillForFiftyDiamonds) {
    rec().set_heartlives(0);
    rec().set_globalcurrency(50);
    h.send("heartscreen");
    EXPECT_EQ(cs().maxlivestext->text(), "Get more Hearts!");
    EXPECT_TRUE(cs().buyheartBtn->visible());
    EXPECT_TRUE(cs().buyheartBtn->touchable());
    press(cs().buyheartBtn.get());
    EXPECT_EQ(rec().heartlives(), 5);
    EXPECT_EQ(rec().globalcurrency(), 0);
    EXPECT_EQ(cs().maxlivestext->text(), "Max Hearts!");
    EXPECT_FALSE(cs().buyheartBtn->visible());
    EXPECT_FALSE(cs().heartlivesnumber->visible());
    h.seconds(2.5);
    EXPECT_EQ(shown(), "0");  // counted down on the HUD
    EXPECT_EQ(hudTime(), "Full");
}

TEST_F(CurrencyHearts, ARefillWithoutEnoughDiamondsOpensTheShop) {
    rec().set_heartlives(0);
    rec().set_globalcurrency(49);
    h.send("heartscreen");
    const std::size_t from = h.messages().size();
    press(cs().buyheartBtn.get());
    EXPECT_EQ(rec().heartlives(), 0);
    EXPECT_EQ(rec().globalcurrency(), 49);
    EXPECT_TRUE(sentFrom(from, "ppurchasescreen"));
    EXPECT_TRUE(closer().onTop(ClosePanel::ShopOverLevelStart));
    h.seconds(0.6);
    EXPECT_NEAR(closeButton()->x(), 593.45, 0.01);
    EXPECT_NEAR(closeButton()->y(), 86.3, 0.01);
    EXPECT_TRUE(cs().purchasescreens->visible());
}

TEST_F(CurrencyHearts, TheHeartScreenTitleFollowsTheHearts) {
    struct Case {
        double hearts;
        const char* title;
        double x;
        bool timeLine, buy;
    };
    for (const Case c : {Case{5, "Max Hearts!", 273.35, false, false}, Case{2, "Hearts", 270.35, true, false},
                         Case{0, "Get more Hearts!", 273.35, true, true}}) {
        SCOPED_TRACE(c.title);
        rec().set_heartlives(c.hearts);
        h.send("heartscreen");
        EXPECT_EQ(cs().maxlivestext->text(), c.title);
        EXPECT_DOUBLE_EQ(cs().maxlivestext->x(), c.x);
        EXPECT_EQ(cs().heartlivesnumber->visible(), c.timeLine);
        EXPECT_EQ(cs().buyheartBtn->visible(), c.buy);
        EXPECT_EQ(cs().heartvisnum, 1);
        h.send("anstart");  // pushes it away
        h.seconds(0.6);
        EXPECT_FALSE(cs().heartMenu()->visible());
    }
}

TEST_F(CurrencyHearts, AHeartScreenOpenedAgainDuringAPushStaysShown) {
    h.send("heartscreen");
    h.seconds(1);
    h.send("anend1");
    h.seconds(0.2);
    h.send("heartscreen");
    h.seconds(0.5);
    EXPECT_TRUE(cs().heartMenu()->visible());
    EXPECT_EQ(cs().heartvisnum, 1);
}

// ---- the catch-up after absence ----

struct Moment {
    int year, month, date, hour, minute;
};

struct CatchUp {
    const char* name;
    Moment left;
    double hearts;
    int minutes;
    Moment back;
    double heartsAfter;
    int minutesAfter;  // -1: full ("Full", resting at 29)
};

class CurrencyCatchUp : public CurrencyHearts, public ::testing::WithParamInterface<CatchUp> {};

TEST_P(CurrencyCatchUp, CountsTheRealTimeAway) {
    const CatchUp& c = GetParam();
    auto& s = st();
    s.saveddatevaryear = c.left.year;
    s.saveddatevarmonth = c.left.month;
    s.saveddatevarday = c.left.date;
    s.saveddatevarhour = c.left.hour;
    s.saveddatevarmins = c.left.minute;
    setCountdown(c.hearts, c.minutes, 30);
    eng::DeviceClock::current().set(c.back.year, c.back.month, c.back.date, c.back.hour, c.back.minute, 10);
    cs().checkdateandheart();
    EXPECT_EQ(rec().heartlives(), c.heartsAfter);
    if (c.minutesAfter < 0) {
        EXPECT_EQ(hudTime(), "Full");
        EXPECT_EQ(rec().saveddatenummins(), 29);
    } else {
        EXPECT_EQ(rec().saveddatenummins(), c.minutesAfter);
        EXPECT_EQ(cs().hearttext->text(), std::to_string(static_cast<int>(c.heartsAfter)));
    }
    // The next tick keeps the count in range.
    nextTick();
    EXPECT_LE(rec().heartlives(), 5);
    EXPECT_GE(rec().saveddatenummins(), 0);
    EXPECT_LE(rec().saveddatenummins(), 29);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyCatchUp,
    ::testing::Values(CatchUp{"SameHourTwentyMinutes", {2026, 4, 12, 10, 20}, 2, 12, {2026, 4, 12, 10, 40}, 3, 21},
                      CatchUp{"FifteenMinutesAcrossTheHour", {2026, 4, 12, 10, 50}, 1, 20, {2026, 4, 12, 11, 5}, 1, 5},
                      CatchUp{"OneMinuteAcrossTheHour", {2026, 4, 12, 10, 59}, 3, 10, {2026, 4, 12, 11, 0}, 3, 9},
                      CatchUp{"TwoAndAHalfHours", {2026, 4, 12, 10, 0}, 1, 20, {2026, 4, 12, 12, 30}, 5, -1},
                      CatchUp{"OvernightTwentyThreeHours", {2026, 4, 11, 10, 0}, 3, 5, {2026, 4, 12, 9, 0}, 5, -1},
                      CatchUp{"ADayAndTwentyMinutes", {2026, 4, 11, 10, 20}, 2, 12, {2026, 4, 12, 10, 40}, 5, -1},
                      CatchUp{"AWeekToTheMinute", {2026, 4, 5, 10, 0}, 0, 29, {2026, 4, 12, 10, 0}, 5, -1},
                      CatchUp{"AMonthToTheMinute", {2026, 3, 12, 10, 0}, 1, 3, {2026, 4, 12, 10, 0}, 5, -1},
                      CatchUp{"TwentyMinutesAcrossAMonthEnd", {2026, 0, 31, 23, 50}, 2, 12, {2026, 1, 1, 0, 10}, 3, 21},
                      CatchUp{
                          "SeventyMinutesAcrossAYearEnd", {2026, 11, 31, 23, 40}, 0, 29, {2027, 0, 1, 0, 50}, 2, 17},
                      CatchUp{"ClockSetBackAnHour", {2026, 4, 12, 10, 0}, 2, 12, {2026, 4, 12, 9, 0}, 2, 29},
                      CatchUp{"ClockSetBackADay", {2026, 4, 12, 10, 0}, 2, 12, {2026, 4, 11, 10, 30}, 2, 29},
                      CatchUp{"NoStoredDate", {0, 0, 0, 0, 0}, 1, 12, {2026, 4, 12, 10, 0}, 5, -1},
                      CatchUp{"SameMinute", {2026, 4, 12, 10, 0}, 2, 12, {2026, 4, 12, 10, 0}, 2, 12}),
    [](const ::testing::TestParamInfo<CatchUp>& i) { return std::string(i.param.name); });

// The device clock read now, to set again after a restart (a new run's clock starts afresh).
eng::LocalDateTime clockNow() { return eng::DeviceClock::current().now(); }
void setClock(const eng::LocalDateTime& t, int plusMinutes = 0) {
    eng::DeviceClock::current().set(t.fullYear, t.month, t.date, t.hours, t.minutes + plusMinutes, t.seconds);
}

// Hearts spent in play count back on their clock whatever ends the game: sent away and quit, or
// killed with nothing stored at its end. Started again at once, the hearts and the countdown
// are as they were.
TEST_F(CurrencyHearts, TheHeartClockOutlastsAQuitAndAKill) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "killed");
        eng::DeviceClock::current().set(2026, 4, 12, 10, 0, 0);
        rec().set_heartlives(5);
        for (int i = 0; i < 3; ++i) {
            h.send("Heartusedanimation");
            h.seconds(0.25);
        }
        ASSERT_EQ(rec().heartlives(), 2);
        h.seconds(3 * 60 + 10);  // the countdown at 26:4x
        const int minutes = rec().saveddatenummins();
        ASSERT_EQ(minutes, 26);
        if (quit) {
            h.deactivate();
            h.step();
        }
        const eng::LocalDateTime left = clockNow();
        h.restart();
        setClock(left);
        ASSERT_TRUE(h.runUntilLoaded());
        h.seconds(1);  // the catch-up has run
        EXPECT_EQ(rec().heartlives(), 2) << "no heart came back for nothing";
        // The date records keep whole minutes, and a new run's first tick starts a new minute.
        EXPECT_GE(rec().saveddatenummins(), minutes - 2);
        EXPECT_LE(rec().saveddatenummins(), minutes);
        EXPECT_NE(hudTime(), "Full");
    }
}

// The catch-up runs at the end of every loading and at every activation with fewer than 5
// hearts, on the time the device clock says passed.
TEST_F(CurrencyHearts, TheCatchUpRunsAtTheEndOfLoadingAndAtActivation) {
    eng::DeviceClock::current().set(2026, 4, 12, 10, 0, 0);
    setCountdown(2, 25, 30);
    currencyscreens::writeDateRecords();
    h.step();  // the record is saved with its countdown
    const eng::LocalDateTime left = clockNow();

    h.restart();
    setClock(left, 20);  // started again 20 minutes later
    ASSERT_TRUE(h.runUntilLoaded());
    EXPECT_EQ(rec().saveddatenummins(), 25) << "nothing caught up before the loading ends";
    h.seconds(1);
    EXPECT_EQ(rec().heartlives(), 2);
    // 5 minutes left; the clock's first tick of a new run starts a new minute.
    EXPECT_GE(rec().saveddatenummins(), 4);
    EXPECT_LE(rec().saveddatenummins(), 5);

    // Sent away for 40 minutes: the countdown passes 0 twice (29 minutes a heart).
    const int before = rec().saveddatenummins();
    h.deactivate();
    h.step();
    eng::DeviceClock::current().advanceMs(40 * 60000);
    h.activate();
    h.step(2);
    EXPECT_EQ(rec().heartlives(), 4);
    EXPECT_EQ(rec().saveddatenummins(), before - 40 + 2 * 29);
}

TEST_F(CurrencyHearts, TheCatchUpWithFullHeartsOnlyWritesFull) {
    rec().set_heartlives(5);
    cs().hearttime->setText("12:34");
    cs().checkdateandheart();
    EXPECT_EQ(hudTime(), "Full");
    EXPECT_EQ(cs().hearttext->text(), "5");
    EXPECT_EQ(rec().heartlives(), 5);
}

}  // namespace
}  // namespace orv::test
