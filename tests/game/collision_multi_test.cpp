// Multi Ball balls against blocks, Skullballs and the walls; Skullballs at the walls; the play
// counters' caps and the achievements they report.

#include "tests/game/collision_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace colltest {
namespace {

// The Multi Ball balls, as the fixture numbers them.
inline constexpr int kBlueMulti = 0, kGreenMulti = 1, kYellowMulti = 2, kPurpleMulti = 3;

struct MultiCase {
    const char* name;
    int ball;
    int kind;
    double colourLeft = 10;
    bool breaks = false;
    int score = 0;
    bool spent = false;
    const char* achievement = nullptr;
};
std::ostream& operator<<(std::ostream& o, const MultiCase& c) { return o << c.name; }

class MultiBallKinds : public CollisionTest, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(MultiBallKinds, RuleOfTheKind) {
    const MultiCase& c = GetParam();
    auto& s = orv::test::run();
    s.colourblocknumber = c.colourLeft;
    auto* b = placeCell(c.kind, 5, 5);
    putMulti(c.ball, b->x() + 20, b->y() - 8);  // falling onto its top
    double& ystep = c.ball == kBlueMulti     ? field_->blueyDirection
                    : c.ball == kGreenMulti  ? field_->greenyDirection
                    : c.ball == kYellowMulti ? field_->yellowyDirection
                                             : field_->purpleyDirection;
    const double ystepBefore = ystep;
    collide();
    EXPECT_EQ(!inList(b), c.breaks);
    EXPECT_EQ(s.levelscorecountinc, c.score);
    EXPECT_EQ(multiCount(c.ball), c.spent ? 0 : 1);
    if (c.spent) {
        EXPECT_DOUBLE_EQ(multi(c.ball).x(), -600);
        EXPECT_DOUBLE_EQ(multi(c.ball).y(), -600);
        EXPECT_EQ(multi(c.ball).alpha(), 1);
    } else {
        EXPECT_EQ(ystep, -ystepBefore);  // bounced off the top
    }
    if (c.achievement) {
        EXPECT_EQ(reported(c.achievement), 1);
    }
    // Multi Ball balls count nothing and never cost a life.
    EXPECT_EQ(record().ppop(), 0);
    EXPECT_EQ(record().bouncetime(), 0);
    EXPECT_EQ(s.livesball, 3);
    EXPECT_EQ(sent("removetings"), 0);
    EXPECT_EQ(played("hits"), 0);
}

const MultiCase kMultiCases[] = {
    {.name = "blue ball, blue block", .ball = kBlueMulti, .kind = blue, .breaks = true, .score = 50},
    {.name = "green ball, green block", .ball = kGreenMulti, .kind = green, .breaks = true, .score = 50},
    {.name = "yellow ball, yellow block", .ball = kYellowMulti, .kind = yellow, .breaks = true, .score = 50},
    {.name = "purple ball, purple block", .ball = kPurpleMulti, .kind = purple, .breaks = true, .score = 50},
    {.name = "blue ball, green block", .ball = kBlueMulti, .kind = green},
    {.name = "purple ball, yellow block", .ball = kPurpleMulti, .kind = yellow},
    {.name = "green ball, green switch", .ball = kGreenMulti, .kind = greenSwitch},
    {.name = "blue ball, grey", .ball = kBlueMulti, .kind = grey},
    {.name = "yellow ball, key", .ball = kYellowMulti, .kind = key},
    {.name = "purple ball, lock", .ball = kPurpleMulti, .kind = lock},
    {.name = "green ball, control switch", .ball = kGreenMulti, .kind = controlSwitch},
    {.name = "blue ball, special lock", .ball = kBlueMulti, .kind = slock},
    {.name = "blue ball, closed diamond", .ball = kBlueMulti, .kind = diamond, .colourLeft = 1},
    {.name = "green ball, open diamond",
     .ball = kGreenMulti,
     .kind = diamond,
     .colourLeft = 0,
     .breaks = true,
     .score = 100},
    {.name = "blue ball, Skull Block",
     .ball = kBlueMulti,
     .kind = death,
     .breaks = true,
     .score = 200,
     .spent = true,
     .achievement = "marksman"},
    {.name = "green ball, Skull Block",
     .ball = kGreenMulti,
     .kind = death,
     .breaks = true,
     .score = 200,
     .spent = true,
     .achievement = "marksmanii"},
    {.name = "yellow ball, Skull Block",
     .ball = kYellowMulti,
     .kind = death,
     .breaks = true,
     .score = 200,
     .spent = true,
     .achievement = "marksmaniii"},
    {.name = "purple ball, Skull Block",
     .ball = kPurpleMulti,
     .kind = death,
     .breaks = true,
     .score = 200,
     .spent = true,
     .achievement = "marksmaniv"},
};
INSTANTIATE_TEST_SUITE_P(Table, MultiBallKinds, ::testing::ValuesIn(kMultiCases));

TEST_F(CollisionTest, MultiBallColourBlockPopAndPulse) {
    auto& s = orv::test::run();
    auto* b = placeCell(purple, 3, 3);
    putMulti(kPurpleMulti, b->x() + 20, b->y() - 8);
    collide();
    EXPECT_EQ(s.colourblocknumber, 9);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0x9900CCu);
    EXPECT_EQ(orv::test::pieces().greenx5->color(), 0xB84DB8u);
    EXPECT_TRUE(orv::test::pieces().purpleexplosion->running());
    EXPECT_EQ(played("destroys"), 1);
}

