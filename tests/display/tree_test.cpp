// The display tree: transforms, bounds, hit tests, sizes, moving children, ownership and the
// stage's touch handling.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "tests/display/Support.h"

using namespace eng;

namespace {

// Small trees of stack objects are built, driven through their public calls and compared by the
// numbers, pointers and event counts that come back. The Stage is mostly declared first, so what
// is added to it is destroyed earlier and leaves a parent that still exists. Adding a child does
// not hand over ownership; adopt() does. Events are seen through two recorders: Watched counts
// arrivals on and departures from the stage, TouchLog keeps the phases and local points of
// touches. Computed coordinates are compared within kEps, while values that are set or clamped
// directly are mostly compared exactly.
constexpr double kEps = 1e-9;

// A parent turned a quarter turn, scaled by 2 and pivoted, holding a 20 x 10 quad:
// the quad covers stage x 80..100, y 30..70.
struct TurnedTree {
    // Members are destroyed in reverse order, quad, then parent, then stage, so each object leaves
    // a parent that is still alive.
    Stage stage;
    Sprite parent;
    Quad quad{20, 10};
    TurnedTree() {
        parent.setPosition(100, 50);
        // The pivot is in the parent's own units and is subtracted before scale and rotation, so
        // stage (100, 50) is where the parent's point (10, 0) lands.
        parent.setPivot(10, 0);
        parent.setScale(2);
        parent.setRotation(std::numbers::pi / 2);
        parent.setName("parent");
        quad.setName("quad");
        stage.addChild(&parent);
        parent.addChild(&quad);
    }
};

TEST(Transform, NestedPivotScaleRotationMapsPointsBothWays) {
    TurnedTree t;
    // Take (20, 10): less the pivot it is (10, 10), scaled (20, 20), turned a quarter (-20, 20),
    // and moved by (100, 50) it becomes (80, 70).
    const Point corners[][2] = {{{0, 0}, {100, 30}}, {{20, 0}, {100, 70}}, {{0, 10}, {80, 30}}, {{20, 10}, {80, 70}}};
    for (const auto& c : corners) {
        const Point g = t.quad.localToGlobal(c[0]);
        EXPECT_NEAR(g.x, c[1].x, kEps) << c[0].x << "," << c[0].y;
        EXPECT_NEAR(g.y, c[1].y, kEps) << c[0].x << "," << c[0].y;
        const Point back = t.quad.globalToLocal(g);
        EXPECT_NEAR(back.x, c[0].x, kEps);
        EXPECT_NEAR(back.y, c[0].y, kEps);
    }
    // The 20 x 10 quad is 40 x 20 after scaling, and the quarter turn swaps the sides to 20 x 40.
    const Rect b = t.quad.boundsInStage();
    EXPECT_NEAR(b.x, 80, kEps);
    EXPECT_NEAR(b.y, 30, kEps);
    EXPECT_NEAR(b.width, 20, kEps);
    EXPECT_NEAR(b.height, 40, kEps);
    // Bounds of the parent in its own parent (the stage) are the quad's.
    const Rect pb = t.parent.boundsInParent();
    EXPECT_NEAR(pb.width, 20, kEps);
    EXPECT_NEAR(pb.height, 40, kEps);
    // From the quad's space into the parent's: the quad sits at the parent's origin.
    const Rect inParent = t.quad.getBounds(&t.parent);
    EXPECT_NEAR(inParent.x, 0, kEps);
    // This 20 is the quad's own width, since the parent's scale and turn do not enter its own
    // space; the stage width of 20 above is the quad's height of 10 doubled.
    EXPECT_NEAR(inParent.width, 20, kEps);
}

TEST(HitTest, FindsTheQuadThroughTheTurnedParent) {
    TurnedTree t;
    struct Case {
        double x, y;
        const char* expect;  // name of the object hit; "stage" for the bare stage
    } cases[] = {
        {90, 50, "quad"}, {95, 35, "quad"}, {81, 69, "quad"}, {101, 50, "stage"}, {79, 50, "stage"}, {90, 29, "stage"},
    };
    t.stage.setName("stage");
    // The first three points lie inside x 80..100, y 30..70; the others miss by one unit: 101 is
    // past the right edge, 79 short of the left, 29 above the top. A miss inside the stage returns
    // the stage itself, not null.
    for (const auto& c : cases) {
        DisplayObject* hit = t.stage.hitTest({c.x, c.y});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expect) << c.x << "," << c.y;
    }
}

