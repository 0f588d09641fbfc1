// The diamond balance: rewards and costs change it at once and in full; the HUD counter counts
// the number shown towards it in the game's steps.

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tween.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

// Checks that a diamond reward or cost changes the saved balance as soon as its message is sent,
// while the HUD number follows over later steps. The tests set a start balance, send a message
// such as "+3" or "-50", read the record before any step runs, then let time pass and read the
// counter. After a finished count, gemsnum and gemsnuminc must both be back at 0. The restart
// tests send the game away and step it once before they start it again.
class CurrencyBalance : public CurrencyGame {
protected:
    // Call it while no count is running: the HUD must take over the new number without a step. A
    // failed ASSERT leaves only this helper, not the test.
    void setBalance(double v) {
        rec().set_globalcurrency(v);
        ASSERT_EQ(shown(), std::to_string(static_cast<int>(v)));
    }
    // The distinct numbers the counter shows over `secs`, in order.
    std::vector<std::string> watchCounter(double secs) {
        std::vector<std::string> seen{shown()};
        // At 30 steps a second, 3 seconds are 90 steps. A number that stays up for several steps
        // is listed once.
        for (int f = 0; f < static_cast<int>(secs * 30); ++f) {
            h.step();
            if (shown() != seen.back()) seen.push_back(shown());
        }
        return seen;
    }
};

TEST_F(CurrencyBalance, AStarRewardPaysAtOnceAndTheCounterCountsUp) {
    setBalance(7);
    const double earnt = rec().globalcurrencyearnt();
    h.send("+1");
    EXPECT_EQ(rec().globalcurrency(), 8);
    EXPECT_EQ(rec().globalcurrencyearnt(), earnt + 1);
    EXPECT_EQ(rec().globalcurrencyback(), 0);  // nothing left pending for the next load
    EXPECT_EQ(shown(), "7");
    h.seconds(0.15);
    EXPECT_EQ(shown(), "7");
    h.seconds(0.1);
    EXPECT_EQ(shown(), "8");
    h.seconds(0.2);
    EXPECT_EQ(cs().gemsnum, 0);
    EXPECT_EQ(cs().gemsnuminc, 0);
}

TEST_F(CurrencyBalance, ACostCountsDownInTheGameSteps) {
    setBalance(300);
    const double spent = rec().globalcurrencyspent();
    h.send("-250");
    EXPECT_EQ(rec().globalcurrency(), 50);
    EXPECT_EQ(rec().globalcurrencyspent(), spent - 250);
    EXPECT_EQ(rec().globalcurrencyback(), 0);  // a cost is never refunded by the next load
    // The step depends on what is left to count: 100 with 250 and 150 left, 10 from 50 left down
    // to 20, 2 from 20 left down to 10, then 1. So 300 drops to 100 in two steps, to 70 in tens,
    // to 60 in twos and singly to 50.
    std::vector<std::string> want{"300", "200", "100", "90", "80", "70", "68", "66", "64", "62", "60"};
    for (int v = 59; v >= 50; --v) want.push_back(std::to_string(v));
    EXPECT_EQ(watchCounter(3), want);
}

