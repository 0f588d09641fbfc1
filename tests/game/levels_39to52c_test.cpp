// Levels 39-45, 47-49, 51 and 52 (fly-in): their figures, their telling entries, the entering
// rhythm each level states and the mirror symmetry of levels 43 and 48.
#include "level_test_support.h"

namespace {

using namespace leveltest;

constexpr auto F = EntranceStyle::FlyIn;

const std::vector<LevelFigures> kFigures = {
    {39,
     F,
     3,
     5.15,
     34,
     9,
     1,
     596.05,
     1.2,
     71,
     70,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 11},
      {3, 1},
      {4, 1},
      {5, 3},
      {6, 9},
      {7, 1},
      {8, 9},
      {9, 18},
      {10, 1},
      {12, 6},
      {14, 8},
      {15, 1}},
     {}},
    {40,
     F,
     3,
     5.95,
     21,
     4,
     0,
     596.05,
     1.2,
     88,
     88,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 8}, {4, 1}, {5, 6}, {6, 4}, {7, 1}, {8, 5}, {9, 49}, {10, 2}, {11, 2}, {12, 8}},
     {}},
    {41,
     F,
     3,
     6.05,
     33,
     6,
     0,
     596.05,
     1.2,
     87,
     87,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 12},
      {3, 1},
      {4, 1},
      {5, 3},
      {6, 6},
      {7, 2},
      {8, 5},
      {9, 35},
      {10, 2},
      {11, 2},
      {12, 11},
      {14, 5}},
     {}},
    {42,
     F,
     3,
     4.85,
     56,
     4,
     0,
     596.05,
     1.2,
     67,
     66,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 14}, {3, 1}, {4, 1}, {5, 2}, {6, 4}, {8, 12}, {9, 1}, {12, 18}, {14, 12}},
     {}},
    {43,
     F,
     3,
     4.05,
     30,
     8,
     0,
     596.05,
     1.2,
     51,
     50,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 5}, {3, 1}, {4, 1}, {5, 8}, {6, 8}, {8, 10}, {9, 1}, {12, 5}, {14, 10}},
     {}},
    {44,
     F,
     3,
     6.45,
     40,
     6,
     1,
     596.05,
     1.2,
     98,
     98,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 11},
      {3, 1},
      {4, 1},
      {5, 4},
      {6, 6},
      {7, 1},
      {8, 9},
      {9, 35},
      {10, 4},
      {11, 3},
      {12, 5},
      {14, 15},
      {15, 1}},
     {}},
    // Level 45 lands its last block 0.5 s before "finish".
    {45,
     F,
     3,
     4.85,
     24,
     14,
     1,
     596.05,
     1.2,
     64,
     64,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 7},
      {3, 1},
      {4, 1},
      {5, 4},
      {6, 14},
      {7, 1},
      {8, 7},
      {9, 13},
      {10, 2},
      {11, 1},
      {12, 5},
      {14, 5},
      {15, 1}},
     {}},
    {47,
     F,
     3,
     4.25,
     24,
     6,
     0,
     596.05,
     1.2,
     54,
     54,
     false,
     false,
     {{0, 1}, {2, 6}, {3, 1}, {4, 1}, {5, 5}, {6, 6}, {9, 16}, {12, 9}, {14, 9}},
     {}},
    // Level 48: 111 entries on 20 delays.
    {48,
     F,
     3,
     2.55,
     20,
     2,
     0,
     596.05,
     1.2,
     111,
     20,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 4}, {3, 1}, {4, 1}, {5, 84}, {6, 2}, {8, 6}, {9, 1}, {12, 4}, {14, 6}},
     {}},
    {49,
     F,
     3,
     5.4,
     12,
     10,
     1,
     596.05,
     1.2,
     79,
     77,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 3},
      {3, 1},
      {4, 1},
      {5, 5},
      {6, 10},
      {7, 1},
      {8, 3},
      {9, 43},
      {10, 2},
      {11, 1},
      {12, 3},
      {14, 3},
      {15, 1}},
     {}},
    {51,
     F,
     3,
     4.5,
     14,
     2,
     0,
     596.05,
     1.2,
     59,
     59,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 4}, {3, 1}, {4, 1}, {5, 24}, {6, 2}, {7, 1}, {8, 4}, {9, 13}, {10, 1}, {12, 2}, {14, 4}},
     {}},
    {52,
     F,
     3,
     6.25,
     27,
     5,
     0,
     596.05,
     1.2,
     94,
     94,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 7}, {3, 1}, {4, 1}, {5, 8}, {6, 5}, {8, 11}, {9, 50}, {12, 4}, {14, 5}},
     {}},
};

