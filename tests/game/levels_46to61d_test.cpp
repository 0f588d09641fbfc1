// Levels 46, 50 and 53-61 (fly-in, world 4 and the level after it): their figures, their telling
// entries, the steps their delays take, the entries listed late that enter early, the symmetries
// of their layouts and the cells they leave empty.
#include "level_test_support.h"

#include <algorithm>
#include <tuple>

namespace {

using namespace leveltest;

constexpr auto F = EntranceStyle::FlyIn;

const std::vector<LevelFigures> kFigures = {
    {46,
     F,
     3,
     3.05,
     6,
     3,
     3,
     596.05,
     1.2,
     64,
     30,
     false,
     false,
     {{1, 1}, {3, 1}, {4, 1}, {5, 18}, {6, 3}, {7, 1}, {8, 2}, {9, 27}, {10, 3}, {12, 2}, {14, 2}, {15, 3}},
     {}},
    // Level 50 places nothing in the tenth column, so its file names no x for it.
    {50,
     F,
     3,
     5.15,
     23,
     12,
     0,
     std::nullopt,
     1.2,
     73,
     72,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 11}, {5, 31}, {6, 12}, {8, 12}, {9, 1}, {13, 4}},
     {}},
    {53,
     F,
     3,
     6.25,
     36,
     18,
     0,
     596.05,
     1.2,
     97,
     94,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 10},
      {3, 1},
      {4, 1},
      {5, 7},
      {6, 18},
      {7, 1},
      {8, 10},
      {9, 19},
      {10, 4},
      {11, 4},
      {12, 6},
      {13, 4},
      {14, 10}},
     {}},
    {54,
     F,
     3,
     4.8,
     19,
     6,
     0,
     596.05,
     1.2,
     89,
     64,
     false,
     false,
     {{0, 1}, {2, 9}, {3, 1}, {5, 8}, {6, 6}, {9, 50}, {13, 4}, {14, 10}},
     {}},
    {55,
     F,
     3,
     4.85,
     40,
     8,
     0,
     596.05,
     1.2,
     69,
     65,
     false,
     false,
     {{0, 2},
      {1, 2},
      {2, 10},
      {3, 2},
      {4, 2},
      {5, 5},
      {6, 8},
      {7, 1},
      {8, 10},
      {9, 5},
      {10, 1},
      {11, 1},
      {12, 10},
      {14, 10}},
     {}},
    {56,
     F,
     3,
     6.85,
     52,
     6,
     1,
     596.05,
     1.2,
     111,
     106,
     false,
     false,
     {{0, 1},
      {1, 2},
      {2, 24},
      {3, 4},
      {4, 2},
      {5, 3},
      {6, 6},
      {7, 1},
      {8, 6},
      {9, 30},
      {10, 5},
      {11, 4},
      {12, 6},
      {14, 16},
      {15, 1}},
     {}},
    {57,
     F,
     3,
     4.55,
     28,
     16,
     0,
     596.05,
     1.2,
     86,
     59,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 7},
      {3, 1},
      {4, 1},
      {5, 4},
      {6, 16},
      {7, 2},
      {8, 7},
      {9, 24},
      {10, 4},
      {11, 4},
      {12, 7},
      {14, 7}},
     {}},
    {58,
     F,
     3,
     4.35,
     24,
     6,
     2,
     596.05,
     1.2,
     68,
     54,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 11}, {3, 1}, {5, 4}, {6, 6}, {7, 1}, {8, 2}, {9, 24}, {10, 2}, {13, 2}, {14, 11}, {15, 2}},
     {}},
    {59,
     F,
     3,
     4.25,
     23,
     6,
     1,
     596.05,
     1.2,
     68,
     54,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 9},
      {3, 1},
      {4, 1},
      {5, 4},
      {6, 6},
      {7, 1},
      {8, 6},
      {9, 28},
      {10, 1},
      {12, 3},
      {14, 5},
      {15, 1}},
     {}},
    {60,
     F,
     3,
     5.75,
     60,
     2,
     0,
     596.05,
     1.2,
     91,
     84,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 17}, {3, 1}, {4, 1}, {5, 24}, {6, 2}, {8, 13}, {9, 1}, {12, 13}, {14, 17}},
     {}},
    {61,
     F,
     3,
     5.75,
     60,
     2,
     0,
     596.05,
     1.2,
     91,
     84,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 17}, {3, 1}, {4, 1}, {5, 24}, {6, 2}, {8, 13}, {9, 1}, {12, 13}, {14, 17}},
     {}},
};

