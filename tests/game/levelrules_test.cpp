// The rules of particular levels in the whole game: level 9's key count, the cells that hold two
// blocks (levels 20, 21, 28, 29), the two special locks counted as one (levels 16, 26) and the
// one save of a level start that also opens a world (levels 16, 31, 46). Each case boots the
// game, starts its level by its id and taps Play; where a rule is about one contact, the test
// puts the ball where that contact happens and steps one frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "game/Savegame.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/CellModel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

constexpr int kSpecialLock = 15, kDiamond = 6;

class LevelRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.runUntilLoaded()); }

    // Level n started by its id with the progress of a player who has just won the level
    // before; returns once its level-start panel is up.
    bool startLevel(int n) {
        progressBefore(n);
        h.clearMessages();
        h.send("level" + std::to_string(n));
        return h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 15);
    }

    // Play, once the level-start panel has come to rest; returns once the ball is in play.
    bool play() {
        eng::Button* b = h.game().ingamemenu->levelstartBtn();
        double lastX = -1, lastY = -1;
        int still = 0;
        if (!h.stepUntil(
                [&] {
                    still = b->x() == lastX && b->y() == lastY ? still + 1 : 0;
                    lastX = b->x(), lastY = b->y();
                    return road::takesTouches(b) && still >= 3;
                },
                30 * 5))
            return false;
        road::tapOn(h, b);
        return h.stepUntil([] { return test::run().gamerunning == 1; }, 30 * 5);
    }

    // The blocks on the field standing in a cell, in list order.
    static std::vector<block*> at(int column, int row) {
        std::vector<block*> out;
        for (block* b : test::run().blocks) {
            const eng::Rect r = b->boundsInStage();
            if (r.width < 1) continue;
            if (std::abs(r.x - kColumnX[static_cast<std::size_t>(column)]) < 2 &&
                std::abs(r.y - kRowY[static_cast<std::size_t>(row)]) < 1)
                out.push_back(b);
        }
        return out;
    }
    static std::vector<block*> ofKind(int kind) {
        std::vector<block*> out;
        for (block* b : test::run().blocks)
            if (b->currentFrame == kind && b->width() > 1) out.push_back(b);
        return out;
    }
    static bool standing(const block* b) {
        for (block* o : test::run().blocks)
            if (o == b && o->width() > 1) return true;
        return false;
    }

    // The ball at (x, y) showing `frame`, moving down (3) or up (-3).
    void ballAt(double x, double y, int frame, double step) {
        eng::MovieClip* ball = pieces().ball_mc.get();
        ball->setPosition(x, y);
        ball->setCurrentFrame(frame);
        h.game().screenInGame->yDirection = step;
    }
    // The ball one point above the middle of a block, falling onto it.
    void dropOnto(const block* b, int frame) {
        const eng::Rect r = b->boundsInStage();
        ballAt(r.x + r.width / 2 - 9.35, r.y - 18.7 - 1, frame, 3);
    }
    // The ball one point below the middle of a block, rising into it.
    void riseInto(const block* b, int frame) {
        const eng::Rect r = b->boundsInStage();
        ballAt(r.x + r.width / 2 - 9.35, r.y + r.height + 1, frame, -3);
    }
    // The ball put to meet block b in the next frame from a side where its neighbour cell is
    // empty: falling onto it, rising into it, or overlapping its left or right edge.
    bool meet(const block* b, int frame) {
        const eng::Rect r = b->boundsInStage();
        const int c = CellModel::columnAt(r.x + r.width / 2), row = CellModel::rowAt(r.y + r.height / 2);
        auto empty = [](int col, int rw) { return col >= 0 && col < 12 && rw >= 0 && rw < 12 && at(col, rw).empty(); };
        if (empty(c, row - 1)) dropOnto(b, frame);
        else if (empty(c, row + 1)) riseInto(b, frame);
        else if (empty(c + 1, row)) ballAt(r.x + r.width - 2, r.y + 6, frame, 3);
        else if (empty(c - 1, row)) ballAt(r.x - 18.7 + 2, r.y + 6, frame, 3);
        else return false;
        return true;
    }

    GameHarness h{{.collect = false}};
};

// ---- level 9's key count ----

TEST_F(LevelRules, LevelNinesKeyCountFallsWithTheKeyAndARetrySetsItAgain) {
    ASSERT_TRUE(startLevel(9));
    EXPECT_EQ(test::run().keynumber, 1);
    Autopilot pilot(h, {.seed = 1});
    ASSERT_TRUE(h.stepUntil(
        [&] {
            pilot.decide();
            return test::run().key == 1;
        },
        30 * 120))
        << "the key was not taken";
    EXPECT_EQ(test::run().keynumber, 0);
    h.clearMessages();
    ASSERT_TRUE(pilot.retry());
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 15));
    EXPECT_EQ(test::run().keynumber, 1);
}

