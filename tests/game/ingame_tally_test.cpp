// The score tally of the result panel and the next-level button.

#include <algorithm>

#include "tests/game/ingame_fixture.h"

namespace orv::test {
namespace {

class Tally : public PlayField {
protected:
    struct Run {
        int frames = 0;          // frames until the total is shown
        bool overshoot = false;  // a shown value above its target at some frame
    };
    // Starts the tally as the completion does and runs it to its end. `total`, when given, is a
    // total of the tally's own instead of the level score and the bonus.
    Run run(int levelScore, int bonus, int limit = 600, double total = -1) {
        auto& s = test::run();
        s.levelscorecountinc = levelScore;
        s.timebonusnumber = bonus;
        s.totalscorenumcount = total >= 0 ? total : levelScore + bonus;
        s.levelscorecount = 0;
        s.timebonusnumberinc = 0;
        s.totalscorenumcountinc = 0;
        field->incscores = 1;
        field->incrementlevelcountScore();
        Run r;
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            if (s.levelscorecount > levelScore || s.timebonusnumberinc > bonus ||
                (field->incscores == 1 && s.totalscorenumcountinc > s.totalscorenumcount))
                r.overshoot = true;
            if (r.frames == 0 && s.totalscorenumcountinc >= s.totalscorenumcount) r.frames = f;
            if (field->incscores == 0 && eng::tweenCount() < 8) break;
        }
        return r;
    }
};

TEST_F(Tally, LevelScoreThenTotalWithNoBonus) {
    auto& s = test::run();
    // the first tick ran at once: 50 shown; then one tick per frame
    Run r = run(300, 0);
    EXPECT_FALSE(r.overshoot);
    EXPECT_EQ(s.levelscorecount, 300);
    EXPECT_EQ(overlayParts().levelscorenum->text(), "300");
    EXPECT_EQ(overlayParts().totalscorenum->text(), "300");
    EXPECT_EQ(overlayParts().bonusscorenum->text(), "0");
    // six ticks of level score (the total starts on the sixth), 28 of +10 and 20 of +1
    EXPECT_EQ(r.frames, 5 + 28 + 20 - 1);
    EXPECT_EQ(field->incscores, 0);
}

TEST_F(Tally, TheButtonGrowsInOnceHoweverOftenItIsAsked) {
    Run r = run(100, 5);
    EXPECT_FALSE(r.overshoot);
    EXPECT_GT(field->nextButtonCalls(), 1);
    EXPECT_TRUE(overlayParts().nextlevelBtn->touchable());
    frames(40);  // the grow-in: 0.5 s wait, 0.6 s
    EXPECT_NEAR(overlayParts().nextlevelBtn->x(), 552.6, 1e-6);
    EXPECT_NEAR(overlayParts().nextlevelBtn->y(), 193.5, 1e-6);
    EXPECT_NEAR(overlayParts().nextlevelBtn->alpha(), 1, 1e-9);
    // then it pulses between 80 and 90 points
    double smallest = 1000, largest = 0;
    for (int f = 0; f < 12; ++f) {
        frames(1);
        smallest = std::min(smallest, overlayParts().nextlevelBtn->width());
        largest = std::max(largest, overlayParts().nextlevelBtn->width());
    }
    EXPECT_GE(smallest, 80 - 1e-9);
    EXPECT_GT(largest, 85);
    EXPECT_LE(largest, 90 + 1e-9);
    EXPECT_EQ(overlayParts().totalscorenum->text(), "105");
    EXPECT_EQ(overlayParts().bonusscorenum->text(), "5");
}

TEST_F(Tally, NeverRunsPastItsTargets) {
    struct Case {
        int level, bonus;
    };
    const Case cases[] = {{0, 0}, {0, 1080}, {50, 21}, {1200, 999}, {130, 7}};
    for (const auto& c : cases) {
        Run r = run(c.level, c.bonus, 3000);
        EXPECT_FALSE(r.overshoot) << c.level << " " << c.bonus;
        EXPECT_GT(r.frames, 0) << c.level << " " << c.bonus;
        EXPECT_EQ(test::run().levelscorecount, c.level);
        EXPECT_EQ(overlayParts().totalscorenum->text(), std::to_string(c.level + c.bonus));
        EXPECT_EQ(field->incscores, 0);
    }
}

// Every count tests before it adds, so none passes its target even where its steps do not land
// on it: a level score off the 50s (above), a total off the whole points.
TEST_F(Tally, TheTotalNeverRunsPastATargetItsStepsMiss) {
    struct Case {
        int level, bonus;
        double total;
    };
    const Case cases[] = {{0, 0, 0.5}, {50, 21, 71.5}, {300, 0, 317.25}, {1200, 999, 2199.9}};
    for (const auto& c : cases) {
        Run r = run(c.level, c.bonus, 3000, c.total);
        EXPECT_FALSE(r.overshoot) << c.total;
        EXPECT_GT(r.frames, 0) << c.total;
        EXPECT_EQ(field->incscores, 0) << c.total;
        EXPECT_GT(field->nextButtonCalls(), 0) << c.total;
        frames(10);  // the last stop steps run before the next tally starts
    }
}

TEST_F(Tally, ZeroTotalShowsTheButtonAtOnce) {
    auto& s = test::run();
    s.levelscorecountinc = 0;
    s.timebonusnumber = 0;
    s.totalscorenumcount = 0;
    field->incscores = 1;
    field->incrementlevelcountScore();
    EXPECT_EQ(field->nextButtonCalls(), 1);
    frames(2);
    EXPECT_EQ(field->incscores, 0);
}

}  // namespace
}  // namespace orv::test