LEVEL_FIGURES(Levels46to61d, kFigures);

// The layouts of these levels count list positions from 0.
Telling at0(int level, int position, int kind, int col, int row, double delay) {
    return cell(level, position + 1, kind, col, row, delay);
}

// Level 61 repeats level 60, so both take the same telling entries.
std::vector<Telling> level60Telling(int level) {
    return {at0(level, 38, 8, 2, 5, 2.75), at0(level, 61, 0, 11, 0, 3.9),  at0(level, 62, 3, 11, 11, 3.95),
            at0(level, 63, 1, 0, 0, 4.0),  at0(level, 64, 4, 0, 11, 4.05), at0(level, 89, 6, 5, 5, 5.3),
            at0(level, 90, 6, 6, 5, 5.35)};
}

std::vector<Telling> tellingEntries() {
    std::vector<Telling> t = {
        at0(46, 0, 9, 1, 0, 1.2),     at0(46, 33, 10, 3, 11, 1.95), at0(46, 35, 10, 5, 1, 2.05),
        at0(46, 36, 4, 1, 1, 2.15),   at0(46, 39, 7, 11, 11, 2.3),  at0(46, 58, 6, 1, 9, 2.65),
        at0(46, 61, 15, 1, 8, 2.1),   at0(46, 63, 15, 9, 8, 2.1),

        at0(50, 1, 2, 1, 1, 1.2),     at0(50, 24, 0, 1, 0, 2.35),   at0(50, 25, 1, 3, 11, 2.4),
        at0(50, 26, 13, 4, 11, 2.45), at0(50, 29, 13, 10, 0, 2.6),  at0(50, 61, 6, 0, 0, 4.2),
        at0(50, 72, 6, 0, 11, 4.75),

        at0(53, 0, 9, 0, 0, 1.2),     at0(53, 53, 8, 6, 2, 3.75),   at0(53, 55, 10, 9, 8, 3.85),
        at0(53, 64, 7, 9, 3, 4.5),    at0(53, 67, 13, 1, 2, 4.6),   at0(53, 92, 6, 0, 6, 5.85),
        at0(53, 93, 11, 6, 5, 4.05),  at0(53, 96, 11, 5, 6, 4.2),

        at0(54, 0, 9, 0, 0, 1.2),     at0(54, 49, 9, 10, 8, 2.4),   at0(54, 50, 2, 11, 10, 2.45),
        at0(54, 51, 2, 9, 8, 2.55),   at0(54, 69, 13, 6, 5, 3.45),  at0(54, 73, 0, 11, 0, 3.65),
        at0(54, 74, 3, 11, 11, 3.7),  at0(54, 88, 6, 1, 6, 4.4),

        at0(55, 0, 9, 0, 0, 1.2),     at0(55, 45, 10, 5, 0, 3.45),  at0(55, 46, 4, 11, 4, 3.6),
        at0(55, 47, 4, 0, 10, 3.6),   at0(55, 54, 7, 11, 11, 3.8),  at0(55, 67, 6, 11, 0, 4.45),
        at0(55, 68, 11, 5, 5, 3.5),

        at0(56, 0, 9, 0, 4, 1.2),     at0(56, 83, 10, 5, 0, 5.35),  at0(56, 87, 0, 6, 7, 5.8),
        at0(56, 88, 3, 3, 0, 5.85),   at0(56, 96, 7, 6, 0, 6.0),    at0(56, 105, 6, 6, 11, 6.45),
        at0(56, 106, 11, 1, 4, 5.55), at0(56, 110, 15, 5, 8, 5.75),

        at0(57, 0, 9, 4, 2, 1.2),     at0(57, 52, 10, 0, 11, 3.2),  at0(57, 60, 7, 0, 0, 3.6),
        at0(57, 80, 6, 5, 8, 4.15),   at0(57, 82, 11, 1, 4, 3.3),   at0(57, 83, 11, 10, 4, 3.3),
        at0(57, 84, 11, 1, 7, 3.35),  at0(57, 85, 11, 10, 7, 3.35),

        at0(58, 0, 9, 1, 3, 1.2),     at0(58, 48, 10, 0, 0, 3.0),   at0(58, 50, 13, 4, 0, 3.2),
        at0(58, 55, 7, 0, 11, 3.45),  at0(58, 65, 6, 8, 11, 3.95),  at0(58, 66, 15, 4, 9, 3.1),
        at0(58, 67, 15, 7, 9, 3.15),

        at0(59, 0, 9, 3, 0, 1.2),     at0(59, 36, 2, 8, 10, 3.0),   at0(59, 37, 14, 0, 4, 2.35),
        at0(59, 51, 10, 11, 5, 3.05), at0(59, 54, 7, 0, 11, 3.25),  at0(59, 66, 6, 2, 1, 3.85),
        at0(59, 67, 15, 3, 1, 3.1),
    };
    for (int level : {60, 61})
        for (const auto& e : level60Telling(level)) t.push_back(e);
    return t;
}

