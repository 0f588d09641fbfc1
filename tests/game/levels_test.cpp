// The shipped level files against the figures each level's design gives: parameters, counts per
// kind, the placing rules every level keeps, and a few exact placements per level.
#include "level_test_support.h"

namespace {

using namespace leveltest;

// Levels 1-8.
const std::vector<LevelFigures> kFigures = {
    {1,
     EntranceStyle::SlideIn,
     1,
     3.65,
     28,
     4,
     0,
     597.05,
     1.2,
     40,
     40,
     true,
     false,
     {{0, 1}, {1, 1}, {2, 7}, {3, 1}, {4, 1}, {5, 2}, {6, 4}, {8, 7}, {9, 2}, {12, 7}, {14, 7}},
     {}},
    {2,
     EntranceStyle::SlideIn,
     1,
     4.95,
     40,
     4,
     0,
     std::nullopt,
     1.4,
     64,
     63,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 12}, {3, 1}, {4, 1}, {5, 10}, {6, 4}, {8, 16}, {9, 6}, {12, 4}, {14, 8}},
     {}},
    {3,
     EntranceStyle::SlideIn,
     1,
     4.25,
     36,
     6,
     0,
     596.05,
     1.2,
     56,
     55,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 8}, {3, 1}, {4, 1}, {5, 4}, {6, 6}, {8, 4}, {9, 6}, {12, 12}, {14, 12}},
     {}},
    {4,
     EntranceStyle::SlideIn,
     1,
     4.70,
     30,
     4,
     0,
     596.05,
     1.2,
     62,
     62,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 7}, {3, 1}, {4, 1}, {5, 2}, {6, 4}, {8, 8}, {9, 22}, {12, 7}, {14, 8}},
     {}},
    {5,
     EntranceStyle::SlideIn,
     1,
     3.05,
     32,
     4,
     0,
     597.05,
     1.2,
     88,
     29,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 8},
      {3, 1},
      {4, 1},
      {5, 8},
      {6, 4},
      {7, 1},
      {8, 8},
      {9, 31},
      {10, 4},
      {11, 4},
      {12, 8},
      {14, 8}},
     {{11, 1}, {11, 2}, {11, 9}}},
    {6,
     EntranceStyle::SlideIn,
     1,
     4.00,
     36,
     4,
     0,
     std::nullopt,
     1.2,
     49,
     48,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 12}, {3, 1}, {4, 1}, {5, 4}, {6, 4}, {8, 8}, {9, 1}, {12, 8}, {14, 8}},
     {}},
    {7,
     EntranceStyle::SlideIn,
     1,
     5.00,
     14,
     4,
     1,
     597.05,
     1.2,
     66,
     66,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 9}, {5, 2}, {6, 4}, {7, 1}, {8, 5}, {9, 39}, {10, 1}, {13, 2}, {15, 1}},
     {}},
    {8,
     EntranceStyle::SlideIn,
     1,
     6.80,
     26,
     10,
     1,
     597.05,
     1.2,
     106,
     99,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 18}, {5, 5}, {6, 10}, {7, 1}, {8, 8}, {9, 58}, {10, 2}, {11, 1}, {15, 1}},
     {{10, 5}, {1, 7}, {0, 9}, {0, 11}}},
};

// The same rows serve the TEST_P cases below as their parameter and the lookup in figuresOf, so a
// level's expected values are written once.
LEVEL_FIGURES(Levels01to08, kFigures);

// Linear search by level number. The first row that matches wins, and a level without a row gives
// nullptr, which EveryShippedLevelHasItsFigures turns into a failure.
const LevelFigures* figuresOf(int level) {
    for (const auto& f : figureRegistry())
        if (f.level == level) return &f;
    return nullptr;
}

// Each load error becomes a failure of its own, so one run lists them all. The presence check is
// needed as well, because the LevelRules loops over shipped().levels visit just the files that
// loaded and would pass over a missing level in silence.
TEST(LevelFiles, EveryShippedFileLoadsWithoutFault) {
    for (const auto& e : shipped().errors) ADD_FAILURE() << e.text();
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(shipped().has(n)) << "level " << n;
}