TEST_F(CollisionTest, MultiBallDiamondHasNoPulse) {
    auto& s = orv::test::run();
    s.colourblocknumber = 0;
    auto* b = placeCell(diamond, 3, 3);
    putMulti(0, b->x() + 20, b->y() - 8);
    collide();
    EXPECT_EQ(s.diamondblocknumber, 2);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0xFFFFFFu);
    EXPECT_EQ(record().diamondppop(), 0);
}

// Two balls on one block: the first with a rule breaks it, the later one only bounces.
TEST_F(CollisionTest, TwoMultiBallsOneBlock) {
    auto* b = placeCell(8, 4, 4);  // green
    putMulti(1, b->x() + 20, b->y() - 8);
    putMulti(0, b->x() + 30, b->y() - 8);
    const double blueStep = field_->blueyDirection;
    collide();
    EXPECT_FALSE(inList(b));
    EXPECT_EQ(orv::test::run().levelscorecountinc, 50);
    EXPECT_EQ(field_->blueyDirection, -blueStep);
}

// A block broken by a Multi Ball ball is still solid for the main ball in the same iteration:
// it bounces and gets the contact effects, but no rule acts a second time.
TEST_F(CollisionTest, BrokenBlockStillSolidForTheMainBall) {
    auto* b = placeCell(8, 4, 4);
    putMulti(1, b->x() + 20, b->y() - 8);
    dropOnto(b, 1);
    collide();
    EXPECT_EQ(orv::test::run().levelscorecountinc, 50);
    EXPECT_EQ(orv::test::run().colourblocknumber, 9);
    EXPECT_EQ(field_->yDirection, -3);
    EXPECT_EQ(record().bouncetime(), 1);
    EXPECT_EQ(record().ppop(), 0);
}

// A ball spent on a Skull Block still meets, for the rest of the pass, the blocks its rectangle
// covers: the blue block beside the skull breaks too; parked off the field, it no longer bounces.
TEST_F(CollisionTest, SpentBallStillBreaksFurtherBlocksOfThePass) {
    auto& s = orv::test::run();
    auto* own = place(blue, 100, 200);       // tested second
    auto* skull = place(death, 165.7, 200);  // tested first
    putMulti(kBlueMulti, 160, 192);
    const double xstep = field_->bluexDirection, ystep = field_->blueyDirection;
    collide();
    EXPECT_FALSE(inList(skull));
    EXPECT_FALSE(inList(own));
    EXPECT_EQ(s.levelscorecountinc, 250);
    EXPECT_EQ(s.colourblocknumber, 9);
    EXPECT_EQ(field_->blueballnum, 0);
    EXPECT_DOUBLE_EQ(multi(kBlueMulti).x(), -600);
    EXPECT_DOUBLE_EQ(multi(kBlueMulti).y(), -600);
    // it bounced off the skull's top before it was spent, and off nothing after
    EXPECT_EQ(field_->bluexDirection, xstep);
    EXPECT_EQ(field_->blueyDirection, -ystep);
    // from the next pass on it meets nothing
    place(blue, 100, 200);
    collide();
    EXPECT_EQ(s.levelscorecountinc, 250);
}

