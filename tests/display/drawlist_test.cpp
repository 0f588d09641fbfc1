// What the tree hands to the renderer: transformed, tinted vertices in merged batches.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Stage.h"
#include "engine/display/TextureAtlas.h"
#include "tests/display/Support.h"

using namespace eng;

namespace {

// The descriptor gives no scale, so one sheet pixel is one point in the tests that use it.
std::shared_ptr<TextureAtlas> sheet() {
    return std::make_shared<TextureAtlas>(disptest::texture(256, 256), R"(<TextureAtlas>
        <SubTexture name="block-a" x="0" y="0" width="64" height="32"/>
        <SubTexture name="block-b" x="64" y="0" width="64" height="32"/>
        <SubTexture name="star" x="0" y="64" width="30" height="28" frameX="-5" frameY="-6" frameWidth="40" frameHeight="40"/>
      </TextureAtlas>)",
                                          "sheet.xml");
}

TEST(Batching, ManyImagesOfOneSheetAreOneBatch) {
    auto atlas = sheet();
    Stage stage;
    Sprite field;
    stage.addChild(&field);
    // The images are owned here, because the container receives plain pointers.
    std::vector<std::unique_ptr<Image>> blocks;
    for (int i = 0; i < 144; ++i) {
        // Neighbours show different regions, yet both come from one source, and a batch depends on
        // the source. The 64 x 32 blocks stand 66 and 33 apart and end at 790 x 395, so they
        // neither overlap nor leave the 800 x 480 stage.
        blocks.push_back(std::make_unique<Image>(atlas->getTexture(i % 2 ? "block-a" : "block-b")));
        blocks.back()->setPosition((i % 12) * 66.0, (i / 12) * 33.0);
        field.addChild(blocks.back().get());
    }
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].indexCount, 144u * 6u);
    EXPECT_EQ(list.batches[0].source, atlas->sheet()->source());
    EXPECT_EQ(list.vertices.size(), 144u * 4u);

    // Something of another picture in between splits the run.
    Quad dimmer(800, 480, 0x000000);
    // The dimmer has no texture and covers the stage, so the 72 blocks after it cannot be moved in
    // front of it to join the first batch.
    field.addChildAt(&dimmer, 72);
    // The same list is filled a second time, so collect() has to clear what the first call left.
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[1].source, nullptr);
    EXPECT_EQ(list.batches[0].indexCount + list.batches[2].indexCount, 144u * 6u);
}

// The order in which each batch's quads reach the screen, as (picture, x of the quad) pairs.
std::vector<std::pair<const TextureSource*, float>> drawnOrder(const DrawList& list) {
    // A quad takes six indices, and its first one points at the top-left corner. That corner's x
    // tells apart the quads of one picture, as long as the test places them at different x.
    std::vector<std::pair<const TextureSource*, float>> out;
    for (const DrawBatch& b : list.batches)
        for (std::uint32_t i = 0; i < b.indexCount; i += 6)
            out.emplace_back(b.source, list.vertices[static_cast<std::size_t>(list.indices[b.firstIndex + i])].x);
    return out;
}

