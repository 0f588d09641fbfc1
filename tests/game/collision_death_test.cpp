// Skull Blocks and Skullballs against the main ball: the death sequence below and from level 8,
// the respawn, the game-over hand-off and its offers, the penalty, the Fire Ball kills, and a
// loss in the frame that wins the level.

#include "tests/game/collision_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace colltest {
namespace {

class DeathTest : public CollisionTest {
protected:
    // A Skull Block under the falling ball.
    orv::block* skullBlockUnderBall(int frame = 0) {
        auto* b = placeCell(death, 5, 6);
        dropOnto(b, frame);
        return b;
    }
    double lifeY(int n) { return orv::test::hud().lifeBalls()[n - 1]->y(); }
};

TEST_F(DeathTest, SkullBlockBelowLevelEightCostsNoBall) {
    auto& s = orv::test::run();
    record().set_thelevel(7);
    s.levelscorecountinc = 250;
    auto* b = skullBlockUnderBall();
    collide();
    EXPECT_TRUE(inList(b));
    EXPECT_EQ(s.livesball, 3);
    for (int n = 1; n <= 3; ++n) EXPECT_DOUBLE_EQ(lifeY(n), 41.9) << n;
    EXPECT_EQ(sent("removetings"), 1);
    EXPECT_EQ(sent("Shake"), 1);
    EXPECT_EQ(sent("levelposdeathhit"), 1);  // the respawn
    EXPECT_EQ(sent("Purchaselife"), 0);
    EXPECT_EQ(s.death, orv::BallLossHold::Card);
    EXPECT_EQ(s.gamerunningboost, 0);
    EXPECT_EQ(played("deathhits"), 1);
    EXPECT_EQ(ball().alpha(), 0);
    // The red flash.
    auto& sq = *orv::test::overlayParts().square;
    EXPECT_EQ(sq.color(), 0xFF0000u);
    EXPECT_EQ(sq.alpha(), 1);
    // The penalty applies at every progress.
    EXPECT_EQ(s.levelscorecountinc, 150);
    EXPECT_EQ(s.incscore, orv::ScoreCountUp::Minus100);
    EXPECT_EQ(orv::test::pieces().greenx5->text(), "-100");
    seconds(0.6);
    EXPECT_NEAR(sq.alpha(), 0, 1e-9);
}

TEST_F(DeathTest, ShakeAndVibration) {
    skullBlockUnderBall();
    collide();
    EXPECT_EQ(calls("mobilecore", "vibrate"), 1);
    frames(3);
    EXPECT_NE(field_->y(), 0);  // shaking
    seconds(0.6);
    EXPECT_EQ(field_->x(), 0);
    EXPECT_EQ(field_->y(), 0);
}

TEST_F(DeathTest, VibrationOff) {
    menu().togglevibration = 1;
    skullBlockUnderBall();
    collide();
    EXPECT_EQ(calls("mobilecore", "vibrate"), 0);
    EXPECT_EQ(sent("removetings"), 1);
}

TEST_F(DeathTest, ButtonsOffDuringTheLoss) {
    skullBlockUnderBall();
    collide();
    for (auto* b : {orv::test::overlayParts().activateboosterBtns[0].get(),
                    orv::test::overlayParts().activateboosterBtns[1].get(),
                    orv::test::overlayParts().activateboosterBtns[2].get()}) {
        EXPECT_FALSE(b->touchable());
        EXPECT_EQ(b->alpha(), 0.5);
    }
    EXPECT_FALSE(orv::test::overlayParts().pauseBtn->touchable());
}

// From level 8 on, a run of three balls: life3, then life2 leave the HUD with a respawn each;
// the third loss hands over to the offers.
TEST_F(DeathTest, RunOfThreeBalls) {
    auto& s = orv::test::run();
    currencyHearts() = 4;  // the run's heart was spent at Play
    for (int loss = 1; loss <= 3; ++loss) {
        ids_.clear();
        s.death = orv::BallLossHold::None;
        auto* b = skullBlockUnderBall();
        collide();
        EXPECT_EQ(s.livesball, 3 - loss) << loss;
        EXPECT_TRUE(inList(b));
        if (loss < 3) {
            EXPECT_EQ(sent("levelposdeathhit"), 1) << loss;
            EXPECT_DOUBLE_EQ(lifeY(4 - loss), -78.15) << loss;
            EXPECT_DOUBLE_EQ(lifeY(1), 41.9) << loss;
            EXPECT_DOUBLE_EQ(orv::test::hud().life1->x(), 256.25) << loss;
        }
        ball().setAlpha(1);
        s.bs = nullptr;
        orv::test::run().blocks.clear();
    }
    EXPECT_EQ(sent("levelposdeathhit"), 0);
    EXPECT_EQ(sent("Purchaselife"), 1);
    EXPECT_EQ(sent("anstart"), 1);
    for (const char* id : {"stopworld1", "stopworld2", "stopworld3", "stopworld4", "removeispressed"})
        EXPECT_EQ(sent(id), 1) << id;
    // Each icon of a lost ball went up out of sight one place to the right: life3 and life2
    // above the third place, life1 above the second.
    EXPECT_DOUBLE_EQ(lifeY(1), -78.15);
    EXPECT_DOUBLE_EQ(orv::test::hud().life1->x(), 272.15);
    EXPECT_DOUBLE_EQ(orv::test::hud().life2->x(), 287.55);
    EXPECT_DOUBLE_EQ(orv::test::hud().life3->x(), 287.55);
    EXPECT_EQ(s.livesball, 0);
    EXPECT_EQ(orv::test::closer().plusFlow(), orv::PlusFlow::Dialog);
    EXPECT_EQ(s.gamerunning, 0);
    EXPECT_EQ(s.death, orv::BallLossHold::Card);
    EXPECT_TRUE(closer_.onTop(orv::ClosePanel::LostLevel));
    // The run cost its one heart at Play: the hand-off takes none.
    EXPECT_EQ(currencyHearts(), 4);
    auto& sq = *orv::test::overlayParts().square;
    EXPECT_EQ(sq.color(), 0xFFFFFFu);
    EXPECT_EQ(sq.alpha(), 1);
    for (auto* b : {orv::test::overlayParts().boosterBtns[0].get(), orv::test::overlayParts().boosterBtns[1].get(),
                    orv::test::overlayParts().boosterBtns[2].get()}) {
        EXPECT_FALSE(b->touchable());
        EXPECT_EQ(b->alpha(), 0.5);
    }
}

TEST_F(DeathTest, LastHeartIsNotTakenAtTheHandOff) {
    auto& s = orv::test::run();
    currencyHearts() = 1;
    s.livesball = 1;
    skullBlockUnderBall();
    collide();
    EXPECT_EQ(sent("Purchaselife"), 1);
    EXPECT_EQ(currencyHearts(), 1);
}

struct OfferCase {
    double another, last;
    const char* id;
};

class OfferTest : public DeathTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferTest, ChosenByTheContinuesTaken) {
    auto& s = orv::test::run();
    s.anotherchance = GetParam().another;
    s.lastchance = GetParam().last;
    s.livesball = 1;
    skullBlockUnderBall();
    collide();
    for (const char* id : {"Purchaselife", "videoavailable", "gameover"})
        EXPECT_EQ(sent(id), std::string(id) == GetParam().id ? 1 : 0) << id;
    EXPECT_EQ(sent("anstart"), 1);
}