TEST_F(CollisionTest, SpendingHidesTheTrailAndSchedulesTheEndCheck) {
    orv::test::pieces().littleGreentrail->start();
    const auto before = eng::tweenCount();
    auto* b = placeCell(death, 4, 4);
    putMulti(1, b->x() + 20, b->y() - 8);
    collide();
    EXPECT_EQ(orv::test::pieces().littleGreentrail->alpha(), 0);
    EXPECT_TRUE(orv::test::pieces().littleGreentrail->running());  // hidden, not stopped
    EXPECT_GT(eng::tweenCount(), before);
    EXPECT_EQ(played("destroys"), 1);
}

// Multi Ball goes on while any of its balls is in play: three spent, the fourth still flies and
// the booster runs; the fourth spend ends it 0.3 s later.
TEST_F(CollisionTest, MultiBallEndsOnlyWhenAllFourAreSpent) {
    auto& s = orv::test::run();
    record().set_booster2activated(5);
    setBall(400, 300, 0, 3);
    field_->multiball();
    ASSERT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 1);
    for (int k : {kBlueMulti, kGreenMulti, kYellowMulti, kPurpleMulti}) {
        SCOPED_TRACE(k);
        auto* b = placeCell(death, 2 * k + 1, 1);
        putMulti(k, b->x() + 20, b->y() - 8);
        collide();
        ASSERT_EQ(multiCount(k), 0);
        seconds(0.4);  // the spend's end check has run
        if (k != kPurpleMulti) {
            EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 1);
            EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::None);
            EXPECT_EQ(multiCount(kPurpleMulti), 1);
            EXPECT_EQ(multi(kPurpleMulti).alpha(), 1);
        }
    }
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 0);
    seconds(0.6);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)], orv::BoosterEnd::None);
    EXPECT_EQ(multi(kPurpleMulti).alpha(), 0);
}

// ---- Multi Ball balls and Skullballs ----------------------------------------------------

TEST_F(CollisionTest, MultiBallDestroysASkullball) {
    auto& s = orv::test::run();
    putSkull(0, 300, 300);
    putMulti(2, 305, 305);
    collide();
    EXPECT_EQ(s.levelscorecountinc, 200);
    EXPECT_EQ(s.deathballnum[0], 0);
    EXPECT_EQ(s.deathballdone[0], 1);
    EXPECT_DOUBLE_EQ(skull(0).x(), 800);
    EXPECT_DOUBLE_EQ(skull(0).y(), -800);
    EXPECT_EQ(field_->yellowballnum, 0);
    EXPECT_EQ(orv::test::pieces().greenx5->text(), "+200");
    EXPECT_DOUBLE_EQ(orv::test::pieces().greenx5->x(), 280);
    EXPECT_DOUBLE_EQ(orv::test::pieces().greenx5->y(), 272.5);
    EXPECT_TRUE(orv::test::pieces().blackexplosion->running());
    EXPECT_EQ(field_->hitnumber, 0);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0xFFFFFFu);  // no pulse
    EXPECT_EQ(reported("Marksmanvii"), 1);
    EXPECT_EQ(s.livesball, 3);
    seconds(0.3);
    EXPECT_EQ(s.scorecount, 200);
}

TEST_F(CollisionTest, SecondSkullballKeepsItsPlaceUntilTheNextFrame) {
    auto& s = orv::test::run();
    putSkull(1, 300, 300);
    putMulti(0, 305, 305);
    collide();
    EXPECT_EQ(s.deathballnum[1], 0);
    EXPECT_EQ(s.deathballdone[1], 1);
    EXPECT_DOUBLE_EQ(skull(1).x(), 300);
    EXPECT_EQ(reported("Marksmanv"), 1);
}