TEST(HitTest, LastChildFirstAndHiddenOrUntouchableSubtreesAreSkipped) {
    Stage stage;
    Sprite box;
    // The three quads cover the same 100 x 100 square at the origin, so at (50, 50) the order of
    // children and the flags alone decide who is hit.
    Quad below(100, 100), above(100, 100);
    Sprite group;
    Quad inGroup(100, 100);
    below.setName("below");
    above.setName("above");
    inGroup.setName("inGroup");
    stage.addChild(&box);
    box.addChild(&below);
    box.addChild(&above);
    box.addChild(&group);
    group.addChild(&inGroup);

    // group was added to box last, so its subtree is asked before above and below.
    EXPECT_EQ(stage.hitTest({50, 50}), &inGroup);
    group.setTouchable(false);  // hides the whole group
    EXPECT_EQ(stage.hitTest({50, 50}), &above);
    above.setVisible(false);
    EXPECT_EQ(stage.hitTest({50, 50}), &below);
    below.setAlpha(0);  // fully transparent objects still take touches
    EXPECT_EQ(stage.hitTest({50, 50}), &below);
    // With box untouchable none of its descendants can answer, though below's own flags are
    // unchanged, and the stage takes the hit.
    box.setTouchable(false);
    EXPECT_EQ(stage.hitTest({50, 50}), &stage);
    EXPECT_EQ(stage.hitTest({850, 50}), nullptr);  // off the stage
}

TEST(HitTest, ZeroWidthObjectTakesNoTouchAndClipRectLimitsTouches) {
    Stage stage;
    auto img = std::make_unique<Image>(disptest::texture(40, 20));
    stage.addChild(img.get());
    // A width of 0 makes the scale 0, and such a transform has no inverse to carry the point into
    // the image; the image has to count as missed.
    img->setWidth(0);
    EXPECT_EQ(img->scaleX(), 0);
    EXPECT_EQ(stage.hitTest({10, 10}), &stage);

    Sprite window;
    window.setPosition(100, 100);
    // The clip rect is in the window's own space, so on the stage it covers 100..110 both ways.
    // Stage (130, 105) is (30, 5) in the bar, inside its 50 x 10 but outside the clip.
    window.setClipRect(Rect{0, 0, 10, 10});
    Quad bar(50, 10);
    window.addChild(&bar);
    stage.addChild(&window);
    EXPECT_EQ(stage.hitTest({105, 105}), &bar);
    EXPECT_EQ(stage.hitTest({130, 105}), &stage);
}

TEST(Size, SettingWidthAndHeightSetsTheScaleFromTheBounds) {
    Image img(disptest::texture(40, 20));
    // The texture is 40 x 20, so a width of 80 gives scale 80 / 40 = 2 and a height of 5 gives 5 /
    // 20 = 0.25.
    img.setWidth(80);
    img.setHeight(5);
    EXPECT_DOUBLE_EQ(img.scaleX(), 2);
    EXPECT_DOUBLE_EQ(img.scaleY(), 0.25);
    EXPECT_DOUBLE_EQ(img.width(), 80);

    // Shrinking to nothing and growing back (the entrance and exit of a block).
    img.setWidth(0);
    img.setHeight(0);
    EXPECT_EQ(img.width(), 0);
    // The current width is 0 here, so the new scale cannot be a ratio to it; it has to come from
    // the unscaled size, 65.7 / 40 = 1.6425.
    img.setWidth(65.7);
    img.setHeight(31.6);
    EXPECT_NEAR(img.width(), 65.7, kEps);
    EXPECT_NEAR(img.height(), 31.6, kEps);

    // A negative width mirrors the picture; the width read back is the extent.
    img.setWidth(-80.2);
    EXPECT_LT(img.scaleX(), 0);
    EXPECT_NEAR(img.width(), 80.2, kEps);

    // Objects without extent keep a sane scale.
    Sprite empty;
    // An empty sprite is 0 wide whatever its scale, so 18.7 / 0 would be infinite; the scale stays
    // 1.
    empty.setWidth(18.7);
    EXPECT_EQ(empty.scaleX(), 1);
    ParticleSystem ps(ParticleConfig{}, nullptr);
    // Starting from 3 shows that setting a size on an object without extent puts the scale back to
    // 1 rather than leaving it as it was.
    ps.setScale(3);
    ps.setWidth(18.7);
    ps.setHeight(18.7);
    EXPECT_EQ(ps.scaleX(), 1);
    EXPECT_EQ(ps.scaleY(), 1);
}