// Buttons with a label each: sheet, font, sheet, font... Labels that do not overlap the next
// button join the first label's batch; a label under a later button keeps its place.
TEST(Batching, QuadsJoinAnEarlierBatchOnlyWhenNothingBetweenCoversThem) {
    auto atlas = sheet();
    auto font = disptest::texture(32, 32);
    Stage stage;
    std::vector<std::unique_ptr<Image>> items;
    // The images are stretched to the wanted size, so the picture's own size does not affect which
    // quads overlap.
    auto add = [&](std::shared_ptr<Texture> t, double x, double y, double w, double h) {
        items.push_back(std::make_unique<Image>(std::move(t)));
        items.back()->setPosition(x, y);
        items.back()->setWidth(w);
        items.back()->setHeight(h);
        stage.addChild(items.back().get());
    };
    // Label i covers x from 100i + 10 to 100i + 30 and the next button starts at 100i + 100. No
    // later button touches an earlier label, so drawing the four buttons first and then the four
    // labels looks the same as the order of the tree.
    for (int i = 0; i < 4; ++i) {
        add(atlas->getTexture("block-a"), 100.0 * i, 0, 80, 40);  // a button
        add(font, 100.0 * i + 10, 10, 20, 20);                    // its label
    }
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].source, atlas->sheet()->source());
    EXPECT_EQ(list.batches[0].indexCount, 4u * 6u);
    EXPECT_EQ(list.batches[1].indexCount, 4u * 6u);

    // A picture laid over the second label: that label must stay after the button under it and
    // before the picture over it, so the runs split there.
    add(atlas->getTexture("block-b"), 105, 5, 40, 40);
    add(font, 500, 0, 20, 20);
    stage.collect(list);
    const auto order = drawnOrder(list);
    const TextureSource* sheetSrc = atlas->sheet()->source();
    const TextureSource* fontSrc = font->source();
    // Gives a quad's place in the drawing order, or -1 when it is not there. The small tolerance
    // allows for float rounding.
    auto at = [&](const TextureSource* src, float x) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].first == src && std::abs(order[i].second - x) < 0.01f) return static_cast<int>(i);
        return -1;
    };
    // Checked first, because a missing label would give -1 and so pass the second comparison
    // below.
    ASSERT_GE(at(fontSrc, 110), 0);
    EXPECT_LT(at(sheetSrc, 100), at(fontSrc, 110)) << "a label is drawn over its button";
    EXPECT_LT(at(fontSrc, 110), at(sheetSrc, 105)) << "the picture over the label is drawn after it";
    // The second button was added after the first label but is drawn before it, which shows that
    // it still joined the earlier batch.
    EXPECT_LT(at(sheetSrc, 100), at(fontSrc, 10));
    EXPECT_LE(list.batches.size(), 4u);
    // Eight quads from the loop and two added later: merging changes the order but must not lose
    // or repeat a quad.
    EXPECT_EQ(list.vertices.size(), 10u * 4u);
    EXPECT_EQ(list.indices.size(), 10u * 6u);
}

// Each quad is two triangles sharing the top-left to bottom-right diagonal: the form SDL's
// software renderer copies as one rectangle.
TEST(Batching, QuadsAreSplitAlongTheirTopLeftToBottomRightDiagonal) {
    Stage stage;
    Quad q(20, 10);
    q.setPosition(5, 5);
    stage.addChild(&q);
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.indices.size(), 6u);
    // The first triangle starts at one end of the diagonal and finishes at the other, and the
    // second triangle begins with the same two corners. The positions below show that these are
    // the top-left and the bottom-right.
    EXPECT_EQ(list.indices[0], list.indices[3]);
    EXPECT_EQ(list.indices[2], list.indices[4]);
    const Vertex& a = list.vertices[static_cast<std::size_t>(list.indices[0])];
    const Vertex& c = list.vertices[static_cast<std::size_t>(list.indices[2])];
    EXPECT_FLOAT_EQ(a.x, 5);
    EXPECT_FLOAT_EQ(a.y, 5);
    EXPECT_FLOAT_EQ(c.x, 25);
    EXPECT_FLOAT_EQ(c.y, 15);
}

struct CullCase {
    const char* what;
    double x, y, w, h;
    bool drawn;
};