const std::vector<Telling> kTelling = tellingEntries();

TEST(Levels46to61d, TellingEntries) { leveltest::checkTelling(kTelling); }

// Every 0.05 s step from the first delay to the largest is taken, but the ones a level names.
TEST(Levels46to61d, DelaysTakeEveryStepButTheNamedOnes) {
    const std::map<int, std::set<long>> skipped = {
        {46, {}},    {50, {}},         {53, {}}, {54, {250}}, {55, {355}}, {56, {}},
        {57, {365}}, {58, {370, 375}}, {59, {}}, {60, {}},    {61, {}},
    };
    const std::map<int, double> largest = {{46, 2.65}, {50, 4.75}, {53, 5.85}, {54, 4.4},  {55, 4.45}, {56, 6.45},
                                           {57, 4.15}, {58, 3.95}, {59, 3.85}, {60, 5.35}, {61, 5.35}};
    for (const auto& [n, gaps] : skipped) {
        const auto& d = level(n);
        EXPECT_DOUBLE_EQ(d.largestDelay(), largest.at(n)) << "level " << n;
        std::set<long> used;
        for (const auto& e : d.entries) used.insert(hundredths(e.delay));
        std::set<long> missing;
        for (long t = 120; t <= hundredths(d.largestDelay()); t += 5)
            if (!used.count(t)) missing.insert(t);
        EXPECT_EQ(missing, gaps) << "level " << n;
    }
}

// The list positions (from 0) whose delay is below that of an entry listed before them.
TEST(Levels46to61d, LateListedEntriesEnterEarly) {
    std::vector<int> level59;
    for (int p = 37; p <= 49; ++p) level59.push_back(p);
    level59.push_back(67);
    const std::map<int, std::vector<int>> early = {
        {46, {61, 62, 63}},
        {50, {}},
        {53, {53, 93, 94, 95, 96}},
        {54, {}},
        {55, {68}},
        {56, {106, 107, 108, 109, 110}},
        {57, {82, 83, 84, 85}},
        {58, {66, 67}},
        {59, level59},
        {60, {38, 39, 40, 41, 42}},
        {61, {38, 39, 40, 41, 42}},
    };
    for (const auto& [n, positions] : early) {
        const auto& entries = level(n).entries;
        std::vector<int> found;
        long latest = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const long t = hundredths(entries[i].delay);
            if (i > 0 && t < latest) found.push_back(static_cast<int>(i));
            latest = std::max(latest, t);
        }
        EXPECT_EQ(found, positions) << "level " << n;
    }
}