TEST(Size, AlignPivotCentresTheObjectOnItsPosition) {
    Image block(disptest::texture(66, 32));
    block.setWidth(0);  // grown in from nothing about its centre
    block.setPosition(100, 50);
    // The width is 0 at this moment, so the pivot must come from the unscaled 66 x 32 picture: 33
    // and 16.
    block.alignPivot();
    EXPECT_EQ(block.pivotX(), 33);
    EXPECT_EQ(block.pivotY(), 16);
    block.setWidth(66);
    // The pivot sits at (100, 50), so the left edge is 100 - 33 = 67 and the top is 50 - 16 = 34.
    const Rect b = block.boundsInParent();
    EXPECT_NEAR(b.x, 67, kEps);
    EXPECT_NEAR(b.y, 34, kEps);
    block.alignPivot(HAlign::Left, VAlign::Top);
    EXPECT_EQ(block.pivotX(), 0);
    EXPECT_EQ(block.pivotY(), 0);
}

TEST(Size, RotationAndAlphaStayInRange) {
    Quad q(10, 10);
    q.setRotation(3 * std::numbers::pi);
    // 3 pi less a full turn is pi, but rounding may land it at either end of the range, so the
    // sign is left out of the check.
    EXPECT_NEAR(std::abs(q.rotation()), std::numbers::pi, 1e-9);
    q.setRotation(-std::numbers::pi / 2 - 4 * std::numbers::pi);
    EXPECT_NEAR(q.rotation(), -std::numbers::pi / 2, 1e-9);
    q.setAlpha(1.5);
    EXPECT_EQ(q.alpha(), 1);
    q.setAlpha(-1);
    EXPECT_EQ(q.alpha(), 0);
}

// Counts the stage news an object hears, by hook and by event.
class Watched : public Sprite {
public:
    Watched() {
        addEventListener(EventType::AddedToStage, this, &Watched::onAdded);
        addEventListener(EventType::RemovedFromStage, this, &Watched::onRemoved);
    }
    // The hook is a virtual call on the object itself and the event goes to the listeners
    // registered above; separate counters show that both arrive.
    void onAddedToStage() override { ++hookAdded; }
    void onAdded() { ++added; }
    void onRemoved() { ++removed; }
    int hookAdded = 0, added = 0, removed = 0;
};

TEST(Children, MovingAChildBetweenParentsTakesItOutOfTheOldOne) {
    Stage stage;
    Sprite a, b;
    Watched child;
    stage.addChild(&a);
    stage.addChild(&b);
    a.addChild(&child);
    EXPECT_EQ(child.added, 1);
    EXPECT_EQ(child.hookAdded, 1);

    // No removal from a is needed first. Both parents are on the stage, yet the move counts as
    // leaving and entering again: one more removed, one more added.
    b.addChild(&child);
    EXPECT_EQ(a.numChildren(), 0);
    EXPECT_EQ(b.numChildren(), 1);
    EXPECT_EQ(child.parent(), &b);
    EXPECT_EQ(child.removed, 1);
    EXPECT_EQ(child.added, 2);

    // Adding it again to the same parent only brings it to the top.
    Quad other(1, 1);
    b.addChild(&other);
    // The children were child, other; adding child again moves it from index 0 to 1 without news.
    b.addChild(&child);
    EXPECT_EQ(b.getChildAt(1), &child);
    EXPECT_EQ(child.added, 2);
    b.addChildAt(&child, 0);
    EXPECT_EQ(b.getChildIndex(&child), 0);

    // Off the stage: no news of the stage.
    Sprite offStage;
    // Leaving b takes the child off the stage, the second removal; the next move, between two
    // parents off the stage, changes neither count.
    offStage.addChild(&child);
    EXPECT_EQ(child.removed, 2);
    Sprite other2;
    other2.addChild(&child);
    EXPECT_EQ(child.added, 2);
    EXPECT_EQ(child.removed, 2);
}

