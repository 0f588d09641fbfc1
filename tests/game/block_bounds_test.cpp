// A block's stage bounds are kept between calls: they must follow every change that moves the
// block on the stage, and stay the very rectangle getBounds gives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/objects/block.h"

namespace orv::test {
namespace {

// A block in a level layer in a screen, placed as the levels place them.
struct Tree {
    eng::Sprite root, screen, layer, other;
    block b;
    std::unique_ptr<eng::Image> extra;
    Tree() {
        root.addChild(&screen);
        screen.addChild(&layer);
        screen.addChild(&other);
        layer.addChild(&b);
        screen.setPosition(3, 7);
        layer.setPosition(10.5, 20.25);
        other.setPosition(-40, 90);
        b.setPosition(106.3, 95.3);
        b.setWidth(65.7);
        b.setHeight(31.6);
    }
};

struct Change {
    std::string what;
    std::function<void(Tree&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class BlockBounds : public ::testing::TestWithParam<Change> {};

TEST_P(BlockBounds, FollowTheChangeAndMatchGetBounds) {
    Tree t;
    const eng::Rect before = t.b.stageBounds();
    ASSERT_EQ(before, t.b.getBounds(nullptr));
    ASSERT_EQ(t.b.stageBounds(), before);  // kept

    GetParam().apply(t);
    const eng::Rect after = t.b.getBounds(nullptr);
    EXPECT_NE(after, before) << "the change should move the block";
    EXPECT_EQ(t.b.stageBounds(), after);
    EXPECT_EQ(t.b.stageBounds(), after);  // and kept again
}

const Change kChanges[] = {
    Change{"BlockMoves", [](Tree& t) { t.b.setX(t.b.x() + 0.5); }},
    Change{"BlockShrinksToNothing", [](Tree& t) { t.b.setWidth(0); }},
    Change{"BlockScales", [](Tree& t) { t.b.setScaleY(t.b.scaleY() * 1.5); }},
    Change{"PivotMoves", [](Tree& t) { t.b.setPivot(82, 82); }},
    Change{"BlockTurns", [](Tree& t) { t.b.setRotation(std::numbers::pi / 6); }},
    Change{"LayerMoves", [](Tree& t) { t.layer.setY(t.layer.y() - 3); }},
    Change{"ScreenShakes", [](Tree& t) { t.screen.setY(t.screen.y() + 0.5); }},
    Change{"RootScales", [](Tree& t) { t.root.setScale(2); }},
    Change{"MovedToAnotherLayer", [](Tree& t) { t.other.addChild(&t.b); }},
    Change{"TakenOffTheTree", [](Tree& t) { t.b.removeFromParent(); }},
    Change{"PictureResized", [](Tree& t) { t.b.img->setQuadSize(100, 164); }},
    Change{"PictureMoved", [](Tree& t) { t.b.img->setX(-20); }},
    Change{"PictureAdded",
           [](Tree& t) {
               t.extra = std::make_unique<eng::Image>(nullptr);
               t.extra->setQuadSize(400, 10);
               t.b.addChild(t.extra.get());
           }},
    Change{"Clipped",
           [](Tree& t) {
               t.b.setClipRect(eng::Rect{0, 0, 50, 50});
           }},
};

std::string nameOf(const ::testing::TestParamInfo<Change>& p) { return p.param.what; }

INSTANTIATE_TEST_SUITE_P(Changes, BlockBounds, ::testing::ValuesIn(kChanges), nameOf);

// Blocks in one layer and in another, asked in turn as the collision step asks them: a move of
// either layer reaches every block in it and none in the other.
TEST(BlockBoundsShared, EveryBlockFollowsItsOwnLayer) {
    Tree t;
    block second, third;
    t.layer.addChild(&second);
    t.other.addChild(&third);
    second.setPosition(200, 300);
    third.setPosition(50, 60);
    const block* all[3] = {&t.b, &second, &third};
    auto expectFresh = [&](const char* when) {
        for (const block* b : all) EXPECT_EQ(b->stageBounds(), b->getBounds(nullptr)) << when;
    };
    expectFresh("first asked");
    const eng::Rect thirdBefore = third.stageBounds();
    t.layer.setX(t.layer.x() + 7);
    expectFresh("after the layer moved");
    EXPECT_EQ(third.stageBounds(), thirdBefore);
    t.other.setScaleX(0.5);
    expectFresh("after the other layer scaled");
    t.screen.setY(t.screen.y() - 2);
    expectFresh("after the screen moved");
}

}  // namespace
}  // namespace orv::test
