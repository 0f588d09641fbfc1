// Levels 24, 25, 27 (grow-in) and 31-38 (fly-in): their figures, their telling entries, the
// entering rhythm each level states and the symmetries of their layouts.
#include "level_test_support.h"

namespace {

using namespace leveltest;

constexpr auto G = EntranceStyle::GrowIn;
constexpr auto F = EntranceStyle::FlyIn;

const std::vector<LevelFigures> kFigures = {
    {24,
     G,
     1,
     4.8,
     24,
     4,
     0,
     597.05,
     1.2,
     64,
     64,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 12},
      {3, 1},
      {4, 1},
      {5, 5},
      {6, 4},
      {7, 1},
      {8, 4},
      {9, 22},
      {10, 2},
      {11, 2},
      {12, 4},
      {14, 4}},
     {}},
    {25,
     G,
     1,
     4.8,
     21,
     2,
     0,
     597.05,
     1.2,
     65,
     65,
     false,
     false,
     {{1, 1}, {3, 1}, {4, 1}, {5, 4}, {6, 2}, {7, 1}, {8, 8}, {9, 28}, {10, 2}, {11, 2}, {12, 5}, {13, 2}, {14, 8}},
     {}},
    {27,
     G,
     1,
     4.85,
     16,
     32,
     0,
     597.05,
     1.2,
     65,
     64,
     false,
     true,
     {{0, 1}, {1, 1}, {2, 4}, {3, 1}, {4, 1}, {5, 12}, {6, 32}, {8, 4}, {9, 1}, {12, 4}, {14, 4}},
     {}},
    {31,
     F,
     3,
     5.45,
     29,
     8,
     1,
     596.05,
     1.2,
     81,
     78,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 11},
      {3, 1},
      {4, 1},
      {5, 5},
      {6, 8},
      {7, 1},
      {8, 6},
      {9, 30},
      {10, 2},
      {11, 1},
      {12, 6},
      {14, 6},
      {15, 1}},
     {}},
    {32,
     F,
     2,
     5.6,
     29,
     7,
     0,
     596.05,
     1.2,
     82,
     81,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 5},
      {3, 1},
      {4, 1},
      {5, 4},
      {6, 7},
      {7, 1},
      {8, 8},
      {9, 29},
      {10, 4},
      {11, 4},
      {12, 8},
      {14, 8}},
     {}},
    {33,
     F,
     2,
     5.55,
     24,
     5,
     0,
     596.05,
     1.2,
     81,
     80,
     false,
     false,
     {{0, 2},
      {1, 1},
      {2, 6},
      {3, 1},
      {4, 1},
      {5, 3},
      {6, 5},
      {7, 1},
      {8, 6},
      {9, 37},
      {10, 1},
      {11, 1},
      {12, 6},
      {13, 4},
      {14, 6}},
     {}},
    {34,
     F,
     2,
     5.45,
     16,
     20,
     0,
     596.05,
     1.2,
     78,
     78,
     false,
     false,
     {{0, 1}, {1, 1}, {2, 4}, {3, 1}, {5, 4}, {6, 20}, {7, 1}, {8, 3}, {9, 30}, {10, 2}, {11, 2}, {14, 9}},
     {}},
    {35,
     F,
     2,
     5.2,
     16,
     16,
     0,
     596.05,
     1.2,
     75,
     73,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 4},
      {3, 1},
      {4, 1},
      {5, 3},
      {6, 16},
      {7, 1},
      {8, 4},
      {9, 31},
      {10, 1},
      {11, 1},
      {12, 3},
      {13, 2},
      {14, 5}},
     {}},
    // Level 36: each grey column of five shares one delay.
    {36,
     F,
     2,
     3.75,
     12,
     4,
     0,
     596.05,
     1.2,
     64,
     44,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 3},
      {3, 1},
      {4, 1},
      {5, 6},
      {6, 4},
      {7, 1},
      {8, 3},
      {9, 25},
      {10, 4},
      {11, 4},
      {12, 3},
      {13, 4},
      {14, 3}},
     {}},
    {37,
     F,
     3,
     4.5,
     22,
     3,
     0,
     596.05,
     1.2,
     60,
     59,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 7},
      {3, 1},
      {4, 1},
      {5, 5},
      {6, 3},
      {7, 1},
      {8, 7},
      {9, 23},
      {10, 1},
      {11, 1},
      {12, 4},
      {14, 4}},
     {}},
    {38,
     F,
     3,
     4.05,
     15,
     6,
     1,
     596.05,
     1.2,
     51,
     50,
     false,
     false,
     {{0, 1},
      {1, 1},
      {2, 6},
      {3, 1},
      {4, 1},
      {5, 4},
      {6, 6},
      {7, 1},
      {8, 3},
      {9, 19},
      {10, 1},
      {12, 3},
      {14, 3},
      {15, 1}},
     {}},
};

