// The software path drawn pixel by pixel, the stretch of the stage over the window and the
// draw-call counts of both renderers.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/PixelRows.h"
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
            << what << ": got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want (" << int(want.r)
            << ", " << int(want.g) << ", " << int(want.b) << ")";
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

// ---- pictures copied at the size they are drawn ----

// Columns one pixel wide, white and blue in turn, rows a shade darker every pixel: any pixel
// sampled from the wrong place shows.
// With clearLeft the left half is clear.
std::shared_ptr<eng::TextureSource> finePicture(int w, int h, std::uint8_t alpha = 255, bool clearLeft = false) {
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t shade = 255 - static_cast<std::uint32_t>(y * 2 % 256);
            const std::uint32_t rgb = x % 2 == 0 ? (shade | shade << 8 | shade << 16) : (shade << 16);
            const std::uint32_t a = clearLeft && x < w / 2 ? 0 : alpha;
            px[std::size_t(y) * w + x] = rgb | a << 24;
        }
    return std::make_shared<eng::TextureSource>("fine", w, h, std::move(px));
}

struct SizeCase {
    const char* what;
    float x0, y0, x1, y1;
    Rgba tint;
    std::uint8_t alpha;  // of the picture's pixels
    bool clearLeft = false;
    int side = 64;  // of the picture, in pixels
};

// The software path scales a picture on its first frame and, once the size has held, copies a
// copy already at that size. Every frame must show the same pixels (SDL rounds a blend of partial
// alpha a level or two apart when it scales; a pixel taken from the wrong place is far off).
TEST(SoftwareRenderer, PicturesDrawnAtAnotherSizeLookTheSameOnEveryFrame) {
    const SizeCase cases[] = {
        {"half size", 10, 10, 42, 42, {255, 255, 255, 255}, 255},
        {"a third, off the pixel grid", 100.4f, 20.7f, 121.9f, 64.2f, {255, 255, 255, 255}, 255},
        {"twice the size", 200, 10, 328, 138, {255, 255, 255, 255}, 255},
        {"tinted and faded", 400, 10, 432, 42, {255, 128, 0, 160}, 255},
        {"half transparent picture", 500, 10, 532, 42, {255, 255, 255, 255}, 128},
        {"over the left edge", -20, 200, 12, 232, {255, 255, 255, 255}, 255},
        {"large, half clear, drawn in tiles", 300.5f, 150.25f, 533.5f, 401, {255, 255, 255, 255}, 200, true},
        {"large, half clear, added", 550, 200, 780, 470, {128, 255, 255, 255}, 255, true},
        // drawn in tiles: the clear ones left out, the opaque ones copied without blending
        {"large, half clear, half opaque, twice the size", 20, 250, 148, 378, {255, 255, 255, 255}, 255, true},
        {"large, half opaque, at its own size", 200, 250, 392, 442, {255, 255, 255, 255}, 255, true, 192},
        {"large, half opaque, at its own size, faded", 420, 250, 612, 442, {255, 128, 0, 160}, 255, true, 192},
        {"large, half opaque, at its own size, added", 600, 100, 792, 292, {128, 255, 255, 255}, 255, true, 192},
    };
    for (const SizeCase& c : cases) {
        auto pic = finePicture(c.side, c.side, c.alpha, c.clearLeft);
        Builder b;
        b.quad(0, 0, 800, 480, {40, 0, 0, 255});  // a backdrop the picture blends over
        const bool added = std::string(c.what).find("added") != std::string::npos;
        b.quad(c.x0, c.y0, c.x1, c.y1, c.tint, pic.get(), added ? Blend::Add : Blend::Normal);
        eng::SoftwareCanvas canvas;
        ASSERT_TRUE(canvas.ok());
        canvas.render(b.list);
        std::vector<eng::Color> first;
        const int x0 = std::max(0, static_cast<int>(c.x0) - 1), x1 = static_cast<int>(c.x1) + 2;
        const int y0 = std::max(0, static_cast<int>(c.y0) - 1), y1 = static_cast<int>(c.y1) + 2;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) first.push_back(canvas.pixel(x, y));
        for (int frame = 0; frame < 3; ++frame) canvas.render(b.list);
        int differ = 0, most = 0;
        std::size_t i = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++i) {
                const eng::Color p = canvas.pixel(x, y), q = first[i];
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                most = std::max(most, d);
                if (d > 2) ++differ;
            }
        EXPECT_EQ(differ, 0) << c.what << " (most " << most << ")";
    }
}

