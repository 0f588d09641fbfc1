// The main ball against every block kind in every look: what breaks, the score, the counters,
// the sound, the look; the bounce, the seam of two blocks, keys and locks, the diamond phase,
// the score pops and the count-up.

#include "tests/game/collision_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace colltest {
namespace {

struct KindCase {
    const char* name;
    int kind;
    int frame;
    double keyBefore = 0;
    double colourLeft = 10;  // colourblocknumber before the hit
    // Expected.
    bool breaks = false;                         // taken out of the list at once
    int score = 0;                               // levelscorecountinc after
    int frameAfter = -1;                         // -1: unchanged
    std::optional<orv::BallColour> colourAfter;  // unchanged when none
    double keyAfter = -1;                        // -1: unchanged
    double switchnumAfter = 0;
    double ppop = 0;              // the pop counter after
    const char* sound = nullptr;  // the rule's own sound
    const char* id = nullptr;     // a navigation id the rule sends
};

std::ostream& operator<<(std::ostream& o, const KindCase& c) { return o << c.name; }

class MainBallKinds : public CollisionTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MainBallKinds, RuleOfTheKind) {
    const KindCase& c = GetParam();
    auto& s = orv::test::run();
    s.key = c.keyBefore;
    s.colourblocknumber = c.colourLeft;
    s.colour = s.bcolour = C::Blue;
    auto* b = placeCell(c.kind, 4, 6);
    dropOnto(b, c.frame);
    const double startY = ball().y();
    audio_->clearPlayed();

    collide();

    EXPECT_EQ(!inList(b), c.breaks);
    EXPECT_EQ(s.levelscorecountinc, c.score);
    EXPECT_EQ(ball().currentFrame(), c.frameAfter < 0 ? c.frame : c.frameAfter);
    if (c.colourAfter) {
        EXPECT_EQ(s.colour, *c.colourAfter);
        EXPECT_EQ(s.bcolour, *c.colourAfter);
        for (auto& life : {orv::test::hud().life1.get(), orv::test::hud().life2.get(), orv::test::hud().life3.get()})
            EXPECT_EQ(life->currentFrame(), c.frameAfter);
    } else {
        EXPECT_EQ(s.colour, C::Blue);
    }
    EXPECT_EQ(s.key, c.keyAfter < 0 ? c.keyBefore : c.keyAfter);
    EXPECT_EQ(s.switchnum, c.switchnumAfter);
    EXPECT_EQ(record().ppop(), c.ppop);
    // Every contact bounces the ball off the top, whatever the rule does, and counts once.
    EXPECT_EQ(field_->yDirection, -3);
    EXPECT_DOUBLE_EQ(ball().y(), startY - 5);
    EXPECT_EQ(record().bouncetime(), 1);
    EXPECT_EQ(played("hits"), 1);
    for (const char* snd : {"destroys", "colourswitchs", "lockblocks"})
        EXPECT_EQ(played(snd), c.sound && std::string(c.sound) == snd ? 1 : 0) << snd;
    EXPECT_EQ(sent("keysound"), c.id ? 1 : 0);
}