LEVEL_FIGURES(Levels24to38b, kFigures);

const std::vector<Telling> kTelling = {
    // Level 24: grey 4,4 slips in at 1.24 s; the locks, listed last, enter before the keys.
    cell(24, 1, 9, 0, 0, 1.2),
    cell(24, 2, 9, 1, 1, 1.25),
    cell(24, 4, 9, 3, 3, 1.35),
    cell(24, 5, 9, 4, 4, 1.24),
    cell(24, 6, 9, 6, 4, 1.45),
    cell(24, 22, 9, 0, 11, 2.25),
    cell(24, 23, 2, 1, 2, 2.3),
    cell(24, 51, 3, 10, 11, 3.7),
    cell(24, 52, 10, 3, 7, 3.85),
    cell(24, 62, 6, 6, 11, 4.35),
    cell(24, 63, 11, 5, 4, 3.75),
    cell(24, 64, 11, 6, 7, 3.8),

    // Level 25: the locks fill the two steps between the purple blocks and the keys.
    cell(25, 1, 9, 0, 6, 1.2),
    cell(25, 16, 9, 9, 2, 1.95),
    cell(25, 49, 12, 3, 11, 3.6),
    cell(25, 50, 10, 9, 11, 3.75),
    cell(25, 58, 7, 9, 7, 4.15),
    cell(25, 63, 6, 4, 9, 4.4),
    cell(25, 64, 11, 10, 6, 3.65),
    cell(25, 65, 11, 1, 6, 3.7),

    // Level 27: the first visible block shares 1.2 s with the hidden grey.
    cell(27, 2, 2, 7, 8, 1.2),
    cell(27, 18, 1, 9, 4, 2.0),
    cell(27, 22, 5, 11, 0, 2.2),
    cell(27, 34, 6, 11, 1, 2.8),
    cell(27, 50, 6, 7, 4, 3.6),
    cell(27, 61, 6, 6, 4, 4.15),
    cell(27, 62, 6, 6, 2, 4.25),
    cell(27, 63, 6, 5, 2, 4.3),
    cell(27, 64, 6, 6, 9, 4.35),
    cell(27, 65, 6, 5, 9, 4.4),

    // Level 31: three pairs share a delay.
    cell(31, 1, 9, 2, 11, 1.2),
    cell(31, 8, 9, 2, 4, 1.55),
    cell(31, 16, 9, 8, 2, 1.95),
    cell(31, 17, 9, 9, 2, 1.55),
    cell(31, 18, 9, 9, 3, 2.0),
    cell(31, 30, 9, 0, 7, 2.6),
    cell(31, 60, 10, 5, 1, 4.1),
    cell(31, 61, 10, 0, 5, 4.15),
    cell(31, 79, 6, 1, 8, 5.05),
    cell(31, 80, 15, 1, 7, 4.15),
    cell(31, 81, 11, 6, 10, 4.1),

    // Level 32: the four locks enter between the last key and the blue switch.
    cell(32, 1, 9, 0, 5, 1.2),
    cell(32, 8, 9, 3, 6, 1.55),
    cell(32, 17, 9, 7, 1, 1.55),
    cell(32, 18, 9, 7, 3, 2.0),
    cell(32, 30, 2, 11, 0, 2.6),
    cell(32, 62, 10, 4, 11, 4.2),
    cell(32, 63, 0, 11, 11, 4.45),
    cell(32, 78, 6, 6, 0, 5.2),
    cell(32, 79, 11, 7, 2, 4.25),
    cell(32, 80, 11, 6, 5, 4.3),
    cell(32, 81, 11, 5, 2, 4.35),
    cell(32, 82, 11, 2, 5, 4.4),

    // Level 33: the lock, listed last, enters between the key and the red switch.
    cell(33, 1, 9, 0, 0, 1.2),
    cell(33, 8, 9, 0, 11, 1.55),
    cell(33, 17, 9, 4, 8, 1.55),
    cell(33, 18, 9, 5, 3, 2.0),
    cell(33, 38, 2, 3, 0, 3.0),
    cell(33, 62, 13, 2, 7, 4.2),
    cell(33, 66, 10, 0, 7, 4.4),
    cell(33, 67, 7, 0, 4, 4.5),
    cell(33, 80, 6, 11, 1, 5.15),
    cell(33, 81, 11, 1, 3, 4.45),

    // Level 34: the locks fill the gap between the second key and the green switch.
    cell(34, 1, 9, 11, 6, 1.2),
    cell(34, 17, 9, 8, 11, 2.0),
    cell(34, 31, 2, 11, 3, 2.7),
    cell(34, 48, 10, 5, 0, 3.55),
    cell(34, 49, 1, 11, 0, 3.7),
    cell(34, 57, 6, 0, 2, 4.1),
    cell(34, 76, 6, 2, 9, 5.05),
    cell(34, 77, 11, 7, 5, 3.6),
    cell(34, 78, 11, 4, 6, 3.65),

    // Level 35: two pairs share a delay; the lock enters between the key and a control switch.
    cell(35, 1, 9, 10, 7, 1.2),
    cell(35, 8, 9, 8, 8, 1.55),
    cell(35, 17, 9, 5, 4, 1.55),
    cell(35, 26, 9, 2, 6, 2.4),
    cell(35, 27, 9, 2, 7, 2.4),
    cell(35, 31, 9, 0, 8, 2.6),
    cell(35, 48, 10, 2, 11, 3.45),
    cell(35, 49, 13, 7, 11, 3.55),
    cell(35, 59, 6, 6, 0, 4.05),
    cell(35, 74, 6, 0, 10, 4.8),
    cell(35, 75, 11, 11, 8, 3.5),

    // Level 36: grey columns of five enter together, then one entry per step.
    cell(36, 1, 9, 8, 7, 1.2),
    cell(36, 5, 9, 8, 11, 1.2),
    cell(36, 25, 9, 0, 11, 1.4),
    cell(36, 26, 2, 1, 8, 1.45),
    cell(36, 41, 10, 9, 10, 2.2),
    cell(36, 42, 13, 10, 0, 2.45),
    cell(36, 60, 6, 1, 11, 3.35),
    cell(36, 61, 11, 7, 7, 2.25),
    cell(36, 62, 11, 5, 7, 2.3),
    cell(36, 63, 11, 3, 7, 2.35),
    cell(36, 64, 11, 1, 7, 2.4),

    // Level 37: the lock enters between the key and the blue switch.
    cell(37, 1, 9, 0, 11, 1.2),
    cell(37, 8, 9, 4, 8, 1.55),
    cell(37, 16, 9, 9, 6, 1.95),
    cell(37, 17, 9, 10, 5, 1.55),
    cell(37, 18, 9, 10, 4, 2.0),
    cell(37, 46, 10, 0, 6, 3.4),
    cell(37, 47, 0, 11, 6, 3.5),
    cell(37, 59, 6, 11, 4, 4.1),
    cell(37, 60, 11, 6, 9, 3.45),

    // Level 38: the special lock enters between the key and the blue switch.
    cell(38, 1, 9, 2, 9, 1.2),
    cell(38, 8, 9, 5, 5, 1.55),
    cell(38, 16, 9, 8, 8, 1.95),
    cell(38, 17, 9, 9, 8, 1.55),
    cell(38, 18, 9, 10, 8, 2.0),
    cell(38, 22, 2, 2, 10, 2.2),
    cell(38, 35, 10, 4, 0, 2.85),
    cell(38, 36, 0, 9, 0, 2.95),
    cell(38, 37, 7, 6, 6, 3.0),
    cell(38, 50, 6, 10, 11, 3.65),
    cell(38, 51, 15, 7, 10, 2.9),
};