// Level 61 is level 60 entry for entry; only the number and the skull balls differ.
TEST(Levels46to61d, Level61RepeatsLevel60) {
    const auto& a = level(60);
    const auto& b = level(61);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        const BlockEntry& x = a.entries[i];
        const BlockEntry& y = b.entries[i];
        EXPECT_EQ(x.kind, y.kind) << i;
        EXPECT_EQ(x.hidden, y.hidden) << i;
        EXPECT_EQ(x.cell, y.cell) << i;
        EXPECT_DOUBLE_EQ(x.x, y.x) << i;
        EXPECT_DOUBLE_EQ(x.y, y.y) << i;
        EXPECT_DOUBLE_EQ(x.delay, y.delay) << i;
    }
    EXPECT_DOUBLE_EQ(a.finishdelay, b.finishdelay);
    EXPECT_EQ(a.colourblocks, b.colourblocks);
    EXPECT_EQ(a.diamondblocks, b.diamondblocks);
    EXPECT_EQ(a.slockblocks, b.slockblocks);
    EXPECT_EQ(a.ball, b.ball);
    EXPECT_EQ(a.skullballs.size(), 2u);
    EXPECT_TRUE(b.skullballs.empty());
}

// The ball starts and skull balls each level names.
TEST(Levels46to61d, BallStartsAsTheLevelsSay) {
    using orv::BallStart;
    using orv::SkullBallStart;
    auto skull = [](int slot, double x, double y) { return SkullBallStart{slot, x, y, x, y, true}; };
    struct Start {
        int level;
        BallStart ball;
        std::vector<SkullBallStart> skulls;
    };
    const BallStart right{747, 275, 747, 275};
    const BallStart low{747, 360, 747, 360};
    const std::vector<Start> starts = {
        {46, {745.95, 275, 745.95, 275}, {}},
        {50, right, {}},
        {53, right, {}},
        {54, right, {}},
        {55, right, {skull(1, 29.5, 196.4)}},
        {56, right, {}},
        {57, low, {}},
        {58, right, {skull(1, 390.6, 149.05)}},
        {59, low, {skull(1, 751.9, 189.6)}},
        {60, right, {skull(1, 390.65, 306.8), skull(2, 29.5, 196.4)}},
        {61, right, {}},
    };
    for (const auto& s : starts) {
        EXPECT_EQ(level(s.level).ball, s.ball) << "level " << s.level;
        EXPECT_EQ(level(s.level).skullballs, s.skulls) << "level " << s.level;
    }
}