const KindCase kKindCases[] = {
    // Colour blocks break for their colour, Steel Ball and Fire Ball.
    {.name = "green block, green ball",
     .kind = green,
     .frame = F::Green,
     .breaks = true,
     .score = 50,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "green block, Steel Ball",
     .kind = green,
     .frame = F::Silver,
     .breaks = true,
     .score = 50,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "green block, Fire Ball",
     .kind = green,
     .frame = F::Fire,
     .breaks = true,
     .score = 50,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "green block, blue ball", .kind = green, .frame = F::Blue},
    {.name = "green block, diamond ball", .kind = green, .frame = F::Diamond},
    {.name = "blue block, blue ball",
     .kind = blue,
     .frame = F::Blue,
     .breaks = true,
     .score = 50,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "blue block, yellow ball", .kind = blue, .frame = F::Yellow},
    {.name = "yellow block, yellow ball",
     .kind = yellow,
     .frame = F::Yellow,
     .breaks = true,
     .score = 50,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "yellow block, red ball", .kind = yellow, .frame = F::Red},
    {.name = "purple block, purple ball",
     .kind = purple,
     .frame = F::Purple,
     .breaks = true,
     .score = 50,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "purple block, green ball", .kind = purple, .frame = F::Green},
    // The control switch: any look; breaks, no score.
    {.name = "control switch, diamond ball",
     .kind = controlSwitch,
     .frame = F::Diamond,
     .breaks = true,
     .switchnumAfter = 1,
     .ppop = 1},
    {.name = "control switch, blue ball",
     .kind = controlSwitch,
     .frame = F::Blue,
     .breaks = true,
     .switchnumAfter = 1,
     .ppop = 1},
    // Star Blocks recolour from the other colour looks and stay.
    {.name = "green switch, blue ball",
     .kind = greenSwitch,
     .frame = F::Blue,
     .frameAfter = F::Green,
     .colourAfter = C::Green,
     .sound = "colourswitchs"},
    {.name = "blue switch, red ball",
     .kind = blueSwitch,
     .frame = F::Red,
     .frameAfter = F::Blue,
     .colourAfter = C::Blue,
     .sound = "colourswitchs"},
    {.name = "yellow switch, purple ball",
     .kind = yellowSwitch,
     .frame = F::Purple,
     .frameAfter = F::Yellow,
     .colourAfter = C::Yellow,
     .sound = "colourswitchs"},
    {.name = "purple switch, green ball",
     .kind = purpleSwitch,
     .frame = F::Green,
     .frameAfter = F::Purple,
     .colourAfter = C::Purple,
     .sound = "colourswitchs"},
    {.name = "red switch, yellow ball",
     .kind = redSwitch,
     .frame = F::Yellow,
     .frameAfter = F::Red,
     .colourAfter = C::Red,
     .sound = "colourswitchs"},
    {.name = "green switch, green ball (own colour)", .kind = greenSwitch, .frame = F::Green},
    {.name = "green switch, Steel Ball", .kind = greenSwitch, .frame = F::Silver},
    {.name = "red switch, Fire Ball", .kind = redSwitch, .frame = F::Fire},
    {.name = "blue switch, diamond ball", .kind = blueSwitch, .frame = F::Diamond},
    // Keys: the red ball without a key.
    {.name = "key, red ball", .kind = key, .frame = F::Red, .breaks = true, .keyAfter = 1, .ppop = 1, .id = "keysound"},
    {.name = "key, red ball already carrying one", .kind = key, .frame = F::Red, .keyBefore = 1},
    {.name = "key, blue ball", .kind = key, .frame = F::Blue},
    {.name = "key, Steel Ball", .kind = key, .frame = F::Silver},
    // Locks open for the red ball with a key; they stay in the list while they shrink.
    {.name = "lock, red ball with key",
     .kind = lock,
     .frame = F::Red,
     .keyBefore = 1,
     .keyAfter = 0,
     .ppop = 1,
     .sound = "lockblocks"},
    {.name = "lock, red ball without key", .kind = lock, .frame = F::Red},
    {.name = "lock, Fire Ball with key", .kind = lock, .frame = F::Fire, .keyBefore = 1},
    {.name = "special lock, red ball with key",
     .kind = slock,
     .frame = F::Red,
     .keyBefore = 1,
     .keyAfter = 0,
     .ppop = 1,
     .sound = "lockblocks"},
    {.name = "special lock, purple ball with key", .kind = slock, .frame = F::Purple, .keyBefore = 1},
    // Diamonds: once no colour block and no special lock is left, any look.
    {.name = "diamond, colours gone, blue ball",
     .kind = diamond,
     .frame = F::Blue,
     .colourLeft = 0,
     .breaks = true,
     .score = 100,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "diamond, colours gone, Steel Ball",
     .kind = diamond,
     .frame = F::Silver,
     .colourLeft = 0,
     .breaks = true,
     .score = 100,
     .ppop = 1,
     .sound = "destroys"},
    {.name = "diamond, a colour block left", .kind = diamond, .frame = F::Diamond, .colourLeft = 1},
    // Grey: bounce only.
    {.name = "grey, blue ball", .kind = grey, .frame = F::Blue},
    {.name = "grey, Fire Ball", .kind = grey, .frame = F::Fire},
};
INSTANTIATE_TEST_SUITE_P(Table, MainBallKinds, ::testing::ValuesIn(kKindCases));