const OfferCase kOffers[] = {
    {0, 0, "Purchaselife"}, {1, 0, "videoavailable"}, {1, 1, "gameover"}, {0, 1, "Purchaselife"}};
INSTANTIATE_TEST_SUITE_P(Table, OfferTest, ::testing::ValuesIn(kOffers));

TEST_F(DeathTest, GameOverEndsEveryBooster) {
    auto& s = orv::test::run();
    s.livesball = 1;
    s.boosterOn[orv::boosterIndex(orv::Booster::Fire)] = 1;
    orv::test::pieces().bottomparticle->start();
    orv::test::hud().topparticle->start();
    skullBlockUnderBall();
    collide();
    EXPECT_FALSE(orv::test::pieces().bottomparticle->running());
    EXPECT_FALSE(orv::test::hud().topparticle->running());
    EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Fire)], 0);
    EXPECT_EQ(s.death, orv::BallLossHold::Card);  // ending Fire Ball set it to 0; the loss leaves 3
    for (double n : {field_->blueballnum, field_->greenballnum, field_->yellowballnum, field_->purpleballnum})
        EXPECT_EQ(n, 0);
}

struct PenaltyCase {
    int score;
    int after;
    bool pop;
};
class PenaltyTest : public DeathTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(PenaltyTest, HundredOffAboveNinetyNine) {
    auto& s = orv::test::run();
    s.levelscorecountinc = GetParam().score;
    s.scorecount = GetParam().score;
    skullBlockUnderBall();
    collide();
    EXPECT_EQ(s.levelscorecountinc, GetParam().after);
    EXPECT_EQ(orv::test::pieces().greenx5->text() == "-100", GetParam().pop);
    seconds(0.5);
    EXPECT_EQ(s.scorecount, GetParam().after);
    if (GetParam().pop) {
        EXPECT_EQ(orv::test::pieces().greenx5->color(), 0xFF0000u);
        EXPECT_EQ(orv::test::hud().scorenumber->color(), 0xFFFFFFu);
    }
}

