// The collision step's geometry and tables on their own: overlaps, the side rule, the walls
// against the block grid, the edge bounce's direction, the per-kind rules and the count-ups.

#include <gtest/gtest.h>

#include <string>

#include "game/screens/InGameCollision.h"

namespace {

using namespace orv::collide;
using eng::Rect;

TEST(CollisionOverlap, SharedAreaOnly) {
    struct Case {
        const char* name;
        Rect a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 20, 10, 10}, false},
        {"touching at an edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false},
        {"touching at a corner", {0, 0, 10, 10}, {10, 10, 5, 5}, false},
        {"sharing a sliver", {0, 0, 10, 10}, {9.99, 0, 10, 10}, true},
        {"inside", {0, 0, 10, 10}, {2, 2, 2, 2}, true},
        {"zero width (a parked Skullball)", {5, 5, 0, 0}, {0, 0, 10, 10}, false},
        {"zero height", {0, 5, 10, 0}, {0, 0, 10, 10}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// The main ball (18.7) against a block of 65.7 x 31.6 at (100, 200).
TEST(CollisionSideRule, CasesForTheMainBall) {
    const Rect block{100, 200, 65.7, 31.6};
    struct Case {
        const char* name;
        double x, y, vstep;
        Side side;
    };
    const Case cases[] = {
        {"landing on top while moving down", 120, 185, 3, Side::Top},
        {"above but moving up meets only the sides", 120, 185, -3, Side::Left},
        {"from below while moving up", 120, 215, -3, Side::Bottom},
        {"below but moving down: sides only", 150, 215, 3, Side::Right},
        {"beside, right of the centre", 160, 205, 3, Side::Right},
        {"beside, left of the centre", 85, 205, 3, Side::Left},
        {"centre exactly at the window's left edge", 80.65, 185, 3, Side::Left},
        {"centre just inside the window", 80.66, 185, 3, Side::Top},
        {"centre on the block's centre, moving away", 123.5, 185, -3, Side::None},
        {"far above (no side case)", 120, 150, -3, Side::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sideOf(c.x, c.y, 18.7, c.vstep, block), c.side) << c.name;
}

TEST(CollisionSideRule, PushesAndFlips) {
    struct Case {
        Side side;
        double dx, dy;
        bool flipV, flipH;
    };
    const Case cases[] = {
        {Side::Top, 0, -5, true, false},   {Side::Bottom, 0, 5, true, false},
        {Side::Right, 15, 0, false, true}, {Side::Left, -15, 0, false, true},
        {Side::None, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        const Bounce b = bounceOf(c.side);
        EXPECT_EQ(b.dx, c.dx);
        EXPECT_EQ(b.dy, c.dy);
        EXPECT_EQ(b.flipVertical, c.flipV);
        EXPECT_EQ(b.flipHorizontal, c.flipH);
    }
}

TEST(CollisionWalls, FrameTheBlockGrid) {
    const double columns[] = {6, 71.6, 137.25, 202.95, 268.6, 334.3, 400, 465.65, 531.35, 597.05, 662.7, 728.4};
    const double rows[] = {95.3, 126.85, 158.4, 189.95, 221.5, 253.05, 284.6, 316.15, 347.7, 379.25, 410.85, 442.4};
    for (double x : columns)
        for (double y : rows) {
            const Rect cell{x, y, 65.7, 31.6};
            EXPECT_FALSE(overlaps(cell, kWalls.left)) << x << "," << y;
            EXPECT_FALSE(overlaps(cell, kWalls.right)) << x << "," << y;
            EXPECT_FALSE(overlaps(cell, kWalls.top)) << x << "," << y;
            EXPECT_FALSE(overlaps(cell, kWalls.bottom)) << x << "," << y;
        }
    // The walls' inner edges, where the bars stand in play.
    EXPECT_DOUBLE_EQ(kWalls.left.right(), 6);
    EXPECT_DOUBLE_EQ(kWalls.right.left(), 795);
    EXPECT_DOUBLE_EQ(kWalls.right.right(), 801);
    EXPECT_DOUBLE_EQ(kWalls.top.bottom(), 95.3);
    EXPECT_DOUBLE_EQ(kWalls.bottom.top(), 474.05);
    // A ball at the start place (745.95, 275) touches no wall.
    const Rect start{745.95, 275, 18.7, 18.7};
    for (const Rect& w : {kWalls.left, kWalls.right, kWalls.top, kWalls.bottom})
        EXPECT_FALSE(overlaps(start, w));
}

TEST(CollisionEdges, BounceAlwaysLeavesTheWall) {
    // Whatever the step's sign, the ball moves away: x decreases by a horizontal step, y grows
    // by a vertical one.
    for (double step : {3.0, -3.0}) {
        EXPECT_LT(awayFromLeft(step), 0) << step;    // x - step grows: moves right
        EXPECT_GT(awayFromRight(step), 0) << step;   // moves left
        EXPECT_GT(awayFromTop(step), 0) << step;     // moves down
        EXPECT_LT(awayFromBottom(step), 0) << step;  // moves up
        EXPECT_EQ(std::abs(awayFromLeft(step)), 3);
    }
}

// Which frames (0 blue, 1 green, 2 purple, 3 red, 4 silver, 5 yellow, 6 fire, 7 diamond) make
// the main ball's rule of each kind act, as a string of 8 flags.
TEST(CollisionRules, WhoActsOnEachKind) {
    struct Case {
        int kind;
        Rule rule;
        const char* frames;
    };
    const Case cases[] = {
        {0, Rule::StarSwitch, "01110100"},    // blue switch: green, purple, red, yellow
        {1, Rule::StarSwitch, "10110100"},    // green switch
        {2, Rule::Colour, "10001010"},        // blue: blue, silver, fire
        {3, Rule::StarSwitch, "11110000"},    // yellow switch
        {4, Rule::StarSwitch, "11010100"},    // purple switch
        {5, Rule::Skull, "00000000"},
        {6, Rule::Diamond, "11111111"},       // any frame, once the colours are gone
        {7, Rule::StarSwitch, "11100100"},    // red switch
        {8, Rule::Colour, "01001010"},        // green
        {9, Rule::None, "00000000"},          // grey
        {10, Rule::Key, "00010000"},          // red only
        {11, Rule::Lock, "00010000"},
        {12, Rule::Colour, "00101010"},       // purple
        {13, Rule::ControlSwitch, "11111111"},
        {14, Rule::Colour, "00001110"},       // yellow
        {15, Rule::SpecialLock, "00010000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruleOf(c.kind).rule, c.rule) << "kind " << c.kind;
        std::string got;
        for (int f = 0; f < 8; ++f) got += actsFor(c.kind, f) ? '1' : '0';
        EXPECT_EQ(got, c.frames) << "kind " << c.kind;
    }
    EXPECT_EQ(ruleOf(16).rule, Rule::None);
    EXPECT_EQ(ruleOf(-1).rule, Rule::None);
}

TEST(CollisionRules, StarBlocksRecolour) {
    struct Case {
        int kind, frame;
        double colour;
        int look;
        double burstDy;
    };
    const Case cases[] = {
        {1, 1, 2, 1, -5}, {0, 0, 1, 0, -5}, {3, 5, 3, 2, -5}, {4, 2, 4, 3, 0}, {7, 3, 5, 4, 0},
    };
    for (const auto& c : cases) {
        const auto& r = ruleOf(c.kind);
        EXPECT_EQ(r.newFrame, c.frame) << c.kind;
        EXPECT_EQ(r.newColour, c.colour) << c.kind;
        EXPECT_EQ(r.switchColour, c.look) << c.kind;
        EXPECT_EQ(r.burstDy, c.burstDy) << c.kind;
        // A switch never acts from its own frame.
        EXPECT_FALSE(actsFor(c.kind, c.frame)) << c.kind;
    }
}

TEST(CollisionRules, ColourBlockPops) {
    struct Case {
        int kind;
        std::uint32_t pop, pulse;
        Family family;
    };
    const Case cases[] = {
        {8, 0x00CC00, 0x66FF00, Family::Green},
        {2, 0x3366FF, 0x3300CC, Family::Blue},
        {14, 0xFFFF00, 0xFFFF00, Family::Yellow},
        {12, 0xB84DB8, 0x9900CC, Family::Purple},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruleOf(c.kind).popColour, c.pop) << c.kind;
        EXPECT_EQ(ruleOf(c.kind).pulseColour, c.pulse) << c.kind;
        EXPECT_EQ(ruleOf(c.kind).family, c.family) << c.kind;
    }
}

TEST(CollisionScore, CountUps) {
    struct Case {
        double incscore;
        int ticks;
        double tick;
        int step;
    };
    const Case cases[] = {{1, 5, 0.05, 10}, {2, 10, 0.03, 10}, {3, 20, 0.01, 10}, {4, 10, 0.03, -10}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        const CountUp u = countUpOf(c.incscore);
        EXPECT_EQ(u.ticks, c.ticks) << c.incscore;
        EXPECT_DOUBLE_EQ(u.tick, c.tick) << c.incscore;
        EXPECT_EQ(u.step, c.step) << c.incscore;
    }
}

}  // namespace