// ---- two blocks on one cell ----

struct SharedCell {
    int level, column, row;
    int frame;           // the ball's look as it falls onto the cell
    int colourBroken;    // colour blocks broken by the one contact
    int frameAfter;      // the ball's look after it
    int clearFrom = -1;  // the cells of the column from this row down to the cell are broken
                         // first, each from above (a key by the red ball), to make way
};

void PrintTo(const SharedCell& c, std::ostream* os) {
    *os << "level " << c.level << " (" << c.column << ", " << c.row << ")";
}

class TwoBlocksOnACell : public LevelRules, public ::testing::WithParamInterface<SharedCell> {};

// Both blocks of the cell are met in the one contact of one frame, the later listed first: two
// colour blocks both break and both count; a switch over a grey recolours the ball, and both stay.
TEST_P(TwoBlocksOnACell, BothAreMetInOneContact) {
    const SharedCell c = GetParam();
    ASSERT_TRUE(startLevel(c.level));
    ASSERT_TRUE(play());
    for (int r = c.clearFrom; r >= 0 && r < c.row; ++r)
        for (block* b : at(c.column, r)) {
            dropOnto(b, b->currentFrame == static_cast<int>(BlockKind::Key) ? BallFrame::Red : c.frame);
            h.step(3);
            ASSERT_FALSE(standing(b)) << "the way down column " << c.column << " at row " << r;
        }
    const std::vector<block*> both = at(c.column, c.row);
    ASSERT_EQ(both.size(), 2u) << "level " << c.level;
    const double colours = test::run().colourblocknumber, bounces = Savegame().bouncetime();
    dropOnto(both[1], c.frame);
    h.step();
    EXPECT_EQ(test::run().colourblocknumber, colours - c.colourBroken);
    EXPECT_EQ(Savegame().bouncetime(), bounces + 2) << "each block of the cell is a contact";
    EXPECT_EQ(pieces().ball_mc->currentFrame(), c.frameAfter);
    EXPECT_LT(h.game().screenInGame->yDirection, 0) << "the ball leaves the cell upwards";
    for (const block* b : both) EXPECT_EQ(standing(b), c.colourBroken == 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, TwoBlocksOnACell,
                         ::testing::Values(SharedCell{20, 3, 3, BallFrame::Blue, 0, BallFrame::Yellow},
                                           SharedCell{21, 4, 1, BallFrame::Yellow, 2, BallFrame::Yellow},
                                           SharedCell{28, 0, 2, BallFrame::Blue, 0, BallFrame::Yellow},
                                           SharedCell{29, 2, 9, BallFrame::Purple, 2, BallFrame::Purple},
                                           SharedCell{29, 9, 9, BallFrame::Blue, 2, BallFrame::Blue, 6}),
                         [](const ::testing::TestParamInfo<SharedCell>& p) {
                             return "Level" + std::to_string(p.param.level) + "Cell" + std::to_string(p.param.column) +
                                    "_" + std::to_string(p.param.row);
                         });

// ---- two special locks counted as one ----

class SpecialLocksCountedAsOne : public LevelRules, public ::testing::WithParamInterface<int> {
protected:
    // The red ball carrying a key meets special lock b from its open side.
    void open(const block* b) {
        test::run().key = 1;
        ASSERT_TRUE(meet(b, BallFrame::Red));
        h.step();
    }
    static bool diamondBall() { return pieces().ball_mc->currentFrame() == BallFrame::Diamond; }
};

TEST_P(SpecialLocksCountedAsOne, OneOpensTheDiamondPhaseAndTheSecondDoesNoHarm) {
    ASSERT_TRUE(startLevel(GetParam()));
    Savegame().set_Speciallockblocktut(1);  // the card was seen: nothing halts play
    ASSERT_TRUE(play());
    std::vector<block*> locks = ofKind(kSpecialLock);
    ASSERT_EQ(locks.size(), 2u);
    ASSERT_EQ(test::run().slockblocknumber, 1);

    // the colour blocks gone, both locks standing: no diamond phase
    const double colours = test::run().colourblocknumber;
    test::run().colourblocknumber = 0;
    h.step(5);
    EXPECT_EQ(test::run().slockblocknumber, 1);
    EXPECT_FALSE(diamondBall());
    test::run().colourblocknumber = colours;

    // one opened: the count is 0
    open(locks[0]);
    EXPECT_EQ(test::run().slockblocknumber, 0);
    EXPECT_EQ(test::run().key, 0);
    h.seconds(1);
    // the other opened too, before the last colour block: -1
    open(locks[1]);
    EXPECT_EQ(test::run().slockblocknumber, -1);
    h.seconds(1);
    // the last colour block gone: the diamond phase, and a diamond breaks
    test::run().colourblocknumber = 0;
    h.step(5);
    EXPECT_TRUE(diamondBall());
    const double diamonds = test::run().diamondblocknumber;
    std::vector<block*> gems = ofKind(kDiamond);
    ASSERT_FALSE(gems.empty());
    ASSERT_TRUE(meet(gems.back(), BallFrame::Diamond));
    h.step();
    EXPECT_EQ(test::run().diamondblocknumber, diamonds - 1);
}

// With only one of the two opened, the diamond phase begins while the other still stands.
TEST_P(SpecialLocksCountedAsOne, TheDiamondBallComesWhileTheOtherLockStands) {
    ASSERT_TRUE(startLevel(GetParam()));
    Savegame().set_Speciallockblocktut(1);
    ASSERT_TRUE(play());
    std::vector<block*> locks = ofKind(kSpecialLock);
    ASSERT_EQ(locks.size(), 2u);
    test::run().colourblocknumber = 0;
    open(locks[1]);
    h.step(5);
    EXPECT_EQ(test::run().slockblocknumber, 0);
    EXPECT_TRUE(diamondBall());
    EXPECT_TRUE(standing(locks[0]));
}

INSTANTIATE_TEST_SUITE_P(Levels, SpecialLocksCountedAsOne, ::testing::Values(16, 26),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

// ---- the diamonds wait for the special lock ----

class DiamondsWaitForTheSpecialLock : public SpecialLocksCountedAsOne {};

// With every colour block gone and the special lock standing, neither the main ball nor a
// Multi Ball ball breaks a diamond; once the lock is open, the next diamond the ball meets breaks.
TEST_P(DiamondsWaitForTheSpecialLock, NoDiamondBreaksWhileTheLockStands) {
    ASSERT_TRUE(startLevel(GetParam()));
    Savegame().set_Speciallockblocktut(1);  // the card was seen: nothing halts play
    ASSERT_TRUE(play());
    const std::vector<block*> locks = ofKind(kSpecialLock);
    ASSERT_EQ(locks.size(), 1u);
    std::vector<block*> gems = ofKind(kDiamond);
    ASSERT_GE(gems.size(), 2u);
    const double diamonds = test::run().diamondblocknumber;
    test::run().colourblocknumber = 0;
    int met = 0;
    for (const block* d : gems) {
        if (!meet(d, BallFrame::Red)) continue;
        ++met;
        h.step();
        EXPECT_TRUE(standing(d));
    }
    ASSERT_GT(met, 0) << "no diamond the ball can reach";
    // a Multi Ball ball over a diamond
    InGame* field = h.game().screenInGame.get();
    eng::Image* green = pieces().greenball.get();
    const eng::Rect r = gems.front()->boundsInStage();
    green->setPosition(r.x + 20, r.y + 8);
    field->greenballnum = 1;
    h.step();
    field->greenballnum = 0;
    green->setPosition(-600, -600);
    EXPECT_TRUE(standing(gems.front()));
    EXPECT_EQ(test::run().diamondblocknumber, diamonds);
    EXPECT_EQ(test::run().levelscorecountinc, 0);
    EXPECT_NE(pieces().ball_mc->currentFrame(), BallFrame::Diamond);
    // the lock opened: the diamonds open
    open(locks.front());
    EXPECT_EQ(test::run().slockblocknumber, 0);
    h.seconds(1);
    gems = ofKind(kDiamond);
    const auto reached =
        std::find_if(gems.begin(), gems.end(), [&](const block* d) { return meet(d, BallFrame::Diamond); });
    ASSERT_NE(reached, gems.end());
    h.step();
    EXPECT_FALSE(standing(*reached));
    EXPECT_LT(test::run().diamondblocknumber, diamonds);  // a neighbour met too may break with it
}

INSTANTIATE_TEST_SUITE_P(Levels, DiamondsWaitForTheSpecialLock, ::testing::Values(38, 45),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

// ---- a level start that also opens a world ----

class WorldOpened : public LevelRules, public ::testing::WithParamInterface<int> {};

// The start raises the highest level, then the world, and queues one save: it carries both.
TEST_P(WorldOpened, OneSaveCarriesTheLevelAndTheWorld) {
    const int n = GetParam(), world = (n - 1) / 15 + 1;
    progressBefore(n);
    h.seconds(1);  // that progress saved
    const std::size_t before = h.callCount("backend", "queueUpload");
    h.send("level" + std::to_string(n));
    h.seconds(3);
    EXPECT_EQ(h.callCount("backend", "queueUpload"), before + 1);
    svc::LocalGameBackend& backend = *h.services().localBackend();
    const auto stored = backend.serverRecord("Savegame", backend.currentPlayer()->id());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value("thelevel", 0), n);
    EXPECT_EQ(stored->value("theworld", 0.0), world);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldOpened, ::testing::Values(16, 31, 46),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace orv::test
