// Levels 16-23, 26, 28, 29 and 30: the grow-in levels of world 2, against their figures, their
// telling entries and the layout facts each level states.
#include "level_test_support.h"

namespace {

using namespace leveltest;

constexpr auto G = EntranceStyle::GrowIn;

const std::vector<LevelFigures> kFigures = {
    {16,
     G,
     1,
     4.45,
     20,
     4,
     1,
     596.05,
     1.2,
     55,
     55,
     false,
     false,
     {{0, 1}, {2, 9}, {3, 1}, {4, 1}, {5, 6}, {6, 4}, {7, 2}, {9, 16}, {10, 2}, {12, 2}, {14, 9}, {15, 2}},
     {}},
    {17,
     G,
     1,
     5.45,
     52,
     12,
     0,
     597.05,
     1.2,
     77,
     73,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 13}, {3, 1}, {4, 1}, {5, 4}, {6, 12}, {8, 13}, {9, 1}, {12, 13}, {13, 4}, {14, 13}},
     {}},
    {18,
     G,
     1,
     7.05,
     25,
     2,
     0,
     596.05,
     1.2,
     108,
     108,
     false,
     false,
     {{1, 1}, {3, 1}, {4, 1}, {5, 4}, {6, 2}, {7, 1}, {8, 4}, {9, 63}, {10, 5}, {11, 5}, {12, 17}, {14, 4}},
     {}},
    {19,
     G,
     1,
     7.3,
     60,
     13,
     0,
     596.05,
     1.2,
     112,
     112,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 14},
      {3, 1},
      {4, 1},
      {5, 1},
      {6, 13},
      {7, 1},
      {8, 14},
      {9, 24},
      {10, 4},
      {11, 4},
      {12, 18},
      {13, 1},
      {14, 14}},
     {}},
    {20,
     G,
     1,
     5.5,
     17,
     12,
     2,
     596.05,
     1.2,
     78,
     77,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 10}, {3, 1}, {5, 4}, {6, 12}, {7, 1}, {8, 5}, {9, 37}, {10, 2}, {14, 2}, {15, 2}},
     {{3, 3}}},
    {21,
     G,
     1,
     5.15,
     25,
     4,
     0,
     596.05,
     1.2,
     71,
     71,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 8}, {3, 1}, {5, 10}, {6, 4}, {7, 1}, {8, 8}, {9, 24}, {10, 2}, {11, 2}, {14, 9}},
     {{4, 1}}},
    {22,
     G,
     1,
     4.6,
     17,
     8,
     0,
     596.05,
     1.2,
     60,
     60,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 10}, {3, 1}, {4, 1}, {5, 3}, {6, 8}, {8, 2}, {9, 26}, {12, 3}, {13, 2}, {14, 2}},
     {}},
    {23,
     G,
     1,
     4.1,
     32,
     2,
     0,
     596.05,
     1.2,
     48,
     48,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 8}, {3, 1}, {4, 1}, {5, 4}, {6, 2}, {8, 8}, {9, 4}, {12, 8}, {13, 2}, {14, 8}},
     {}},
    {26,
     G,
     1,
     5.05,
     32,
     8,
     1,
     597.05,
     1.2,
     70,
     69,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 7},
      {3, 1},
      {4, 1},
      {5, 5},
      {6, 8},
      {7, 1},
      {8, 5},
      {9, 16},
      {10, 2},
      {12, 7},
      {14, 13},
      {15, 2}},
     {}},
    {28,
     G,
     1,
     5.25,
     24,
     6,
     0,
     597.05,
     1.2,
     73,
     73,
     false,
     false,
     {{0, 1}, {1, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 6}, {7, 1}, {8, 16}, {9, 34}, {10, 1}, {11, 1}, {12, 4}, {14, 4}},
     {{0, 2}}},
    // Level 29 enters in waves: 75 entries on 38 delays (steps 0-38 without step 8).
    {29,
     G,
     1,
     3.55,
     24,
     4,
     2,
     597.05,
     1.2,
     75,
     38,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 10}, {4, 1}, {5, 8}, {6, 4}, {7, 1}, {8, 4}, {9, 29}, {10, 3}, {11, 1}, {12, 10}, {15, 2}},
     {{2, 9}, {9, 9}}},
    {30,
     G,
     1,
     6.9,
     28,
     4,
     6,
     597.05,
     1.2,
     107,
     106,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 7},
      {3, 1},
      {4, 1},
      {5, 6},
      {6, 4},
      {7, 1},
      {8, 8},
      {9, 52},
      {10, 6},
      {12, 6},
      {14, 7},
      {15, 6}},
     {}},
};

