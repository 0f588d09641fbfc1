// The software path drawn pixel by pixel, the stretch of the stage over the window and the
// draw-call counts of both renderers.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Stretch.h"
#include "tests/render/DrawListBuilder.h"

using eng::Blend;
using eng::ClipRect;
using rendertest::Builder;
using rendertest::Rgba;

namespace {

struct Probe {
    const char* what;
    int x, y;  // stage points
    Rgba expect;
};

// Black backdrop; a red quad; a blue picture at half alpha over its right half; green added
// onto the red and onto black; a white quad seen only through a clip; a yellow quad whose clip
// is empty.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        blue_ = rendertest::solidTexture("blue", 4, 4, {0, 0, 255, 255});
        white_ = rendertest::solidTexture("white", 2, 2, {255, 255, 255, 255});
        scene_.quad(100, 100, 300, 300, {255, 0, 0, 255});
        scene_.quad(200, 100, 400, 300, {255, 255, 255, 128}, blue_.get());
        scene_.quad(120, 120, 180, 180, {0, 128, 0, 255}, nullptr, Blend::Add);
        scene_.quad(120, 350, 180, 400, {0, 128, 0, 255}, nullptr, Blend::Add);
        scene_.quad(500, 50, 700, 250, {255, 255, 255, 255}, white_.get(), Blend::Normal, &clip_);
        scene_.quad(600, 300, 700, 400, {255, 255, 0, 255}, nullptr, Blend::Normal, &emptyClip_);
    }

    static void expectNear(const char* what, eng::Color got, Rgba want) {
        const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
        EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b))
            << what << ": got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
            << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
    }

    std::shared_ptr<eng::TextureSource> blue_, white_;
    ClipRect clip_{550, 100, 50, 50};
    ClipRect emptyClip_{650, 350, 0, 0};
    Builder scene_;
};

const Probe kProbes[] = {
    {"backdrop", 20, 20, {0, 0, 0, 255}},
    {"red alone", 150, 250, {255, 0, 0, 255}},
    {"blue at half over red", 250, 200, {127, 0, 128, 255}},
    {"blue at half over black", 350, 200, {0, 0, 128, 255}},
    {"green added to red", 150, 150, {255, 128, 0, 255}},
    {"green added to black", 150, 375, {0, 128, 0, 255}},
    {"inside the clip", 575, 125, {255, 255, 255, 255}},
    {"quad outside its clip", 520, 70, {0, 0, 0, 255}},
    {"quad outside its clip, right", 650, 125, {0, 0, 0, 255}},
    {"empty clip draws nothing", 650, 350, {0, 0, 0, 255}},
};

eng::Color pixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * 4, 4);
    eng::Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST_F(SceneTest, ScreenshotPngShowsTheScene) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orv_scene_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(eng::writeScreenshot(scene_.list, path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 800);
    EXPECT_EQ(rgba->h, 480);
    for (const Probe& p : kProbes) expectNear(p.what, pixelOf(rgba, p.x, p.y), p.expect);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
}

TEST_F(SceneTest, WideOutputStretchesXOnly) {
    eng::SoftwareCanvas canvas(1600, 480);
    ASSERT_TRUE(canvas.ok());
    canvas.render(scene_.list);
    for (const Probe& p : kProbes) expectNear(p.what, canvas.pixel(p.x * 2, p.y), p.expect);
    // The clip scales with the stage: stage x 540 is left of it (window 1080), x 590 inside.
    expectNear("left of the scaled clip", canvas.pixel(1080, 125), {0, 0, 0, 255});
    expectNear("inside the scaled clip", canvas.pixel(1180, 125), {255, 255, 255, 255});
}

TEST_F(SceneTest, SoftwareAndHeadlessCountTheSameDrawCalls) {
    eng::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.ok());
    canvas.render(scene_.list);
    eng::HeadlessRenderer headless;
    headless.beginFrame({});
    headless.draw(scene_.list);
    headless.endFrame();
    // Five batches (the two additive quads share one), one of them clipped away entirely.
    ASSERT_EQ(scene_.list.batches.size(), 5u);
    EXPECT_EQ(canvas.renderer()->drawCalls(), 4);
    EXPECT_EQ(headless.drawCalls(), 4);
    EXPECT_EQ(canvas.renderer()->cachedTextures(), 2u);
}

TEST(SoftwareRenderer, PicturesAreUploadedOncePerSource) {
    auto red = rendertest::solidTexture("red", 8, 8, {255, 0, 0, 255});
    Builder b;
    b.quad(0, 0, 10, 10, {255, 255, 255, 255}, red.get()).split().quad(20, 0, 30, 10, {255, 255, 255, 255}, red.get());
    eng::SoftwareCanvas canvas;
    for (int i = 0; i < 3; ++i) canvas.render(b.list);
    EXPECT_EQ(canvas.renderer()->cachedTextures(), 1u);
    EXPECT_EQ(canvas.renderer()->drawCalls(), 2);
}