// Two Multi Ball balls on one Skullball in a pass: both are spent and both score. The main ball
// meeting it in the same pass still meets it (the pass's rectangles hold for every test) and is
// lost to it.
TEST_F(CollisionTest, TwoBallsOnOneSkullballBothScore) {
    auto& s = orv::test::run();
    putSkull(0, 300, 300);
    putMulti(kGreenMulti, 305, 305);  // green is tested first
    putMulti(kBlueMulti, 302, 302);
    setBall(304, 304, 0, 3);
    collide();
    EXPECT_EQ(s.levelscorecountinc, 400 - 100);  // both balls' 200, the lost ball's -100
    EXPECT_EQ(field_->greenballnum, 0);
    EXPECT_EQ(field_->blueballnum, 0);
    EXPECT_EQ(reported("Marksmanvi"), 1);
    EXPECT_EQ(reported("Marksmanv"), 1);
    EXPECT_EQ(s.deathballnum[0], 0);
    EXPECT_EQ(s.deathballdone[0], 1);
    EXPECT_EQ(s.livesball, 2);
    EXPECT_EQ(sent("removetings"), 1);
    EXPECT_EQ(sent("levelposdeathhit"), 1);
    EXPECT_EQ(reported("kaboomii"), 1);
}

// The Fire Ball through a Skullball that a Multi Ball ball destroys in the same pass: the kill is
// made once more, with its own +200 and its pop in the Skullball's own slot; the ball goes on.
TEST_F(CollisionTest, FireBallKillsASkullballTheMultiBallDestroyedInThePass) {
    auto& s = orv::test::run();
    s.death = orv::BallLossHold::FireBall;
    putSkull(1, 300, 300);  // the second Skullball: its kill pops in slot 3, the Multi Ball's in slot 1
    putMulti(kYellowMulti, 305, 305);
    setBall(304, 304, F::Fire, 3);
    collide();
    EXPECT_EQ(s.levelscorecountinc, 400);
    EXPECT_EQ(orv::test::pieces().greenx5->text(), "+200");
    EXPECT_EQ(orv::test::pieces().twogreenx5->text(), "+200");
    EXPECT_DOUBLE_EQ(orv::test::pieces().twogreenx5->x(), 280);
    EXPECT_TRUE(orv::test::pieces().blackexplosion->running());
    EXPECT_TRUE(orv::test::pieces().blackexplosion2->running());
    EXPECT_EQ(played("destroys"), 2);  // the spend and the kill
    EXPECT_EQ(reported("kaboom"), 1);
    EXPECT_EQ(s.deathballnum[1], 0);
    EXPECT_EQ(s.deathballdone[1], 1);
    EXPECT_EQ(s.livesball, 3);
    EXPECT_EQ(sent("removetings"), 0);
    seconds(0.5);
    EXPECT_EQ(s.scorecount, 400);
}

// One Multi Ball ball over two Skullballs destroys both.
TEST_F(CollisionTest, OneBallOnTwoSkullballsDestroysBoth) {
    auto& s = orv::test::run();
    putSkull(0, 300, 300);
    putSkull(1, 310, 300);
    putMulti(kPurpleMulti, 305, 302);
    collide();
    EXPECT_EQ(s.levelscorecountinc, 400);
    EXPECT_EQ(s.deathballnum[0], 0);
    EXPECT_EQ(s.deathballdone[0], 1);
    EXPECT_EQ(s.deathballnum[1], 0);
    EXPECT_EQ(s.deathballdone[1], 1);
    EXPECT_EQ(field_->purpleballnum, 0);
    seconds(0.5);
    EXPECT_EQ(s.scorecount, 400);
}