const PenaltyCase kPenalties[] = {{99, 99, false}, {100, 0, true}, {90, 90, false}, {350, 250, true}};
INSTANTIATE_TEST_SUITE_P(Table, PenaltyTest, ::testing::ValuesIn(kPenalties));

TEST_F(DeathTest, PenaltyTintsTheScore) {
    auto& s = orv::test::run();
    s.levelscorecountinc = 100;
    skullBlockUnderBall();
    collide();
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0x3D1000u);
    seconds(0.25);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0xFFFFFFu);
}

// The pass runs on after the main ball is lost: the blocks tested later still meet it at its
// frame-start rectangle, with their contacts counted and their rules acting, and one loss only.
struct AfterLossCase {
    const char* name;
    int kind;          // the block tested after the Skull Block
    bool lastDiamond;  // it is the level's last diamond block
    bool breaks;
    int score;  // the level score after the pass
    bool respawn;
};
std::ostream& operator<<(std::ostream& o, const AfterLossCase& c) { return o << c.name; }
class LostBallPassRunsOn : public DeathTest, public ::testing::WithParamInterface<AfterLossCase> {};

TEST_P(LostBallPassRunsOn, LaterBlocksStillMeetTheBall) {
    const AfterLossCase& c = GetParam();
    auto& s = orv::test::run();
    if (c.lastDiamond) {
        s.colourblocknumber = 0;
        s.diamondblocknumber = 1;
        s.livesball = 1;  // the last ball: a loss alone would open an offer
    }
    auto* later = place(c.kind, 100, 200);
    place(death, 165.7, 200);  // tested first
    setBall(160, 190, 0, 3);
    collide();
    EXPECT_EQ(inList(later), !c.breaks);
    EXPECT_EQ(s.levelscorecountinc, c.score);
    EXPECT_EQ(record().bouncetime(), 2);  // both blocks are contacts
    EXPECT_EQ(played("hits"), 2);
    EXPECT_EQ(sent("removetings"), 1);
    EXPECT_EQ(s.livesball, c.lastDiamond ? 0 : 2);
    EXPECT_EQ(sent("levelposdeathhit"), c.respawn ? 1 : 0);
    for (const char* id : {"Purchaselife", "videoavailable", "gameover"}) EXPECT_EQ(sent(id), 0) << id;
    EXPECT_EQ(s.death, orv::BallLossHold::Card);
}

const AfterLossCase kAfterLoss[] = {
    {.name = "a second Skull Block", .kind = death, .breaks = false, .score = 0, .respawn = true},
    {.name = "a blue block", .kind = blue, .breaks = true, .score = 50, .respawn = true},
    {.name = "a grey block", .kind = grey, .breaks = false, .score = 0, .respawn = true},
    {.name = "the last diamond", .kind = diamond, .lastDiamond = true, .breaks = true, .score = 100, .respawn = false},
};
INSTANTIATE_TEST_SUITE_P(Table, LostBallPassRunsOn, ::testing::ValuesIn(kAfterLoss));

// The lost ball still meets the walls in the rest of the pass.
TEST_F(DeathTest, LostBallStillMeetsTheEdges) {
    place(death, 6, 200);
    setBall(2, 190, 0, 3);  // also over the left wall
    collide();
    EXPECT_EQ(record().bouncetime(), 2);
    EXPECT_EQ(played("hits"), 2);
    EXPECT_EQ(sent("levelposdeathhit"), 1);
}

TEST_F(DeathTest, SteelBallIsNoProtection) {
    auto& s = orv::test::run();
    s.colour = orv::BallColour::Booster;
    skullBlockUnderBall(4);
    collide();
    EXPECT_EQ(s.livesball, 2);
    EXPECT_TRUE(orv::test::pieces().multiballexplosion->running());
}

struct ExplosionCase {
    orv::BallColour colour;
    int frame;
    const char* name;
};
class LostBallExplosion : public DeathTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(LostBallExplosion, ChosenByColour) {
    orv::test::run().colour = GetParam().colour;
    skullBlockUnderBall(GetParam().frame);
    const double bx = ball().x();
    collide();
    const std::pair<const char*, eng::ParticleSystem*> all[] = {
        {"blueexplosion1", orv::test::pieces().blueexplosion1.get()},
        {"greenexplosion1", orv::test::pieces().greenexplosion1.get()},
        {"yellowexplosion1", orv::test::pieces().yellowexplosion1.get()},
        {"purpleexplosion1", orv::test::pieces().purpleexplosion1.get()},
        {"redexplosion", orv::test::pieces().redexplosion.get()},
        {"diamondexplosion1", orv::test::pieces().diamondexplosion1.get()},
        {"multiballexplosion", orv::test::pieces().multiballexplosion.get()}};
    for (const auto& [name, e] : all) EXPECT_EQ(e->running(), std::string(name) == GetParam().name) << name;
    EXPECT_NEAR(orv::test::pieces().Bluetrail->emitterX(), bx + 200072, 1e-6);
}