// Quads wholly off the stage (or outside their clip) are left out; touching or crossing an edge
// keeps them.
TEST(Batching, QuadsOffTheStageAreLeftOut) {
    // The four cases that are not drawn meet the 800 x 480 stage at an edge without covering any
    // of it: a quad at x = -60 with width 60 ends exactly at 0. The last case reaches one point
    // into the stage, from -10 to 1, and that is enough to keep it.
    const CullCase cases[] = {
        {"inside", 100, 100, 50, 50, true},
        {"right of the stage", 800, 0, 800, 480, false},
        {"left of the stage", -60, 10, 60, 20, false},
        {"above", 10, -30, 20, 30, false},
        {"below", 10, 480, 20, 30, false},
        {"crossing the right edge", 790, 10, 20, 20, true},
        {"crossing the top edge", 10, -10, 20, 11, true},
    };
    for (const CullCase& c : cases) {
        // A new stage for each case, so the counts belong to a single quad.
        Stage stage;
        Quad q(c.w, c.h);
        q.setPosition(c.x, c.y);
        stage.addChild(&q);
        DrawList list;
        stage.collect(list);
        EXPECT_EQ(list.vertices.size(), c.drawn ? 4u : 0u) << c.what;
        EXPECT_EQ(list.batches.size(), c.drawn ? 1u : 0u) << c.what;
    }
    Stage stage;
    Sprite window;
    window.setClipRect(Rect{0, 0, 100, 100});
    Quad inside(10, 10), outside(10, 10);
    // At x = 200 the quad is well inside the stage, so nothing but the clip of 100 x 100 can
    // remove it.
    outside.setPosition(200, 0);
    stage.addChild(&window);
    window.addChild(&inside);
    window.addChild(&outside);
    DrawList list;
    stage.collect(list);
    EXPECT_EQ(list.vertices.size(), 4u) << "a quad outside its clip";
}

TEST(Batching, AClipRectSplitsBatchesAndFollowsItsContainer) {
    auto atlas = sheet();
    Stage stage;
    // Three images of the same picture, so a split between them can come only from the clip.
    Image before(atlas->getTexture("block-a")), inside(atlas->getTexture("block-a")),
        after(atlas->getTexture("block-a"));
    Sprite window;
    window.setPosition(100, 50);
    window.setScale(2);
    window.setClipRect(Rect{0, 0, 10, 10});
    after.setPosition(110, 55);  // over the window: it must be drawn after it
    stage.addChild(&before);
    stage.addChild(&window);
    window.addChild(&inside);
    stage.addChild(&after);
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_FALSE(list.batches[0].clipped);
    ASSERT_TRUE(list.batches[1].clipped);
    EXPECT_FALSE(list.batches[2].clipped);
    const ClipRect& c = list.batches[1].clip;
    // The clip reaches the renderer in stage coordinates: the window's position and scale turn 0,
    // 0, 10, 10 into 100, 50, 20, 20.
    EXPECT_FLOAT_EQ(c.x, 100);
    EXPECT_FLOAT_EQ(c.y, 50);
    EXPECT_FLOAT_EQ(c.width, 20);
    EXPECT_FLOAT_EQ(c.height, 20);

    // Nested clips intersect; a clip that leaves nothing draws nothing.
    Sprite inner;
    // In stage coordinates this clip starts at 100 + 5 * 2 = 110 and would run to 310, but the
    // window's clip ends at 120, so a width of 10 is left.
    inner.setClipRect(Rect{5, 5, 100, 100});
    Image deep(atlas->getTexture("block-a"));
    window.addChild(&inner);
    inner.addChild(&deep);
    stage.collect(list);
    // Without this flag the loop would pass when no batch has the nested clip. The exact
    // comparison with 110 works because a float holds that number exactly.
    bool found = false;
    for (const auto& b : list.batches)
        if (b.clipped && b.clip.x == 110) {
            found = true;
            EXPECT_FLOAT_EQ(b.clip.width, 10);
        }
    EXPECT_TRUE(found);
    // An empty clip removes both images in the window, and with them the batch that kept the outer
    // two apart: 2 quads * 6 indices = 12.
    window.setClipRect(Rect{0, 0, 0, 0});
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 1u);  // the two outside the window now meet in one run
    EXPECT_EQ(list.batches[0].indexCount, 12u);
}

