// Pictures read from their files give up their pixels once a renderer holds them, and read them
// again whenever another renderer (a screenshot, a device reset) needs them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "tests/display/QoiBytes.h"
#include "tests/display/Support.h"
#include "tests/render/DrawListBuilder.h"

namespace fs = std::filesystem;
using rendertest::Builder;

namespace {

constexpr int kW = 96, kH = 64;

// Bytes R, G, B, A: columns of colours, the left third clear, the rest at alpha 200, a shade
// darker every row, so that a pixel taken from the wrong place shows.
std::vector<std::uint8_t> pictureBytes(int w = kW, int h = kH) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto shade = static_cast<std::uint8_t>(255 - y * 3);
            out.insert(out.end(), {static_cast<std::uint8_t>(x % 3 == 0 ? shade : 0),
                                   static_cast<std::uint8_t>(x % 3 == 1 ? shade : 40), shade,
                                   static_cast<std::uint8_t>(x < w / 3 ? 0 : 200)});
        }
    return out;
}

std::vector<std::uint32_t> words(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> out(rgba.size() / 4);
    std::memcpy(out.data(), rgba.data(), out.size() * 4);
    return out;
}

// Every pixel of a canvas.
std::vector<std::uint32_t> canvasPixels(const eng::SoftwareCanvas& c, int w = 800, int h = 480) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const eng::Color p = c.pixel(x, y);
            out.push_back(std::uint32_t{p.r} | std::uint32_t{p.g} << 8 | std::uint32_t{p.b} << 16);
        }
    return out;
}

std::vector<std::uint32_t> pngPixels(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
            out.push_back(p & 0xFFFFFFu);
        }
    SDL_FreeSurface(rgba);
    return out;
}

// The picture drawn at its own size, at half size (a copy at that size once it holds), twice
// over the stage's width, and as a cover of the stage behind them.
Builder scene(const eng::TextureSource* pic, const eng::TextureSource* cover) {
    Builder b;
    b.quad(0, 0, 800, 480, {255, 255, 255, 255}, cover);
    b.quad(10, 10, 10 + kW, 10 + kH, {255, 255, 255, 255}, pic);
    b.quad(200.5f, 20.25f, 248.5f, 52.25f, {255, 200, 100, 230}, pic);
    b.quad(300, 100, 780, 420, {255, 255, 255, 255}, pic);
    return b;
}

class PictureFile : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orv-picture-file-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        rgba_ = pictureBytes();
        path_ = write("pic", rgba_, kW, kH);
        std::vector<std::uint8_t> coverBytes = pictureBytes(40, 24);
        for (std::size_t i = 3; i < coverBytes.size(); i += 4) coverBytes[i] = 255;
        coverPath_ = write("cover", coverBytes, 40, 24);
        coverWords_ = words(coverBytes);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The picture as a file of the case's kind.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& rgba, int w, int h) const {
        const std::string path = (dir_ / (name + GetParam())).string();
        if (std::string(GetParam()) == ".png") {
            EXPECT_TRUE(disptest::writePng(path, w, h, rgba));
        } else {
            const auto bytes = disptest::qoiBytes(rgba, w, h);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        return path;
    }

    fs::path dir_;
    std::vector<std::uint8_t> rgba_;
    std::string path_, coverPath_;
    std::vector<std::uint32_t> coverWords_;
};

