// Levels 9-15, the second half of world 1: their figures, exact placements, entrance schedules
// and the layout rules each level keeps. The checks over every file live in levels_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "level_test_support.h"

namespace {

using namespace leveltest;

const std::vector<LevelFigures> kFigures = {
    {9,
     EntranceStyle::SlideIn,
     1,
     4.60,
     16,
     16,
     1,
     597.05,
     1.2,
     64,
     60,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 4},
      {3, 1},
      {4, 1},
      {5, 8},
      {6, 16},
      {7, 1},
      {8, 4},
      {9, 15},
      {10, 1},
      {12, 4},
      {13, 2},
      {14, 4},
      {15, 1}},
     {}},
    {10,
     EntranceStyle::SlideIn,
     1,
     4.30,
     24,
     12,
     2,
     597.05,
     1.2,
     90,
     52,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 6},
      {3, 1},
      {4, 1},
      {5, 18},
      {6, 12},
      {7, 2},
      {8, 6},
      {9, 18},
      {10, 6},
      {11, 4},
      {12, 6},
      {14, 6},
      {15, 2}},
     {}},
    {11,
     EntranceStyle::SlideIn,
     1,
     5.00,
     36,
     3,
     3,
     597.05,
     1.2,
     68,
     68,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 12}, {3, 1}, {5, 5}, {6, 3}, {7, 1}, {8, 11}, {9, 12}, {10, 3}, {13, 2}, {14, 13}, {15, 3}},
     {}},
    {12,
     EntranceStyle::SlideIn,
     1,
     6.15,
     17,
     12,
     1,
     597.05,
     1.2,
     91,
     91,
     false,
     false,
     {{0, 1},
      {2, 7},
      {3, 1},
      {4, 1},
      {5, 6},
      {6, 12},
      {7, 1},
      {9, 47},
      {10, 2},
      {11, 1},
      {12, 6},
      {13, 1},
      {14, 4},
      {15, 1}},
     {}},
    {13,
     EntranceStyle::SlideIn,
     1,
     5.65,
     36,
     6,
     0,
     597.05,
     1.2,
     87,
     81,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 20}, {3, 1}, {5, 10}, {6, 6}, {7, 1}, {8, 8}, {9, 22}, {10, 3}, {11, 3}, {13, 3}, {14, 8}},
     {}},
    {14,
     EntranceStyle::SlideIn,
     1,
     5.55,
     29,
     8,
     1,
     597.05,
     1.2,
     79,
     79,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 15}, {3, 1}, {5, 3}, {6, 8}, {7, 1}, {8, 8}, {9, 31}, {10, 2}, {11, 1}, {14, 6}, {15, 1}},
     {}},
    {15,
     EntranceStyle::SlideIn,
     1,
     4.45,
     35,
     8,
     0,
     std::nullopt,
     1.2,
     57,
     57,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 11}, {3, 1}, {4, 1}, {5, 6}, {6, 8}, {8, 8}, {9, 4}, {12, 8}, {14, 8}},
     {}},
};

LEVEL_FIGURES(Levels09to15, kFigures);

