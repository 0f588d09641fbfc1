#pragma once
// Shared by the level-file tests: the shipped level set, one level's figures as its design gives
// them, and the telling entries (exact placements) checked against the files. Each group of levels
// has its own test file with its own tables; the rules over every file live in levels_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/LevelLoader.h"

namespace leveltest {

using orv::BlockEntry;
using orv::BlockKind;
using orv::Cell;
using orv::EntranceStyle;
using orv::LevelDefinition;

inline const orv::LevelSet& shipped() {
    static const orv::LevelSet set = orv::loadLevelFolder(ORV_LEVELS_DIR);
    return set;
}

inline bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// One shipped level; a level that did not load ends the test.
inline const LevelDefinition& level(int n) {
    const LevelDefinition* d = shipped().find(n);
    if (!d) throw std::runtime_error("level " + std::to_string(n) + " not loaded");
    return *d;
}

// A delay in whole hundredths of a second.
inline long hundredths(double seconds) { return std::lround(seconds * 100); }

// (column, row) -> the kinds standing in that cell, in list order.
using KindGrid = std::map<std::pair<int, int>, std::vector<int>>;

inline KindGrid grid(const LevelDefinition& d) {
    KindGrid g;
    for (const auto& e : d.entries)
        if (e.cell) g[{e.cell->column, e.cell->row}].push_back(static_cast<int>(e.kind));
    return g;
}
inline KindGrid grid(int n) { return grid(level(n)); }

inline std::vector<int> kindsAt(const KindGrid& g, int col, int row) {
    auto it = g.find({col, row});
    return it == g.end() ? std::vector<int>{} : it->second;
}
inline std::vector<int> kindsAt(int n, int col, int row) { return kindsAt(grid(n), col, row); }

// (column, row) -> the kind in that cell (the one listed last where two share it).
inline std::map<std::pair<int, int>, int> layout(int n) {
    std::map<std::pair<int, int>, int> cells;
    for (const auto& e : level(n).entries)
        if (e.cell) cells[{e.cell->column, e.cell->row}] = static_cast<int>(e.kind);
    return cells;
}

// A transform of the grid, and the cells (with their kinds) a symmetry speaks of.
using Image = std::function<std::pair<int, int>(int, int)>;
using Region = std::function<bool(int column, int row, int kind)>;

// The cells of the given kinds (every kind when none is given).
inline Region ofKinds(std::set<int> ks) {
    return [ks](int, int, int kind) { return ks.empty() || ks.count(kind) > 0; };
}

namespace detail {
// Each cell the region takes has its image under the transform; unless only the occupation is
// checked, the image holds the swapped kind (the same kind where the swap names none).
inline void expectSymmetric(int n, const Image& image, const Region& take, bool occupiedOnly,
                            const std::map<int, int>& swap, const char* what) {
    const auto cells = layout(n);
    int taken = 0;
    for (const auto& [c, kind] : cells) {
        if (!take(c.first, c.second, kind)) continue;
        ++taken;
        const auto it = cells.find(image(c.first, c.second));
        ASSERT_NE(it, cells.end()) << "level " << n << " " << what << ": " << c.first << "," << c.second
                                   << " has no image";
        if (occupiedOnly) continue;
        const int expected = swap.count(kind) ? swap.at(kind) : kind;
        EXPECT_EQ(it->second, expected) << "level " << n << " " << what << ": " << c.first << "," << c.second;
    }
    EXPECT_GT(taken, 0) << "level " << n << " " << what;
}
}  // namespace detail

// The region maps onto itself, kinds swapped as named (kept otherwise).
inline void expectSymmetric(int n, const Image& image, const Region& take, const std::map<int, int>& swap,
                            const char* what) {
    detail::expectSymmetric(n, image, take, false, swap, what);
}
// The region's cells map onto occupied cells, whatever their kinds.
inline void expectOccupiedSymmetric(int n, const Image& image, const Region& take, const char* what) {
    detail::expectSymmetric(n, image, take, true, {}, what);
}

// One level's parameter row, counts per kind and the cells that hold two blocks.
struct LevelFigures {
    int level;
    EntranceStyle entrance;
    int startscale;
    double finishdelay;
    int colour, diamond, slock;
    std::optional<double> column9x;
    double firstDelay;
    int entries;
    int distinctDelays;
    bool tutorialgate;
    bool hiddenFirst;
    std::map<int, int> kinds;  // kind -> entries, the hidden grey counted as grey
    std::vector<Cell> sharedCells;
};

// Every figures table registers itself, so a shipped level without a row is caught.
inline std::vector<LevelFigures>& figureRegistry() {
    static std::vector<LevelFigures> all;
    return all;
}
inline bool registerFigures(const std::vector<LevelFigures>& rows) {
    figureRegistry().insert(figureRegistry().end(), rows.begin(), rows.end());
    return true;
}

// `kind col,row delay` or `kind (x,y) delay`, with the list place (1-based) where it is told.
struct Telling {
    int level;
    int place;  // 0: anywhere in the list
    int kind;
    double x, y;
    bool isCell;
    double delay;
};

inline Telling cell(int level, int place, int kind, int col, int row, double delay) {
    return {level, place, kind, static_cast<double>(col), static_cast<double>(row), true, delay};
}
inline Telling at(int level, int place, int kind, double x, double y, double delay) {
    return {level, place, kind, x, y, false, delay};
}

inline bool matches(const BlockEntry& e, const Telling& t, const LevelDefinition& d) {
    if (static_cast<int>(e.kind) != t.kind || e.hidden || !near(e.delay, t.delay)) return false;
    if (t.isCell) {
        auto tl = orv::cellTopLeft({static_cast<int>(t.x), static_cast<int>(t.y)}, d.column9x);
        return tl && e.cell && e.x == tl->x && e.y == tl->y;
    }
    return !e.cell && e.x == t.x && e.y == t.y;
}

// Checks each telling entry against the shipped files.
inline void checkTelling(const std::vector<Telling>& telling) {
    for (const auto& t : telling) {
        const LevelDefinition* d = shipped().find(t.level);
        ASSERT_NE(d, nullptr) << "level " << t.level;
        SCOPED_TRACE("level " + std::to_string(t.level) + " kind " + std::to_string(t.kind) + " at " +
                     std::to_string(t.x) + "," + std::to_string(t.y) + " delay " + std::to_string(t.delay));
        if (t.place > 0) {
            ASSERT_LE(static_cast<std::size_t>(t.place), d->entries.size());
            EXPECT_TRUE(matches(d->entries[static_cast<std::size_t>(t.place - 1)], t, *d))
                << "not at list place " << t.place;
        } else {
            int found = 0;
            for (const auto& e : d->entries) found += matches(e, t, *d);
            EXPECT_EQ(found, 1);
        }
    }
}

inline std::string figuresName(const ::testing::TestParamInfo<LevelFigures>& info) {
    return "Level" + std::to_string(info.param.level);
}

// One shipped level against its figures; the checks are in levels_test.cpp, each group of
// levels instantiates them with its own table.
class LevelFile : public ::testing::TestWithParam<LevelFigures> {
protected:
    const LevelDefinition& def() {
        const LevelDefinition* d = shipped().find(GetParam().level);
        if (!d) throw std::runtime_error("level not loaded");
        return *d;
    }
};

}  // namespace leveltest

// A group's figures table: registered (so a shipped level without a row is caught) and run
// through the per-level checks. Used inside the group's file, where `LevelFile` is in scope
// unqualified (the test macro pastes the fixture's name into identifiers).
#define LEVEL_FIGURES(group, table)                               \
    const bool kRegistered = ::leveltest::registerFigures(table); \
    INSTANTIATE_TEST_SUITE_P(group, LevelFile, ::testing::ValuesIn(table), ::leveltest::figuresName)