TEST_F(CollisionTest, ColourBlockCountsDownAndPops) {
    auto& s = orv::test::run();
    auto* b = placeCell(green, 2, 3);
    dropOnto(b, 1);
    collide();
    EXPECT_EQ(s.colourblocknumber, 9);
    EXPECT_EQ(s.incscore, orv::ScoreCountUp::Plus50);
    auto& pop = *orv::test::pieces().greenx5;
    EXPECT_EQ(pop.text(), "+50");
    EXPECT_EQ(pop.color(), 0x00CC00u);
    EXPECT_DOUBLE_EQ(pop.x(), kCol[2] - 5);
    EXPECT_DOUBLE_EQ(pop.y(), kRow[3] - 37.5);
    EXPECT_TRUE(orv::test::pieces().greenexplosion->running());
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0x66FF00u);
    // The block left the field at once.
    EXPECT_DOUBLE_EQ(b->x(), -300);
    EXPECT_EQ(b->width(), 0);
    // The count-up: five ticks of 10 within 0.25 s; white again at 0.4 s.
    EXPECT_EQ(s.scorecount, 0);
    seconds(0.3);
    EXPECT_EQ(s.scorecount, 50);
    EXPECT_EQ(orv::test::hud().scorenumber->text(), "50");
    seconds(0.2);
    EXPECT_EQ(orv::test::hud().scorenumber->color(), 0xFFFFFFu);
}

TEST_F(CollisionTest, StarBlockSwitchesTheLook) {
    orv::test::pieces().Bluetrail->start();
    auto* b = placeCell(1, 5, 5);  // green switch
    dropOnto(b, 0);
    collide();
    EXPECT_TRUE(orv::test::pieces().Greentrail->running());
    EXPECT_EQ(orv::test::pieces().Greentrail->alpha(), 1);
    EXPECT_FALSE(orv::test::pieces().Bluetrail->running());
    EXPECT_EQ(orv::test::pieces().Bluetrail->alpha(), 0);
    EXPECT_TRUE(orv::test::pieces().greenballexplosion->running());
    EXPECT_EQ(field_->greencolorswitch, 1);
    EXPECT_EQ(field_->totalcolorswitch, 1);
    seconds(0.4);
    EXPECT_EQ(orv::test::hud().bordertopgreen->alpha(), 1);
    EXPECT_EQ(orv::test::hud().borderleftgreen->alpha(), 1);
    EXPECT_EQ(orv::test::hud().bordertopblue->alpha(), 0);
    EXPECT_EQ(orv::test::hud().borderbottomblue->alpha(), 0);
    EXPECT_EQ(orv::test::hud().bordertopred->alpha(), 0);
}

TEST_F(CollisionTest, ControlSwitchTogglesTheSteering) {
    auto& s = orv::test::run();
    auto* first = placeCell(13, 1, 1);
    dropOnto(first, 0);
    collide();
    EXPECT_EQ(s.switchnum, 1);
    EXPECT_TRUE(orv::test::pieces().switchimage->visible());
    auto* second = placeCell(13, 8, 8);
    dropOnto(second, 0);
    collide();
    EXPECT_EQ(s.switchnum, 0);
    EXPECT_FALSE(orv::test::pieces().switchimage->visible());
}

// A ball landing on the seam of two blocks: the block tested first (listed last) bounces it up;
// the other sees it moving up and pushes it sideways.
TEST_F(CollisionTest, SeamOfTwoBlocks) {
    auto* a = place(grey, 100, 200);
    auto* b = place(grey, 165.7, 200);
    (void)a;
    (void)b;
    setBall(160, 190, 0, 3);
    collide();
    EXPECT_EQ(record().bouncetime(), 2);
    EXPECT_EQ(played("hits"), 2);
    EXPECT_EQ(field_->yDirection, -3);
    EXPECT_DOUBLE_EQ(ball().y(), 185);
    EXPECT_DOUBLE_EQ(ball().x(), 175);
}