TEST(Levels46to61d, LayoutsKeepTheirSymmetries) {
    auto leftRight = [](int c, int r) { return std::pair{11 - c, r}; };
    auto topBottom = [](int c, int r) { return std::pair{c, 11 - r}; };
    auto halfTurn = [](int c, int r) { return std::pair{11 - c, 11 - r}; };
    auto diagonal = [](int c, int r) { return std::pair{r, c}; };
    auto everything = [](int, int, int) { return true; };

    // Level 46: the three copies of shaft and cradle, four columns apart.
    expectSymmetric(
        46,
        [](int c, int r) {
            return std::pair{c + 4, r};
        },
        [](int c, int, int k) { return c <= 6 && (k == 9 || k == 5 || k == 6 || k == 15); }, {}, "copies");
    // Level 53: the bottom room mirrors the top room, yellow for green and the green switch for
    // the blue one; the left room's blues are the top room's greens across the diagonal.
    auto topRoom = [](int c, int r, int) { return r < c && r < 11 - c; };
    expectSymmetric(53, topBottom, topRoom, {{8, 14}, {0, 1}}, "top-bottom");
    expectSymmetric(
        53, diagonal, [](int, int, int k) { return k == 8; }, {{8, 2}}, "diagonal");
    expectSymmetric(
        53, halfTurn, [](int, int, int k) { return k == 8; }, {{8, 14}}, "half turn");
    // Level 54: wedges, diamond pocket and control switches top to bottom.
    expectSymmetric(54, topBottom, ofKinds({9, 6, 13}), {}, "top-bottom");
    // Level 55: the lower square is the upper one across the diagonal with the colours
    // exchanged; the diamond nooks at the wall's ends face each other by a half turn.
    expectSymmetric(
        55, diagonal, [](int c, int r, int) { return c >= 7 && r <= 4; },
        {{12, 14}, {14, 12}, {2, 8}, {8, 2}, {4, 3}, {3, 4}, {0, 1}, {1, 0}}, "diagonal");
    expectSymmetric(
        55, halfTurn, [](int c, int r, int k) { return k == 6 && c <= 2 && r <= 1; }, {}, "half turn");
    // Level 56: the top-right room mirrors the top-left one (green for purple); each bottom
    // room is the top room diagonally opposite turned half round.
    auto topLeftRoom = [](int c, int r, int) { return c <= 3 && r <= 3; };
    auto topRightRoom = [](int c, int r, int) { return c >= 8 && r <= 3; };
    expectSymmetric(56, leftRight, topLeftRoom, {{12, 8}, {4, 1}}, "left-right");
    expectSymmetric(56, halfTurn, topLeftRoom, {}, "half turn");
    expectSymmetric(56, halfTurn, topRightRoom, {}, "half turn");
    // Levels 57, 58 and 60: left to right, with the colours of the halves exchanged.
    expectSymmetric(57, leftRight, everything, {{8, 2}, {2, 8}, {12, 14}, {14, 12}, {1, 0}, {0, 1}, {4, 3}, {3, 4}},
                    "left-right");
    expectSymmetric(
        58, leftRight, [](int c, int r, int) { return !(r == 11 && (c == 0 || c == 11)); },
        {{2, 14}, {14, 2}, {0, 3}, {3, 0}}, "left-right");
    expectSymmetric(60, leftRight, everything, {{2, 14}, {14, 2}, {8, 12}, {12, 8}, {1, 0}, {0, 1}, {4, 3}, {3, 4}},
                    "left-right");
}

// Cells each level leaves empty.
TEST(Levels46to61d, CellsLeftEmpty) {
    struct Empty {
        int level;
        std::function<bool(int column, int row)> empty;
        int cells;  // how many cells the rule names
    };
    const std::vector<Empty> rules = {
        // Rows 5-7 across the width; the lanes hold only their keys and corner switches.
        {46,
         [](int c, int r) {
             return (r >= 5 && r <= 7) || (c == 3 && r < 11) || (c == 7 && r < 11) || (c == 11 && r >= 1 && r <= 10);
         },
         36 + 8 + 8 + 7},
        // The lanes between the skull columns and column 3 above the green switch.
        {50, [](int c, int r) { return c == 5 || c == 7 || c == 9 || c == 11 || (c == 3 && r < 11); }, 59},
        {53, [](int c, int r) { return c == 11 && r >= 1 && r <= 7; }, 7},
        {54, [](int c, int r) { return (c == 11 && r >= 2 && r <= 9) || (c == 10 && r == 7); }, 9},
        {55, [](int c, int r) { return c == 11 && r >= 5 && r <= 10; }, 6},
        {56,
         [](int c, int r) {
             return r == 5 || r == 6 || ((c == 5 || c == 6) && r >= 1 && r <= 4) || (c == 5 && r == 7);
         },
         33},
        // The lane around the frame, and the upper quadrants' corners by the diamonds.
        {57,
         [](int c, int r) {
             return r == 1 || r == 10 || ((c == 0 || c == 11) && r >= 1 && r <= 10) || (r == 3 && (c == 4 || c == 7));
         },
         24 + 16 + 2},
        // The open middle rows, the top band's gaps and the pockets beside the vault.
        {58,
         [](int c, int r) {
             return (r >= 4 && r <= 7) || ((c == 3 || c == 8) && r <= 2) || (c >= 4 && c <= 7 && r >= 1 && r <= 2) ||
                    (r == 9 && (c == 2 || c == 3 || c == 8 || c == 9)) ||
                    (r == 10 && (c == 1 || c == 2 || c == 9 || c == 10));
         },
         48 + 6 + 8 + 4 + 4},
        // The corridor but its blue switch.
        {59, [](int c, int r) { return (r == 7 || r == 8) && !(c == 0 && r == 8); }, 23},
        // The lane around the outer ring, row 10 and the pocket under the diamonds.
        {60,
         [](int c, int r) {
             const bool corner = (c == 0 || c == 11) && (r == 0 || r == 11);
             return (!corner && (r == 0 || r == 11 || c == 0 || c == 11)) || r == 10 ||
                    ((c == 5 || c == 6) && (r == 6 || r == 7));
         },
         40 + 10 + 4},
    };
    for (const auto& rule : rules) {
        int named = 0;
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 12; ++r) named += rule.empty(c, r);
        EXPECT_EQ(named, rule.cells) << "level " << rule.level;
        for (const auto& e : level(rule.level).entries) {
            if (!e.cell) continue;
            EXPECT_FALSE(rule.empty(e.cell->column, e.cell->row))
                << "level " << rule.level << ": " << e.cell->column << "," << e.cell->row;
        }
    }
    // Level 56 leaves exactly those 33 cells empty.
    EXPECT_EQ(layout(56).size(), 144u - 33u);
}

