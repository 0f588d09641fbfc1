/*
 * Compares easing curves with numbers worked out beforehand. The plain eases run through one
 * table, in which a row pairs a curve with its values at a shared list of points. The rough tests
 * build a curve from RoughParams, taken from shake() or written in place, and call it with
 * progress from 0 to 1 to check its offset from the template curve, its bounds and its
 * repeatability. Curves are sampled directly, with no Loop and no state carried between tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace {

struct EaseRow {
    // Used only in the failure message, so a failing value can be traced to its row.
    const char* name;
    eng::Ease ease;
    std::array<double, 7> expected;  // at the points below
};

// Index i here pairs with expected[i], so a point added or moved means editing every row. The
// points lie evenly about 0.5, which lets an Out row be checked against its In row read backwards:
// backIn gives 0.59117202 at 0.9, and backOut gives 1 - 0.59117202 = 0.40882798 at 0.1.
constexpr std::array<double, 7> kPoints{0, 0.1, 0.25, 0.5, 0.75, 0.9, 1};

// Values of the published equations (back overshoot 1.70158; elastic amplitude 1, period 0.3,
// in-out 0.45), worked out apart from the engine.
const EaseRow kTable[] = {
    {"linear", eng::ease::linear, {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1}},
    {"quadIn", eng::ease::quadIn, {0, 0.01, 0.0625, 0.25, 0.5625, 0.81, 1}},
    {"quadOut", eng::ease::quadOut, {0, 0.19, 0.4375, 0.75, 0.9375, 0.99, 1}},
    {"quadInOut", eng::ease::quadInOut, {0, 0.02, 0.125, 0.5, 0.875, 0.98, 1}},
    {"quartIn", eng::ease::quartIn, {0, 0.0001, 0.00390625, 0.0625, 0.31640625, 0.6561, 1}},
    {"quartOut", eng::ease::quartOut, {0, 0.3439, 0.68359375, 0.9375, 0.99609375, 0.9999, 1}},
    {"quartInOut", eng::ease::quartInOut, {0, 0.0008, 0.03125, 0.5, 0.96875, 0.9992, 1}},
    {"backIn", eng::ease::backIn, {0, -0.01431422, -0.0641365625, -0.0876975, 0.1825903125, 0.59117202, 1}},
    {"backOut", eng::ease::backOut, {0, 0.40882798, 0.8174096875, 1.0876975, 1.0641365625, 1.01431422, 1}},
    {"backInOut", eng::ease::backInOut, {0, -0.037518552, -0.09968184375, 0.5, 1.09968184375, 1.037518552, 1}},
    {"elasticIn", eng::ease::elasticIn, {0, 0.001953125, -0.0055242717280199, -0.015625, 0.0883883476483184, -0.25, 1}},
    {"elasticOut", eng::ease::elasticOut, {0, 1.25, 0.911611652351682, 1.015625, 1.00552427172802, 0.998046875, 1}},
    {"elasticInOut",
     eng::ease::elasticInOut,
     {0, 0.000339156597005722, 0.011969444423734, 0.5, 0.988030555576266, 0.999660843402994, 1}},
};

TEST(Ease, PublishedEquationsAtFixedPoints) {
    for (const EaseRow& row : kTable) {
        for (std::size_t i = 0; i < kPoints.size(); ++i) {
            // The tolerance is absolute, so values near zero, such as 0.0001 for quartIn at 0.1,
            // are held to it less tightly in proportion than values near 1.
            EXPECT_NEAR(row.ease(kPoints[i]), row.expected[i], 1e-12) << row.name << " at " << kPoints[i];
        }
    }
}

// Returned by value, so a test can switch on randomize or clamp in its own copy without touching
// the others.
eng::RoughParams shake() {
    // The shake of the play field: strength 100, 100 points, not clamped, quartic in-out
    // template, tapering out, not randomised.
    return {.strength = 100,
            .points = 100,
            .clamp = false,
            .templateEase = eng::ease::quartInOut,
            .taper = eng::Taper::Out,
            .randomize = false};
}

TEST(RoughEase, EvenZigZagAroundTheTemplateThatDiesAwayAndEndsOnTarget) {
    const eng::Ease e = eng::ease::rough(shake());
    // The zigzag points run from 1/101 to 100/101 and leave out both ends. The size formula below
    // would give 20 at x = 0, so this start value holds only because the curve is pinned there.
    EXPECT_DOUBLE_EQ(e(0), 0);
    EXPECT_DOUBLE_EQ(e(1), 1);
    // At the points (i / 101) the offset from the template alternates up and down and shrinks.
    double lastSize = 1e9;
    // The step is odd, so i switches between odd and even (1, 12, 23 and so on to 100) and both
    // directions of the zigzag are sampled.
    for (int i = 1; i <= 100; i += 11) {
        const double x = i / 101.0;
        const double off = e(x) - eng::ease::quartInOut(x);
        // With strength 100 this is 20 * (1 - x): about 19.80 at i = 1, 17.62 at i = 12 and 0.20
        // at i = 100.
        const double expectedSize = 100 * 0.4 * (1 - x) / 2;
        EXPECT_NEAR(std::abs(off), expectedSize, 1e-9) << "point " << i;
        // The size check above drops the sign, so the direction is tested here: odd points lie
        // above the template and even points below it.
        EXPECT_EQ(off > 0, i % 2 == 1) << "point " << i;
        EXPECT_LT(std::abs(off), lastSize);
        lastSize = std::abs(off);
    }
    // Not clamped: strength 100 throws the ratio far outside 0..1.
    EXPECT_GT(e(1 / 101.0), 5);
    EXPECT_LT(e(2 / 101.0), -5);
}

TEST(RoughEase, SameSettingsGiveTheSameCurve) {
    const eng::Ease a = eng::ease::rough(shake());
    const eng::Ease b = eng::ease::rough(shake());
    eng::RoughParams random = shake();
    random.randomize = true;
    random.seed = 7;
    const eng::Ease r1 = eng::ease::rough(random);
    const eng::Ease r2 = eng::ease::rough(random);
    random.seed = 8;
    const eng::Ease r3 = eng::ease::rough(random);
    // One differing sample is enough. Curves from different seeds may still meet at some points,
    // the pinned ends among them, so inequality can't be asked of every t.
    bool differs = false;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        // Compared exactly, not within a tolerance: equal settings must repeat the curve bit for
        // bit, and with randomize on that includes the seed.
        ASSERT_EQ(a(t), b(t));
        ASSERT_EQ(r1(t), r2(t));
        differs = differs || r1(t) != r3(t);
    }
    EXPECT_TRUE(differs) << "another seed gives other random points";
}

TEST(RoughEase, ClampAndTaperVariants) {
    // Nine points at 0.1 .. 0.9 around a linear template; the offset there is
    // strength * 0.4 / 2 times the taper factor.
    struct Case {
        eng::Taper taper;
        double atFirst;  // taper factor at x = 0.1
        double atLast;   // taper factor at x = 0.9
    };
    const Case cases[] = {
        {eng::Taper::None, 1, 1},
        {eng::Taper::In, 0.1, 0.9},
        {eng::Taper::Out, 0.9, 0.1},
        {eng::Taper::Both, 0.2, 0.2},
    };
    for (const Case& c : cases) {
        const eng::Ease e = eng::ease::rough({.strength = 1,
                                              .points = 9,
                                              .clamp = false,
                                              .templateEase = eng::ease::linear,
                                              .taper = c.taper,
                                              .randomize = false});
        EXPECT_NEAR(e(0.1) - 0.1, 0.2 * c.atFirst, 1e-9) << static_cast<int>(c.taper);
        EXPECT_NEAR(e(0.9) - 0.9, 0.2 * c.atLast, 1e-9) << static_cast<int>(c.taper);  // 9th point: up
        // The second point is even, so it lies below the template. For Both the factor is twice
        // the distance to the nearer end: 2 * 0.2 = 0.4 here, against 2 * 0.1 = 0.2 at the first
        // and last points. With Out the offset is -0.2 * 0.8 = -0.16.
        EXPECT_NEAR(e(0.2) - 0.2,
                    -0.2 * (c.taper == eng::Taper::None  ? 1
                            : c.taper == eng::Taper::In  ? 0.2
                            : c.taper == eng::Taper::Out ? 0.8
                                                         : 0.4),
                    1e-9);
    }
    eng::RoughParams clamped = shake();
    // Unclamped, these settings swing almost 20 either way, so staying within 0..1 at all 1001
    // samples shows the clamp at work.
    clamped.clamp = true;
    const eng::Ease e = eng::ease::rough(clamped);
    for (int i = 0; i <= 1000; ++i) {
        const double v = e(i / 1000.0);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
    }
}

TEST(RoughEase, BadSettingsAreMendedNotFatal) {
    // A negative point count must still give a usable curve with both ends in place. The fields
    // not named here keep the defaults of RoughParams.
    const eng::Ease e = eng::ease::rough({.strength = 1, .points = -5, .randomize = false});
    EXPECT_DOUBLE_EQ(e(0), 0);
    EXPECT_DOUBLE_EQ(e(1), 1);
    EXPECT_TRUE(std::isfinite(e(0.5)));
}

}  // namespace