TEST(Vertices, CarryTheFullTransformTintAndNestedAlpha) {
    Stage stage;
    Sprite parent;
    parent.setPosition(100, 100);
    // A quarter turn takes (x, y) to (-y, x). The child's own position is zero, so its pivot lands
    // on the parent's origin at (100, 100).
    parent.setRotation(std::numbers::pi / 2);
    parent.setAlpha(0.5);
    Quad q(20, 10, 0x336699);
    q.setPivot(10, 5);
    q.setAlpha(0.5);
    stage.addChild(&parent);
    parent.addChild(&q);
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Top-left corner (-10, -5) about the pivot, turned a quarter: (5, -10) from (100, 100).
    EXPECT_NEAR(list.vertices[0].x, 105, 1e-4);
    EXPECT_NEAR(list.vertices[0].y, 90, 1e-4);
    // The bottom-right corner is (10, 5) from the pivot and turns to (-5, 10), which gives (95,
    // 110).
    EXPECT_NEAR(list.vertices[3].x, 95, 1e-4);
    EXPECT_NEAR(list.vertices[3].y, 110, 1e-4);
    EXPECT_EQ(list.vertices[0].r, 0x33);
    EXPECT_EQ(list.vertices[0].g, 0x66);
    EXPECT_EQ(list.vertices[0].b, 0x99);
    // The two alphas multiply: 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(list.vertices[0].a, 64);
    EXPECT_EQ(list.indices.size(), 6u);
}

TEST(Vertices, HiddenTransparentAndCollapsedObjectsAreNotDrawn) {
    Stage stage;
    Quad a(10, 10), b(10, 10), c(10, 10), d(10, 10);
    stage.addChild(&a);
    stage.addChild(&b);
    stage.addChild(&c);
    stage.addChild(&d);
    // Each of the first three quads is hidden in a different way, so the four vertices expected
    // below belong to the last one.
    a.setVisible(false);
    b.setAlpha(0);
    c.setScaleY(0);
    DrawList list;
    stage.collect(list);
    EXPECT_EQ(list.vertices.size(), 4u);
}

TEST(Vertices, TrimmedPicturesAreDrawnInsideTheirFrame) {
    auto atlas = sheet();
    Stage stage;
    Image star(atlas->getTexture("star"));
    star.setPosition(10, 10);
    stage.addChild(&star);
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // The piece starts 5 and 6 points inside the frame, at 10 + 5 = 15 and 10 + 6 = 16, and keeps
    // its trimmed size of 30 x 28, so it ends at 45 and 44.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 15);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 16);
    EXPECT_FLOAT_EQ(list.vertices[3].x, 45);
    EXPECT_FLOAT_EQ(list.vertices[3].y, 44);
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0);
    // Texture coordinates follow the trimmed region on the sheet and not the frame: the top is 64
    // / 256 = 0.25 and the right edge 30 / 256.
    EXPECT_FLOAT_EQ(list.vertices[0].v, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[3].u, 30.0f / 256.0f);
}

TEST(Vertices, AdditiveParticlesGetTheirOwnBlend) {
    // The factor pair 770 and 1 must come out as Blend::Add. Speed is zero and the size stays 8,
    // so the particles do not drift off the stage and get left out.
    const std::string pex = R"(<particleEmitterConfig>
        <maxParticles value="10"/><particleLifeSpan value="1"/><speed value="0"/>
        <startParticleSize value="8"/><finishParticleSize value="8"/>
        <startColor red="1" green="1" blue="1" alpha="1"/><finishColor red="1" green="1" blue="1" alpha="1"/>
        <blendFuncSource value="770"/><blendFuncDestination value="1"/>
      </particleEmitterConfig>)";
    Stage stage;
    Quad under(10, 10);
    ParticleSystem ps(ParticleConfig::parse(pex, "add.pex"), disptest::texture(8, 8));
    stage.addChild(&under);
    stage.addChild(&ps);
    ps.start();
    // A quarter of a second is less than the life span of 1, so particles have been born and none
    // has expired yet.
    ps.advanceTime(0.25);
    ASSERT_GT(ps.numParticles(), 0);
    DrawList list;
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].blend, Blend::Normal);
    EXPECT_EQ(list.batches[1].blend, Blend::Add);
    // Each particle is one quad, so the whole system fits in a single batch of six indices per
    // particle.
    EXPECT_EQ(list.batches[1].indexCount, static_cast<std::uint32_t>(ps.numParticles() * 6));
}

}  // namespace