TEST_F(CurrencyBalance, RewardsAndCostsCountedTogetherEndOnTheBalance) {
    struct Case {
        const char* first;
        const char* second;
        double start, end;
    };
    for (const Case c : {Case{"+3", "+1", 20, 24}, Case{"-50", "+1", 60, 11}, Case{"+3", "-100", 100, 3},
                         Case{"-50", "-100", 200, 50}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        setBalance(c.start);
        h.send(c.first);
        // Long enough for the first count to begin, so the second amount has to be joined to it:
        // 60 - 50 + 1 must end on 11.
        h.seconds(0.25);
        h.send(c.second);
        EXPECT_EQ(rec().globalcurrency(), c.end);
        h.seconds(4);
        EXPECT_EQ(shown(), std::to_string(static_cast<int>(c.end)));
        EXPECT_EQ(cs().gemsnum, 0);
        EXPECT_EQ(cs().gemsnuminc, 0);
    }
}

TEST_F(CurrencyBalance, ACostNeverTakesTheBalanceBelowZero) {
    setBalance(30);
    const double spent = rec().globalcurrencyspent();
    h.send("-50");
    EXPECT_EQ(rec().globalcurrency(), 0);
    // The 30 diamonds that were there count as spent, not the 50 asked for.
    EXPECT_EQ(rec().globalcurrencyspent(), spent - 30);
    h.seconds(3);
    EXPECT_EQ(shown(), "0");
    setBalance(0);
    h.send("-100");
    EXPECT_EQ(rec().globalcurrency(), 0);
    h.seconds(1);
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(cs().gemsnum, 0);
}

TEST_F(CurrencyBalance, CancellingEveryDelayedCallDoesNotStrandACount) {
    setBalance(10);
    h.send("+3");
    // The count has to be under way before the delayed calls are dropped; it must then reach 13
    // without them.
    h.seconds(0.25);
    eng::killAllDelayedCalls();  // what a booster's end does
    h.seconds(1);
    EXPECT_EQ(cs().gemsnum, 0);
    EXPECT_EQ(cs().gemsnuminc, 0);
    EXPECT_EQ(shown(), "13");
    EXPECT_EQ(rec().globalcurrency(), 13);
}

TEST_F(CurrencyBalance, ARestartDuringACountNeitherPaysTwiceNorRefunds) {
    setBalance(100);
    h.send("-50");
    h.send("+3");
    h.seconds(0.4);  // both counts still running
    ASSERT_NE(cs().gemsnum, 0);
    h.deactivate();
    h.step();
    h.restart();
    ASSERT_TRUE(h.runUntilLoaded());
    h.seconds(1);
    // 100 - 50 + 3 = 53. Paying the 3 again would give 56, and giving back the 50 would give 103.
    EXPECT_EQ(SavedGame::so().globalcurrency(), 53);
    EXPECT_EQ(SavedGame::so().globalcurrencyback(), 0);
    EXPECT_EQ(shown(), "53");
}

TEST_F(CurrencyBalance, APendingAmountFromAnOlderRecordIsAppliedOnce) {
    setBalance(40);
    rec().set_globalcurrencyback(3);  // what an older version left in a record saved mid-count
    h.deactivate();
    h.step();
    // The first start adds the 3 to 40 and clears the pending amount; the second must stay at 43,
    // not reach 46.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        h.restart();
        ASSERT_TRUE(h.runUntilLoaded());
        h.seconds(1);
        EXPECT_EQ(SavedGame::so().globalcurrency(), 43);
        EXPECT_EQ(SavedGame::so().globalcurrencyback(), 0);
        h.deactivate();
        h.step();
    }
}

TEST_F(CurrencyBalance, TheRatingRewardIsPaidOnce) {
    setBalance(5);
    h.send("Thanksforrating");
    EXPECT_EQ(rec().globalcurrency(), 15);
    EXPECT_EQ(cs().videonum, 100);
    EXPECT_EQ(cs().errortitle1->text(), "Diamonds Earned!");
    EXPECT_EQ(cs().errormessage1->text(), "Thanks for rating Orvellion you have earnt 10 Diamonds!");
    EXPECT_EQ(cs().errormessage1->fontSize(), 18);
    std::vector<std::string> want{"5"};
    for (int v = 6; v <= 15; ++v) want.push_back(std::to_string(v));
    EXPECT_EQ(watchCounter(1.5), want);  // ten steps of 1
    // A repeat pays nothing, here or after the restart below, so the payment has to be remembered
    // in what was saved.
    h.send("Thanksforrating");
    h.seconds(1.5);
    EXPECT_EQ(rec().globalcurrency(), 15);
    h.deactivate();
    h.step();
    h.restart();
    ASSERT_TRUE(h.runUntilLoaded());
    h.send("Thanksforrating");
    h.seconds(1.5);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 15);
}

TEST_F(CurrencyBalance, AStarRewardSendsItsDiamondToTheCounter) {
    h.send("+3");
    eng::Image* first = cs().diamondgem[2].get();
    EXPECT_TRUE(first->visible());
    EXPECT_DOUBLE_EQ(first->x(), 414.35);
    h.seconds(1.2);
    EXPECT_NEAR(first->x(), 50.4, 0.01);
    EXPECT_NEAR(cs().diamondgem[3]->y(), 50.4, 0.01);
}

}  // namespace
}  // namespace orv::test
