// The block pool, the block sprite and the clearing of the field.

#include "game/Router.h"
#include "game/Routes.h"
#include "tests/game/ingame_fixture.h"

namespace orv::test {
namespace {

// Builds a pool of n plain sprites. If made is given, the factory notes each sprite there in the
// order of making; the pointers do not own anything and hold good while the pool keeps its
// sprites.
std::unique_ptr<SpritePool> makePool(int n, std::vector<eng::DisplayObject*>* made = nullptr) {
    return std::make_unique<SpritePool>(
        [made] {
            auto s = std::make_unique<eng::Sprite>();
            if (made) made->push_back(s.get());
            return s;
        },
        n);
}

TEST(SpritePool, HandsOutTheObjectMadeFirstAndWorksAsAStack) {
    std::vector<eng::DisplayObject*> made;
    auto pool = makePool(3, &made);
    // The pool makes its objects up front: all three exist before the first getSprite.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(pool->counter(), 3);
    EXPECT_EQ(pool->getSprite(), made[0]);
    EXPECT_EQ(pool->getSprite(), made[1]);
    eng::DisplayObject* third = pool->getSprite();
    EXPECT_EQ(third, made[2]);
    EXPECT_EQ(pool->counter(), 0);
    // given back last, taken first
    EXPECT_TRUE(pool->returnSprite(made[0]));
    EXPECT_TRUE(pool->returnSprite(third));
    EXPECT_EQ(pool->getSprite(), third);
    EXPECT_EQ(pool->getSprite(), made[0]);
}

TEST(SpritePool, AnEmptyPoolSaysSoAndStaysEmpty) {
    auto pool = makePool(144);
    for (int i = 0; i < 144; ++i) ASSERT_NE(pool->getSprite(), nullptr) << i;
    EXPECT_EQ(pool->counter(), 0);
    // Running out is an answer, not a crash: the caller gets null and an error text, and the
    // counter stays at 0 instead of going to -1. Callers have to check for null.
    EXPECT_EQ(pool->getSprite(), nullptr);
    EXPECT_EQ(pool->lastError(), "You exhausted the pool!");
    EXPECT_EQ(pool->counter(), 0);
}

TEST(SpritePool, RefusesADoubleReturnAndAForeignObject) {
    std::vector<eng::DisplayObject*> made;
    auto pool = makePool(2, &made);
    eng::DisplayObject* a = pool->getSprite();
    EXPECT_TRUE(pool->returnSprite(a));
    EXPECT_FALSE(pool->returnSprite(a));  // already free
    EXPECT_EQ(pool->counter(), 2);
    eng::Sprite stranger;
    // An object the pool did not make is refused, and so is null. Accepting either would push the
    // counter past the two objects the pool has.
    EXPECT_FALSE(pool->returnSprite(&stranger));
    EXPECT_FALSE(pool->returnSprite(nullptr));
    EXPECT_EQ(pool->counter(), 2);
    // the two free objects are still the pool's own, each once
    eng::DisplayObject* x = pool->getSprite();
    eng::DisplayObject* y = pool->getSprite();
    // Had the second return of the same object been accepted, it would be in the pool twice and
    // come out here as both x and y.
    EXPECT_NE(x, y);
    EXPECT_TRUE(pool->owns(x) && pool->owns(y));
    EXPECT_EQ(pool->getSprite(), nullptr);
}

TEST_F(PlayField, ThePlayFieldMakes144BlocksShowingKindZero) {
    auto& s = test::run();
    ASSERT_TRUE(s.pool);
    EXPECT_EQ(s.pool->counter(), 144);
    block* b = s.pool->getSpriteAs<block>();
    ASSERT_NE(b, nullptr);
    // A new block starts with currentFrame 1 while it shows texture 0. After changeTexture the
    // number and the texture go by the same kind code.
    EXPECT_EQ(b->currentFrame, 1);
    EXPECT_DOUBLE_EQ(b->img->quadWidth(), 164);
    EXPECT_DOUBLE_EQ(b->img->quadHeight(), 164);
    // Without loaded block textures the picture checks are left out, and the frame number below is
    // still checked.
    if (!s.bsTextures.empty()) {
        EXPECT_EQ(b->img->texture(), s.bsTextures[0]);
        b->changeTexture(kindCode(BlockKind::Diamond));
        EXPECT_EQ(b->img->texture(), s.bsTextures[kindCode(BlockKind::Diamond)]);
    }
    b->changeTexture(kindCode(BlockKind::Diamond));
    EXPECT_EQ(b->currentFrame, kindCode(BlockKind::Diamond));
}

TEST_F(PlayField, ClearingGivesEveryBlockBackOnceAfterTheShrink) {
    auto& s = test::run();
    auto placed = place(30);
    ASSERT_EQ(s.pool->counter(), 114);
    const double x0 = placed[0]->x(), y0 = placed[0]->y();
    field->returnSpritefinish();
    field->returnSpritefinish();  // Retry! asks twice
    // the blocks shrink in place, towards their centres
    EXPECT_NEAR(placed[0]->x(), x0 + 32.85, 1e-9);
    EXPECT_NEAR(placed[0]->y(), y0 + 15.8, 1e-9);
    frames(5);
    // The blocks stay in the list while they shrink and go back together afterwards, here between
    // the fifth and the eleventh frame.
    EXPECT_EQ(s.blocks.size(), 30u);
    frames(6);
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_EQ(s.pool->counter(), 144);
    EXPECT_FALSE(field->clearing());
}

TEST_F(PlayField, ANewLevelTakingBlocksEndsTheClearingFirst) {
    auto& s = test::run();
    place(100);
    field->blockout();
    // the next level is placed at once, its blocks starting at size 0 (grow-in)
    auto next = place(100);
    ASSERT_EQ(next.size(), 100u);
    EXPECT_EQ(s.blocks.size(), 100u);
    // Width 0 is also the mark of a broken block, so a clearing still running could mistake the
    // new blocks for its own.
    for (auto* b : next) b->setWidth(0);
    frames(15);
    // the new blocks are the level's, not given back by the old clearing
    EXPECT_EQ(s.blocks.size(), 100u);
    EXPECT_EQ(s.pool->counter(), 44);
}

TEST_F(PlayField, BreakingABlockGivesBackEveryBlockOfWidthZero) {
    auto& s = test::run();
    auto placed = place(5);
    // Position plays no part: the block at -300 and the one left in place both go back, because
    // their width is 0. The pool then holds 144 - 5 + 2 = 141.
    placed[2]->setX(-300);
    placed[2]->setWidth(0);
    placed[4]->setWidth(0);
    field->returnSprite();
    EXPECT_EQ(s.blocks.size(), 3u);
    EXPECT_EQ(s.pool->counter(), 141);
    EXPECT_EQ(s.bs, placed[0]);  // the walk ends on the first block
    field->returnSprite();
    EXPECT_EQ(s.pool->counter(), 141);
}

TEST_F(PlayField, TopLeftPivotKeepsBlocksInPlace) {
    auto& s = test::run();
    auto placed = place(3);
    for (auto* b : placed) {
        // Half of the 164 quad, the centre pivot. The shift on the next line makes up for it, so
        // the bounds noted below are those of the block's normal place.
        b->setPivot(82, 82);
        b->setPosition(b->x() + 32.85, b->y() + 15.8);
    }
    std::vector<eng::Rect> before;
    for (auto* b : placed) before.push_back(b->boundsInStage());
    field->blocktopleft();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        eng::Rect r = placed[i]->boundsInStage();
        EXPECT_NEAR(r.x, before[i].x, 1e-9);
        EXPECT_NEAR(r.y, before[i].y, 1e-9);
        EXPECT_EQ(placed[i]->pivotX(), 0);
    }
    EXPECT_EQ(s.bs, placed[0]);
}

TEST_F(PlayField, DimsFadeOnlyTheirKindAndComeBackToFull) {
    auto keys = place(2, kindCode(BlockKind::Key));
    auto greys = place(2, kindCode(BlockKind::Grey));
    field->dimKind(kindCode(BlockKind::Lock), true);  // no lock block: nothing changes
    frames(20);
    for (auto* b : keys) EXPECT_DOUBLE_EQ(b->alpha(), 1);
    // Every kind is dimmed and called back after 5 frames, with the fades still under way. The way
    // back must end at 1, not at the alpha the fade had reached.
    for (int code = 0; code < kBlockKindCount; ++code) field->dimKind(code, true);
    frames(5);
    for (int code = 0; code < kBlockKindCount; ++code) field->dimKind(code, false);
    frames(20);
    for (auto* b : keys) EXPECT_DOUBLE_EQ(b->alpha(), 1);
    for (auto* b : greys) EXPECT_DOUBLE_EQ(b->alpha(), 1);
    field->dimKind(kindCode(BlockKind::Key), true);
    frames(20);
    for (auto* b : keys) EXPECT_NEAR(b->alpha(), 0.2, 1e-9);
    for (auto* b : greys) EXPECT_DOUBLE_EQ(b->alpha(), 1);
}

// Each kind's dim ids, as the router carries them from the block kinds' table, fade the blocks of
// that kind and no other, and bring them back.
TEST_F(PlayField, EachKindsDimRouteReachesItsBlocksAndNoOthers) {
    installRoutes(router());
    router().listenSecond();
    std::vector<block*> one;
    for (const BlockKindRow& row : kBlockKinds) one.push_back(place(1, kindCode(row.kind)).at(0));
    for (const BlockKindRow& row : kBlockKinds) {
        SCOPED_TRACE(row.name);
        // One handler takes the id. The frames that follow let the fade reach 0.2 before the
        // alphas are compared.
        EXPECT_EQ(router().deliver(dimId(row.kind)), 1);
        frames(20);
        for (block* b : one) EXPECT_DOUBLE_EQ(b->alpha(), b->currentFrame == kindCode(row.kind) ? 0.2 : 1);
        EXPECT_EQ(router().deliver(undimId(row.kind)), 1);
        frames(20);
        for (block* b : one) EXPECT_DOUBLE_EQ(b->alpha(), 1);
    }
}

}  // namespace
}  // namespace orv::test