const std::vector<Telling> kTelling = {
    cell(9, 1, 9, 4, 3, 1.2),      cell(9, 35, 10, 5, 0, 2.9),    cell(9, 37, 9, 5, 8, 3.0),
    cell(9, 56, 5, 1, 7, 4.0),     cell(9, 58, 5, 1, 6, 4.05),    cell(9, 60, 5, 1, 5, 4.1),
    cell(9, 62, 5, 1, 4, 4.15),    cell(9, 64, 15, 6, 8, 3.05),

    cell(10, 1, 9, 10, 0, 1.2),    cell(10, 19, 2, 9, 0, 2.1),    cell(10, 49, 10, 3, 1, 3.0),
    cell(10, 55, 5, 10, 2, 3.15),  cell(10, 83, 6, 0, 2, 3.85),   cell(10, 85, 11, 9, 8, 2.7),
    cell(10, 89, 15, 1, 8, 3.05),  cell(10, 90, 15, 0, 3, 3.05),

    cell(11, 1, 9, 0, 0, 1.2),     cell(11, 59, 10, 1, 11, 4.25), cell(11, 60, 10, 5, 11, 4.3),
    cell(11, 61, 10, 9, 11, 4.35), cell(11, 65, 1, 3, 11, 4.55),  cell(11, 66, 15, 1, 1, 4.1),
    cell(11, 67, 15, 5, 1, 4.15),  cell(11, 68, 15, 9, 1, 4.2),

    cell(12, 1, 9, 1, 11, 1.2),    cell(12, 65, 10, 10, 11, 4.4), cell(12, 66, 10, 10, 10, 4.45),
    cell(12, 67, 7, 11, 0, 4.6),   cell(12, 89, 6, 0, 0, 5.7),    cell(12, 90, 11, 3, 11, 4.5),
    cell(12, 91, 15, 1, 5, 4.55),

    cell(13, 1, 9, 10, 8, 1.2),    cell(13, 23, 2, 6, 10, 2.3),   cell(13, 24, 2, 5, 1, 2.3),
    cell(13, 59, 10, 8, 11, 3.95), cell(13, 84, 6, 1, 10, 5.2),   cell(13, 85, 11, 8, 3, 3.8),
    cell(13, 86, 11, 2, 3, 3.85),  cell(13, 87, 11, 1, 8, 3.9),

    cell(14, 1, 9, 9, 0, 1.2),     cell(14, 59, 10, 11, 10, 4.1), cell(14, 60, 10, 11, 11, 4.15),
    cell(14, 75, 6, 0, 11, 5.1),   cell(14, 76, 11, 4, 9, 4.3),   cell(14, 77, 6, 0, 8, 4.4),
    cell(14, 78, 6, 1, 10, 4.45),  cell(14, 79, 15, 1, 6, 4.35),

    cell(15, 1, 9, 7, 11, 1.2),    cell(15, 5, 8, 1, 2, 1.4),     cell(15, 13, 12, 8, 3, 1.8),
    cell(15, 21, 14, 1, 4, 2.2),   cell(15, 29, 2, 8, 5, 2.6),    cell(15, 44, 5, 8, 1, 3.35),
    cell(15, 50, 6, 10, 0, 3.65),  cell(15, 57, 6, 2, 11, 4.0),
};

TEST(Levels09to15, TellingEntries) { leveltest::checkTelling(kTelling); }

// Every entry stands on a grid cell: these levels have no free positions.
TEST(Levels09to15, EveryEntryIsOnACell) {
    for (int n = 9; n <= 15; ++n)
        for (std::size_t i = 0; i < level(n).entries.size(); ++i)
            EXPECT_TRUE(level(n).entries[i].cell.has_value()) << "level " << n << " entry " << i;
}

// Levels whose delays use every 0.05 s step from 1.2 s to their last one, each step once.
TEST(Levels09to15, DelaysTakeEveryStepOnce) {
    for (int n : {11, 12, 14, 15}) {
        const auto& d = level(n);
        std::multiset<long> got;
        for (const auto& e : d.entries) got.insert(hundredths(e.delay));
        std::multiset<long> want;
        for (std::size_t i = 0; i < d.entries.size(); ++i) want.insert(120 + 5 * static_cast<long>(i));
        EXPECT_EQ(got, want) << "level " << n;
    }
}

// Level 15 enters in list order, 0.05 s apart; level 13 uses every step from 1.2 s to 5.2 s,
// two entries on each step from 2.3 s to 2.55 s.
TEST(Levels09to15, EnteringOrderOfLevels13And15) {
    const auto& l15 = level(15);
    for (std::size_t i = 0; i < l15.entries.size(); ++i)
        EXPECT_EQ(hundredths(l15.entries[i].delay), 120 + 5 * static_cast<long>(i)) << i;

    std::map<long, int> perStep;
    for (const auto& e : level(13).entries) ++perStep[hundredths(e.delay)];
    ASSERT_EQ(perStep.size(), 81u);
    long step = 120;
    for (const auto& [h, count] : perStep) {
        EXPECT_EQ(h, step);
        EXPECT_EQ(count, (h >= 230 && h <= 255) ? 2 : 1) << "step " << h;
        step += 5;
    }
}