TEST_F(CollisionTest, TouchingIsNotAHit) {
    auto* b = place(green, 100, 200);
    setBall(120, 200 - 18.7, 1, 3);  // bottom edge on the block's top edge
    collide();
    EXPECT_TRUE(inList(b));
    EXPECT_EQ(field_->yDirection, 3);
    EXPECT_EQ(record().bouncetime(), 0);
}

TEST_F(CollisionTest, BallSidesPushWithoutFlipping) {
    place(grey, 100, 200);
    setBall(160, 205, 0, 3);  // right of the centre, beside the block
    collide();
    EXPECT_DOUBLE_EQ(ball().x(), 175);
    EXPECT_EQ(field_->yDirection, 3);
}

// Rectangles are taken once: after a block pushed the ball, later blocks still meet the ball
// where it stood when the pass began.
TEST_F(CollisionTest, RectanglesAreTakenAtTheStart) {
    place(green, 100, 200);  // tested second
    place(grey, 100, 200);   // tested first, same place
    setBall(120, 190, 1, 3);
    collide();
    // Both contacts ran (the second on the frame-start rectangle), and the green block broke.
    EXPECT_EQ(record().bouncetime(), 2);
    EXPECT_EQ(orv::test::run().levelscorecountinc, 50);
}

TEST_F(CollisionTest, EmptyListStillRunsTheEdges) {
    setBall(2, 300, 0, 3);
    collide();
    EXPECT_DOUBLE_EQ(ball().x(), 12);
    EXPECT_EQ(record().bouncetime(), 1);
}

// ---- keys and locks --------------------------------------------------------------------

TEST_F(CollisionTest, KeySignFliesToTheHud) {
    auto* k = placeCell(key, 3, 4);
    dropOnto(k, 3);
    collide();
    auto& sign = *orv::test::pieces().keyimage;
    EXPECT_TRUE(sign.visible());
    EXPECT_DOUBLE_EQ(sign.x(), kCol[3] + 16);
    EXPECT_DOUBLE_EQ(sign.y(), kRow[4] + 8.7);
    EXPECT_NEAR(sign.width(), 31.7, 1e-9);
    seconds(0.9);
    EXPECT_NEAR(sign.x(), 601.2, 1e-6);
    EXPECT_NEAR(sign.y(), 8.4, 1e-6);
    EXPECT_NEAR(sign.width(), 43, 1e-6);
    EXPECT_NEAR(sign.height(), 22, 1e-6);
    EXPECT_EQ(record().keyppop(), 1);
}

// A key listed after a lock is tested first: the lock opens in the same pass.
TEST_F(CollisionTest, KeyAndLockInOnePass) {
    auto& s = orv::test::run();
    auto* l = place(lock, 100, 200);
    auto* k = place(key, 165.7, 200);
    setBall(160, 190, 3, 3);
    collide();
    EXPECT_FALSE(inList(k));
    EXPECT_EQ(s.key, 0);
    EXPECT_TRUE(inList(l));  // opening: stays until a later removal
    EXPECT_EQ(record().lockppop(), 1);
    EXPECT_FALSE(orv::test::pieces().keyimage->visible());
    EXPECT_DOUBLE_EQ(orv::test::pieces().keyimage->y(), -91.65);
}