const ExplosionCase kExplosions[] = {{C::Blue, 0, "blueexplosion1"},       {C::Green, 1, "greenexplosion1"},
                                     {C::Yellow, 5, "yellowexplosion1"},   {C::Purple, 2, "purpleexplosion1"},
                                     {C::Red, 3, "redexplosion"},          {C::Diamond, 7, "diamondexplosion1"},
                                     {C::Booster, 4, "multiballexplosion"}};
INSTANTIATE_TEST_SUITE_P(Table, LostBallExplosion, ::testing::ValuesIn(kExplosions));

TEST_F(DeathTest, FireBallDestroysSkullBlocks) {
    auto& s = orv::test::run();
    s.death = orv::BallLossHold::FireBall;
    s.colour = orv::BallColour::Booster;
    auto* b = skullBlockUnderBall(6);
    collide();
    EXPECT_FALSE(inList(b));
    EXPECT_EQ(s.livesball, 3);
    EXPECT_EQ(s.levelscorecountinc, 200);
    EXPECT_EQ(s.death, orv::BallLossHold::FireBall);
    EXPECT_EQ(record().bouncetime(), 2);
    EXPECT_EQ(record().ppop(), 1);
    EXPECT_EQ(reported("kaboom"), 1);
    EXPECT_EQ(record().Kaboom(), 1);
    EXPECT_EQ(sent("removetings"), 0);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0x000000u);
    EXPECT_EQ(orv::test::pieces().greenx5->text(), "+200");
    EXPECT_TRUE(orv::test::pieces().blackexplosion->running());
    EXPECT_EQ(played("destroys"), 1);
    seconds(0.3);
    EXPECT_EQ(s.scorecount, 200);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0xFFFFFFu);
    // A second kill reports nothing more.
    auto* c = skullBlockUnderBall(6);
    collide();
    EXPECT_FALSE(inList(c));
    EXPECT_EQ(reported("kaboom"), 1);
}

TEST_F(DeathTest, SafeBallOnlyBounces) {
    auto& s = orv::test::run();
    s.death = orv::BallLossHold::Card;
    auto* b = skullBlockUnderBall(0);
    collide();
    EXPECT_TRUE(inList(b));
    EXPECT_EQ(s.livesball, 3);
    EXPECT_EQ(field_->yDirection, -3);
    EXPECT_EQ(sent("removetings"), 0);
}

// The last diamond broken in the frame of the loss: the level is won, with neither a respawn nor
// an offer, whichever comes first in the pass.
TEST_F(DeathTest, LossInTheWinningFrameMainBallDiamondFirst) {
    auto& s = orv::test::run();
    s.colourblocknumber = 0;
    s.diamondblocknumber = 1;
    s.livesball = 1;
    place(death, 100, 200);
    place(diamond, 165.7, 200);  // tested first
    setBall(160, 190, 0, 3);
    collide();
    EXPECT_EQ(s.diamondblocknumber, 0);
    EXPECT_EQ(sent("removetings"), 1);
    for (const char* id : {"levelposdeathhit", "Purchaselife", "videoavailable", "gameover", "anstart"})
        EXPECT_EQ(sent(id), 0) << id;
}

TEST_F(DeathTest, LossInTheWinningFrameMultiBallLater) {
    auto& s = orv::test::run();
    s.colourblocknumber = 0;
    s.diamondblocknumber = 1;
    s.livesball = 2;
    auto* d = place(diamond, 400, 300);  // tested after the Skull Block
    auto* k = place(death, 100, 200);
    setBall(120, 190, 0, 3);
    putMulti(0, 420, 310);
    collide();
    EXPECT_FALSE(inList(d));
    EXPECT_TRUE(inList(k));
    EXPECT_EQ(s.diamondblocknumber, 0);
    EXPECT_EQ(sent("levelposdeathhit"), 0);
    EXPECT_DOUBLE_EQ(lifeY(3), 41.9);
}

// ---- Skullballs and the main ball ------------------------------------------------------

