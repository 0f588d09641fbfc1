#pragma once
// The ball's looks in one table. A look is what the field shows for the ball: the ball clip's
// frame, the colour the play field keeps (`colour`, `bcolour`), the word in the names of
// its border pictures ("side-bar-<word>", "top-bar-<word>"), its trail, and for the five
// colours their place in the rainbow (the order of the colour-switch counters and of the ball
// bursts of the Star Blocks). Every place that turns one of these into another goes through
// the table.

namespace orv {

// The ball's colour as `colour` and `bcolour` hold it. Blue to Red run in that order: the
// Steel Ball's ending asks whether a colour lies between them.
enum class BallColour {
    Booster = 0,  // a Steel Ball or Fire Ball look is shown
    Blue = 1,
    Green = 2,
    Yellow = 3,
    Purple = 4,
    Red = 5,
    Diamond = 7,
    None = 100,  // after quit, restart or next level until Play
};

// BallFrame: the frame of the ball clip and the HUD life balls.
namespace BallFrame {
inline constexpr int Blue = 0;
inline constexpr int Green = 1;
inline constexpr int Purple = 2;
inline constexpr int Red = 3;
inline constexpr int Silver = 4;
inline constexpr int Yellow = 5;
inline constexpr int Fire = 6;  // the Fire Ball keeps the look it had: no look of its own
inline constexpr int Diamond = 7;
inline constexpr int kCount = 8;
}  // namespace BallFrame

// The looks of the field, in the order their border bars are built.
enum class Look { Blue, Purple, Red, Yellow, Green, Silver, Diamond };
inline constexpr int kLooks = 7;

// The main ball's trails, in the order FieldObjects::mainTrails() gives them (the Fire Ball's
// trail belongs to no look).
namespace BallTrail {
inline constexpr int Blue = 0, Green = 1, Yellow = 2, Purple = 3, Red = 4, Diamond = 5, Silver = 6, Fire = 7;
inline constexpr int kCount = 8;
}  // namespace BallTrail

struct BallLook {
    Look look;
    BallColour colour;  // while it shows
    int frame;          // BallFrame
    const char* word;   // in the border pictures' names
    int trail;          // BallTrail
    int rainbow;        // 0 blue, 1 green, 2 yellow, 3 purple, 4 red; -1 for the others
};

// Indexed by Look.
inline constexpr BallLook kBallLooks[kLooks] = {
    {Look::Blue, BallColour::Blue, BallFrame::Blue, "blue", BallTrail::Blue, 0},
    {Look::Purple, BallColour::Purple, BallFrame::Purple, "purple", BallTrail::Purple, 3},
    {Look::Red, BallColour::Red, BallFrame::Red, "red", BallTrail::Red, 4},
    {Look::Yellow, BallColour::Yellow, BallFrame::Yellow, "yellow", BallTrail::Yellow, 2},
    {Look::Green, BallColour::Green, BallFrame::Green, "green", BallTrail::Green, 1},
    {Look::Silver, BallColour::Booster, BallFrame::Silver, "silver", BallTrail::Silver, -1},
    {Look::Diamond, BallColour::Diamond, BallFrame::Diamond, "baby", BallTrail::Diamond, -1},
};

constexpr const BallLook& ballLook(Look look) { return kBallLooks[static_cast<int>(look)]; }

// The look a colour shows: blue for the boosters' colour (their look is their own) and for none.
constexpr Look lookOfColour(BallColour colour) {
    if (colour == BallColour::Booster) return Look::Blue;
    for (const BallLook& l : kBallLooks)
        if (l.colour == colour) return l.look;
    return Look::Blue;
}

}  // namespace orv