TEST_F(CollisionTest, OpenedLockShrinksAndIsCollectedLater) {
    auto& s = orv::test::run();
    s.key = 1;
    auto* l = place(lock, 100, 200);
    setBall(120, 190, 3, 3);
    collide();
    // Re-pivoted to its centre without moving.
    EXPECT_NEAR(l->boundsInParent().x, 100, 1e-9);
    EXPECT_NEAR(l->boundsInParent().y, 200, 1e-9);
    seconds(0.2);
    EXPECT_NEAR(l->width(), 71.7, 1e-6);
    EXPECT_NEAR(l->height(), 34.5, 1e-6);
    seconds(0.5);
    EXPECT_EQ(l->width(), 0);
    EXPECT_EQ(l->alpha(), 1);
    seconds(0.5);
    EXPECT_DOUBLE_EQ(l->x(), -300);
    EXPECT_TRUE(inList(l));
    // The next removal collects it.
    auto* g = placeCell(green, 8, 8);
    dropOnto(g, 1);
    collide();
    EXPECT_FALSE(inList(l));
    EXPECT_FALSE(inList(g));
}

// A lock that has started to open is opened once: a second key meeting it while it shrinks is
// kept, and the count goes down once.
TEST_F(CollisionTest, LockOpensOnce) {
    auto& s = orv::test::run();
    s.slockblocknumber = 2;
    s.key = 1;
    place(slock, 100, 200);
    setBall(120, 190, 3, 3);
    collide();
    EXPECT_EQ(s.slockblocknumber, 1);
    EXPECT_EQ(s.key, 0);
    frames(2);
    // Another key in hand, the ball meets the shrinking lock again.
    s.key = 1;
    setBall(120, 190, 3, 3);
    audio_->clearPlayed();
    collide();
    EXPECT_EQ(s.slockblocknumber, 1);
    EXPECT_EQ(s.key, 1);
    EXPECT_EQ(record().lockppop(), 1);
    EXPECT_EQ(played("lockblocks"), 0);
    EXPECT_EQ(field_->yDirection, -3);  // still solid: the ball bounces
}

// ---- the diamond phase ------------------------------------------------------------------

// The last colour block listed after a diamond: both break in one pass, before the ball
// shows the diamond look.
TEST_F(CollisionTest, LastColourAndDiamondInOnePass) {
    auto& s = orv::test::run();
    s.colourblocknumber = 1;
    auto* d = place(diamond, 100, 200);
    auto* g = place(green, 165.7, 200);
    setBall(160, 190, 1, 3);
    collide();
    EXPECT_FALSE(inList(g));
    EXPECT_FALSE(inList(d));
    EXPECT_EQ(s.colourblocknumber, 0);
    EXPECT_EQ(s.diamondblocknumber, 2);
    EXPECT_EQ(s.levelscorecountinc, 150);
    EXPECT_EQ(record().diamondppop(), 1);
}

TEST_F(CollisionTest, DiamondWaitsForSpecialLocks) {
    auto& s = orv::test::run();
    s.colourblocknumber = 0;
    s.slockblocknumber = 1;
    auto* d = placeCell(diamond, 6, 6);
    dropOnto(d, 7);
    collide();
    EXPECT_TRUE(inList(d));
    EXPECT_EQ(s.diamondblocknumber, 3);
}

TEST_F(CollisionTest, UnsetColourCountKeepsDiamondsClosed) {
    auto& s = orv::test::run();
    s.colourblocknumber = std::numeric_limits<double>::quiet_NaN();
    auto* d = placeCell(diamond, 6, 6);
    dropOnto(d, 7);
    collide();
    EXPECT_TRUE(inList(d));
}

// ---- pops and the count-up --------------------------------------------------------------

TEST_F(CollisionTest, PopSlotsRotate) {
    const int cols[4] = {1, 4, 7, 10};
    eng::TextField* slots[4] = {orv::test::pieces().greenx5.get(), orv::test::pieces().onegreenx5.get(),
                                orv::test::pieces().twogreenx5.get(), orv::test::pieces().greenx5.get()};
    for (int i = 0; i < 4; ++i) {
        auto* b = placeCell(green, cols[i], 6);
        dropOnto(b, 1);
        collide();
        EXPECT_DOUBLE_EQ(slots[i]->x(), kCol[cols[i]] - 5) << i;
        EXPECT_EQ(field_->hitnumber, (i + 1) % 3) << i;
    }
    EXPECT_TRUE(orv::test::pieces().greenexplosion1->running());
    EXPECT_TRUE(orv::test::pieces().greenexplosion2->running());
    seconds(0.5);
    EXPECT_EQ(orv::test::run().scorecount, 200);
    EXPECT_EQ(orv::test::run().levelscorecountinc, 200);
}