// The same scene from pictures held in memory and from pictures read from their files: the same
// pixels on every frame, after the GPU copies are lost, and in a screenshot made afterwards.
TEST_P(PictureFile, AGivenUpPictureDrawsAndScreenshotsAsOneHeldInMemory) {
    auto held = std::make_shared<eng::TextureSource>("held", kW, kH, words(rgba_));
    auto heldCover = std::make_shared<eng::TextureSource>("held cover", 40, 24, coverWords_);
    auto file = eng::loadTextureSource(path_);
    auto cover = eng::loadTextureSource(coverPath_);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(cover, nullptr);
    const Builder want = scene(held.get(), heldCover.get()), got = scene(file.get(), cover.get());

    eng::SoftwareCanvas a, b;
    for (int frame = 0; frame < 3; ++frame) {
        a.render(want.list);
        b.render(got.list);
        EXPECT_FALSE(file->holdsPixels()) << "frame " << frame;
        EXPECT_FALSE(cover->holdsPixels()) << "frame " << frame;
        EXPECT_EQ(canvasPixels(b), canvasPixels(a)) << "frame " << frame;
    }
    EXPECT_TRUE(held->holdsPixels());  // nothing to read it again from

    b.renderer()->forgetTextures();
    for (int frame = 0; frame < 3; ++frame) b.render(got.list);  // the copies at size made again
    EXPECT_EQ(canvasPixels(b), canvasPixels(a)) << "after the copies were lost";

    const std::string wantShot = (dir_ / "want.png").string(), gotShot = (dir_ / "got.png").string();
    ASSERT_TRUE(eng::writeScreenshot(want.list, wantShot));
    ASSERT_TRUE(eng::writeScreenshot(got.list, gotShot));
    const auto shot = pngPixels(gotShot);
    EXPECT_EQ(shot.size(), 800u * 480u);
    EXPECT_EQ(shot, pngPixels(wantShot));
    EXPECT_FALSE(file->holdsPixels());

    // Asked for whole, they are read again, the same as the file.
    EXPECT_EQ(file->pixels(), words(rgba_));
    EXPECT_TRUE(file->holdsPixels());
}

// Whether a picture is opaque is learnt without keeping its pixels: the headless renderer draws
// nothing and holds nothing.
TEST_P(PictureFile, TheHeadlessRendererKeepsNoPixels) {
    auto file = eng::loadTextureSource(path_);
    auto cover = eng::loadTextureSource(coverPath_);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(cover, nullptr);
    cover->dropPixels();
    file->dropPixels();
    const Builder got = scene(file.get(), cover.get());
    eng::HeadlessRenderer headless;
    headless.beginFrame({});
    headless.draw(got.list);
    headless.endFrame();
    EXPECT_EQ(headless.drawCalls(), 2);  // the cover, then the three of the picture
    EXPECT_FALSE(cover->holdsPixels());
    EXPECT_FALSE(file->holdsPixels());
    EXPECT_FALSE(file->opaque());
    EXPECT_TRUE(cover->opaque());
    EXPECT_FALSE(file->holdsPixels());
}

struct LostCase {
    const char* what;
    std::function<void(const std::string& path)> spoil;
};

// A file gone, cut short or of another size by the time it is read again: the picture shows the
// checker over its size, the log says which, and the frame is drawn.
TEST_P(PictureFile, AFileSpoiltBeforeItIsReadAgainDrawsTheChecker) {
    const LostCase cases[] = {
        {"removed", [](const std::string& p) { fs::remove(p); }},
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"another size", [this](const std::string&) { write("pic", pictureBytes(kW / 2, kH), kW / 2, kH); }},
    };
    for (const LostCase& c : cases) {
        path_ = write("pic", rgba_, kW, kH);
        auto file = eng::loadTextureSource(path_);
        ASSERT_NE(file, nullptr) << c.what;
        Builder b;
        b.quad(0, 0, kW, kH, {255, 255, 255, 255}, file.get());
        eng::SoftwareCanvas canvas;
        canvas.render(b.list);
        ASSERT_FALSE(file->holdsPixels()) << c.what;
        c.spoil(path_);
        canvas.renderer()->forgetTextures();
        disptest::LogCatcher log;
        canvas.render(b.list);
        EXPECT_TRUE(log.contains("could not be read again")) << c.what;
        EXPECT_TRUE(log.contains(path_)) << c.what;
        EXPECT_EQ(canvas.renderer()->drawCalls(), 1) << c.what;
        const eng::Color p = canvas.pixel(2, 2);
        EXPECT_TRUE((p.r == 255 && p.g == 0 && p.b == 255) || (p.r == 0 && p.g == 0 && p.b == 0)) << c.what;
        EXPECT_EQ(file->pixels().size(), static_cast<std::size_t>(kW) * kH) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureFile, ::testing::Values(".qoi", ".png"),
                         [](const auto& kind) { return std::string(kind.param).substr(1); });

}  // namespace