// Where entries share a delay, they stand in mirror cells: (level, first list place, last list
// place, mirror). Every entry in the range shares its delay with exactly its mirror.
TEST(Levels09to15, SharedDelaysAreMirrorPairs) {
    using Mirror = std::function<Cell(Cell)>;
    const Mirror columns = [](Cell c) { return Cell{11 - c.column, c.row}; };
    const Mirror rows = [](Cell c) { return Cell{c.column, 11 - c.row}; };
    const Mirror centre = [](Cell c) { return Cell{11 - c.column, 11 - c.row}; };
    struct Range {
        int level, first, last;
        Mirror mirror;
    };
    // Level 9: the skull pairs; level 10: keys, skulls and diamonds; level 13: the shaft blues.
    for (const Range& r :
         std::vector<Range>{{9, 56, 63, columns}, {10, 49, 54, rows}, {10, 55, 84, rows}, {13, 23, 34, centre}}) {
        const auto& d = level(r.level);
        for (int p = r.first; p <= r.last; ++p) {
            const BlockEntry& e = d.entries[static_cast<std::size_t>(p - 1)];
            std::vector<const BlockEntry*> partners;
            for (int q = r.first; q <= r.last; ++q) {
                const BlockEntry& o = d.entries[static_cast<std::size_t>(q - 1)];
                if (q != p && hundredths(o.delay) == hundredths(e.delay)) partners.push_back(&o);
            }
            ASSERT_EQ(partners.size(), 1u) << "level " << r.level << " place " << p;
            EXPECT_EQ(*partners[0]->cell, r.mirror(*e.cell)) << "level " << r.level << " place " << p;
            EXPECT_EQ(partners[0]->kind, e.kind) << "level " << r.level << " place " << p;
        }
    }
    // Level 10: the colour groups run in step, four blocks a step from 2.1 s to 2.35 s, each top
    // block with its mirror below.
    const auto& d10 = level(10);
    for (int k = 0; k < 6; ++k) {
        const auto& blue = d10.entries[static_cast<std::size_t>(18 + k)];
        const auto& green = d10.entries[static_cast<std::size_t>(24 + k)];
        const auto& yellow = d10.entries[static_cast<std::size_t>(30 + k)];
        const auto& purple = d10.entries[static_cast<std::size_t>(36 + k)];
        const long h = 210 + 5 * k;
        for (const auto* e : {&blue, &green, &yellow, &purple}) EXPECT_EQ(hundredths(e->delay), h);
        EXPECT_EQ(*green.cell, rows(*blue.cell)) << k;
        EXPECT_EQ(*purple.cell, rows(*yellow.cell)) << k;
    }
}

// Entries listed late that enter early: (level, list place, list place it enters before).
TEST(Levels09to15, LateListedEntriesEnterEarly) {
    struct Late {
        int level, place, before;
    };
    for (const Late& l : std::vector<Late>{{9, 64, 38},
                                           {10, 85, 49},
                                           {10, 88, 49},
                                           {11, 66, 59},
                                           {11, 68, 59},
                                           {12, 90, 67},
                                           {12, 91, 67},
                                           {13, 85, 59},
                                           {13, 87, 59},
                                           {14, 76, 63},
                                           {14, 79, 77},
                                           {14, 78, 63}}) {
        const auto& d = level(l.level);
        EXPECT_LT(d.entries[static_cast<std::size_t>(l.place - 1)].delay,
                  d.entries[static_cast<std::size_t>(l.before - 1)].delay)
            << "level " << l.level << " place " << l.place;
    }
    // Level 10: the special locks enter with the second pair of keys; nothing starts at 2.9 s
    // or 2.95 s.
    const auto& d10 = level(10);
    EXPECT_EQ(hundredths(d10.entries[88].delay), hundredths(d10.entries[50].delay));
    EXPECT_EQ(hundredths(d10.entries[89].delay), hundredths(d10.entries[50].delay));
    for (const auto& e : d10.entries) {
        EXPECT_NE(hundredths(e.delay), 290);
        EXPECT_NE(hundredths(e.delay), 295);
    }
}

// Level 9: the occupied cells mirror about both centre lines (in form: the special lock's mirror
// cell is grey, and the corner switches differ in colour).
TEST(Levels09to15, Level9IsSymmetric) {
    const auto g = grid(level(9));
    for (const auto& [cell, kinds] : g) {
        ASSERT_EQ(kinds.size(), 1u);
        for (auto m : {std::pair{11 - cell.first, cell.second}, {cell.first, 11 - cell.second}}) {
            auto it = g.find(m);
            ASSERT_NE(it, g.end()) << cell.first << "," << cell.second;
        }
    }
    EXPECT_EQ(kindsAt(9, 6, 8), std::vector<int>{15});
    EXPECT_EQ(kindsAt(9, 5, 8), std::vector<int>{9});
    EXPECT_EQ(kindsAt(9, 3, 3), std::vector<int>{4});
    EXPECT_EQ(kindsAt(9, 8, 3), std::vector<int>{0});
    EXPECT_EQ(kindsAt(9, 8, 8), std::vector<int>{1});
    EXPECT_EQ(kindsAt(9, 3, 8), std::vector<int>{3});
    for (int c = 4; c <= 7; ++c)
        for (int r = 4; r <= 7; ++r) EXPECT_EQ(kindsAt(9, c, r), std::vector<int>{6});
    for (int r = 0; r < 12; ++r) {
        EXPECT_TRUE(kindsAt(9, 0, r).empty());
        EXPECT_TRUE(kindsAt(9, 11, r).empty());
    }
}