// Skullballs bounce off blocks by the side rule and nothing else.
TEST_F(CollisionTest, SkullballOnlyBouncesOffBlocks) {
    auto& s = orv::test::run();
    auto* b = place(green, 100, 200);
    putSkull(0, 160, 205);  // beside the block, right of its centre
    s.dxDirection[0] = 2;
    s.dyDirection[0] = 3;
    collide();
    EXPECT_TRUE(inList(b));
    EXPECT_DOUBLE_EQ(skull(0).x(), 175);
    EXPECT_EQ(s.dxDirection[0], -2);
    EXPECT_EQ(s.dyDirection[0], 3);
    EXPECT_EQ(played("hits"), 0);
    EXPECT_EQ(record().bouncetime(), 0);
    EXPECT_EQ(s.levelscorecountinc, 0);
    EXPECT_EQ(s.colourblocknumber, 10);
}

// ---- walls for the Multi Ball balls and the Skullballs ---------------------------------

struct EdgeCase {
    const char* name;
    double x, y;
    double hstep, vstep;
    double hAfter, vAfter;
    double xAfter, yAfter;
};
std::ostream& operator<<(std::ostream& o, const EdgeCase& c) { return o << c.name; }

class MultiBallEdges : public CollisionTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MultiBallEdges, AwayFromTheWall) {
    const EdgeCase& c = GetParam();
    putMulti(0, c.x, c.y);
    field_->bluexDirection = c.hstep;
    field_->blueyDirection = c.vstep;
    collide();
    EXPECT_EQ(field_->bluexDirection, c.hAfter);
    EXPECT_EQ(field_->blueyDirection, c.vAfter);
    EXPECT_DOUBLE_EQ(multi(0).x(), c.xAfter);
    EXPECT_DOUBLE_EQ(multi(0).y(), c.yAfter);
    EXPECT_EQ(played("hits"), 0);
}

const EdgeCase kMultiEdges[] = {
    {"left, moving left", 2, 300, 4, 4, -4, 4, 12, 300},
    {"left, already moving right", 2, 300, -4, 4, -4, 4, 12, 300},
    {"right, moving right", 790, 300, -4, 4, 4, 4, 780, 300},
    {"right, already moving left", 790, 300, 4, 4, 4, 4, 780, 300},
    {"top, moving up", 400, 90, 4, -4, 4, 4, 400, 95},
    {"top, already moving down", 400, 90, 4, 4, 4, 4, 400, 95},
    {"bottom, moving down", 400, 470, 4, 4, 4, -4, 400, 465},
    {"bottom, already moving up", 400, 470, 4, -4, 4, -4, 400, 465},
    {"top-left corner", 2, 90, 4, -4, -4, 4, 12, 95},
};
INSTANTIATE_TEST_SUITE_P(Table, MultiBallEdges, ::testing::ValuesIn(kMultiEdges));

TEST_F(CollisionTest, SkullballHitsSoundOnlyAtTheRight) {
    auto& s = orv::test::run();
    putSkull(0, 790, 300);
    s.dxDirection[0] = -2;
    collide();
    EXPECT_EQ(s.dxDirection[0], 2);
    EXPECT_DOUBLE_EQ(skull(0).x(), 780);
    EXPECT_EQ(played("hits"), 1);
    audio_->clearPlayed();
    putSkull(0, 2, 300);
    collide();
    EXPECT_EQ(s.dxDirection[0], -2);
    EXPECT_DOUBLE_EQ(skull(0).x(), 12);
    EXPECT_EQ(played("hits"), 0);
}

// The main ball at the walls: a contact each, and the vertical step always away from the wall.
struct MainEdgeCase {
    const char* name;
    double x, y, vstep;
    double xAfter, yAfter, vAfter;
    int contacts;
};
std::ostream& operator<<(std::ostream& o, const MainEdgeCase& c) { return o << c.name; }

class MainBallEdges : public CollisionTest, public ::testing::WithParamInterface<MainEdgeCase> {};

TEST_P(MainBallEdges, PushedBack) {
    const MainEdgeCase& c = GetParam();
    setBall(c.x, c.y, 0, c.vstep);
    collide();
    EXPECT_DOUBLE_EQ(ball().x(), c.xAfter);
    EXPECT_DOUBLE_EQ(ball().y(), c.yAfter);
    EXPECT_EQ(field_->yDirection, c.vAfter);
    EXPECT_EQ(record().bouncetime(), c.contacts);
    EXPECT_EQ(played("hits"), c.contacts);
}