LEVEL_FIGURES(Levels16to30a, kFigures);

// Arguments run level, list place counted from 1, kind, column, row, delay in seconds; a note such
// as "r5 c11" gives the row first, while the code gives the column first. Several groups follow
// entering order instead of list order, so in level 16 places 54 and 55 stand before 42.
const std::vector<Telling> kTelling = {
    // Level 16: the special locks, listed last, enter right after the switches.
    cell(16, 1, 9, 9, 11, 1.2),
    cell(16, 37, 0, 9, 0, 3.0),
    cell(16, 41, 4, 0, 0, 3.2),
    cell(16, 54, 15, 6, 7, 3.25),
    cell(16, 55, 15, 5, 7, 3.3),
    cell(16, 42, 10, 1, 10, 3.35),
    cell(16, 43, 10, 0, 10, 3.4),
    cell(16, 53, 6, 8, 10, 3.9),

    // Level 17: the four control switches enter together.
    cell(17, 2, 2, 8, 7, 1.2),
    cell(17, 9, 2, 8, 8, 1.65),
    cell(17, 10, 2, 9, 6, 1.75),
    cell(17, 54, 13, 9, 8, 4.0),
    cell(17, 55, 13, 2, 8, 4.0),
    cell(17, 56, 13, 2, 3, 4.0),
    cell(17, 57, 13, 9, 3, 4.0),
    cell(17, 58, 0, 11, 11, 4.05),
    cell(17, 66, 6, 7, 7, 4.45),
    cell(17, 77, 6, 7, 6, 5.0),

    // Level 18: the locks, listed last, enter before the skulls and the diamonds.
    cell(18, 1, 9, 0, 0, 1.2),
    cell(18, 88, 14, 4, 9, 5.55),
    cell(18, 89, 7, 11, 0, 5.65),
    cell(18, 97, 10, 10, 10, 6.05),
    cell(18, 104, 11, 1, 5, 6.1),
    cell(18, 108, 11, 8, 10, 6.3),
    cell(18, 98, 5, 2, 8, 6.35),
    cell(18, 102, 6, 2, 0, 6.55),
    cell(18, 103, 6, 1, 10, 6.6),

    // Level 19: no entry at 2.75 s or 5.75 s.
    cell(19, 1, 9, 11, 5, 1.2),
    cell(19, 31, 2, 11, 3, 2.7),
    cell(19, 32, 2, 10, 3, 2.8),
    cell(19, 90, 11, 9, 3, 5.7),
    cell(19, 91, 11, 8, 8, 5.8),
    cell(19, 112, 13, 6, 11, 6.85),

    // Level 20: entry 14 shares 2.85 s with entry 35; r3 c3 holds a grey and a switch.
    cell(20, 1, 9, 0, 6, 1.2),
    cell(20, 13, 9, 10, 3, 1.8),
    cell(20, 14, 9, 6, 3, 2.85),
    cell(20, 15, 9, 10, 4, 1.85),
    cell(20, 34, 9, 3, 3, 2.8),
    cell(20, 35, 9, 4, 3, 2.85),
    cell(20, 41, 2, 8, 9, 3.15),
    cell(20, 42, 2, 9, 9, 3.25),
    cell(20, 54, 8, 11, 5, 3.85),
    cell(20, 57, 3, 3, 3, 4.0),
    cell(20, 78, 6, 1, 5, 5.05),

    // Level 21: two yellows in r1 c4; the locks, listed last, enter after position 49.
    cell(21, 1, 9, 9, 1, 1.2),
    cell(21, 41, 14, 4, 1, 3.2),
    cell(21, 42, 14, 4, 1, 3.25),
    cell(21, 49, 14, 3, 7, 3.6),
    cell(21, 70, 11, 9, 0, 3.65),
    cell(21, 71, 11, 2, 0, 3.7),
    cell(21, 50, 10, 6, 11, 3.75),
    cell(21, 69, 6, 3, 8, 4.7),

    // Level 22: one every 0.05 s in list order.
    cell(22, 1, 9, 11, 5, 1.2),
    cell(22, 48, 13, 10, 4, 3.55),
    cell(22, 49, 13, 6, 7, 3.6),
    cell(22, 59, 6, 9, 0, 4.1),
    cell(22, 60, 6, 11, 0, 4.15),

    // Level 23: one pause of 0.15 s between positions 31 and 32.
    cell(23, 1, 9, 0, 0, 1.2),
    cell(23, 31, 2, 7, 2, 2.7),
    cell(23, 32, 2, 8, 1, 2.85),
    cell(23, 38, 0, 9, 0, 3.15),
    cell(23, 40, 1, 9, 11, 3.25),
    cell(23, 47, 6, 5, 5, 3.6),
    cell(23, 48, 6, 6, 6, 3.65),

    // Level 26: a special lock shares 3.95 s with the skull at r11 c8.
    cell(26, 1, 9, 4, 0, 1.2),
    cell(26, 51, 7, 8, 0, 3.7),
    cell(26, 56, 5, 8, 11, 3.95),
    cell(26, 69, 15, 4, 5, 3.95),
    cell(26, 70, 15, 4, 7, 4.0),
    cell(26, 57, 5, 2, 5, 4.05),
    cell(26, 68, 6, 0, 8, 4.6),

    // Level 28: r2 c0 holds a grey and the yellow switch; the gap at r2 c3 closes late.
    cell(28, 1, 9, 9, 0, 1.2),
    cell(28, 8, 9, 4, 2, 1.55),
    cell(28, 9, 9, 2, 2, 1.6),
    cell(28, 11, 9, 0, 2, 1.7),
    cell(28, 62, 3, 0, 2, 4.25),
    cell(28, 63, 10, 1, 11, 4.3),
    cell(28, 73, 11, 8, 9, 4.35),
    cell(28, 64, 9, 3, 2, 4.4),
    cell(28, 72, 6, 11, 10, 4.8),

    // Level 29: waves; the doubled cells r9 c2 and r9 c9.
    cell(29, 1, 9, 5, 11, 1.2),
    cell(29, 2, 9, 6, 11, 1.2),
    cell(29, 17, 10, 9, 6, 1.65),
    cell(29, 75, 11, 2, 6, 1.65),
    cell(29, 73, 15, 2, 3, 1.8),
    cell(29, 74, 15, 9, 3, 1.8),
    cell(29, 38, 7, 0, 0, 1.95),
    cell(29, 50, 8, 6, 1, 2.55),
    cell(29, 57, 2, 9, 9, 2.75),
    cell(29, 58, 12, 2, 9, 2.75),
    cell(29, 67, 2, 9, 9, 3.0),
    cell(29, 68, 12, 2, 9, 3.0),
    cell(29, 71, 2, 9, 11, 3.1),
    cell(29, 72, 12, 4, 11, 3.1),

    // Level 30: the horseshoe, key and special lock in turn; two skulls share 6.25 s.
    cell(30, 1, 9, 11, 7, 1.2),
    cell(30, 81, 10, 8, 7, 5.2),
    cell(30, 102, 15, 8, 6, 5.25),
    cell(30, 82, 10, 8, 5, 5.3),
    cell(30, 86, 10, 4, 5, 5.7),
    cell(30, 107, 15, 4, 6, 5.75),
    cell(30, 87, 0, 11, 8, 5.8),
    cell(30, 96, 5, 7, 6, 6.25),
    cell(30, 97, 5, 7, 5, 6.25),
    cell(30, 101, 6, 5, 5, 6.45),
};