// A diamond's count-up ends on the real score, for the main ball and a Multi Ball ball alike.
TEST_F(CollisionTest, ADiamondsCountUpEndsOnTheRealScore) {
    auto& s = orv::test::run();
    s.colourblocknumber = 0;
    s.levelscorecountinc = 250;
    s.scorecount = 250;
    dropOnto(placeCell(diamond, 3, 3), 7);
    collide();
    seconds(0.5);
    EXPECT_EQ(s.levelscorecountinc, 350);
    EXPECT_EQ(s.scorecount, 350);
    EXPECT_EQ(orv::test::hud().scorenumber->text(), "350");
    setBall(400, 440, 7, 3);
    auto* b = placeCell(diamond, 8, 3);
    putMulti(1, b->x() + 20, b->y() - 8);
    collide();
    seconds(0.5);
    EXPECT_EQ(s.levelscorecountinc, 450);
    EXPECT_EQ(s.scorecount, 450);
    EXPECT_EQ(orv::test::hud().scorenumber->text(), "450");
}

TEST_F(CollisionTest, PopAnimation) {
    auto* b = placeCell(blue, 3, 3);
    dropOnto(b, 0);
    collide();
    auto& pop = *orv::test::pieces().greenx5;
    EXPECT_NEAR(pop.width(), 70.45, 1e-9);
    EXPECT_NEAR(pop.height(), 40.6, 1e-9);
    seconds(0.25);
    EXPECT_NEAR(pop.fontSize(), 30, 1e-6);
    EXPECT_NEAR(pop.alpha(), 1, 1e-6);
    seconds(0.35);
    EXPECT_NEAR(pop.fontSize(), 15, 1e-6);
    EXPECT_NEAR(pop.alpha(), 0, 1e-6);
}

// Until the overlay builds its sprites, the step skips what is missing and goes on.
TEST_F(CollisionTest, CopesWithoutTheOverlay) {
    for (auto* t : {&orv::test::pieces().greenx5, &orv::test::pieces().onegreenx5, &orv::test::pieces().twogreenx5})
        t->reset();
    orv::test::pieces().greenexplosion.reset();
    orv::test::pieces().keyimage.reset();
    orv::test::pieces().switchimage.reset();
    orv::test::pieces().greenballexplosion.reset();
    auto* g = placeCell(green, 2, 2);
    auto* k = placeCell(key, 4, 2);
    auto* c = placeCell(13, 6, 2);
    auto* sw = placeCell(1, 8, 2);
    for (auto* b : {g, k, c, sw}) {
        dropOnto(b, b == k ? 3 : b == sw ? 0 : 1);
        collide();
    }
    EXPECT_FALSE(inList(g));
    EXPECT_FALSE(inList(k));
    EXPECT_FALSE(inList(c));
    EXPECT_EQ(orv::test::run().levelscorecountinc, 50);
    EXPECT_EQ(orv::test::run().key, 1);
    EXPECT_EQ(orv::test::run().colour, orv::BallColour::Green);
    seconds(0.5);
    EXPECT_EQ(orv::test::run().scorecount, 50);
    // With no ball at all, only the walls and the other balls are tested.
    ingamemenuscreens::state = {};
    orv::test::pieces() = {};
    placeCell(green, 3, 3);
    collide();
    EXPECT_EQ(record().bouncetime(), 4);
}

TEST_F(CollisionTest, SoundsOffPlayNothing) {
    menu().togglesfx = 1;
    auto* b = placeCell(green, 3, 3);
    dropOnto(b, 1);
    collide();
    EXPECT_FALSE(inList(b));
    EXPECT_EQ(played("hits"), 0);
    EXPECT_EQ(played("destroys"), 0);
}

}  // namespace
}  // namespace colltest