const MainEdgeCase kMainEdges[] = {
    {"left", 2, 300, 3, 12, 300, 3, 1},
    {"right", 780, 300, 3, 770, 300, 3, 1},
    {"top, moving up", 400, 90, -3, 400, 95, 3, 1},
    {"top, pushed in while moving down", 400, 90, 3, 400, 95, 3, 1},
    {"bottom, moving down", 400, 460, 3, 400, 455, -3, 1},
    {"bottom, pushed in while moving up", 400, 460, -3, 400, 455, -3, 1},
    {"corner: left and bottom", 2, 460, 3, 12, 455, -3, 2},
    {"in the field", 400, 300, 3, 400, 300, 3, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, MainBallEdges, ::testing::ValuesIn(kMainEdges));

// A ball pushed into a wall never sticks there: over many frames it leaves.
TEST_F(CollisionTest, BallPushedIntoTheTopLeavesIt) {
    setBall(400, 80, 0, 3);  // deep in the top bar, moving down
    for (int i = 0; i < 6; ++i) {
        collide();
        ball().setY(ball().y() + field_->yDirection);  // the loop's vertical step
    }
    EXPECT_GT(ball().y(), 95.3);
    EXPECT_EQ(field_->yDirection, 3);
}

// ---- counters and achievements ----------------------------------------------------------

struct CounterCase {
    const char* name;
    int kind;
    int frame;
    double key;
    double colourLeft;
    double orv::Savegame::Fields::*counter;
    double before, after;
    const char* achievement;
    bool reports;
};
std::ostream& operator<<(std::ostream& o, const CounterCase& c) { return o << c.name; }

class Counters : public CollisionTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(Counters, CapsAndReports) {
    const CounterCase& c = GetParam();
    auto& s = orv::test::run();
    s.key = c.key;
    s.colourblocknumber = c.colourLeft;
    values().*c.counter = c.before;
    auto* b = placeCell(c.kind, 6, 6);
    dropOnto(b, c.frame);
    collide();
    EXPECT_EQ(values().*c.counter, c.after);
    EXPECT_EQ(reported(c.achievement), c.reports ? 1 : 0);
}

using MF = orv::Savegame::Fields;
const CounterCase kCounters[] = {
    {.name = "bounce 999 to 1000",
     .kind = grey,
     .frame = F::Blue,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_bouncetime,
     .before = 999,
     .after = 1000,
     .achievement = "gravity",
     .reports = true},
    {.name = "bounce at 1000 stays",
     .kind = grey,
     .frame = F::Blue,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_bouncetime,
     .before = 1000,
     .after = 1000,
     .achievement = "gravity",
     .reports = true},
    {.name = "pop 999 to 1000",
     .kind = green,
     .frame = F::Green,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_ppop,
     .before = 999,
     .after = 1000,
     .achievement = "pop",
     .reports = true},
    {.name = "pop 998 to 999",
     .kind = green,
     .frame = F::Green,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_ppop,
     .before = 998,
     .after = 999,
     .achievement = "pop",
     .reports = false},
    {.name = "key 99 to 100",
     .kind = key,
     .frame = F::Red,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_keyppop,
     .before = 99,
     .after = 100,
     .achievement = "thekeytosuccess",
     .reports = true},
    {.name = "key 100 to 101",
     .kind = key,
     .frame = F::Red,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_keyppop,
     .before = 100,
     .after = 101,
     .achievement = "thekeytosuccess",
     .reports = false},
    {.name = "key at 101 stays",
     .kind = key,
     .frame = F::Red,
     .key = 0,
     .colourLeft = 10,
     .counter = &MF::_keyppop,
     .before = 101,
     .after = 101,
     .achievement = "thekeytosuccess",
     .reports = false},
    {.name = "lock 49 to 50",
     .kind = lock,
     .frame = F::Red,
     .key = 1,
     .colourLeft = 10,
     .counter = &MF::_lockppop,
     .before = 49,
     .after = 50,
     .achievement = "accessgranted",
     .reports = true},
    {.name = "lock at 50 stays",
     .kind = lock,
     .frame = F::Red,
     .key = 1,
     .colourLeft = 10,
     .counter = &MF::_lockppop,
     .before = 50,
     .after = 50,
     .achievement = "accessgranted",
     .reports = true},
    {.name = "diamond 99 to 100",
     .kind = diamond,
     .frame = F::Blue,
     .key = 0,
     .colourLeft = 0,
     .counter = &MF::_diamondppop,
     .before = 99,
     .after = 100,
     .achievement = "diamondspop",
     .reports = true},
    {.name = "diamond 100 to 101",
     .kind = diamond,
     .frame = F::Blue,
     .key = 0,
     .colourLeft = 0,
     .counter = &MF::_diamondppop,
     .before = 100,
     .after = 101,
     .achievement = "diamondspop",
     .reports = false},
};
INSTANTIATE_TEST_SUITE_P(Table, Counters, ::testing::ValuesIn(kCounters));

TEST_F(CollisionTest, AchievementReportedOnce) {
    auto& s = orv::test::run();
    values()._bouncetime = 999;
    for (int i = 0; i < 3; ++i) {
        setBall(2, 300, 0, 3);
        collide();
    }
    EXPECT_EQ(reported("gravity"), 1);
    EXPECT_EQ(record().Gravity(), 1);
    EXPECT_EQ(values()._bouncetime, 1000);
    (void)s;
}

TEST_F(CollisionTest, RainbowAfterFiveColours) {
    // Star Blocks: green, yellow, purple, red, blue, each from another colour.
    const int kinds[5] = {greenSwitch, yellowSwitch, purpleSwitch, redSwitch, blueSwitch};
    int frame = F::Blue;
    for (int i = 0; i < 5; ++i) {
        auto* b = placeCell(kinds[i], 2 + i, 4);
        dropOnto(b, frame);
        collide();
        frame = ball().currentFrame();
        EXPECT_EQ(reported("rainbow"), i == 4 ? 1 : 0) << i;
        orv::test::run().blocks.clear();
    }
    EXPECT_EQ(field_->totalcolorswitch, 5);
    EXPECT_EQ(record().Rainbow(), 1);
}

TEST_F(CollisionTest, ThreeContactsInOnePass) {
    place(9, 6, 200);
    place(9, 71.7, 200);
    setBall(60, 190, 0, 3);  // on the seam, not at a wall
    collide();
    EXPECT_EQ(record().bouncetime(), 2);
    setBall(2, 190, 0, 3);  // over the first block and the left wall
    orv::test::run().blocks.clear();
    place(9, 6, 200);
    collide();
    EXPECT_EQ(record().bouncetime(), 4);
}

class NoGameServices : public CollisionTest {
    Device device() const override { return Device::None; }
};

TEST_F(NoGameServices, FlagsStayAndCountersStop) {
    values()._keyppop = 99;
    for (int i = 0; i < 3; ++i) {
        auto* k = placeCell(10, 3 + i, 3);
        dropOnto(k, 3);
        orv::test::run().key = 0;
        collide();
    }
    EXPECT_EQ(values()._keyppop, 101);
    EXPECT_EQ(record().KeySuccess(), 0);
    EXPECT_EQ(calls("playgames", "unlockAchievement") + calls("gamecenter", "reportAchievement"), 0);
}

class IosDevice : public CollisionTest {
    Device device() const override { return Device::Ios; }
};

TEST_F(IosDevice, GameCenterAtFullPercent) {
    auto* b = placeCell(death, 4, 4);
    putMulti(0, b->x() + 20, b->y() - 8);
    collide();
    const auto c = services_->callLog.calls("gamecenter", "reportAchievement");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].args[0], "marksman");
    EXPECT_EQ(std::stod(c[0].args[1]), 100);
    EXPECT_EQ(record().Marksman1(), 1);
}

}  // namespace
}  // namespace colltest