// Upright quads are drawn straight into the output's pixels: the same pixels as SDL's own
// copies give, within the level or two SDL's rounding differs by, on the first frame (scaled on
// the fly) and once copies at their drawn sizes are kept. Mirrored quads stay SDL's triangles.
TEST(SoftwareRenderer, QuadsDrawnStraightIntoTheOutputMatchSdlsOwnCopies) {
    auto pic = finePicture(16, 16, 200);
    auto opaqueEdged = finePicture(48, 24, 255, true);
    auto backdrop = finePicture(800, 480, 255);
    auto large = finePicture(192, 96, 230, true);         // a clear half and a half of mixed pixels
    auto opaqueLarge = finePicture(128, 128, 255, true);  // a clear half and an opaque half
    Builder b;
    b.quad(0, 0, 800, 480, {255, 255, 255, 255}, backdrop.get());
    int k = 0;
    for (float size : {4.f, 7.5f, 16.f, 23.f, 31.f})
        for (Rgba tint :
             {Rgba{255, 255, 255, 255}, Rgba{255, 120, 40, 255}, Rgba{255, 255, 255, 90}, Rgba{30, 200, 255, 160}}) {
            const float x = 20.f + static_cast<float>(k % 10) * 70.f, y = 20.f + static_cast<float>(k / 10) * 60.f;
            b.quad(x, y, x + size, y + size, tint, pic.get(), Blend::Normal);
            b.quad(x + 30, y + 10, x + 30 + size, y + 10 + size, tint, pic.get(), Blend::Add);
            ++k;
        }
    b.quad(-5, 300, 11, 316, {255, 255, 255, 255}, pic.get());            // over the edge
    b.quad(100, 400, 196, 448, {255, 255, 255, 255}, opaqueEdged.get());  // twice its size: a copy at that size
    b.quad(300.4f, 0.6f, 300.9f, 20, {255, 255, 255, 255}, pic.get());    // less than a pixel wide: nothing
    // large ones: at their own size, scaled, tinted, added, over each edge of the output
    b.quad(250, 200, 442, 296, {255, 255, 255, 255}, large.get());
    b.quad(450.5f, 150.25f, 610, 330, {255, 255, 255, 255}, large.get());
    b.quad(20, 330, 212, 426, {200, 255, 90, 170}, large.get());
    b.quad(560, 300, 752, 396, {128, 255, 255, 255}, large.get(), Blend::Add);
    b.quad(700, 380, 828, 508, {255, 255, 255, 255}, opaqueLarge.get());
    b.quad(-40, -30, 88, 98, {255, 255, 255, 255}, opaqueLarge.get());
    b.quad(620, -50, 812, 120, {255, 255, 255, 255}, opaqueLarge.get());
    // inside a clip, and mirrored
    const ClipRect clip{330, 60, 70, 50};
    b.quad(300, 40, 492, 136, {255, 255, 255, 255}, large.get(), Blend::Normal, &clip);
    b.quad(420, 40, 390, 70, {255, 255, 255, 255}, pic.get());
    eng::SoftwareCanvas straight, sdl;
    ASSERT_TRUE(straight.ok() && sdl.ok());
    sdl.renderer()->setOutputSurface(nullptr);
    EXPECT_TRUE(straight.renderer()->drawsStraight());
    EXPECT_FALSE(sdl.renderer()->drawsStraight());
    for (int frame = 0; frame < 3; ++frame) {
        straight.render(b.list);
        sdl.render(b.list);
        int differ = 0, most = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const eng::Color p = straight.pixel(x, y), q = sdl.pixel(x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                most = std::max(most, d);
                if (d > 2 && differ++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(differ, 0) << "frame " << frame << " (most " << most << ", first at " << firstX << ", " << firstY
                             << ")";
        EXPECT_EQ(straight.renderer()->drawCalls(), sdl.renderer()->drawCalls());
    }
}

// Opaque pictures are copied without blending, but only where that changes nothing.
TEST(SoftwareRenderer, OpaquePicturesStillBlendWhenFaded) {
    auto blue = rendertest::solidTexture("blue", 8, 8, {0, 0, 255, 255});
    Builder b;
    b.quad(0, 0, 800, 480, {255, 0, 0, 255});
    b.quad(10, 10, 50, 50, {255, 255, 255, 255}, blue.get());    // at its own alpha: covers
    b.quad(100, 10, 140, 50, {255, 255, 255, 128}, blue.get());  // faded: half over red
    eng::SoftwareCanvas canvas;
    for (int frame = 0; frame < 3; ++frame) {
        canvas.render(b.list);
        const eng::Color solid = canvas.pixel(30, 30), faded = canvas.pixel(120, 30);
        EXPECT_EQ(solid.r, 0) << "frame " << frame;
        EXPECT_EQ(solid.b, 255) << "frame " << frame;
        EXPECT_NEAR(faded.r, 127, 3) << "frame " << frame;
        EXPECT_NEAR(faded.b, 128, 3) << "frame " << frame;
    }
}

// A tint given to one quad's copy must not carry over to the turned quads of the same batch.
TEST(SoftwareRenderer, TintOfACopiedQuadStaysWithIt) {
    auto white = rendertest::solidTexture("white", 8, 8, {255, 255, 255, 255});
    Builder b;
    b.quad(10, 10, 50, 50, {0, 255, 0, 128}, white.get());
    // a quad turned a little: drawn as triangles, untinted
    const int base = static_cast<int>(b.list.vertices.size());
    const float xs[4] = {200, 262, 258, 196}, ys[4] = {100, 104, 166, 162};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) b.list.vertices.push_back({xs[i], ys[i], 255, 255, 255, 255, us[i], vs[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) b.list.indices.push_back(base + i);
    b.list.batches.back().indexCount += 6;
    eng::SoftwareCanvas canvas;
    for (int frame = 0; frame < 3; ++frame) {
        canvas.render(b.list);
        const eng::Color turned = canvas.pixel(229, 133);
        EXPECT_EQ(turned.r, 255) << "frame " << frame;
        EXPECT_EQ(turned.g, 255) << "frame " << frame;
        EXPECT_NEAR(canvas.pixel(30, 30).g, 128, 3) << "frame " << frame;
        EXPECT_EQ(canvas.pixel(30, 30).r, 0) << "frame " << frame;
    }
    EXPECT_EQ(canvas.renderer()->drawCalls(), 1);
}

struct CoverCase {
    const char* what;
    float x0, y0, x1, y1;
    std::uint8_t alpha;  // of the cover's vertices
    bool clearPixel;     // the cover's picture has a clear pixel
    Blend blend;
    bool hides;  // the red quad under it is left out
};

// What lies under a picture covering the whole stage opaquely is not drawn; anything less than
// that (faded, see-through, a point short, clipped, added) leaves it drawn. Both renderers agree.
TEST(SoftwareRenderer, OnlyAnOpaqueCoverOfTheWholeStageHidesWhatIsUnder) {
    const CoverCase cases[] = {
        {"opaque cover", 0, 0, 800, 480, 255, false, Blend::Normal, true},
        {"larger than the stage", -10, -10, 900, 500, 255, false, Blend::Normal, true},
        {"faded", 0, 0, 800, 480, 200, false, Blend::Normal, false},
        {"see-through picture", 0, 0, 800, 480, 255, true, Blend::Normal, false},
        {"a point short", 0, 0, 799, 480, 255, false, Blend::Normal, false},
        {"added", 0, 0, 800, 480, 255, false, Blend::Add, false},
    };
    for (const CoverCase& c : cases) {
        auto cover = rendertest::solidTexture("cover", 4, 4, {0, 0, 255, 255});
        if (c.clearPixel) {
            std::vector<std::uint32_t> px = cover->pixels();
            px[0] = 0;
            cover = std::make_shared<eng::TextureSource>("cover", 4, 4, std::move(px));
        }
        Builder b;
        b.quad(100, 100, 200, 200, {255, 0, 0, 255});
        b.quad(c.x0, c.y0, c.x1, c.y1, {255, 255, 255, c.alpha}, cover.get(), c.blend);
        b.quad(300, 300, 310, 310, {0, 255, 0, 255});
        eng::SoftwareCanvas canvas;
        canvas.render(b.list);
        eng::HeadlessRenderer headless;
        headless.beginFrame({});
        headless.draw(b.list);
        headless.endFrame();
        EXPECT_EQ(eng::firstShownBatch(b.list), c.hides ? 1u : 0u) << c.what;
        EXPECT_EQ(canvas.renderer()->drawCalls(), c.hides ? 2 : 3) << c.what;
        EXPECT_EQ(headless.drawCalls(), canvas.renderer()->drawCalls()) << c.what;
        EXPECT_EQ(canvas.pixel(305, 305).g, 255) << c.what;
        if (c.alpha < 255) {
            EXPECT_GT(canvas.pixel(150, 150).r, 0) << c.what << ": the red shows through";
        }
    }
    // A clipped cover hides nothing either.
    auto cover = rendertest::solidTexture("cover", 4, 4, {0, 0, 255, 255});
    ClipRect all{0, 0, 800, 480};
    Builder b;
    b.quad(100, 100, 200, 200, {255, 0, 0, 255});
    b.quad(0, 0, 800, 480, {255, 255, 255, 255}, cover.get(), Blend::Normal, &all);
    EXPECT_EQ(eng::firstShownBatch(b.list), 0u);
}

// What the software path keeps from frame to frame (copies at drawn sizes, the runs of large
// pictures, a clear left out under a cover) changes no pixel: across frames where pictures move,
// change size, appear and vanish, and the cover comes and goes, every frame is what a renderer
// drawing its first frame draws.
TEST(SoftwareRenderer, WhatIsKeptBetweenFramesDrawsWhatAFirstFrameDraws) {
    auto cover = finePicture(64, 64, 255);
    auto large = finePicture(192, 96, 230, true);
    auto opaqueLarge = finePicture(128, 128, 255, true);
    auto small = finePicture(16, 16, 200);
    // like a block: a clear ring, a soft ring, opaque inside with see-through specks
    std::vector<std::uint32_t> softPx(100 * 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) {
            const int ring = std::min({x, y, 99 - x, 69 - y});
            const std::uint32_t a = ring == 0 ? 0 : ring == 1 ? 140 : (x * 7 + y * 3) % 29 == 0 ? 90 : 255;
            softPx[static_cast<std::size_t>(y * 100 + x)] =
                a << 24 | static_cast<std::uint32_t>(x * 2) << 16 | static_cast<std::uint32_t>(y * 3) << 8 | 0x40;
        }
    auto soft = std::make_shared<eng::TextureSource>("soft", 100, 70, std::move(softPx));
    eng::SoftwareCanvas kept;
    ASSERT_TRUE(kept.ok());
    for (int f = 0; f < 130; ++f) {
        Builder b;
        if (f % 7 != 3) b.quad(0, 0, 800, 480, {255, 255, 255, 255}, cover.get());
        const float x = static_cast<float>(40 + (f / 4) * 9 % 300);
        b.quad(x, 60, x + 192, 156, {255, 255, 255, 255}, large.get());
        const float side = static_cast<float>(64 + (f / 10) % 3 * 20);  // a size that holds a while
        b.quad(420.5f, 200.25f, 420.5f + side * 1.5f, 200.25f + side, {255, 255, 255, 255}, opaqueLarge.get());
        if (f >= 20 && f < 100) b.quad(100, 250, 228, 378, {200, 255, 120, 200}, opaqueLarge.get());
        b.quad(600, 330, 700, 400, {255, 255, 255, 255}, soft.get());  // at its own size
        b.quad(480.3f, 390.6f, 480.3f + side, 390.6f + side * 0.7f, {255, 255, 255, 255}, soft.get());  // scaled
        for (int k = 0; k < 30; ++k) {
            const float px = static_cast<float>((k * 53 + f * 7) % 780),
                        py = static_cast<float>((k * 31 + f * 3) % 460);
            const float sz = 3.0f + static_cast<float>((k + f) % 9);
            b.quad(px, py, px + sz, py + sz, {255, 180, 90, static_cast<std::uint8_t>(120 + k * 4)}, small.get(),
                   Blend::Add);
        }
        kept.render(b.list, {10, 20, 30, 255});
        eng::SoftwareCanvas first;
        first.render(b.list, {10, 20, 30, 255});
        int differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x2 = 0; x2 < 800; ++x2) {
                const eng::Color p = kept.pixel(x2, y), q = first.pixel(x2, y);
                differ += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
            }
        ASSERT_EQ(differ, 0) << "frame " << f;
    }
}

// In software the clear under a picture covering the whole output is left out: nothing of the
// frame before may show, also where the stretch leaves the cover a pixel short of the edge.
TEST(SoftwareRenderer, ACoverOfTheWholeOutputLeavesNothingOfTheFrameBefore) {
    auto cover = rendertest::solidTexture("cover", 4, 4, {0, 0, 255, 255});
    Builder white, covered;
    white.quad(0, 0, 800, 480, {255, 255, 255, 255});
    covered.quad(0, 0, 800, 480, {255, 255, 255, 255}, cover.get());
    covered.quad(100, 100, 200, 200, {255, 0, 0, 255});
    // 209 x 125: the stage's corner at 800 x 480 lands a hair short of the output's
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{209, 125}, std::pair{1600, 960}}) {
        eng::SoftwareCanvas canvas(w, h);
        ASSERT_TRUE(canvas.ok());
        canvas.render(white.list, {255, 255, 255, 255});  // white to the last pixel
        canvas.render(covered.list);
        int stale = 0, blue = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const eng::Color p = canvas.pixel(x, y);
                stale += p.r == 255 && p.g == 255;
                blue += p.b == 255 && p.r == 0;
            }
        EXPECT_EQ(stale, 0) << w << " x " << h;
        EXPECT_GE(blue, (w - 1) * (h - 1) - (w * h) / 16) << w << " x " << h;
        EXPECT_EQ(canvas.pixel(w * 150 / 800, h * 150 / 480).r, 255) << w << " x " << h << ": drawn over the cover";
    }
}

