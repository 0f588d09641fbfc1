// The generated art read through the display layer: the sheet and its descriptor, the font and
// every particle configuration load without a complaint. Skipped when the art is not built.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assetnames/AssetNames.h"
#include "engine/display/BitmapFont.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/TextureAtlas.h"
#include "tests/display/Support.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Set at compile time from a macro, so the tests do not depend on the working directory.
const fs::path kAssets = ORV_TEST_ASSET_DIR;

// A file of the generated folder at a scale.
std::string at(std::string_view path, int scale) { return (kAssets / assetnames::scaled(path, scale)).string(); }

TEST(GeneratedArt, SheetFontAndParticleConfigurationsLoadCleanly) {
    // The game descriptor stands for the whole generated folder: when it is absent the test is
    // skipped rather than failed.
    if (!fs::exists(kAssets / "atlas" / "AtlasXmlGame.xml")) GTEST_SKIP() << "no generated art in " << kAssets;
    // Installed before the first load and read after the last one, so complaints from both the
    // scale loop and the particle loop are looked at together.
    disptest::LogCatcher log;
    for (int scale : assetnames::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        auto atlas = TextureAtlas::fromFiles(at("atlas/mySpritesheet.png", scale), at("atlas/AtlasXmlGame.xml", scale));
        EXPECT_TRUE(atlas->ok());
        EXPECT_FALSE(atlas->sheet()->isPlaceholder());
        EXPECT_EQ(atlas->getTextures("block-").size(), 16u);
        EXPECT_EQ(atlas->getTextures("ball-").size(), 8u);
        // Compares pointers: the family list must hand out the same texture object as the lookup
        // by name, with the alphabetically first name in front.
        EXPECT_EQ(atlas->getTextures("ball-")[0], atlas->getTexture("ball-blue"));
        // Has to stop the test on null, because the next line dereferences the result.
        ASSERT_NE(atlas->getTexture("next-level"), nullptr);
        EXPECT_EQ(atlas->getTexture("next-level")->scale(), scale);

        auto font = BitmapFont::fromFiles(at("font/font.png", scale), at("font/FontXML.fnt", scale), scale);
        EXPECT_TRUE(font->ok());
        EXPECT_FALSE(font->name().empty());
        // The text has ten characters including the space, and at size 40 the whole of it must fit
        // the 293.7 x 52.8 box for the layout to count as complete.
        const TextLayout l = font->layout("Get Ready!", 293.7, 52.8, 40);
        EXPECT_TRUE(l.complete);
        EXPECT_EQ(l.glyphs.size(), 9u);  // the space draws nothing
    }

    // Counts the files tried, since a folder without any .pex file would otherwise pass with no
    // check made.
    int configs = 0;
    for (const auto& e : fs::directory_iterator(kAssets / "particles")) {
        if (e.path().extension() != ".pex") continue;
        ++configs;
        const ParticleConfig c = ParticleConfig::load(e.path().string());
        EXPECT_TRUE(c.ok) << e.path();
    }
    EXPECT_GT(configs, 0);
    // spdlog's default pattern writes the level in square brackets, so this finds error lines and
    // lets warnings through.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
}

// The font page rides on the sheet (text batches with the art): a font built on it must draw the
// same pixels as one built on its own file, and the particle pictures there keep their size.
TEST(GeneratedArt, TheSheetsFontPageAndParticlePicturesMatchTheirOwnFiles) {
    if (!fs::exists(kAssets / "atlas" / "AtlasXmlGame.xml")) GTEST_SKIP() << "no generated art in " << kAssets;
    for (int scale : assetnames::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        auto atlas = TextureAtlas::fromFiles(at("atlas/mySpritesheet.png", scale), at("atlas/AtlasXmlGame.xml", scale));
        const std::string pageName(assetnames::kFontAtlasPage);
        ASSERT_TRUE(atlas->has(pageName));
        std::ifstream in(at("font/FontXML.fnt", scale), std::ios::binary);
        // This constructor takes the descriptor's text instead of a path, so the file is read
        // here. The extra parentheses around the first iterator keep the line from being parsed as
        // a function declaration.
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        BitmapFont onSheet(atlas->getTexture(pageName), xml, "FontXML.fnt");
        auto own = BitmapFont::fromFiles(at("font/font.png", scale), at("font/FontXML.fnt", scale), scale);
        ASSERT_TRUE(onSheet.ok());
        ASSERT_TRUE(own->ok());
        EXPECT_DOUBLE_EQ(onSheet.size(), own->size());
        const TextureSource& a = *onSheet.texture()->source();
        const TextureSource& b = *own->texture()->source();
        // The last id does not fit in one byte, so the glyph lookup is also tried beyond the ASCII
        // range.
        for (int id : {int{'A'}, int{'g'}, int{'%'}, int{'0'}, 0x2764}) {
            const Glyph* ga = onSheet.glyph(id);
            const Glyph* gb = own->glyph(id);
            ASSERT_NE(ga, nullptr) << id;
            ASSERT_NE(gb, nullptr) << id;
            EXPECT_DOUBLE_EQ(ga->width, gb->width) << id;
            EXPECT_DOUBLE_EQ(ga->xAdvance, gb->xAdvance) << id;
            // Texture coordinates are fractions of the whole source, so the same glyph has
            // different ones on the sheet and in its own file. Multiplying by the source size
            // gives the pixel back: u0 = 0.125 on a 1024 wide source is column 128. Rounding
            // matters because a product of 127.9999 would be cut to 127 by a plain cast.
            const int ax = static_cast<int>(std::lround(ga->u0 * a.width())),
                      ay = static_cast<int>(std::lround(ga->v0 * a.height()));
            const int bx = static_cast<int>(std::lround(gb->u0 * b.width())),
                      by = static_cast<int>(std::lround(gb->v0 * b.height()));
            // The glyph's size in pixels is measured on its own page and used for both pictures;
            // the width check above has already compared the two in points.
            const int w = static_cast<int>(std::lround((gb->u1 - gb->u0) * b.width()));
            const int h = static_cast<int>(std::lround((gb->v1 - gb->v0) * b.height()));
            // Differences are summed and checked once, so a wrong glyph gives one failure with its
            // id instead of one for each pixel.
            int differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    differ += a.pixels()[static_cast<std::size_t>(ay + y) * a.width() + ax + x] !=
                              b.pixels()[static_cast<std::size_t>(by + y) * b.width() + bx + x];
            EXPECT_EQ(differ, 0) << "glyph " << id;
        }
        // Compares sizes in points, not pixels: the sheet's picture takes its scale from the
        // atlas, while the single file is given its scale here.
        for (auto name : assetnames::kParticleTextures) {
            auto onSheetPic = atlas->getTexture(std::string(name));
            ASSERT_NE(onSheetPic, nullptr) << name;
            auto file = Texture::fromFile(at("particles/" + std::string(name) + ".png", scale), scale);
            EXPECT_DOUBLE_EQ(onSheetPic->width(), file->width()) << name;
            EXPECT_DOUBLE_EQ(onSheetPic->height(), file->height()) << name;
        }
    }
}

}  // namespace
