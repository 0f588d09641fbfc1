// Every level file can be won: on the cell model of the field (tests/support/CellModel.h) a
// search over the keys and locks finds an order that opens the way to every colour block and
// every diamond from where the ball starts. Where none exists the test names the level and the
// first dead end the search met. Some levels also hold a wrong order, one that leaves a key
// behind a lock or starts the diamond phase with diamonds still locked away: that is their
// design (Restart recovers), and the table says which.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level_test_support.h"
#include "tests/support/CellModel.h"

namespace {

using orv::test::CellModel;

struct Row {
    int level;
    bool wrongOrder;  // some order of keys and locks leads to a dead end
};

std::vector<Row> table() {
    std::vector<Row> rows;
    for (int n = 1; n <= orv::kLevelCount; ++n) rows.push_back({n, n == 18 || n == 32 || n == 49 || n == 56});
    return rows;
}

class LevelWinnability : public ::testing::TestWithParam<Row> {};

TEST_P(LevelWinnability, AWinningOrderExistsFromTheStart) {
    const Row row = GetParam();
    const CellModel model = CellModel::ofLevel(leveltest::level(row.level));
    const CellModel::Verdict v = model.solve();
    EXPECT_TRUE(v.winnable) << "level " << row.level << " cannot be won: " << v.deadEnd;
    const std::string trap = model.firstTrap();
    if (row.wrongOrder) EXPECT_FALSE(trap.empty()) << "level " << row.level << " no longer holds its wrong order";
    else EXPECT_TRUE(trap.empty()) << "level " << row.level << " has a dead end: " << trap;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelWinnability, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<Row>& p) {
                             return "Level" + std::to_string(p.param.level);
                         });

// Small fields built in place, each showing one rule of the model.
constexpr int kBlueSwitch = 0, kBlue = 2, kSkull = 5, kDiamond = 6, kRedSwitch = 7, kGrey = 9, kKey = 10, kLock = 11,
              kSpecialLock = 15;

// A field walled into rooms: a row of greys across row 5 except where `gate` stands, with the
// ball in the top-right corner cell.
struct Field {
    std::vector<CellModel::Block> blocks;
    CellModel::Counters counters;

    Field& add(int kind, int column, int row) {
        blocks.push_back({kind, column, row});
        if (kind == kBlue) ++counters.colour;
        if (kind == kDiamond) ++counters.diamond;
        if (kind == kSpecialLock) ++counters.slock;
        return *this;
    }
    // Row `row` walled off with greys except at the listed gate columns, which hold `gate`.
    Field& wall(int row, int gate, std::vector<int> gates) {
        for (int c = 0; c < CellModel::kColumns; ++c) {
            bool isGate = false;
            for (int g : gates) isGate = isGate || g == c;
            add(isGate ? gate : kGrey, c, row);
        }
        return *this;
    }
    CellModel model() const {
        CellModel::Ball ball;
        ball.cells = {11};  // (11, 0)
        ball.colourKind = kBlue;
        return CellModel(blocks, ball, counters);
    }
};

// A wall across row 5 with a lock for its gate, the red switch and a blue block above it with
// the ball, the diamond below it.
Field lockedRoom(int keyColumn, int keyRow) {
    Field f;
    f.wall(5, kLock, {3}).add(kRedSwitch, 0, 0).add(kBlue, 8, 2).add(kKey, keyColumn, keyRow).add(kDiamond, 6, 9);
    return f;
}

int indexOf(const CellModel& m, int kind) {
    for (std::size_t i = 0; i < m.blocks().size(); ++i)
        if (m.blocks()[i].kind == kind) return static_cast<int>(i);
    return -1;
}

TEST(CellModelRules, AKeyBehindItsOwnLockIsADeadEndNamedInTheVerdict) {
    const auto v = lockedRoom(5, 9).model().solve();
    EXPECT_FALSE(v.winnable);
    EXPECT_NE(v.deadEnd.find("no key in reach"), std::string::npos) << v.deadEnd;
    EXPECT_NE(v.deadEnd.find("key (5, 9)"), std::string::npos) << v.deadEnd;
}

// The last colour block starts the diamond phase, after which no lock opens: it is kept back
// until the key has opened the lock in front of the diamond.
TEST(CellModelRules, TheLastColourBlockWaitsForTheLockInFrontOfTheDiamonds) {
    const CellModel m = lockedRoom(5, 1).model();
    const auto v = m.solve();
    ASSERT_TRUE(v.winnable) << v.deadEnd;
    ASSERT_EQ(v.order.size(), 2u);
    EXPECT_EQ(m.blocks()[static_cast<std::size_t>(v.order[0])].kind, kKey);
    EXPECT_EQ(m.blocks()[static_cast<std::size_t>(v.order[1])].kind, kLock);
    EXPECT_TRUE(m.winnableAfter(indexOf(m, kKey)));
    EXPECT_FALSE(m.winnableAfter(indexOf(m, kBlue))) << "breaking the blue first locks the diamond away for good";
    EXPECT_FALSE(m.winnableAfter(indexOf(m, kLock))) << "the ball carries no key yet";
}

// Two special locks where the level counts one: either opens the diamond phase; counted as two,
// the one key is not enough.
TEST(CellModelRules, TwoSpecialLocksCountedAsOneNeedOneKey) {
    Field f;
    f.wall(5, kSpecialLock, {3, 8}).add(kRedSwitch, 0, 0).add(kBlue, 6, 2).add(kKey, 5, 1).add(kDiamond, 6, 9);
    f.counters.slock = 1;
    const auto once = f.model().solve();
    EXPECT_TRUE(once.winnable) << once.deadEnd;
    EXPECT_EQ(once.order.size(), 2u);
    f.counters.slock = 2;
    const auto twice = f.model().solve();
    EXPECT_FALSE(twice.winnable);
    EXPECT_NE(twice.deadEnd.find("1 special lock(s)"), std::string::npos) << twice.deadEnd;
}

TEST(CellModelRules, AColourWhoseSwitchIsWalledOffCannotBeBroken) {
    Field f;
    f.wall(5, kSkull, {}).add(kBlueSwitch, 2, 9).add(kBlue, 7, 1).add(kDiamond, 6, 0);
    CellModel::Ball ball;
    ball.cells = {11};
    ball.colourKind = -1;  // a red ball: the blue switch is on the far side of the skulls
    ball.red = true;
    const auto v = CellModel(f.blocks, ball, f.counters).solve();
    EXPECT_FALSE(v.winnable);
    EXPECT_NE(v.deadEnd.find("1 colour block(s)"), std::string::npos) << v.deadEnd;
}

}  // namespace