TEST(Children, StageNewsReachTheWholeSubtreeOnce) {
    Stage stage;
    Watched top, mid, leaf;
    // The subtree is joined while off the stage, so nothing is heard until top is added and the
    // news goes down to leaf.
    top.addChild(&mid);
    mid.addChild(&leaf);
    stage.addChild(&top);
    EXPECT_EQ(top.added + mid.added + leaf.added, 3);
    EXPECT_EQ(leaf.hookAdded, 1);
    top.removeFromParent();
    EXPECT_EQ(top.removed + mid.removed + leaf.removed, 3);
}

// A screen that builds its content when it is added to the stage.
class Screen : public Sprite {
public:
    void onAddedToStage() override {
        // The hook runs again if the screen returns to the stage; the flag keeps the content from
        // being added twice.
        if (built) return;
        built = true;
        // The panel joins while its parent's arrival is still being announced, so it could hear of
        // it by its own adding and again by the walk through the subtree; one count is expected.
        addChild(&panel);
    }
    bool built = false;
    Watched panel;
};

TEST(Children, ContentBuiltOnAddedToStageHearsTheNewsOnce) {
    Stage stage;
    Screen screen;
    stage.addChild(&screen);
    EXPECT_TRUE(screen.built);
    EXPECT_EQ(screen.panel.added, 1);
}

TEST(Children, ACycleIsRefused) {
    Sprite a, b;
    a.addChild(&b);
    // a is already b's parent, so this call has to leave both links as they were; a.addChild(&a)
    // below is the shortest such loop.
    b.addChild(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    a.addChild(&a);
    EXPECT_EQ(a.numChildren(), 1);
}

TEST(Ownership, DestroyingAnObjectTakesItOutAndDetachesItsChildren) {
    Stage stage;
    auto parent = std::make_unique<Sprite>();
    auto child = std::make_unique<Quad>(5, 5);
    auto sibling = std::make_unique<Quad>(5, 5);
    stage.addChild(parent.get());
    parent->addChild(child.get());
    parent->addChild(sibling.get());

    sibling.reset();
    EXPECT_EQ(parent->numChildren(), 1);

    // The parent leaves the stage, but the child survives because its own unique_ptr owns it; its
    // links to parent and stage are cleared.
    parent.reset();
    EXPECT_EQ(stage.numChildren(), 0);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);

    // Adopted children die with their container.
    auto holder = std::make_unique<Sprite>();
    // adopt() takes ownership and returns a plain pointer, which dangles after holder.reset(); the
    // weak reference is what may still be asked.
    auto* adopted = holder->adopt(std::make_unique<Quad>(1, 1));
    auto ref = adopted->weakRef();
    EXPECT_TRUE(ref);
    holder.reset();
    EXPECT_FALSE(ref);
}

TEST(StagePointer, WindowPixelsAreStretchedOntoTheStage) {
    Stage stage;
    const struct {
        int w, h;
        double px, py, sx, sy;
    } cases[] = {
        {800, 480, 100, 100, 100, 100},
        {1600, 960, 800, 480, 400, 240},
        {1000, 480, 500, 240, 400, 240},  // wider window: the stage stretches, aspect not kept
        {400, 600, 100, 300, 200, 240},
    };
    for (const auto& c : cases) {
        // Each axis is scaled on its own to the 800 x 480 stage: in the 400 x 600 window, 100 *
        // 800 / 400 = 200 and 300 * 480 / 600 = 240.
        const Point p = stage.windowToStage(c.px, c.py, c.w, c.h);
        EXPECT_NEAR(p.x, c.sx, kEps);
        EXPECT_NEAR(p.y, c.sy, kEps);
    }
}