TEST_F(DeathTest, SkullballCostsABallAtAnyProgress) {
    auto& s = orv::test::run();
    record().set_thelevel(3);
    putSkull(0, 300, 300);
    setBall(305, 305, 0, 3);
    collide();
    EXPECT_EQ(s.livesball, 2);
    EXPECT_EQ(sent("levelposdeathhit"), 1);
    EXPECT_DOUBLE_EQ(lifeY(3), -78.15);
    EXPECT_EQ(reported("kaboomii"), 1);
    EXPECT_EQ(record().bouncetime(), 1);
    EXPECT_EQ(s.deathballnum[0], 1);  // it stays in play
    EXPECT_DOUBLE_EQ(skull(0).x(), 300);
}

TEST_F(DeathTest, LastBallToASkullballBelowLevelEight) {
    auto& s = orv::test::run();
    record().set_thelevel(2);
    s.livesball = 1;
    orv::test::pieces().Redtrail->start();
    putSkull(1, 300, 300);
    setBall(305, 305, 3, 3);
    collide();
    EXPECT_EQ(sent("Purchaselife"), 1);
    EXPECT_DOUBLE_EQ(ball().x(), -1000);  // moved out of the field
    EXPECT_FALSE(orv::test::pieces().Redtrail->running());
    EXPECT_EQ(orv::test::pieces().Fireball->alpha(), 0);
    EXPECT_EQ(orv::test::pieces().Bluetrail->alpha(),
              1);  // the boosters' ends put the blue look back, far off the stage
}

// Two skulls under the ball in one frame: one loss, the first tested's; the Skullball test after
// it only counts the contact.
class TwoSkullsInOneFrame : public DeathTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoSkullsInOneFrame, OneLoss) {
    const bool overSkullBlock = GetParam();
    auto& s = orv::test::run();
    orv::block* b = nullptr;
    if (overSkullBlock) {
        b = skullBlockUnderBall();
        putSkull(0, ball().x(), ball().y());
    } else {
        putSkull(0, 300, 300);
        putSkull(1, 310, 300);
        setBall(305, 302, 0, 3);
    }
    collide();
    if (b) {
        EXPECT_TRUE(inList(b));
    }
    EXPECT_EQ(s.livesball, 2);
    EXPECT_EQ(sent("removetings"), 1);
    EXPECT_EQ(sent("levelposdeathhit"), 1);
    EXPECT_EQ(reported("kaboomii"), 1);
    EXPECT_EQ(record().bouncetime(), 2);
    EXPECT_EQ(s.deathballnum[0], 1);  // a Skullball that takes the ball stays in play
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoSkullsInOneFrame, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& p) {
    return p.param ? "SkullballOverASkullBlock" : "TwoSkullballs";
});

TEST_F(DeathTest, FireBallThroughTwoSkullballs) {
    auto& s = orv::test::run();
    s.death = orv::BallLossHold::FireBall;
    putSkull(0, 300, 300);
    putSkull(1, 310, 300);
    setBall(305, 302, 6, 3);
    collide();
    EXPECT_EQ(s.levelscorecountinc, 400);
    EXPECT_EQ(s.deathballnum[0], 0);
    EXPECT_EQ(s.deathballdone[0], 1);
    EXPECT_EQ(s.deathballnum[1], 0);
    EXPECT_EQ(s.deathballdone[1], 1);
    EXPECT_EQ(orv::test::pieces().greenx5->text(), "+200");
    EXPECT_EQ(orv::test::pieces().twogreenx5->text(), "+200");
    EXPECT_DOUBLE_EQ(orv::test::pieces().greenx5->x(), 280);
    EXPECT_DOUBLE_EQ(orv::test::pieces().twogreenx5->x(), 290);
    EXPECT_TRUE(orv::test::pieces().blackexplosion->running());
    EXPECT_TRUE(orv::test::pieces().blackexplosion2->running());
    EXPECT_EQ(field_->hitnumber, 0);  // fixed slots leave the turn alone
    EXPECT_EQ(s.livesball, 3);
    EXPECT_EQ(reported("kaboom"), 1);
    EXPECT_EQ(reported("kaboomii"), 1);
    // Contact + kill per Skullball: four raises.
    EXPECT_EQ(record().bouncetime(), 4);
    seconds(0.5);
    EXPECT_EQ(s.scorecount, 400);
}

TEST_F(DeathTest, ParkedSkullballMeetsNothing) {
    putSkull(0, 300, 300);
    parkSkull(&skull(0));
    setBall(800, -800, 0, 3);
    collide();
    EXPECT_EQ(orv::test::run().livesball, 3);
    EXPECT_EQ(reported("kaboomii"), 0);
}

}  // namespace
}  // namespace colltest