TEST(Levels16to30a, TellingEntries) { leveltest::checkTelling(kTelling); }

// Level 20's green at r5 c11 is the one block that moves while it grows, from the cell above.
TEST(Levels16to30a, OnlyLevel20HasABlockWithAStartCell) {
    // These are the levels of kFigures, written out again, so a level added to the table has to be
    // added here as well.
    for (int n : {16, 17, 18, 19, 20, 21, 22, 23, 26, 28, 29, 30}) {
        const auto& d = level(n);
        for (std::size_t i = 0; i < d.entries.size(); ++i) {
            const BlockEntry& e = d.entries[i];
            // Index 53 is list place 54, the kind 8 entry in kTelling at column 11, row 5.
            if (n == 20 && i == 53) {
                // A fatal check, because the next line dereferences the optional.
                ASSERT_TRUE(e.fromCell);
                EXPECT_EQ(*e.fromCell, (Cell{11, 4}));
                ASSERT_TRUE(e.start);
                EXPECT_EQ(*e.start, (orv::Point{728.4, 221.5}));
                // The optional itself is compared, so an entry without a cell fails the check
                // instead of being dereferenced.
                EXPECT_EQ(e.cell, (Cell{11, 5}));
            } else {
                EXPECT_FALSE(e.fromCell) << "level " << n << " entry " << i + 1;
                EXPECT_FALSE(e.start) << "level " << n << " entry " << i + 1;
            }
        }
    }
}

