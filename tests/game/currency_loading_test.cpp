// The end of loading: it waits for a save record, then runs the bar to its end in 2 s, sends
// "loaded" once, lets the heart clock count and catches the hearts up 0.5 s later.

#include <gtest/gtest.h>

#include "engine/runtime/DeviceClock.h"
#include "game/Savegame.h"
#include "game/screens/shell/gameLogo.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

TEST(CurrencyLoading, EndsTwoSecondsAfterTheRecordIsInHandAndSendsLoadedOnce) {
    GameHarness h;
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::live()->gload == 2; }));
    const std::int64_t began = h.frame();
    EXPECT_EQ(SavedGame::live()->currencyison, 1);
    EXPECT_EQ(SavedGame::live()->gameloaded, 0);
    EXPECT_FALSE(h.sent("loaded"));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("loaded"); }));
    const double took = static_cast<double>(h.frame() - began) / 30.0;
    EXPECT_NEAR(took, 2.0, 0.1);
    EXPECT_EQ(SavedGame::live()->gameloaded, 1);
    ASSERT_NE(gameLogo::state.loadingbar, nullptr);
    h.seconds(10);
    EXPECT_EQ(h.count("loaded"), 1);
    EXPECT_EQ(SavedGame::live()->gload, 2);
}

TEST(CurrencyLoading, WaitsWithoutLimitForASlowRecord) {
    HarnessOptions o;
    o.backendMode = svc::BackendMode::Slow;
    o.slowFrames = 30 * 40;  // the record comes 40 s after it is asked for
    GameHarness h(o);
    h.seconds(30);
    EXPECT_FALSE(h.sent("loaded"));
    EXPECT_EQ(SavedGame::live()->gameloaded, 0);
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::live()->gload != 0; }, 30 * 60));
    const std::int64_t inHand = h.frame();
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("loaded"); }));
    EXPECT_NEAR(static_cast<double>(h.frame() - inHand) / 30.0, 2.0, 0.1);
    ASSERT_NE(gameLogo::state.loadingbar, nullptr);
    EXPECT_NEAR(gameLogo::state.loadingbar->width(), 250, 0.01);
}

TEST(CurrencyLoading, HudShowsFullUntilTheClockTicksAfterLoading) {
    GameHarness h;
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::live()->gload == 2; }));
    Savegame::state._heartlives = 3;
    // Left a moment ago: the catch-up after loading brings nothing.
    const eng::LocalDateTime now = eng::DeviceClock::current().now();
    auto& c = currencyscreens::state;
    c.saveddatevaryear = now.fullYear;
    c.saveddatevarmonth = now.month;
    c.saveddatevarday = now.date;
    c.saveddatevarhour = now.hours;
    c.saveddatevarmins = now.minutes;
    auto& cs = *h.game().screencurrency;
    EXPECT_EQ(cs.hearttime->text(), "Full");
    EXPECT_EQ(cs.hearttext->text(), "5");
    EXPECT_EQ(cs.hearttext1->text(), "5");
    // The countdown does not run before loading ends.
    const int secs = currencyscreens::state.saveddatenumsecs;
    h.seconds(1.5);
    EXPECT_EQ(currencyscreens::state.saveddatenumsecs, secs);
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("loaded"); }));
    h.seconds(1.1);
    EXPECT_NE(cs.hearttime->text(), "Full");
    EXPECT_EQ(cs.hearttext->text(), std::to_string(static_cast<int>(Savegame::state._heartlives)));
}

}  // namespace
}  // namespace orv::test
