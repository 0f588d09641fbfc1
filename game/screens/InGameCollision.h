#pragma once
// The geometry and the per-kind tables of the collision step: the field's walls, the overlap
// test, the side rule that bounces a ball off a block, and what each block kind does for the
// main ball. Plain functions and tables, so they are tested on their own.

#include <array>
#include <cstdint>

#include "engine/display/Geometry.h"

namespace orv::collide {

// The field's walls: the blue border bars where they stand in play. The side bars are 6 x 420
// (the left one from x 0, the right one mirrored so it reaches from x 801 back to 795), both from
// y 63; the top bar is 800 x 29 drawn 23 points taller from y 43.3 (so it ends at 95.3, where the
// first block row begins); the bottom bar is 800 x 29 drawn 20 points taller from y 474.05 (the
// last block row ends at 474.0). Blocks fill x 6 to 794.1, so no block overlaps a wall.
struct Walls {
    eng::Rect left, right, top, bottom;
};
inline constexpr Walls kWalls{
    {0, 63, 6, 420},
    {795, 63, 6, 420},
    {0, 43.3, 800, 29 + 23},
    {0, 474.05, 800, 29 + 20},
};

// Two rectangles overlap when they share an area of positive width and height: touching is not
// overlapping, and an empty rectangle overlaps nothing.
inline bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Side-rule constants, in points.
inline constexpr double kBallCentre = 9.35;     // half the main ball, used for every ball
inline constexpr double kBlockCentreX = 32.85;  // half a block across
inline constexpr double kBlockCentreY = 15.8;   // half a block down
inline constexpr double kWindowMargin = 10;
inline constexpr double kSideMargin = 30;
inline constexpr double kPushY = 5;
inline constexpr double kPushX = 15;
// Edge pushes.
inline constexpr double kEdgePushX = 10;
inline constexpr double kEdgePushY = 5;

enum class Side { None, Top, Bottom, Right, Left };

// Which side of the block rectangle a ball at (x, y) with height h and vertical step vstep
// meets (the first case that holds). Top and bottom need a ball moving towards the block.
inline Side sideOf(double x, double y, double h, double vstep, const eng::Rect& block) {
    const double centre = x + kBallCentre;
    const double top = y + kBallCentre - h / 2;
    const double bottom = y + kBallCentre + h / 2;
    const double blockCentre = block.x + kBlockCentreX;
    const double blockTop = block.y + kBlockCentreY - block.height / 2;
    const double blockBottom = block.y + kBlockCentreY + block.height / 2;
    const bool inWindow = centre > blockCentre - block.width / 2 - kWindowMargin &&
                          centre < blockCentre + block.width / 2 + kWindowMargin;
    if (top < blockTop && vstep > 0 && inWindow) return Side::Top;
    if (bottom > blockBottom && vstep < 0 && inWindow) return Side::Bottom;
    const bool beside = top - kSideMargin < blockTop && bottom + kSideMargin > blockBottom;
    if (centre > blockCentre && beside) return Side::Right;
    if (centre < blockCentre && beside) return Side::Left;
    return Side::None;
}

// What a side does to a ball: the push and which step flips. The main ball has no horizontal
// step, so only a Multi Ball ball or a Skullball flips on the sides.
struct Bounce {
    double dx = 0, dy = 0;
    bool flipVertical = false;
    bool flipHorizontal = false;
};
inline Bounce bounceOf(Side s) {
    switch (s) {
        case Side::Top: return {0, -kPushY, true, false};
        case Side::Bottom: return {0, kPushY, true, false};
        case Side::Right: return {kPushX, 0, false, true};
        case Side::Left: return {-kPushX, 0, false, true};
        case Side::None: break;
    }
    return {};
}

// The edge bounce sets a step's sign so that the ball moves away from the wall (a horizontal
// step is taken from x, a vertical one added to y). A ball pushed into a wall therefore never
// turns back into it on the next frame.
inline double awayFromLeft(double hstep) { return hstep > 0 ? -hstep : hstep; }
inline double awayFromRight(double hstep) { return hstep < 0 ? -hstep : hstep; }
inline double awayFromTop(double vstep) { return vstep < 0 ? -vstep : vstep; }
inline double awayFromBottom(double vstep) { return vstep > 0 ? -vstep : vstep; }

// The families of pop explosions; each has one emitter per pop slot.
enum class Family { Blue, Green, Yellow, Purple, Diamond, Black };

// What a block kind does when the main ball meets it.
enum class Rule { None, Colour, ControlSwitch, StarSwitch, Key, SpecialLock, Lock, Skull, Diamond };

// BallFrame codes (the frame of the ball clip).
inline constexpr int kFrames = 8;

struct KindRule {
    Rule rule = Rule::None;
    // Frames of the ball for which the rule acts (colour blocks, switches, keys and locks).
    std::array<bool, kFrames> frames{};
    // Colour blocks: the pop and its pulse.
    std::uint32_t popColour = 0;
    std::uint32_t pulseColour = 0;
    Family family = Family::Black;
    // Star Blocks: the frame and BallColour the ball takes, the look index of the switch
    // (0 blue, 1 green, 2 yellow, 3 purple, 4 red) and the burst's y offset.
    int newFrame = -1;
    double newColour = 0;
    int switchColour = -1;
    double burstDy = 0;
};

namespace detail {
constexpr std::array<bool, kFrames> frames(std::initializer_list<int> list) {
    std::array<bool, kFrames> f{};
    for (int i : list) f[static_cast<std::size_t>(i)] = true;
    return f;
}
}  // namespace detail

// Frame codes, in the ball clip's order.
inline constexpr int kBlue = 0, kGreen = 1, kPurple = 2, kRed = 3, kSilver = 4, kYellow = 5,
                     kFire = 6, kDiamond = 7;

// Indexed by BlockKind.
inline constexpr std::array<KindRule, 16> kKindRules{{
    /* 0 blue switch */ {Rule::StarSwitch, detail::frames({kGreen, kPurple, kRed, kYellow}), 0, 0,
                         Family::Black, kBlue, 1, 0, -5},
    /* 1 green switch */ {Rule::StarSwitch, detail::frames({kBlue, kPurple, kRed, kYellow}), 0, 0,
                          Family::Black, kGreen, 2, 1, -5},
    /* 2 blue */ {Rule::Colour, detail::frames({kBlue, kFire, kSilver}), 0x3366FF, 0x3300CC,
                  Family::Blue},
    /* 3 yellow switch */ {Rule::StarSwitch, detail::frames({kBlue, kGreen, kPurple, kRed}), 0, 0,
                           Family::Black, kYellow, 3, 2, -5},
    /* 4 purple switch */ {Rule::StarSwitch, detail::frames({kBlue, kGreen, kRed, kYellow}), 0, 0,
                           Family::Black, kPurple, 4, 3, 0},
    /* 5 skull */ {Rule::Skull},
    /* 6 diamond */ {Rule::Diamond, detail::frames({0, 1, 2, 3, 4, 5, 6, 7}), 0x33FFFF, 0x33FFFF,
                     Family::Diamond},
    /* 7 red switch */ {Rule::StarSwitch, detail::frames({kBlue, kGreen, kPurple, kYellow}), 0, 0,
                        Family::Black, kRed, 5, 4, 0},
    /* 8 green */ {Rule::Colour, detail::frames({kGreen, kFire, kSilver}), 0x00CC00, 0x66FF00,
                   Family::Green},
    /* 9 grey */ {Rule::None},
    /* 10 key */ {Rule::Key, detail::frames({kRed})},
    /* 11 lock */ {Rule::Lock, detail::frames({kRed})},
    /* 12 purple */ {Rule::Colour, detail::frames({kPurple, kFire, kSilver}), 0xB84DB8, 0x9900CC,
                     Family::Purple},
    /* 13 control switch */ {Rule::ControlSwitch, detail::frames({0, 1, 2, 3, 4, 5, 6, 7})},
    /* 14 yellow */ {Rule::Colour, detail::frames({kYellow, kFire, kSilver}), 0xFFFF00, 0xFFFF00,
                     Family::Yellow},
    /* 15 special lock */ {Rule::SpecialLock, detail::frames({kRed})},
}};

inline const KindRule& ruleOf(int kind) {
    static const KindRule none{};
    return kind >= 0 && kind < 16 ? kKindRules[static_cast<std::size_t>(kind)] : none;
}

// Whether the rule of `kind` acts for a ball showing `frame` (the diamond's counts and the
// key are checked by the caller).
inline bool actsFor(int kind, int frame) {
    const KindRule& r = ruleOf(kind);
    return frame >= 0 && frame < kFrames && r.frames[static_cast<std::size_t>(frame)];
}

// The count-up of a score event, by incscore: ticks of 10 (down for 4), one tick tween each.
struct CountUp {
    int ticks = 0;
    double tick = 0;  // seconds; tick i is delayed by i * tick
    int step = 0;
};
inline CountUp countUpOf(double incscore) {
    if (incscore == 1) return {5, 0.05, 10};
    if (incscore == 2) return {10, 0.03, 10};
    if (incscore == 3) return {20, 0.01, 10};
    if (incscore == 4) return {10, 0.03, -10};
    return {};
}

}  // namespace orv::collide