// Placements the layouts state beyond the telling entries.
TEST(Levels46to61d, LayoutDetails) {
    auto kindAt = [](int n, int c, int r) {
        const auto cells = layout(n);
        const auto it = cells.find({c, r});
        return it == cells.end() ? -1 : it->second;
    };
    // Level 46: each shaft's block over its colour pair; the green switch outside the shafts.
    for (auto [c, top, pair] : {std::tuple{1, 4, 14}, {5, 10, 12}, {9, 3, 8}}) {
        EXPECT_EQ(kindAt(46, c, 1), top) << c;
        EXPECT_EQ(kindAt(46, c, 2), pair) << c;
        EXPECT_EQ(kindAt(46, c, 3), pair) << c;
        EXPECT_EQ(kindAt(46, c, 4), -1) << c;  // the shaft's opening
        EXPECT_EQ(kindAt(46, c, 8), 15) << c;
        EXPECT_EQ(kindAt(46, c, 9), 6) << c;
    }
    EXPECT_EQ(kindAt(46, 11, 0), 1);
    // Level 50: the three full columns on the left.
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(kindAt(50, 0, r), 6) << r;
        EXPECT_EQ(kindAt(50, 1, r), r == 0 ? 0 : 2) << r;
        EXPECT_EQ(kindAt(50, 2, r), 8) << r;
    }
    // Level 53: the X of greys with the locks at its crossing and the yellow switch at its end.
    for (int i = 0; i < 12; ++i) {
        const bool crossing = i == 5 || i == 6;
        EXPECT_EQ(kindAt(53, i, i), crossing ? 11 : 9) << i;
        EXPECT_EQ(kindAt(53, i, 11 - i), crossing ? 11 : (i == 11 ? 3 : 9)) << i;
    }
    // Level 55: the wall along the diagonal.
    const std::vector<int> wall = {9, 5, 9, 5, 9, 11, 5, 9, 5, 9, 5, 7};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(kindAt(55, i, i), wall[static_cast<std::size_t>(i)]) << i;
    // Level 57: the closed frame.
    for (int c = 1; c <= 10; ++c)
        for (int r = 2; r <= 9; ++r)
            if (r == 2 || r == 9 || c == 1 || c == 10) {
                EXPECT_NE(kindAt(57, c, r), -1) << c << "," << r;
            }
    // Level 58: row 3 is closed from edge to edge.
    for (int c = 0; c < 12; ++c) EXPECT_NE(kindAt(58, c, 3), -1) << c;
    // Level 59: the three walls and their gaps.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(kindAt(59, c, 2), c <= 8 ? 9 : -1) << c;
        EXPECT_EQ(kindAt(59, c, 6), c >= 3 && c <= 10 ? 9 : (c == 11 ? 3 : -1)) << c;
        EXPECT_EQ(kindAt(59, c, 9), c <= 9 ? 9 : -1) << c;
    }
}

}  // namespace