// Levels whose list order is also their entering order: strictly rising, or never falling.
TEST(Levels16to30a, ListOrderIsEnteringOrderWhereTheLevelSaysSo) {
    // With strict set, two entries may not share a delay. Level 17 needs the looser form because
    // its places 54 to 57 all start at 4.0 s. Only the direction is tested, not the step size, so
    // level 23 passes with its 0.15 s pause.
    struct Order {
        int level;
        bool strict;
    };
    for (Order o : {Order{17, false}, Order{19, true}, Order{22, true}, Order{23, true}}) {
        const auto& d = level(o.level);
        // Starts at the second entry, since each one is compared with its predecessor.
        for (std::size_t i = 1; i < d.entries.size(); ++i) {
            if (o.strict)
                EXPECT_GT(d.entries[i].delay, d.entries[i - 1].delay) << "level " << o.level << " entry " << i + 1;
            else EXPECT_GE(d.entries[i].delay, d.entries[i - 1].delay) << "level " << o.level << " entry " << i + 1;
        }
    }
}

// Level 30 uses every 0.05 s step from 1.2 s to 6.45 s; level 29 every step to 3.1 s but 1.6 s.
TEST(Levels16to30a, DelayStepsUsed) {
    // Turns a delay into its step number, so 1.2 s is 0 and 6.45 s is 105. Rounding is needed
    // because 0.05 has no exact binary form and the quotient can land just beside a whole number.
    // The set merges shared delays, which is how the 107 entries of level 30 give 106 steps.
    auto steps = [](const LevelDefinition& d) {
        std::set<long> s;
        for (const auto& e : d.entries) s.insert(std::lround((e.delay - 1.2) / 0.05));
        return s;
    };
    std::set<long> all30;
    for (long s = 0; s <= 105; ++s) all30.insert(s);
    EXPECT_EQ(steps(level(30)), all30);
    std::set<long> all29;
    // Step 8 is 1.2 + 8 * 0.05 = 1.6 s. Leaving it out of 0 to 38 makes 38 steps, the number of
    // distinct delays in the level 29 row of kFigures.
    for (long s = 0; s <= 38; ++s)
        if (s != 8) all29.insert(s);
    EXPECT_EQ(steps(level(29)), all29);
}

// A cell's kinds come back as a list, so comparing with this one demands a single grey and nothing
// else in the cell.
const std::vector<int> kGrey = {9};

TEST(Levels16to30a, Level16GreyFrameWithTwoGates) {
    const KindGrid g = grid(16);
    // The two gates are the special locks at places 54 and 55 of kTelling.
    for (int c = 2; c <= 9; ++c) EXPECT_EQ(kindsAt(g, c, 7), (c == 5 || c == 6) ? std::vector<int>{15} : kGrey) << c;
    // Begins at row 7, so the corners are read twice. Top and sides together make 6 + 8 = 14 of
    // the level's 16 greys; the other two are not pinned here.
    for (int r = 7; r <= 11; ++r) {
        EXPECT_EQ(kindsAt(g, 2, r), kGrey) << r;
        EXPECT_EQ(kindsAt(g, 9, r), kGrey) << r;
    }
    for (int r = 0; r <= 11; ++r) {
        EXPECT_TRUE(kindsAt(g, 10, r).empty()) << r;
        EXPECT_TRUE(kindsAt(g, 11, r).empty()) << r;
    }
}

