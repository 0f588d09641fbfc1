#pragma once
// One level as data: its parameters, its ball start and its ordered block entries, plus the
// block grid that turns a cell into the top-left corner of a landed block.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/display/Geometry.h"
#include "game/objects/BlockKinds.h"

namespace orv {

enum class EntranceStyle { SlideIn, GrowIn, FlyIn };

// "slide-in", "grow-in", "fly-in".
std::string_view entranceName(EntranceStyle s);
std::optional<EntranceStyle> entranceFromName(std::string_view name);

// A place on the stage, in points (the one point type of the game).
using Point = eng::Point;

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The block grid: 12 columns by 12 rows. The values are the level data's own, not a pitch.
inline constexpr int kGridColumns = 12;
inline constexpr int kGridRows = 12;
inline constexpr double kBlockWidth = 65.7;
inline constexpr double kBlockHeight = 31.6;
inline constexpr double kBlockHalfWidth = 32.85;
inline constexpr double kBlockHalfHeight = 15.8;
// Column 9 has no fixed x: each level names it (597.05 or 596.05); kColumnX[9] holds 597.05.
inline constexpr std::array<double, kGridColumns> kColumnX = {6,   71.6,   137.25, 202.95, 268.6, 334.3,
                                                              400, 465.65, 531.35, 597.05, 662.7, 728.4};
inline constexpr std::array<double, kGridRows> kRowY = {95.3,  126.85, 158.4, 189.95, 221.5,  253.05,
                                                        284.6, 316.15, 347.7, 379.25, 410.85, 442.4};
inline constexpr double kColumn9Wide = 597.05;
inline constexpr double kColumn9Narrow = 596.05;

// Top-left corner of a cell in a level whose column 9 stands at column9x. Empty when the cell is
// off the grid, or in column 9 of a level that has no column-9 value.
std::optional<Point> cellTopLeft(Cell cell, std::optional<double> column9x);

// Where the hidden grey entry of a level waits, as its centre (it grows in about that point).
Point hiddenGreyCentre(int levelnumber);

// Slide-in and fly-in blocks start here (top-left corner), below the bottom edge of the stage.
inline constexpr Point kEntranceStart = {354, 494};
inline constexpr double kEntranceSeconds = 0.4;
inline constexpr int kTimeBonusFrames = 10800;
inline constexpr int kMaxEntries = 144;
inline constexpr int kLevelCount = 61;

struct BlockEntry {
    BlockKind kind = BlockKind::Grey;
    // Top-left corner of the landed block. For the hidden grey entry: its fixed centre point.
    double x = 0;
    double y = 0;
    // Seconds from the start of the level's method to the start of this block's entrance.
    double delay = 0;
    bool hidden = false;
    // The cell the entry was given by; empty for a free position and for the hidden grey.
    std::optional<Cell> cell;
    // Grow-in only: the cell the block starts at, and that cell's top-left corner.
    std::optional<Cell> fromCell;
    std::optional<Point> start;

    double centreX() const { return hidden ? x : x + kBlockHalfWidth; }
    double centreY() const { return hidden ? y : y + kBlockHalfHeight; }
};

// Where the ball waits and starts unless its level says otherwise (top-left corner).
inline constexpr Point kBallHome{745.95, 275};

struct BallStart {
    double x = kBallHome.x;  // launch point, top-left corner of the ball
    double y = kBallHome.y;
    double placex = kBallHome.x;  // where the ball is put first, still invisible
    double placey = kBallHome.y;
    bool operator==(const BallStart&) const = default;
};

struct SkullBallStart {
    int slot = 1;  // 1 = deathball, 2 = deathball1
    double x = 0;
    double y = 0;
    double glidex = 0;
    double glidey = 0;
    bool usedestroyed = true;  // whether a skull ball destroyed earlier in the level stays away
    bool operator==(const SkullBallStart&) const = default;
};

struct LevelDefinition {
    int levelnumber = 0;
    EntranceStyle entrance = EntranceStyle::SlideIn;
    int startscale = 1;  // fly-in: 3 or 2 (grey entries always start at 3)
    double finishdelay = 0;
    int colourblocks = 0;
    int diamondblocks = 0;
    int slockblocks = 0;
    int worldraise = 0;  // 2, 3 or 4 on the levels that open a world
    bool tutorialgate = false;
    // Key blocks the level counts in InGame.keynumber (only level 9 sets it).
    std::optional<int> keynumber;
    std::optional<double> column9x;
    BallStart ball;
    std::vector<SkullBallStart> skullballs;
    std::vector<BlockEntry> entries;

    int level() const { return levelnumber - 1; }  // InGame.Level
    int world() const { return (levelnumber - 1) / 15 + 1; }
    // The size factor a block starts its entrance at: fly-in greys always start at 3.
    int startScaleOf(const BlockEntry& e) const {
        if (entrance != EntranceStyle::FlyIn) return 1;
        return e.kind == BlockKind::Grey ? 3 : startscale;
    }
    double largestDelay() const;
    double firstDelay() const;
};

}  // namespace orv