TEST(SoftwareRenderer, UnusedPicturesAreFreedAndMadeAgainWhenNeeded) {
    auto red = rendertest::solidTexture("red", 8, 8, {255, 0, 0, 255});
    Builder withRed, empty;
    withRed.quad(0, 0, 10, 10, {255, 255, 255, 255}, red.get());
    eng::SoftwareCanvas canvas;
    canvas.renderer()->setTextureKeepFrames(5);
    canvas.render(withRed.list);
    for (int i = 0; i < 60; ++i) canvas.render(empty.list);
    EXPECT_EQ(canvas.renderer()->cachedTextures(), 0u);
    canvas.render(withRed.list);
    EXPECT_EQ(canvas.renderer()->cachedTextures(), 1u);
    EXPECT_EQ(canvas.pixel(5, 5).r, 255);
}

TEST(SoftwareRenderer, BrokenPictureAndBrokenBatchAreSkipped) {
    // A picture of no size cannot become a texture.
    auto broken = std::make_shared<eng::TextureSource>("broken", 0, 0, std::vector<std::uint32_t>{});
    Builder b;
    b.quad(0, 0, 100, 100, {255, 255, 255, 255}, broken.get());
    b.quad(200, 0, 300, 100, {0, 255, 0, 255});
    eng::DrawBatch past;
    past.firstIndex = static_cast<std::uint32_t>(b.list.indices.size()) - 3;
    past.indexCount = 12;
    b.list.batches.push_back(past);

    eng::SoftwareCanvas canvas;
    canvas.render(b.list);
    EXPECT_EQ(canvas.renderer()->drawCalls(), 1);
    const eng::Color skipped = canvas.pixel(50, 50);
    EXPECT_EQ(skipped.r + skipped.g + skipped.b, 0);
    EXPECT_EQ(canvas.pixel(250, 50).g, 255);
}

TEST(SoftwareRenderer, ClipRectDoesNotLeakIntoTheNextBatch) {
    ClipRect clip{0, 0, 10, 10};
    Builder b;
    b.quad(0, 0, 100, 100, {255, 0, 0, 255}, nullptr, Blend::Normal, &clip);
    b.quad(200, 200, 300, 300, {0, 0, 255, 255});
    eng::SoftwareCanvas canvas;
    canvas.render(b.list);
    EXPECT_EQ(canvas.pixel(5, 5).r, 255);
    EXPECT_EQ(canvas.pixel(50, 50).r, 0);
    EXPECT_EQ(canvas.pixel(250, 250).b, 255);
    // A second frame starts unclipped too.
    Builder c;
    c.quad(0, 0, 100, 100, {0, 255, 0, 255});
    canvas.render(c.list);
    EXPECT_EQ(canvas.pixel(50, 50).g, 255);
}

TEST(Screenshot, UnwritablePathIsReportedNotThrown) {
    Builder b;
    b.quad(0, 0, 10, 10, {255, 0, 0, 255});
    EXPECT_FALSE(eng::writeScreenshot(b.list, "/nonexistent-folder/orv/shot.png"));
}

// ---- stretch ----

struct StretchCase {
    double winW, winH, px, py, sx, sy;
};

TEST(StageStretch, WindowPixelsMapOntoStagePoints) {
    const StretchCase cases[] = {
        {800, 480, 400, 240, 400, 240},    {1600, 480, 800, 240, 400, 240},  {1600, 480, 1600, 480, 800, 480},
        {1200, 720, 600, 360, 400, 240},   {400, 960, 100, 960, 200, 480},   {1600, 480, 0, 0, 0, 0},
    };
    for (const StretchCase& c : cases) {
        eng::StageStretch s{c.winW, c.winH};
        const eng::Point p = s.toStage(c.px, c.py);
        EXPECT_DOUBLE_EQ(p.x, c.sx) << c.winW << "x" << c.winH << " at " << c.px;
        EXPECT_DOUBLE_EQ(p.y, c.sy) << c.winW << "x" << c.winH << " at " << c.py;
        const eng::Point back = s.toWindow(p.x, p.y);
        EXPECT_DOUBLE_EQ(back.x, c.px);
        EXPECT_DOUBLE_EQ(back.y, c.py);
    }
}

TEST(StageStretch, WindowOfNoSizeGivesFiniteValues) {
    eng::StageStretch s{0, 0};
    const eng::Point p = s.toStage(10, 20);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 20);
}

// ---- headless renderer ----

TEST(HeadlessRenderer, CountsDrawingBatchesOfTheLastFinishedFrame) {
    Builder b;
    b.quad(0, 0, 1, 1, {255, 255, 255, 255}).split().quad(0, 0, 1, 1, {255, 255, 255, 255});
    ClipRect none{0, 0, 0, 5};
    b.quad(0, 0, 1, 1, {255, 255, 255, 255}, nullptr, Blend::Normal, &none);
    eng::DrawBatch empty;
    empty.firstIndex = 0;
    b.list.batches.push_back(empty);

    eng::HeadlessRenderer r;
    EXPECT_EQ(r.drawCalls(), 0);
    r.beginFrame({});
    r.draw(b.list);
    r.draw(b.list);
    EXPECT_EQ(r.drawCalls(), 0) << "a frame in progress is not reported";
    r.endFrame();
    EXPECT_EQ(r.drawCalls(), 4);
    EXPECT_EQ(r.triangles(), 8);
    r.beginFrame({});
    r.endFrame();
    EXPECT_EQ(r.drawCalls(), 0);
    EXPECT_EQ(r.frames(), 2);
}

}  // namespace
