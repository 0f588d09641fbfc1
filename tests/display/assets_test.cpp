// The generated art read through the display layer: the sheet and its descriptor, the font and
// every particle configuration load without a complaint. Skipped when the art is not built.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/BitmapFont.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/TextureAtlas.h"
#include "tests/display/Support.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = ORV_TEST_ASSET_DIR;

TEST(GeneratedArt, SheetFontAndParticleConfigurationsLoadCleanly) {
    if (!fs::exists(kAssets / "atlas" / "AtlasXmlGame.xml")) GTEST_SKIP() << "no generated art in " << kAssets;
    disptest::LogCatcher log;
    auto atlas = TextureAtlas::fromFiles((kAssets / "atlas" / "mySpritesheet.png").string(),
                                         (kAssets / "atlas" / "AtlasXmlGame.xml").string());
    EXPECT_TRUE(atlas->ok());
    EXPECT_FALSE(atlas->sheet()->isPlaceholder());
    EXPECT_EQ(atlas->getTextures("block-").size(), 16u);
    EXPECT_EQ(atlas->getTextures("ball-").size(), 8u);
    EXPECT_EQ(atlas->getTextures("ball-")[0], atlas->getTexture("ball-blue"));
    ASSERT_NE(atlas->getTexture("next-level"), nullptr);
    EXPECT_EQ(atlas->getTexture("next-level")->scale(), 2);

    auto font = BitmapFont::fromFiles((kAssets / "font" / "font.png").string(),
                                      (kAssets / "font" / "FontXML.fnt").string(), 2.0);
    EXPECT_TRUE(font->ok());
    EXPECT_FALSE(font->name().empty());
    const TextLayout l = font->layout("Get Ready!", 293.7, 52.8, 40);
    EXPECT_TRUE(l.complete);
    EXPECT_EQ(l.glyphs.size(), 9u);  // the space draws nothing

    int configs = 0;
    for (const auto& e : fs::directory_iterator(kAssets / "particles")) {
        if (e.path().extension() != ".pex") continue;
        ++configs;
        const ParticleConfig c = ParticleConfig::load(e.path().string());
        EXPECT_TRUE(c.ok) << e.path();
    }
    EXPECT_GT(configs, 0);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
}

}  // namespace