LEVEL_FIGURES(Levels39to52c, kFigures);

const std::vector<Telling> kTelling = {
    // Level 39: two greys and the special lock enter out of their list turn.
    cell(39, 1, 9, 11, 6, 1.2),
    cell(39, 2, 9, 10, 9, 1.25),
    cell(39, 17, 9, 0, 8, 1.55),
    cell(39, 8, 9, 9, 11, 1.55),
    cell(39, 53, 10, 0, 0, 3.75),
    cell(39, 54, 0, 11, 0, 3.95),
    cell(39, 70, 15, 10, 6, 3.85),
    cell(39, 71, 6, 11, 9, 4.75),

    // Level 40: the locks, listed last, enter between the keys and the red switch.
    cell(40, 1, 9, 9, 0, 1.2),
    cell(40, 73, 7, 11, 4, 4.9),
    cell(40, 71, 10, 10, 6, 4.7),
    cell(40, 87, 11, 3, 10, 4.8),
    cell(40, 88, 11, 2, 6, 4.85),
    cell(40, 86, 6, 4, 5, 5.55),

    // Level 41: two empty steps before the last three diamonds.
    cell(41, 1, 9, 1, 4, 1.2),
    cell(41, 35, 9, 11, 7, 2.9),
    cell(41, 86, 11, 0, 7, 4.7),
    cell(41, 87, 11, 11, 4, 4.75),
    cell(41, 83, 6, 1, 3, 5.55),
    cell(41, 85, 6, 11, 9, 5.65),

    // Level 42: the spiral runs from its inner end to its outer end.
    cell(42, 2, 2, 4, 6, 1.2),
    cell(42, 57, 12, 6, 9, 3.95),
    cell(42, 58, 0, 11, 0, 4.0),
    cell(42, 67, 6, 6, 6, 4.45),

    cell(43, 2, 2, 11, 1, 1.2),
    cell(43, 9, 12, 2, 3, 1.55),
    cell(43, 32, 0, 5, 11, 2.7),
    cell(43, 51, 6, 5, 7, 3.65),

    // Level 44: the locks and the special lock, listed after the diamonds, enter before the
    // switches.
    cell(44, 1, 9, 1, 7, 1.2),
    cell(44, 79, 10, 10, 11, 5.1),
    cell(44, 95, 11, 9, 2, 5.15),
    cell(44, 98, 15, 0, 7, 5.3),
    cell(44, 80, 0, 10, 6, 5.35),
    cell(44, 94, 6, 1, 11, 6.05),

    cell(45, 1, 9, 1, 1, 1.2),
    cell(45, 5, 9, 6, 5, 1.4),
    cell(45, 63, 11, 5, 5, 3.15),
    cell(45, 64, 15, 6, 9, 3.2),
    cell(45, 62, 6, 7, 11, 4.35),
    cell(45, 40, 3, 0, 0, 3.25),

    cell(47, 1, 9, 0, 0, 1.2),
    cell(47, 42, 3, 6, 0, 3.25),
    cell(47, 43, 4, 10, 3, 3.3),
    cell(47, 44, 5, 2, 0, 3.35),
    cell(47, 54, 6, 11, 11, 3.85),

    cell(48, 2, 14, 5, 1, 1.2),
    cell(48, 3, 14, 6, 1, 1.2),
    cell(48, 22, 1, 3, 1, 1.7),
    cell(48, 25, 6, 8, 6, 1.75),
    cell(48, 28, 5, 0, 0, 1.85),
    cell(48, 111, 5, 8, 11, 2.15),

    // Level 49: the lock and the special lock share their delays with two switches.
    cell(49, 1, 9, 11, 0, 1.2),
    cell(49, 57, 10, 4, 2, 4.0),
    cell(49, 78, 11, 1, 6, 4.1),
    cell(49, 59, 3, 5, 10, 4.1),
    cell(49, 79, 15, 7, 2, 4.15),
    cell(49, 60, 7, 3, 0, 4.15),
    cell(49, 77, 6, 9, 4, 5.0),

    cell(51, 1, 9, 0, 3, 1.2),
    cell(51, 28, 10, 8, 6, 2.55),
    cell(51, 34, 5, 0, 0, 2.85),
    cell(51, 46, 5, 0, 11, 3.45),
    cell(51, 59, 6, 0, 7, 4.1),

    cell(52, 1, 9, 0, 0, 1.2),
    cell(52, 50, 9, 10, 10, 3.65),
    cell(52, 56, 2, 0, 2, 3.95),
    cell(52, 79, 1, 2, 4, 5.1),
    cell(52, 81, 4, 9, 11, 5.2),
    cell(52, 94, 6, 0, 11, 5.85),
};