// The check runs from file to figures: a level file added without a row would get no parameterised
// case, and nothing else here would notice.
TEST(LevelFiles, EveryShippedLevelHasItsFigures) {
    for (const auto& [n, def] : shipped().levels)
        EXPECT_NE(figuresOf(n), nullptr) << "level " << n << " has no row in the figures table";
}

TEST_P(LevelFile, ParameterRow) {
    const auto& f = GetParam();
    const auto& d = def();
    EXPECT_EQ(d.levelnumber, f.level);
    EXPECT_EQ(d.entrance, f.entrance);
    EXPECT_EQ(d.startscale, f.startscale);
    EXPECT_DOUBLE_EQ(d.finishdelay, f.finishdelay);
    EXPECT_EQ(d.colourblocks, f.colour);
    EXPECT_EQ(d.diamondblocks, f.diamond);
    EXPECT_EQ(d.slockblocks, f.slock);
    // Where the row says std::nullopt, as for levels 2 and 6, the definition must hold no value
    // either. Any other row needs exactly the same number.
    EXPECT_EQ(d.column9x, f.column9x);
    EXPECT_DOUBLE_EQ(d.firstDelay(), f.firstDelay);
    EXPECT_EQ(static_cast<int>(d.entries.size()), f.entries);
    EXPECT_EQ(d.tutorialgate, f.tutorialgate);
    // Three levels alone expect a raise: 16 gives 2, 31 gives 3 and 46 gives 4. Every other level,
    // so each of 1 to 8, must have 0.
    const int raise = f.level == 16 ? 2 : f.level == 31 ? 3 : f.level == 46 ? 4 : 0;
    EXPECT_EQ(d.worldraise, raise);
    // Delays are compared as whole hundredths, so tiny differences between doubles do not count as
    // separate delays: 1.2 becomes 120 and 1.25 becomes 125. Level 5 has 88 entries but just 29
    // distinct delays, since many of its blocks enter together.
    std::set<long> delays;
    for (const auto& e : d.entries) delays.insert(std::lround(e.delay * 100));
    EXPECT_EQ(static_cast<int>(delays.size()), f.distinctDelays);
}

TEST_P(LevelFile, CountsPerKind) {
    const auto& f = GetParam();
    std::map<int, int> counted;
    for (const auto& e : def().entries) ++counted[static_cast<int>(e.kind)];
    // Map equality compares the keys too, so a kind missing from the row must not occur in the
    // level at all, and a row must not list a kind with count 0.
    EXPECT_EQ(counted, f.kinds);
}

TEST_P(LevelFile, FirstEntryIsGreyOrHidden) {
    const auto& d = def();
    const BlockEntry& first = d.entries.front();
    EXPECT_EQ(first.kind, BlockKind::Grey);
    EXPECT_EQ(first.hidden, GetParam().hiddenFirst);
    // A hidden first block is placed by its centre, which depends on the level number and not on a
    // grid cell. Of levels 1 to 8, level 6 alone expects one.
    if (first.hidden) {
        EXPECT_DOUBLE_EQ(first.delay, 1.2);
        orv::Point c = orv::hiddenGreyCentre(d.levelnumber);
        EXPECT_DOUBLE_EQ(first.centreX(), c.x);
        EXPECT_DOUBLE_EQ(first.centreY(), c.y);
    }
    // Starts at 1 because entry 0 was judged above; no later entry may be hidden.
    for (std::size_t i = 1; i < d.entries.size(); ++i) EXPECT_FALSE(d.entries[i].hidden) << i;
}

TEST_P(LevelFile, OnlyTheNamedCellsHoldTwoBlocks) {
    std::map<std::pair<int, int>, int> byCell;
    // Entries placed by raw coordinates have no cell and are left out, so a block that merely
    // overlaps a cell does not count as sharing it.
    for (const auto& e : def().entries)
        if (e.cell) ++byCell[{e.cell->column, e.cell->row}];
    std::set<std::pair<int, int>> shared;
    for (const auto& [cell, n] : byCell) {
        // Two blocks are the most a cell may hold, even a cell named in sharedCells. In level 5,
        // places 1 and 2 both stand at column 11, row 1.
        EXPECT_LE(n, 2);
        if (n > 1) shared.insert(cell);
    }
    // Both sides become sets, so the order in which a row lists its shared cells does not matter.
    std::set<std::pair<int, int>> expected;
    for (const auto& c : GetParam().sharedCells) expected.insert({c.column, c.row});
    EXPECT_EQ(shared, expected);
}