TEST(Levels24to38b, TellingEntries) { checkTelling(kTelling); }

// How the delays fill time: every 0.05 s step from the first to the last delay is used once,
// except the steps named here (with how many entries use them) and the delays between steps.
TEST(Levels24to38b, DelaysFillTheStepsAsTheLevelsSay) {
    struct Rhythm {
        int level;
        double first, last;
        std::map<long, int> exceptions;  // hundredths of a second -> entries on that step
        std::vector<long> offStep;       // delays between the steps, in hundredths
    };
    std::map<long, int> fiveEach;
    for (long t = 120; t <= 140; t += 5) fiveEach[t] = 5;
    const std::vector<Rhythm> rhythms = {
        {24, 1.2, 4.35, {{140, 0}}, {124}},
        {25, 1.2, 4.4, {}, {}},
        {27, 1.2, 4.4, {{120, 2}, {420, 0}}, {}},
        {31, 1.2, 5.05, {{155, 2}, {410, 2}, {415, 2}}, {}},
        {32, 1.2, 5.2, {{155, 2}}, {}},
        {33, 1.2, 5.15, {{155, 2}}, {}},
        {34, 1.2, 5.05, {}, {}},
        {35, 1.2, 4.8, {{155, 2}, {240, 2}}, {}},
        {36, 1.2, 3.35, fiveEach, {}},
        {37, 1.2, 4.1, {{155, 2}}, {}},
        {38, 1.2, 3.65, {{155, 2}}, {}},
    };
    for (const auto& r : rhythms) {
        std::map<long, int> expected;
        for (long t = hundredths(r.first); t <= hundredths(r.last); t += 5) {
            auto it = r.exceptions.find(t);
            const int n = it == r.exceptions.end() ? 1 : it->second;
            if (n > 0) expected[t] = n;
        }
        for (long t : r.offStep) ++expected[t];
        std::map<long, int> counted;
        for (const auto& e : level(r.level).entries) ++counted[hundredths(e.delay)];
        EXPECT_EQ(counted, expected) << "level " << r.level;
    }
}