TEST(Levels39to52c, TellingEntries) { checkTelling(kTelling); }

// How the delays run down the list: the entries listed out of their turn are left out, and each
// remaining entry enters 0.05 s after the one before it except at the named steps.
struct Rhythm {
    int level;
    std::set<int> late;          // list places (1-based) of the entries listed out of turn
    std::map<int, double> step;  // list place -> its step from the entry before it
};

const std::vector<Rhythm> kRhythm = {
    {39, {17, 70}, {{54, 0.2}}},
    {40, {87, 88}, {{73, 0.15}}},
    {41, {86, 87}, {{71, 0.2}, {83, 0.15}}},
    {42, {}, {{2, 0}}},
    {43, {}, {{2, 0}}},
    {44, {95, 96, 97, 98}, {{80, 0.25}}},
    {45, {63, 64}, {{40, 0.15}}},
    {47, {}, {}},
    {49, {78, 79}, {}},
    {51, {}, {}},
    {52, {}, {}},
};

TEST(Levels39to52c, DelaysFollowTheListOrderAsEachLevelSays) {
    for (const Rhythm& r : kRhythm) {
        const LevelDefinition* d = shipped().find(r.level);
        ASSERT_NE(d, nullptr) << "level " << r.level;
        double previous = -1;
        for (std::size_t i = 0; i < d->entries.size(); ++i) {
            const int place = static_cast<int>(i) + 1;
            if (r.late.count(place)) continue;
            const double delay = d->entries[i].delay;
            if (previous >= 0) {
                auto it = r.step.find(place);
                const double step = it == r.step.end() ? 0.05 : it->second;
                EXPECT_NEAR(delay - previous, step, 1e-9) << "level " << r.level << " place " << place;
            }
            previous = delay;
        }
    }
}

// The entries listed out of turn fill the gaps the list leaves: no delay from 1.2 s to the
// largest is missing, apart from the ones the level leaves empty.
TEST(Levels39to52c, LateEntriesFillTheGapsOfTheList) {
    struct Gaps {
        int level;
        std::set<long> empty;  // hundredths of a second that no entry uses
    };
    for (const Gaps& g :
         std::vector<Gaps>{{39, {380, 390}}, {40, {}}, {41, {480, 545, 550}}, {44, {}}, {45, {}}, {49, {}}}) {
        const LevelDefinition* d = shipped().find(g.level);
        ASSERT_NE(d, nullptr);
        std::set<long> used;
        for (const auto& e : d->entries) used.insert(hundredths(e.delay));
        const long last = hundredths(d->largestDelay());
        for (long t = 120; t <= last; t += 5) {
            EXPECT_EQ(used.count(t) == 0, g.empty.count(t) == 1) << "level " << g.level << " delay " << t / 100.0;
        }
    }
}

// Level 48 enters in groups: the strip pair by pair, then the switches and diamonds in pairs,
// then the skulls twelve at a time; delays never fall in list order.
TEST(Levels39to52c, Level48EntersInGroups) {
    const LevelDefinition* d = shipped().find(48);
    ASSERT_NE(d, nullptr);
    std::vector<int> groups;
    double previous = -1;
    for (const auto& e : d->entries) {
        if (previous >= 0 && near(e.delay, previous)) {
            ++groups.back();
            continue;
        }
        if (previous >= 0) {
            EXPECT_NEAR(e.delay - previous, 0.05, 1e-9);
        }
        groups.push_back(1);
        previous = e.delay;
    }
    const std::vector<int> expected = {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 12, 12, 12, 12, 12, 12, 12};
    EXPECT_EQ(groups, expected);
}