TEST_P(LevelFile, BallStartIsTheTableRow) {
    // Being static, the table is read once per test process, on the first level that gets here,
    // and reused for the others.
    static const orv::BallStartTable table = orv::loadBallStarts(std::string(ORV_LEVELS_DIR) + "/ballstart.json");
    const auto& d = def();
    auto it = table.rows.find(d.levelnumber);
    // Must be an ASSERT: the iterator is dereferenced right after, and end() has no row behind it.
    ASSERT_NE(it, table.rows.end());
    EXPECT_EQ(d.ball, it->second.ball);
    EXPECT_EQ(d.skullballs, it->second.skullballs);
    if (d.levelnumber <= 18) {
        EXPECT_EQ(d.ball, (orv::BallStart{745.95, 275, 745.95, 275}));
    }
}

// The rules every level keeps, checked over every file present.
double finishOffset(int level) {
    // The named levels override the default, which changes after level 30: level 30 gets 0.45 and
    // level 31 gets 0.4. Level 25 would fall under 0.45 if it were not listed.
    switch (level) {
        case 1:
        case 25: return 0.4;
        case 3: return 0.35;
        case 16: return 0.55;
        case 45: return 0.5;
        default: return level <= 30 ? 0.45 : 0.4;
    }
}

// Worked through for level 1: its last block enters at 3.25, the offset is 0.4, and the finish
// delay is 3.65. For level 8 it is 6.35 + 0.45 = 6.80. The tolerance absorbs the rounding of the
// sum.
TEST(LevelRules, FinishDelayIsLargestDelayPlusTheLevelsOffset) {
    for (const auto& [n, d] : shipped().levels)
        EXPECT_NEAR(d.finishdelay, d.largestDelay() + finishOffset(n), 1e-9) << "level " << n;
}

TEST(LevelRules, DelaysAreStepsOfAFiftieth) {
    for (const auto& [n, d] : shipped().levels) {
        for (std::size_t i = 0; i < d.entries.size(); ++i) {
            // A delay must be a whole multiple of 0.05: 2.25 gives 45 steps. The quotient is
            // compared with its rounded value within 1e-6 because 0.05 has no exact binary form.
            double steps = d.entries[i].delay / 0.05;
            // The one exception let through: 1.24 is 24.8 steps, and it is accepted in level 24
            // alone.
            if (n == 24 && near(d.entries[i].delay, 1.24)) continue;
            EXPECT_NEAR(steps, std::round(steps), 1e-6) << "level " << n << " entry " << i;
        }
        const double first = n == 2 ? 1.4 : 1.2;
        EXPECT_DOUBLE_EQ(d.firstDelay(), first) << "level " << n;
    }
}

TEST(LevelRules, NoBlockOffTheGrid) {
    for (const auto& [n, d] : shipped().levels) {
        for (std::size_t i = 0; i < d.entries.size(); ++i) {
            const auto& e = d.entries[i];
            // A hidden block takes its centre from hiddenGreyCentre, so the grid limits do not
            // apply to it.
            if (e.hidden) continue;
            SCOPED_TRACE("level " + std::to_string(n) + " entry " + std::to_string(i));
            EXPECT_GE(e.x, orv::kColumnX[0] - 1e-9);
            EXPECT_LE(e.x, orv::kColumnX[11] + 1e-9);
            EXPECT_GE(e.y, orv::kRowY[0] - 1e-9);
            EXPECT_LE(e.y, orv::kRowY[11] + 1e-9);
            // Blocks without a cell need only lie within the outer columns and rows. A block with
            // a cell must match that cell's corner exactly, worked out with this level's own
            // column9x.
            if (e.cell) {
                auto tl = orv::cellTopLeft(*e.cell, d.column9x);
                // tl is dereferenced next, so an empty result has to stop here; the ASSERT ends
                // the whole test, and later entries and levels go unchecked in that run.
                ASSERT_TRUE(tl);
                EXPECT_EQ(e.x, tl->x);
                EXPECT_EQ(e.y, tl->y);
            }
        }
    }
}