// Only occupancy is compared, because facing cells may differ in kind: in level 23, column 9 holds
// kind 0 in row 0 and kind 1 in row 11. Columns and rows run from 0 to 11, so 11 - c and 11 - r
// give the mirror cell; a block at column 8, row 7 needs partners at column 3, row 7 and column 8,
// row 4.
TEST(Levels16to30a, Levels17And23AreMirrorSymmetric) {
    for (int n : {17, 23}) {
        const KindGrid g = grid(n);
        for (const auto& [cr, kinds] : g) {
            auto [c, r] = cr;
            EXPECT_TRUE(g.count({11 - c, r})) << "level " << n << " " << c << "," << r;
            EXPECT_TRUE(g.count({c, 11 - r})) << "level " << n << " " << c << "," << r;
        }
    }
}

TEST(Levels16to30a, Level19FillsRowsZeroToEight) {
    const KindGrid g = grid(19);
    int below = 0;
    for (const auto& [cr, kinds] : g) {
        EXPECT_EQ(kinds.size(), 1u);
        if (cr.second > 8) ++below;
    }
    // The loop above sees only occupied cells, so this one is what catches a hole in the nine full
    // rows.
    for (int r = 0; r <= 8; ++r)
        for (int c = 0; c <= 11; ++c) EXPECT_EQ(kindsAt(g, c, r).size(), 1u) << c << "," << r;
    // Nine rows of twelve make 108 cells, and these four bring the total to the 112 entries in
    // kFigures.
    EXPECT_EQ(below, 4);
    EXPECT_EQ(kindsAt(g, 6, 11), std::vector<int>{13});
}

// Two sides of nine cells plus the six between them in row 9 make 24, the level's whole count of
// greys, so none can stand outside the U.
TEST(Levels16to30a, Level21GreyU) {
    const KindGrid g = grid(21);
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(kindsAt(g, 2, r), kGrey) << r;
        EXPECT_EQ(kindsAt(g, 9, r), kGrey) << r;
    }
    for (int c = 2; c <= 9; ++c) EXPECT_EQ(kindsAt(g, c, 9), kGrey) << c;
    EXPECT_EQ(kindsAt(g, 4, 1), (std::vector<int>{14, 14}));
}

TEST(Levels16to30a, Level26WallWithTwoGates) {
    const KindGrid g = grid(26);
    // The gates are places 69 and 70 of kTelling, both listed after the wall's first grey yet part
    // of the same column.
    for (int r = 0; r <= 11; ++r) EXPECT_EQ(kindsAt(g, 4, r), (r == 5 || r == 7) ? std::vector<int>{15} : kGrey) << r;
    for (int c = 0; c <= 3; ++c) EXPECT_EQ(kindsAt(g, c, 11), kGrey) << c;
}

TEST(Levels16to30a, Level28SwitchOverGreyAndTheLock) {
    const KindGrid g = grid(28);
    // The order within the list matters: the grey is place 11 and the switch place 62, so swapping
    // them in the level fails this check.
    EXPECT_EQ(kindsAt(g, 0, 2), (std::vector<int>{9, 3}));
    EXPECT_EQ(kindsAt(g, 8, 9), std::vector<int>{11});
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(kindsAt(g, 9, r), kGrey) << r;
}

TEST(Levels16to30a, Level29CrossingsHoldTwoOfTheirColour) {
    const KindGrid g = grid(29);
    // The two blocks of each crossing enter 0.25 s apart, at 2.75 s and 3.0 s: places 58 and 68
    // here, 57 and 67 for the cell below.
    EXPECT_EQ(kindsAt(g, 2, 9), (std::vector<int>{12, 12}));
    EXPECT_EQ(kindsAt(g, 9, 9), (std::vector<int>{2, 2}));
    // Row 6 is full with one block per column, including the key at column 9 and the lock at
    // column 2.
    for (int c = 0; c <= 11; ++c) EXPECT_EQ(kindsAt(g, c, 6).size(), 1u) << c;
}

TEST(Levels16to30a, Level30FillsItsRingsButThreeCells) {
    const KindGrid g = grid(30);
    for (int r = 0; r <= 11; ++r) {
        for (int c = 0; c <= 11; ++c) {
            const bool open = (c == 10 && (r == 8 || r == 9)) || (c == 11 && r == 9);
            // Rows 0 to 9 by columns 1 to 11 give 110 cells, and the three open ones leave 107,
            // the level's entry count.
            const bool filled = r <= 9 && c >= 1 && !open;
            // Checking the exact size over the whole grid rules out doubled cells as well as
            // blocks outside the rings.
            EXPECT_EQ(kindsAt(g, c, r).size(), filled ? 1u : 0u) << c << "," << r;
        }
    }
}

}  // namespace