// List order is entering order in steps of 0.05 s, but at the list places named here.
TEST(Levels24to38b, EachEntryEntersAStepAfterTheOneListedBefore) {
    std::vector<int> level36;  // the four other greys of each grey column share its delay
    for (int column = 0; column < 5; ++column)
        for (int k = 2; k <= 5; ++k) level36.push_back(column * 5 + k);
    level36.push_back(42);
    level36.push_back(61);
    const std::map<int, std::vector<int>> breaks = {
        {24, {5, 6, 52, 63}},   {25, {50, 64}},         {27, {2, 62}},          {31, {17, 18, 80, 81}},
        {32, {17, 18, 63, 79}}, {33, {17, 18, 67, 81}}, {34, {49, 77}},         {35, {17, 18, 27, 49, 75}},
        {36, level36},          {37, {17, 18, 47, 60}}, {38, {17, 18, 36, 51}},
    };
    for (const auto& [n, places] : breaks) {
        const auto& entries = level(n).entries;
        std::vector<int> found;
        for (std::size_t i = 1; i < entries.size(); ++i)
            if (hundredths(entries[i].delay) != hundredths(entries[i - 1].delay) + 5)
                found.push_back(static_cast<int>(i) + 1);
        EXPECT_EQ(found, places) << "level " << n;
    }
}

TEST(Levels24to38b, LayoutsKeepTheirSymmetries) {
    auto leftRight = [](int c, int r) { return std::pair{11 - c, r}; };
    auto topBottom = [](int c, int r) { return std::pair{c, 11 - r}; };
    auto halfTurn = [](int c, int r) { return std::pair{11 - c, 11 - r}; };
    // Level 24: the occupied cells both ways; greys, locks, keys and diamonds under a half turn.
    expectOccupiedSymmetric(24, leftRight, ofKinds({}), "left-right");
    expectOccupiedSymmetric(24, topBottom, ofKinds({}), "top-bottom");
    expectSymmetric(24, halfTurn, ofKinds({9, 10, 11, 6}), {}, "half turn");
    // Level 25: walls, locks, pillar, skulls, diamonds and control switches left to right.
    expectSymmetric(25, leftRight, ofKinds({9, 11, 5, 6, 13}), {}, "left-right");
    // Level 27: occupied both ways; left to right every block but the switches faces its kind.
    expectOccupiedSymmetric(27, topBottom, ofKinds({}), "top-bottom");
    expectSymmetric(27, leftRight, ofKinds({2, 5, 6, 8, 12, 14}), {}, "left-right");
    // Level 31: the left stack (yellow over green) mirrors the right one across the channel.
    expectOccupiedSymmetric(31, leftRight, ofKinds({8, 14}), "left-right");
    // Level 34: the skull blocks and the yellow bottom of the centre chamber.
    expectSymmetric(34, leftRight, ofKinds({5}), {}, "left-right");
    expectSymmetric(
        34, leftRight, [](int, int r, int k) { return k == 14 && r >= 9; }, {}, "left-right");
    // Level 35: the mound above its wall and the diamond core.
    expectSymmetric(
        35, leftRight, [](int, int r, int k) { return (k == 9 && r >= 3 && r <= 7) || (k == 6 && r >= 3 && r <= 8); },
        {}, "left-right");
}

// The levels that say how many entries stand in the tenth column.
TEST(Levels24to38b, TenthColumnEntries) {
    for (auto [n, expected] : {std::pair{25, 7}, {27, 4}, {32, 9}}) {
        int inColumn9 = 0;
        for (const auto& e : level(n).entries) {
            if (!e.cell || e.cell->column != 9) continue;
            ++inColumn9;
            EXPECT_DOUBLE_EQ(e.x, *level(n).column9x) << "level " << n;
        }
        EXPECT_EQ(inColumn9, expected) << "level " << n;
    }
}

}  // namespace