// The rows drawn straight into the output go four pixels at a time: each comes out as it does
// one at a time, whatever the tint, the blend, and the pixels left over at a row's end.
TEST(PixelRows, FourAtATimeGiveWhatOneAtATimeGives) {
    using eng::pixelrows::Op;
    using eng::pixelrows::Tint;
    const Tint tints[] = {{}, {255, 120, 40, 255}, {255, 255, 255, 90}, {30, 200, 255, 160}, {0, 0, 0, 0}};
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (Op op : {Op::Copy, Op::Blend, Op::Add})
        for (const Tint& t : tints)
            for (std::size_t n = 0; n <= 13; ++n)
                for (int round = 0; round < 40; ++round) {
                    std::vector<std::uint32_t> src(n), dst(n);
                    for (std::size_t i = 0; i < n; ++i) {
                        src[i] = next();
                        dst[i] = next();
                        // clear and opaque pixels as often as any other alpha
                        if (i % 3 == 0) src[i] = (src[i] & 0xFFFFFFu) | (round % 2 ? 0xFF000000u : 0u);
                    }
                    std::vector<std::uint32_t> want = dst;
                    for (std::size_t i = 0; i < n; ++i) want[i] = eng::pixelrows::applyOne(src[i], want[i], t, op);
                    eng::pixelrows::apply(src.data(), dst.data(), n, t, op);
                    ASSERT_EQ(dst, want) << "op " << static_cast<int>(op) << ", tint " << t.r << "," << t.g << ","
                                         << t.b << "," << t.a << ", " << n << " pixels";
                }
    // SDL's arithmetic: half of white over black, a full pixel added onto grey.
    const Tint none;
    EXPECT_EQ(eng::pixelrows::applyOne(0x80FFFFFFu, 0xFF000000u, none, Op::Blend), 0xFF808080u);
    EXPECT_EQ(eng::pixelrows::applyOne(0xFF808080u, 0x00A0A0A0u, none, Op::Add), 0x00FFFFFFu);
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
        {800, 480, 400, 240, 400, 240},  {1600, 480, 800, 240, 400, 240}, {1600, 480, 1600, 480, 800, 480},
        {1200, 720, 600, 360, 400, 240}, {400, 960, 100, 960, 200, 480},  {1600, 480, 0, 0, 0, 0},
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
