// The collision step's geometry and tables on their own: overlaps, the side rule, the walls
// against the block grid, the edge bounce's direction, the per-kind rules and the count-ups.

#include <gtest/gtest.h>

#include <string>

#include "game/objects/block.h"
#include "game/screens/play/Collision.h"

namespace {

using namespace orv::collide;
using eng::Rect;
using orv::BlockKind;
namespace BallFrame = orv::BallFrame;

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
    for (const auto& c : cases) EXPECT_EQ(sideOf(c.x, c.y, 18.7, c.vstep, block), c.side) << c.name;
}

TEST(CollisionSideRule, PushesAndFlips) {
    struct Case {
        Side side;
        double dx, dy;
        bool flipV, flipH;
    };
    const Case cases[] = {
        {Side::Top, 0, -5, true, false},   {Side::Bottom, 0, 5, true, false}, {Side::Right, 15, 0, false, true},
        {Side::Left, -15, 0, false, true}, {Side::None, 0, 0, false, false},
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
    for (const Rect& w : {kWalls.left, kWalls.right, kWalls.top, kWalls.bottom}) EXPECT_FALSE(overlaps(start, w));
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

// Which frames of the ball make the main ball's rule of each kind act, as a string of 8 flags in
// the ball clip's frame order (blue, green, purple, red, silver, yellow, fire, diamond).
TEST(CollisionRules, WhoActsOnEachKind) {
    struct Case {
        BlockKind kind;
        Rule rule;
        const char* frames;
    };
    const Case cases[] = {
        {.kind = BlockKind::BlueSwitch, .rule = Rule::StarSwitch, .frames = "01110100"},  // green, purple, red, yellow
        {.kind = BlockKind::GreenSwitch, .rule = Rule::StarSwitch, .frames = "10110100"},
        {.kind = BlockKind::Blue, .rule = Rule::Colour, .frames = "10001010"},  // blue, silver, fire
        {.kind = BlockKind::YellowSwitch, .rule = Rule::StarSwitch, .frames = "11110000"},
        {.kind = BlockKind::PurpleSwitch, .rule = Rule::StarSwitch, .frames = "11010100"},
        {.kind = BlockKind::Death, .rule = Rule::Skull, .frames = "00000000"},
        {.kind = BlockKind::Diamond, .rule = Rule::Diamond, .frames = "11111111"},  // once the colours are gone
        {.kind = BlockKind::RedSwitch, .rule = Rule::StarSwitch, .frames = "11100100"},
        {.kind = BlockKind::Green, .rule = Rule::Colour, .frames = "01001010"},
        {.kind = BlockKind::Grey, .rule = Rule::None, .frames = "00000000"},
        {.kind = BlockKind::Key, .rule = Rule::Key, .frames = "00010000"},  // red only
        {.kind = BlockKind::Lock, .rule = Rule::Lock, .frames = "00010000"},
        {.kind = BlockKind::Purple, .rule = Rule::Colour, .frames = "00101010"},
        {.kind = BlockKind::ControlSwitch, .rule = Rule::ControlSwitch, .frames = "11111111"},
        {.kind = BlockKind::Yellow, .rule = Rule::Colour, .frames = "00001110"},
        {.kind = BlockKind::SpecialLock, .rule = Rule::SpecialLock, .frames = "00010000"},
    };
    for (const auto& c : cases) {
        const int kind = orv::kindCode(c.kind);
        EXPECT_EQ(ruleOf(kind).rule, c.rule) << "kind " << kind;
        std::string got;
        for (int f = 0; f < BallFrame::kCount; ++f) got += actsFor(kind, f) ? '1' : '0';
        EXPECT_EQ(got, c.frames) << "kind " << kind;
    }
    EXPECT_EQ(ruleOf(orv::kBlockKindCount).rule, Rule::None);
    EXPECT_EQ(ruleOf(-1).rule, Rule::None);
}

// A switch gives the ball its look: the frame, the colour number and the rainbow place (the
// colour-switch counter it sets) as the art and the stored counters know them.
TEST(CollisionRules, StarBlocksRecolour) {
    struct Case {
        BlockKind kind;
        int frame;
        orv::BallColour colour;
        int rainbow;
        double burstDy;
    };
    const Case cases[] = {
        {.kind = BlockKind::GreenSwitch, .frame = 1, .colour = orv::BallColour::Green, .rainbow = 1, .burstDy = -5},
        {.kind = BlockKind::BlueSwitch, .frame = 0, .colour = orv::BallColour::Blue, .rainbow = 0, .burstDy = -5},
        {.kind = BlockKind::YellowSwitch, .frame = 5, .colour = orv::BallColour::Yellow, .rainbow = 2, .burstDy = -5},
        {.kind = BlockKind::PurpleSwitch, .frame = 2, .colour = orv::BallColour::Purple, .rainbow = 3, .burstDy = 0},
        {.kind = BlockKind::RedSwitch, .frame = 3, .colour = orv::BallColour::Red, .rainbow = 4, .burstDy = 0},
    };
    for (const auto& c : cases) {
        const int kind = orv::kindCode(c.kind);
        const auto& r = ruleOf(kind);
        const orv::BallLook& to = orv::ballLook(r.newLook);
        EXPECT_EQ(to.frame, c.frame) << kind;
        EXPECT_EQ(to.colour, c.colour) << kind;
        EXPECT_EQ(to.rainbow, c.rainbow) << kind;
        EXPECT_EQ(r.burstDy, c.burstDy) << kind;
        // A switch never acts from its own frame.
        EXPECT_FALSE(actsFor(kind, c.frame)) << kind;
    }
}

TEST(CollisionRules, ColourBlockPops) {
    struct Case {
        BlockKind kind;
        std::uint32_t pop, pulse;
        Family family;
    };
    const Case cases[] = {
        {.kind = BlockKind::Green, .pop = 0x00CC00, .pulse = 0x66FF00, .family = Family::Green},
        {.kind = BlockKind::Blue, .pop = 0x3366FF, .pulse = 0x3300CC, .family = Family::Blue},
        {.kind = BlockKind::Yellow, .pop = 0xFFFF00, .pulse = 0xFFFF00, .family = Family::Yellow},
        {.kind = BlockKind::Purple, .pop = 0xB84DB8, .pulse = 0x9900CC, .family = Family::Purple},
    };
    for (const auto& c : cases) {
        const auto& r = ruleOf(orv::kindCode(c.kind));
        EXPECT_EQ(r.popColour, c.pop) << orv::kindCode(c.kind);
        EXPECT_EQ(r.pulseColour, c.pulse) << orv::kindCode(c.kind);
        EXPECT_EQ(r.family, c.family) << orv::kindCode(c.kind);
    }
}

TEST(CollisionScore, CountUps) {
    using K = orv::ScoreCountUp;
    struct Case {
        K incscore;
        int ticks;
        double tick;
        int step;
    };
    const Case cases[] = {{K::Plus50, 5, 0.05, 10},
                          {K::Plus100, 10, 0.03, 10},
                          {K::Plus200, 20, 0.01, 10},
                          {K::Minus100, 10, 0.03, -10},
                          {K::None, 0, 0, 0}};
    for (const auto& c : cases) {
        const CountUp u = countUpOf(c.incscore);
        SCOPED_TRACE(static_cast<int>(c.incscore));
        EXPECT_EQ(u.ticks, c.ticks);
        EXPECT_DOUBLE_EQ(u.tick, c.tick);
        EXPECT_EQ(u.step, c.step);
    }
}

}  // namespace

namespace {

// The look table read both ways: a colour number shows the look that holds it, the five
// colours fill the rainbow's five places once each, and the boosters' number and none show blue.
TEST(BallLooks, ColourNumbersAndRainbowPlacesMatchTheirLooks) {
    using orv::BallColour::Booster;
    using orv::BallColour::None;
    int rainbowSeen[5] = {};
    for (const orv::BallLook& l : orv::kBallLooks) {
        EXPECT_EQ(&orv::ballLook(l.look), &l) << l.word;  // the table is in Look order
        if (l.look == orv::Look::Silver) continue;
        EXPECT_EQ(orv::lookOfColour(l.colour), l.look) << l.word;
        if (l.rainbow >= 0) ++rainbowSeen[l.rainbow];
    }
    for (int seen : rainbowSeen) EXPECT_EQ(seen, 1);
    EXPECT_EQ(orv::lookOfColour(Booster), orv::Look::Blue);
    EXPECT_EQ(orv::lookOfColour(None), orv::Look::Blue);
}

}  // namespace
