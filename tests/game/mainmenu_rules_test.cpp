// The main menu's fixed rules: the level grid's hit rectangles, the level of a cell, the unlock
// rules of the cells and the world cards, and the settings labels.

#include <gtest/gtest.h>

#include "game/screens/menu/mainMenu.h"

namespace orv {
namespace {

// A point and the cell expected there, numbered from 1; 0 stands for a point that hits no cell.
struct HitCase {
    double x, y;
    int cell;
};

TEST(MainMenuGrid, HitRectanglesGiveTheirCells) {
    // Centres step by 110 in x and 120 in y, five cells to a row, so (399, 246) is column 3 of row
    // 2: 5 + 3 = 8. The edges don't follow that even step: x = 146.1 hits cell 6, while cell 1
    // starts only past 148.5. Borders are exclusive: x = 225.9 is still cell 1, 226 is not.
    const HitCase cases[] = {
        // cell centres, one per cell
        {179, 126, 1},
        {289, 126, 2},
        {399, 126, 3},
        {509, 126, 4},
        {619, 126, 5},
        {179, 246, 6},
        {289, 246, 7},
        {399, 246, 8},
        {509, 246, 9},
        {619, 246, 10},
        {179, 366, 11},
        {289, 366, 12},
        {399, 366, 13},
        {509, 366, 14},
        {619, 366, 15},
        // the rectangles lie right of and below the centres
        {225.9, 184.9, 1},
        {668.9, 425.9, 15},
        {148.6, 87.1, 1},
        {146.1, 207.1, 6},
        // borders are outside
        {226, 126, 0},
        {148.5, 126, 0},
        {179, 87, 0},
        {179, 185, 0},
        {671, 126, 0},
        {229, 246, 0},
        {228, 366, 0},
        {587, 366, 0},
        // between the rectangles
        {240, 126, 0},
        {179, 195, 0},
        {179, 316, 0},
        {455, 246, 0},
        // the back button and the titles are outside every rectangle
        {40, 452, 0},
        {384, 42, 0},
    };
    for (const HitCase& c : cases) EXPECT_EQ(mainMenu::cellAt(c.x, c.y), c.cell) << "at (" << c.x << ", " << c.y << ")";
}

// Levels run on across worlds, 15 to a world: (world - 1) * 15 + cell, so world 3, cell 8 is 30 +
// 8 = 38.
TEST(MainMenuGrid, CellOfAWorldIsItsLevel) {
    struct Case {
        int world, cell, level;
    };
    const Case cases[] = {{1, 1, 1}, {1, 15, 15}, {2, 1, 16}, {3, 1, 31}, {3, 8, 38}, {4, 15, 60}};
    for (const Case& c : cases) EXPECT_EQ(mainMenu::levelOf(c.world, c.cell), c.level);
}

TEST(MainMenuGrid, CellsOpenByTheHighestLevelReached) {
    struct Case {
        int world, cell;
        double thelevel;
        bool open;
    };
    // A cell opens once thelevel reaches the cell's own level: world 2, cell 1 is level 16, closed
    // at 15 and open at 16. Level 1 is the exception, open even at 0; the last row shows that this
    // doesn't extend to the first cell of a later world.
    const Case cases[] = {
        {1, 1, 0, true},    {1, 1, 1, true},    {1, 2, 0, false},  {1, 2, 1, false},  {1, 2, 2, true},
        {1, 14, 14, true},  {1, 15, 14, false}, {1, 15, 15, true}, {2, 1, 15, false}, {2, 1, 16, true},
        {2, 2, 16, false},  {2, 15, 30, true},  {3, 8, 37, false}, {3, 8, 38, true},  {4, 1, 46, true},
        {4, 15, 59, false}, {4, 15, 60, true},  {4, 15, 61, true}, {2, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainMenu::cellOpen(c.world, c.cell, c.thelevel), c.open)
            << "world " << c.world << " cell " << c.cell << " thelevel " << c.thelevel;
}

TEST(MainMenuWorldCards, CardsOpenByTheHighestWorld) {
    struct Case {
        double theworld;
        bool open[5];
    };
    // Card k opens when theworld is at least k. Card 1 stays open for zero and negative values,
    // and card 5 stays closed even at 5 and 9.
    const Case cases[] = {
        {-3, {true, false, false, false, false}}, {0, {true, false, false, false, false}},
        {1, {true, false, false, false, false}},  {2, {true, true, false, false, false}},
        {3, {true, true, true, false, false}},    {4, {true, true, true, true, false}},
        {5, {true, true, true, true, false}},     {9, {true, true, true, true, false}},
    };
    // Cards count from 1 but the array from 0, hence k - 1.
    for (const Case& c : cases)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(mainMenu::cardOpen(k, c.theworld), c.open[k - 1]) << "theworld " << c.theworld << " card " << k;
}

// A stored 0 means the setting is on, so the label offers to turn it off. Other values give no
// label; 0.5 checks that a fraction isn't truncated to 0.
TEST(MainMenuSettings, LabelNamesTheActionOfATap) {
    EXPECT_EQ(mainMenu::toggleLabel(0), "Turn Off");
    EXPECT_EQ(mainMenu::toggleLabel(1), "Turn On");
    EXPECT_FALSE(mainMenu::toggleLabel(2).has_value());
    EXPECT_FALSE(mainMenu::toggleLabel(-1).has_value());
    EXPECT_FALSE(mainMenu::toggleLabel(0.5).has_value());
}

}  // namespace
}  // namespace orv