// Cells that stay empty, and cells whose kind the layouts name.
TEST(Levels09to15, LayoutDetails) {
    // Level 10: column 11 empty, rows 4-7 hold only the greys of column 10.
    for (int r = 0; r < 12; ++r) EXPECT_TRUE(kindsAt(10, 11, r).empty()) << r;
    for (const auto& [cell, kinds] : grid(level(10)))
        if (cell.second >= 4 && cell.second <= 7) {
            EXPECT_EQ(cell.first, 10);
            EXPECT_EQ(kinds, std::vector<int>{9});
        }
    EXPECT_EQ(kindsAt(10, 0, 3), std::vector<int>{15});
    EXPECT_EQ(kindsAt(10, 1, 3), std::vector<int>{7});
    EXPECT_EQ(kindsAt(10, 0, 8), std::vector<int>{7});

    // Level 11: the blue switch alone in column 11; the rest mirrors in form about column 5.
    const auto g11 = grid(level(11));
    for (const auto& [cell, kinds] : g11) {
        if (cell.first == 11) {
            EXPECT_EQ(cell.second, 0);
            EXPECT_EQ(kinds, std::vector<int>{0});
            continue;
        }
        EXPECT_TRUE(g11.count({10 - cell.first, cell.second})) << cell.first << "," << cell.second;
        EXPECT_NE(cell.second, 2);
        EXPECT_NE(cell.second, 6);
        EXPECT_NE(cell.second, 9);
    }
    for (int c : {1, 5, 9}) {
        EXPECT_EQ(kindsAt(11, c, 0), std::vector<int>{6});
        EXPECT_EQ(kindsAt(11, c, 1), std::vector<int>{15});
        EXPECT_EQ(kindsAt(11, c, 4), std::vector<int>{5});
        EXPECT_EQ(kindsAt(11, c, 11), std::vector<int>{10});
    }

    // Level 12: the diamond column behind the grey wall with its one gap.
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(kindsAt(12, 0, r), std::vector<int>{6}) << r;
        EXPECT_EQ(kindsAt(12, 1, r), std::vector<int>{r == 5 ? 15 : 9}) << r;
        if (r >= 1 && r <= 8) {
            EXPECT_TRUE(kindsAt(12, 9, r).empty()) << r;
        }
    }
    EXPECT_EQ(kindsAt(12, 4, 6), std::vector<int>{4});
    EXPECT_EQ(kindsAt(12, 4, 7), std::vector<int>{13});
    EXPECT_EQ(kindsAt(12, 8, 7), std::vector<int>{0});

    // Level 13: the empty middle band and the key room.
    for (const auto& [cell, kinds] : grid(level(13)))
        EXPECT_TRUE(cell.second < 4 || cell.second > 7) << cell.first << "," << cell.second;
    for (int r = 9; r <= 11; ++r) EXPECT_EQ(kindsAt(13, 8, r), std::vector<int>{10});
    EXPECT_EQ(kindsAt(13, 10, 9), std::vector<int>{7});
    for (int r = 8; r <= 11; ++r) EXPECT_TRUE(kindsAt(13, 11, r).empty()) << r;

    // Level 14: the diamonds under the special lock, between the greys and the skull wall.
    EXPECT_EQ(kindsAt(14, 1, 6), std::vector<int>{15});
    EXPECT_EQ(kindsAt(14, 1, 8), std::vector<int>{9});
    EXPECT_EQ(kindsAt(14, 0, 10), std::vector<int>{9});
    EXPECT_EQ(kindsAt(14, 2, 9), std::vector<int>{5});
    EXPECT_EQ(kindsAt(14, 4, 9), std::vector<int>{11});
    EXPECT_EQ(kindsAt(14, 9, 5), std::vector<int>{0});
    for (int r = 3; r <= 11; ++r)
        for (int c : {7, 8}) EXPECT_TRUE(kindsAt(14, c, r).empty()) << c << "," << r;

    // Level 15: the arch and its skulls mirror about the line between columns 4 and 5, kinds
    // included; rows 6-9 and columns 0, 9 and 11 stay empty.
    const auto g15 = grid(level(15));
    for (const auto& [cell, kinds] : g15) {
        EXPECT_TRUE(cell.second < 6 || cell.second > 9);
        EXPECT_TRUE(cell.first != 0 && cell.first != 9 && cell.first != 11);
        if (cell.second <= 5 && cell.first <= 8) {
            auto it = g15.find({9 - cell.first, cell.second});
            ASSERT_NE(it, g15.end()) << cell.first << "," << cell.second;
            EXPECT_EQ(it->second, kinds);
        }
    }
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(kindsAt(15, 10, r), std::vector<int>{6});
}

}  // namespace