TEST(LevelRules, CountsAreTheEntriesOfTheirKinds) {
    for (const auto& [n, d] : shipped().levels) {
        int colour = 0, diamond = 0, slock = 0;
        for (const auto& e : d.entries) {
            if (e.hidden) continue;
            // The comparisons add as 0 or 1. In the figures for levels 1 to 8, kinds 2, 8, 12 and
            // 14 make up the colour count: level 1 has 7 of each, which gives 28.
            colour += orv::isColourBlock(e.kind);
            diamond += e.kind == BlockKind::Diamond;
            slock += e.kind == BlockKind::SpecialLock;
        }
        EXPECT_EQ(d.colourblocks, colour) << "level " << n;
        EXPECT_EQ(d.diamondblocks, diamond) << "level " << n;
        // Levels 16 and 26 must state 1 whatever their entries add up to; the others must state
        // the number of special locks they list.
        EXPECT_EQ(d.slockblocks, (n == 16 || n == 26) ? 1 : slock) << "level " << n;
    }
}

// Levels whose list order is their entering order.
TEST(LevelRules, ListOrderIsEnteringOrderWhereTheLevelSaysSo) {
    for (int n : {4, 8}) {
        const LevelDefinition* d = shipped().find(n);
        ASSERT_NE(d, nullptr);
        for (std::size_t i = 1; i < d->entries.size(); ++i) {
            // Level 4 needs strictly rising delays, which fits its 62 entries with 62 distinct
            // delays. Level 8 allows ties: its places 7 and 8 both enter at 1.5.
            if (n == 4) EXPECT_GT(d->entries[i].delay, d->entries[i - 1].delay) << "level 4 entry " << i;
            else EXPECT_GE(d->entries[i].delay, d->entries[i - 1].delay) << "level 8 entry " << i;
        }
    }
}

// The numbers in a cell row are level, list place, kind, column, row and delay; an at row has x
// and y in place of column and row. Places count from 1, so level 8's 106 is its last entry, and a
// 0 names no place in the list.
const std::vector<Telling> kTelling = {
    cell(1, 1, 9, 5, 11, 3.2),          cell(1, 37, 6, 2, 3, 1.2),      cell(1, 0, 14, 1, 4, 1.4),
    at(1, 0, 12, 137.35, 316.15, 2.25), cell(1, 0, 8, 10, 9, 2.85),     cell(1, 31, 1, 9, 9, 3.05),
    cell(1, 2, 9, 6, 11, 3.25),

    cell(2, 1, 9, 0, 11, 3.75),         cell(2, 50, 4, 3, 9, 1.4),      cell(2, 0, 2, 3, 8, 1.45),
    cell(2, 0, 8, 4, 8, 2.6),           cell(2, 0, 12, 6, 4, 3.6),      cell(2, 0, 6, 6, 5, 3.6),
    cell(2, 0, 5, 10, 11, 4.5),

    cell(3, 1, 9, 0, 1, 1.4),           cell(3, 47, 5, 0, 0, 1.2),      cell(3, 0, 12, 6, 3, 2.05),
    cell(3, 30, 12, 5, 3, 2.05),        cell(3, 0, 2, 9, 4, 2.35),      cell(3, 0, 2, 8, 4, 2.4),
    cell(3, 0, 6, 5, 5, 2.45),          cell(3, 0, 5, 11, 11, 3.9),

    cell(4, 1, 9, 11, 0, 1.2),          cell(4, 22, 9, 3, 0, 2.25),     cell(4, 0, 2, 8, 4, 2.35),
    cell(4, 0, 14, 9, 3, 3.05),         cell(4, 0, 5, 4, 0, 4),         cell(4, 0, 5, 3, 11, 4.05),
    cell(4, 62, 6, 3, 6, 4.25),

    cell(5, 1, 9, 11, 1, 1.4),          cell(5, 2, 9, 11, 1, 1.4),      cell(5, 34, 5, 11, 0, 1.2),
    cell(5, 85, 11, 9, 3, 1.6),         at(5, 0, 7, 371.25, 95.3, 2.1), cell(5, 0, 10, 6, 10, 2.15),
    cell(5, 0, 14, 3, 10, 2.05),        cell(5, 0, 9, 0, 2, 2.55),      at(5, 0, 12, 137.25, 128.85, 2.6),
    cell(5, 5, 9, 11, 2, 1.45),         cell(5, 8, 9, 11, 2, 1.45),     cell(5, 6, 9, 11, 9, 1.45),
    cell(5, 7, 9, 11, 9, 1.45),

    cell(6, 46, 5, 11, 0, 1.2),         cell(6, 38, 4, 11, 1, 1.4),     cell(6, 2, 8, 11, 2, 1.6),
    cell(6, 0, 2, 6, 9, 3.35),          cell(6, 0, 6, 6, 6, 3.55),

    cell(7, 1, 9, 5, 10, 1.2),          cell(7, 0, 9, 1, 7, 1.65),      at(7, 0, 8, 202.95, 379.95, 3.6),
    at(7, 0, 5, 280.6, 253.05, 3.75),   cell(7, 66, 15, 6, 7, 4.15),    cell(7, 0, 13, 8, 11, 4.4),
    cell(7, 0, 10, 5, 11, 4.55),

    cell(8, 1, 9, 11, 0, 1.2),          cell(8, 7, 9, 10, 5, 1.5),      cell(8, 8, 9, 10, 5, 1.5),
    cell(8, 0, 9, 0, 11, 3.25),         cell(8, 63, 0, 11, 1, 4.3),     cell(8, 79, 2, 1, 5, 5.3),
    cell(8, 93, 6, 8, 4, 5.95),         cell(8, 94, 6, 9, 0, 5.95),     cell(8, 106, 15, 7, 2, 6.35),
};

