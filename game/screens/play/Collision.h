#pragma once
// The geometry and the per-kind tables of the collision step: the field's walls, the overlap
// test, the side rule that bounces a ball off a block, and what each block kind does for the
// main ball. Plain functions and tables, so they are tested on their own.

#include <array>
#include <cstdint>

#include "engine/display/Geometry.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/play/BallLooks.h"

namespace orv {
// The score count-up running (`incscore`), by the points it counts.
enum class ScoreCountUp { None = 0, Plus50 = 1, Plus100 = 2, Plus200 = 3, Minus100 = 4 };
}  // namespace orv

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
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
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

// What a block kind does when the main ball meets it: its rule from the block kinds' table, and
// the tuning of that rule for the kind.
using Rule = BlockRule;

struct KindRule {
    Rule rule = Rule::None;
    // Frames of the ball for which the rule acts (colour blocks, switches, keys and locks).
    std::array<bool, BallFrame::kCount> frames{};
    // Colour blocks: the pop and its pulse.
    std::uint32_t popColour = 0;
    std::uint32_t pulseColour = 0;
    Family family = Family::Black;
    // Star Blocks: the look the ball takes (its frame, colour and rainbow place) and the
    // burst's y offset.
    Look newLook = Look::Blue;
    double burstDy = 0;
};

namespace detail {
constexpr std::array<bool, BallFrame::kCount> frames(std::initializer_list<int> list) {
    std::array<bool, BallFrame::kCount> f{};
    for (int i : list) f[static_cast<std::size_t>(i)] = true;
    return f;
}
constexpr std::array<bool, BallFrame::kCount> everyFrame() {
    std::array<bool, BallFrame::kCount> f{};
    for (auto& on : f) on = true;
    return f;
}
}  // namespace detail

// Indexed by BlockKind.
inline constexpr std::array<KindRule, kBlockKindCount> kKindRules = [] {
    using namespace BallFrame;
    using detail::frames;
    std::array<KindRule, kBlockKindCount> k{};
    auto at = [&k](BlockKind kind) -> KindRule& { return k[static_cast<std::size_t>(kind)]; };
    at(BlockKind::BlueSwitch) = {.frames = frames({Green, Purple, Red, Yellow}), .newLook = Look::Blue, .burstDy = -5};
    at(BlockKind::GreenSwitch) = {.frames = frames({Blue, Purple, Red, Yellow}), .newLook = Look::Green, .burstDy = -5};
    at(BlockKind::Blue) = {
        .frames = frames({Blue, Fire, Silver}), .popColour = 0x3366FF, .pulseColour = 0x3300CC, .family = Family::Blue};
    at(BlockKind::YellowSwitch) = {
        .frames = frames({Blue, Green, Purple, Red}), .newLook = Look::Yellow, .burstDy = -5};
    at(BlockKind::PurpleSwitch) = {.frames = frames({Blue, Green, Red, Yellow}), .newLook = Look::Purple, .burstDy = 0};
    at(BlockKind::Diamond) = {
        .frames = detail::everyFrame(), .popColour = 0x33FFFF, .pulseColour = 0x33FFFF, .family = Family::Diamond};
    at(BlockKind::RedSwitch) = {.frames = frames({Blue, Green, Purple, Yellow}), .newLook = Look::Red, .burstDy = 0};
    at(BlockKind::Green) = {.frames = frames({Green, Fire, Silver}),
                            .popColour = 0x00CC00,
                            .pulseColour = 0x66FF00,
                            .family = Family::Green};
    at(BlockKind::Key) = {.frames = frames({Red})};
    at(BlockKind::Lock) = {.frames = frames({Red})};
    at(BlockKind::Purple) = {.frames = frames({Purple, Fire, Silver}),
                             .popColour = 0xB84DB8,
                             .pulseColour = 0x9900CC,
                             .family = Family::Purple};
    at(BlockKind::ControlSwitch) = {.frames = detail::everyFrame()};
    at(BlockKind::Yellow) = {.frames = frames({Yellow, Fire, Silver}),
                             .popColour = 0xFFFF00,
                             .pulseColour = 0xFFFF00,
                             .family = Family::Yellow};
    at(BlockKind::SpecialLock) = {.frames = frames({Red})};
    // the rule of each kind is the table's
    for (const BlockKindRow& row : kBlockKinds) k[static_cast<std::size_t>(row.kind)].rule = row.rule;
    return k;
}();

namespace detail {
// A rule that waits for certain balls needs the frames it acts for, a colour block its pops.
constexpr bool everyKindTuned() {
    for (const KindRule& r : kKindRules) {
        bool anyFrame = false;
        for (bool on : r.frames) anyFrame = anyFrame || on;
        if (r.rule != Rule::None && r.rule != Rule::Skull && !anyFrame) return false;
        if (r.rule == Rule::Colour && (r.family == Family::Black || r.popColour == 0)) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::everyKindTuned(), "every block kind's rule has its tuning in kKindRules");

inline const KindRule& ruleOf(int kind) {
    static const KindRule none{};
    return kind >= 0 && kind < kBlockKindCount ? kKindRules[static_cast<std::size_t>(kind)] : none;
}

// Whether the rule of `kind` acts for a ball showing `frame` (the diamond's counts and the
// key are checked by the caller).
inline bool actsFor(int kind, int frame) {
    const KindRule& r = ruleOf(kind);
    return frame >= 0 && frame < BallFrame::kCount && r.frames[static_cast<std::size_t>(frame)];
}

// The count-up of a score event: ticks of 10 (down for the penalty), one tick tween each.
struct CountUp {
    int ticks = 0;
    double tick = 0;  // seconds; tick i is delayed by i * tick
    int step = 0;
};
inline CountUp countUpOf(ScoreCountUp incscore) {
    switch (incscore) {
        case ScoreCountUp::Plus50: return {5, 0.05, 10};
        case ScoreCountUp::Plus100: return {10, 0.03, 10};
        case ScoreCountUp::Plus200: return {20, 0.01, 10};
        case ScoreCountUp::Minus100: return {10, 0.03, -10};
        case ScoreCountUp::None: break;
    }
    return {};
}

}  // namespace orv::collide