// Records the phases of the touches reaching an object.
struct TouchLog {
    std::vector<TouchPhase> phases;
    std::vector<Point> local;
    void attach(DisplayObject& obj) {
        // The listener holds this log and obj by address, so neither may move or die while touches
        // can still arrive.
        obj.addEventListener(EventType::Touch, [this, &obj](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            // getTouch() gives null when the event carries no touch for obj, and then nothing is
            // recorded.
            if (const Touch* t = te.getTouch(&obj)) {
                phases.push_back(t->phase);
                local.push_back(t->getLocation(&obj));
            }
        });
    }
};

TEST(StagePointer, ATouchKeepsItsTargetFromBeganUntilEnded) {
    Stage stage;
    Sprite layer;
    Quad left(100, 100), right(100, 100);
    right.setX(200);
    layer.setPosition(10, 10);
    stage.addChild(&layer);
    layer.addChild(&left);
    layer.addChild(&right);
    TouchLog leftLog, rightLog, layerLog;
    leftLog.attach(left);
    rightLog.attach(right);
    layerLog.attach(layer);

    stage.handlePointer(TouchPhase::Began, 50, 50);
    stage.handlePointer(TouchPhase::Moved, 250, 50);  // now over the right quad
    stage.handlePointer(TouchPhase::Ended, 250, 50);

    EXPECT_EQ(leftLog.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_TRUE(rightLog.phases.empty());
    EXPECT_EQ(layerLog.phases.size(), 3u);  // it bubbled
    EXPECT_NEAR(leftLog.local[0].x, 40, kEps);
    // The point is not clamped to the target: stage x 250 less the layer's 10 is 240, well outside
    // the 100 wide quad.
    EXPECT_NEAR(leftLog.local[2].x, 240, kEps);
    EXPECT_EQ(stage.numTouches(), 0);

    // A move with no touch down is no touch (hover is off).
    stage.handlePointer(TouchPhase::Moved, 50, 50);
    EXPECT_EQ(leftLog.phases.size(), 3u);
}

TEST(StagePointer, ATargetRemovedOrDestroyedDuringATouchHearsNoMore) {
    Stage stage;
    auto q = std::make_unique<Quad>(100, 100);
    stage.addChild(q.get());
    TouchLog log;
    log.attach(*q);
    stage.handlePointer(TouchPhase::Began, 10, 10);
    q->removeFromParent();
    stage.handlePointer(TouchPhase::Moved, 20, 20);
    EXPECT_EQ(log.phases.size(), 1u);

    stage.addChild(q.get());
    // The first touch got no Ended, so this one runs under a different number, 1, which its Ended
    // repeats.
    stage.handlePointer(TouchPhase::Began, 10, 10, 1);
    q.reset();
    stage.handlePointer(TouchPhase::Ended, 10, 10, 1);  // must not touch the dead object
    stage.endAllTouches();
    EXPECT_EQ(stage.numTouches(), 0);
}

TEST(StagePointer, InputPointerEventsReachTheStageInWindowPixels) {
    Loop loop;
    Stage stage;
    // The window is twice the stage on both axes, so pixel (900, 500) is halved to (450, 250);
    // less the quad's position that is (50, 50).
    stage.setWindowSize(1600, 960);
    Quad q(100, 100);
    q.setPosition(400, 200);
    stage.addChild(&q);
    TouchLog log;
    log.attach(q);
    stage.attachInput(Input::current());
    Input::current().pushPointer(PointerPhase::Began, 900, 500, 0);  // stage (450, 250)
    Input::current().pushPointer(PointerPhase::Ended, 900, 500, 0);
    loop.step();
    ASSERT_EQ(log.phases.size(), 2u);
    EXPECT_NEAR(log.local[0].x, 50, kEps);
    EXPECT_NEAR(log.local[0].y, 50, kEps);
}

}  // namespace