TEST(LevelRules, TellingEntries) { checkTelling(kTelling); }

// How many blocks enter before a listed entry: (level, list place 1-based, blocks before it).
TEST(LevelRules, FirstEntriesEnterWhereTheLevelsSay) {
    struct Rank {
        int level, place, before;
    };
    for (const Rank& r : std::vector<Rank>{
             {1, 1, 38}, {1, 2, 39}, {2, 1, 48}, {3, 1, 4}, {4, 1, 0}, {5, 1, 8}, {5, 85, 24}, {7, 1, 0}}) {
        const LevelDefinition* d = shipped().find(r.level);
        ASSERT_NE(d, nullptr);
        // The places are 1-based and the vector is 0-based, hence the minus one.
        const double t = d->entries[static_cast<std::size_t>(r.place - 1)].delay;
        int before = 0;
        // Only strictly earlier blocks count; those entering at the same moment do not. Level 1's
        // place 2, at 3.25, has 39 of the 40 blocks before it and so enters last.
        for (const auto& e : d->entries) before += e.delay < t - 1e-9;
        EXPECT_EQ(before, r.before) << "level " << r.level << " place " << r.place;
    }
}

// A few placements the layouts state beyond the telling entries.
TEST(LevelRules, LayoutDetails) {
    const auto& set = shipped();
    // Level 1: each switch right below its group's diamond.
    EXPECT_EQ(kindsAt(1, 2, 4), std::vector<int>{3});
    // Comparing with the full list pins the kind and also that nothing else stands in the cell.
    EXPECT_EQ(kindsAt(1, 9, 4), std::vector<int>{0});
    EXPECT_EQ(kindsAt(1, 2, 9), std::vector<int>{4});
    EXPECT_EQ(kindsAt(1, 9, 9), std::vector<int>{1});
    EXPECT_EQ(kindsAt(1, 2, 7), std::vector<int>{});  // its purple stands 0.1 point off the cell
    // Level 2: a switch at each corner of the centre structure.
    EXPECT_EQ(kindsAt(2, 3, 2), std::vector<int>{3});
    EXPECT_EQ(kindsAt(2, 8, 2), std::vector<int>{1});
    EXPECT_EQ(kindsAt(2, 3, 9), std::vector<int>{4});
    EXPECT_EQ(kindsAt(2, 8, 9), std::vector<int>{0});
    // Level 4: the wall of column 8, rows 4-7.
    EXPECT_EQ(kindsAt(4, 8, 4), std::vector<int>{2});
    EXPECT_EQ(kindsAt(4, 8, 5), std::vector<int>{8});
    EXPECT_EQ(kindsAt(4, 8, 6), std::vector<int>{14});
    EXPECT_EQ(kindsAt(4, 8, 7), std::vector<int>{12});
    // Level 5: the locks and the colour switches of the wall rows.
    for (auto [c, r] : {std::pair{2, 3}, {9, 3}, {2, 8}, {9, 8}}) EXPECT_EQ(kindsAt(5, c, r), std::vector<int>{11});
    EXPECT_EQ(kindsAt(5, 4, 3), std::vector<int>{4});
    EXPECT_EQ(kindsAt(5, 7, 3), std::vector<int>{1});
    EXPECT_EQ(kindsAt(5, 4, 8), std::vector<int>{3});
    EXPECT_EQ(kindsAt(5, 7, 8), std::vector<int>{0});
    // Level 6: no block in columns 2 and 9; level 2 none in column 9.
    for (int level : {2, 6})
        for (const auto& e : set.find(level)->entries)
            if (e.cell) {
                // Column 9 is barred in both levels, column 2 in level 6 alone: a block in column
                // 2 passes for level 2 and fails for level 6.
                EXPECT_TRUE(e.cell->column != 9 && (level == 2 || e.cell->column != 2));
            }
    // Level 7: under the floor, row 11 from the left.
    EXPECT_EQ(kindsAt(7, 1, 11), std::vector<int>{2});
    EXPECT_EQ(kindsAt(7, 3, 11), std::vector<int>{13});
    EXPECT_EQ(kindsAt(7, 6, 11), std::vector<int>{7});
    EXPECT_EQ(kindsAt(7, 10, 11), std::vector<int>{2});
    // Level 8: the diamond room's left wall and the green box's middle row.
    EXPECT_EQ(kindsAt(8, 7, 0), std::vector<int>{5});
    EXPECT_EQ(kindsAt(8, 7, 4), std::vector<int>{5});
    EXPECT_EQ(kindsAt(8, 4, 2), std::vector<int>{10});
    EXPECT_EQ(kindsAt(8, 5, 2), std::vector<int>{11});
    EXPECT_EQ(kindsAt(8, 6, 2), std::vector<int>{10});
    // Starts at row 2 because rows 0 and 1 of column 11 do hold blocks, places 1 and 63 of the
    // telling entries.
    for (int r = 2; r <= 11; ++r) EXPECT_TRUE(kindsAt(8, 11, r).empty()) << "row " << r;
}