// Level 43 mirrors about the centre line with the colours exchanged; level 48 mirrors in shape
// and in every kind but the switches.
TEST(Levels39to52c, MirroredLayouts) {
    auto swapped43 = [](int k) {
        switch (k) {
            case 2: return 12;
            case 12: return 2;
            case 8: return 14;
            case 14: return 8;
            case 0: return 4;
            case 4: return 0;
            case 1: return 3;
            case 3: return 1;
            default: return k;
        }
    };
    auto isSwitch = [](int k) { return k == 0 || k == 1 || k == 3 || k == 4; };
    for (int level : {43, 48}) {
        const auto kinds = layout(level);
        for (const auto& [c, k] : kinds) {
            auto it = kinds.find({11 - c.first, c.second});
            ASSERT_NE(it, kinds.end()) << "level " << level << " cell " << c.first << "," << c.second;
            if (level == 43) {
                EXPECT_EQ(it->second, swapped43(k)) << "cell " << c.first << "," << c.second;
            } else if (!isSwitch(k)) {
                EXPECT_EQ(it->second, k) << "cell " << c.first << "," << c.second;
            }
        }
    }
}

// A few placements the layouts state beyond the telling entries.
TEST(Levels39to52c, LayoutDetails) {
    using K = std::vector<int>;
    // Level 39: the pit's only gate is the special lock; the empty column 2.
    EXPECT_EQ(kindsAt(39, 9, 6), K{9});
    EXPECT_EQ(kindsAt(39, 11, 6), K{9});
    for (int r = 0; r < 12; ++r) EXPECT_TRUE(kindsAt(39, 2, r).empty()) << "row " << r;
    // Level 40: row 6 closes the field from c0 to c9.
    const K row6 = {9, 12, 11, 9, 9, 9, 9, 8, 8, 9};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(kindsAt(40, c, 6), K{row6[static_cast<std::size_t>(c)]});
    // Level 41: rows 4 and 7 full from wall to wall, the band between empty.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(kindsAt(41, c, 4).size(), 1u) << "column " << c;
        EXPECT_EQ(kindsAt(41, c, 7).size(), 1u) << "column " << c;
        EXPECT_TRUE(kindsAt(41, c, 5).empty() && kindsAt(41, c, 6).empty()) << "column " << c;
    }
    // Level 42: the spiral's runs: blue, green, yellow, purple of 5, then 9, 7, 7, 13.
    {
        const auto& e = shipped().find(42)->entries;
        const std::vector<std::pair<int, int>> runs = {{2, 5}, {8, 5}, {14, 5}, {12, 5},
                                                       {2, 9}, {8, 7}, {14, 7}, {12, 13}};
        std::size_t i = 1;
        for (auto [kind, n] : runs) {
            for (int j = 0; j < n; ++j, ++i) EXPECT_EQ(static_cast<int>(e[i].kind), kind) << i;
        }
        // Each colour block of the spiral touches the one before it.
        for (std::size_t k = 2; k <= 56; ++k) {
            const auto a = *e[k - 1].cell, b = *e[k].cell;
            EXPECT_EQ(std::abs(a.column - b.column) + std::abs(a.row - b.row), 1) << k;
        }
    }
    // Level 44: the pit of diamonds behind the special lock at c0 r7.
    EXPECT_EQ(kindsAt(44, 0, 7), K{15});
    for (auto [c, r] : {std::pair{0, 8}, {0, 9}, {0, 10}, {0, 11}, {1, 10}, {1, 11}}) {
        EXPECT_EQ(kindsAt(44, c, r), K{6});
    }
    // Level 45: the lock at the point of the V, the special lock in the pit's roof.
    EXPECT_EQ(kindsAt(45, 5, 5), K{11});
    EXPECT_EQ(kindsAt(45, 5, 9), K{9});
    // Level 47: columns 5-8 empty from row 1 to row 10.
    for (int c = 5; c <= 8; ++c) {
        for (int r = 1; r <= 10; ++r) EXPECT_TRUE(kindsAt(47, c, r).empty()) << c << "," << r;
    }
    // Level 48: columns 4 and 7 empty inside the frame.
    for (int r = 1; r <= 10; ++r) {
        EXPECT_TRUE(kindsAt(48, 4, r).empty() && kindsAt(48, 7, r).empty()) << "row " << r;
    }
    // Level 49: the corridor along the right edge holds only the blue switch.
    for (int r = 1; r < 12; ++r) EXPECT_EQ(kindsAt(49, 11, r), r == 1 ? K{0} : K{}) << "row " << r;
    // Level 51: skulls along the top and bottom rows.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(kindsAt(51, c, 0), K{5});
        EXPECT_EQ(kindsAt(51, c, 11), K{5});
    }
    // Level 52: the lane down the right edge is empty.
    for (int r = 0; r < 12; ++r) EXPECT_TRUE(kindsAt(52, 11, r).empty()) << "row " << r;
}

}  // namespace