TEST(BallStartTable, HoldsEveryLevel) {
    const auto table = orv::loadBallStarts(std::string(ORV_LEVELS_DIR) + "/ballstart.json");
    EXPECT_TRUE(table.errors.empty());
    ASSERT_EQ(table.rows.size(), 61u);
    // With 61 distinct keys in order, a first key of 1 and a last key of 61 leave no gap, so every
    // level from 1 to 61 has a row.
    EXPECT_EQ(table.rows.begin()->first, 1);
    EXPECT_EQ(table.rows.rbegin()->first, 61);
    // The rows that differ from the plain start.
    EXPECT_EQ(table.rows.at(22).ball, (orv::BallStart{747, 380, 747.95, 380}));
    EXPECT_EQ(table.rows.at(29).ball, (orv::BallStart{747, 200, 745.95, 200}));
    // The size is asserted before indexing, since reading element 0 of an empty vector would be
    // undefined; the same holds for rows 49 and 60 below.
    ASSERT_EQ(table.rows.at(31).skullballs.size(), 1u);
    EXPECT_FALSE(table.rows.at(31).skullballs[0].usedestroyed);
    ASSERT_EQ(table.rows.at(49).skullballs.size(), 2u);
    EXPECT_EQ(table.rows.at(49).skullballs[1], (orv::SkullBallStart{2, 620.55, 196.4, 620.55, 190.4, true}));
    ASSERT_EQ(table.rows.at(60).skullballs.size(), 2u);
    EXPECT_EQ(table.rows.at(60).skullballs[1].x, 29.5);
}

}  // namespace

namespace {

TEST(LevelRules, OnlyLevelNineCountsItsKeys) {
    // Elsewhere the value must be absent, so a stated 0 would fail too. The 1 is wrapped in
    // std::optional<int> because a plain int and std::nullopt share no common type for the
    // conditional.
    for (const auto& [n, d] : leveltest::shipped().levels)
        EXPECT_EQ(d.keynumber, n == 9 ? std::optional<int>(1) : std::nullopt) << "level " << n;
}

}  // namespace
