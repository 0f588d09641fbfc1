// Texture atlas descriptors, prefix families, trim frames and scale, and broken input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/display/Image.h"
#include "engine/display/TextureAtlas.h"
#include "tests/display/Support.h"

using namespace eng;

namespace {

// The entries are not in alphabetical order, so returning them in file order would fail the family
// test. In star1 a 30 x 28 piece lies 5 pixels right and 6 down inside a 40 x 40 frame, which the
// descriptor writes as negative offsets.
const char* kAtlasXml = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="sheet.png" scale="2">
  <SubTexture name="ball-yellow" x="40" y="0" width="20" height="20"/>
  <SubTexture name="ball-blue" x="0" y="0" width="20" height="20"/>
  <SubTexture name="block-10-key" x="0" y="40" width="60" height="30"/>
  <SubTexture name="block-02-blue" x="0" y="80" width="60" height="30"/>
  <SubTexture name="ball-green" x="20" y="0" width="20" height="20"/>
  <SubTexture name="balloon" x="60" y="0" width="10" height="10"/>
  <SubTexture name="star1" x="100" y="0" width="30" height="28" frameX="-5" frameY="-6" frameWidth="40" frameHeight="40"/>
</TextureAtlas>)";

// The sheet itself is made at scale 1, so the scale of 2 that the tests see comes from the
// descriptor. Its 256 x 128 pixels hold every region above, the lowest of which ends at 80 + 30 =
// 110.
std::shared_ptr<TextureAtlas> makeAtlas() {
    return std::make_shared<TextureAtlas>(disptest::texture(256, 128), kAtlasXml, "test-atlas.xml");
}

TEST(Atlas, PrefixFamiliesComeInAlphabeticalOrderOfTheFullNames) {
    auto atlas = makeAtlas();
    EXPECT_TRUE(atlas->ok());
    EXPECT_EQ(atlas->getNames("ball-"), (std::vector<std::string>{"ball-blue", "ball-green", "ball-yellow"}));
    EXPECT_EQ(atlas->getNames("block-"), (std::vector<std::string>{"block-02-blue", "block-10-key"}));
    const auto balls = atlas->getTextures("ball-");
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_EQ(balls[0], atlas->getTexture("ball-blue"));  // the same texture object
    // Regions stay in sheet pixels: x is the 40 of the descriptor, not 20 points.
    EXPECT_EQ(balls[2]->region().x, 40);
    EXPECT_EQ(atlas->getNames("ball").size(), 4u);  // "balloon" begins with "ball"
    EXPECT_TRUE(atlas->getNames("zz").empty());
}

TEST(Atlas, SizesArePointsAtTheSheetsScaleAndTrimFramesAreKept) {
    auto atlas = makeAtlas();
    auto blue = atlas->getTexture("ball-blue");
    EXPECT_EQ(blue->scale(), 2);
    // 20 pixels at scale 2 are 10 points.
    EXPECT_EQ(blue->width(), 10);
    auto star = atlas->getTexture("star1");
    ASSERT_TRUE(star->frame().has_value());
    EXPECT_EQ(star->width(), 20);  // the frame's 40 pixels
    EXPECT_EQ(star->height(), 20);
    // An image takes the size of the frame, not of the trimmed piece, which would be 15 points
    // wide.
    Image img(star);
    EXPECT_EQ(img.width(), 20);
}

TEST(Atlas, AMissingNameGivesNoTextureOrThePlaceholderLoggedOnce) {
    disptest::LogCatcher log;
    auto atlas = makeAtlas();
    EXPECT_EQ(atlas->getTexture("nope"), nullptr);
    auto ph = atlas->getTextureOrPlaceholder("nope");
    atlas->getTextureOrPlaceholder("nope");
    ASSERT_NE(ph, nullptr);
    EXPECT_TRUE(ph->isPlaceholder());
    EXPECT_EQ(ph->width(), 16);
    // One line is allowed for the three lookups of this name together, so asking again for the
    // placeholder must stay silent.
    EXPECT_EQ(log.count("'nope'"), 1);
    // The checker really is magenta and black.
    const auto& px = ph->source()->pixels();
    // Pixels are packed with red in the lowest byte and alpha in the highest, so 0xFFFF00FF is
    // opaque magenta. The fifth pixel of the row is already black, so a square is at most four
    // pixels wide.
    EXPECT_EQ(px[0], 0xFFFF00FFu);
    EXPECT_EQ(px[4], 0xFF000000u);
}

TEST(Atlas, BrokenDescriptorsAreReportedWithTheFileName) {
    // The first text ends in the middle of a tag. The last one is well formed, but its region
    // reaches 250 + 10 = 260 on a sheet 256 pixels wide.
    const struct {
        const char* what;
        const char* xml;
    } cases[] = {
        {"not XML", "<TextureAtlas><SubTexture name=\"a\""},
        {"wrong root", "<Atlas/>"},
        {"bad number", R"(<TextureAtlas><SubTexture name="a" x="zero" y="0" width="1" height="1"/></TextureAtlas>)"},
        {"outside the sheet",
         R"(<TextureAtlas><SubTexture name="a" x="250" y="0" width="10" height="1"/></TextureAtlas>)"},
    };
    for (const auto& c : cases) {
        // A new catcher for each case keeps an earlier report from satisfying a later one, and it
        // must exist before the atlas, whose constructor does the parsing.
        disptest::LogCatcher log;
        TextureAtlas atlas(disptest::texture(256, 128), c.xml, "broken-atlas.xml");
        EXPECT_FALSE(atlas.ok()) << c.what;
        EXPECT_TRUE(log.contains("broken-atlas.xml")) << c.what;
        EXPECT_EQ(atlas.getTexture("a"), nullptr) << c.what;
    }
}

TEST(Atlas, LoadsASheetAndDescriptorFromFiles) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("disp-atlas-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / "sheet.png").string();
    const std::string xml = (dir / "sheet.xml").string();
    {
        std::vector<std::uint8_t> px(8 * 4 * 4, 0xFF);
        px[0] = 0x11, px[1] = 0x22, px[2] = 0x33, px[3] = 0x44;  // the first pixel, bytes R G B A
        ASSERT_TRUE(disptest::writePng(png, 8, 4, px));
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the atlas reads it.
        std::ofstream(xml) << R"(<TextureAtlas><SubTexture name="x" x="0" y="0" width="4" height="4"/></TextureAtlas>)";
    }
    auto atlas = TextureAtlas::fromFiles(png, xml);
    ASSERT_TRUE(atlas->ok());
    EXPECT_EQ(atlas->sheet()->source()->width(), 8);
    // The bytes 11 22 33 44 in file order become 0x44332211, which shows a swapped channel at once
    // because all four differ.
    EXPECT_EQ(atlas->sheet()->source()->pixels()[0], 0x44332211u);
    ASSERT_NE(atlas->getTexture("x"), nullptr);

    disptest::LogCatcher log;
    // The descriptor is good and just the sheet is absent, so its names must still resolve.
    auto missing = TextureAtlas::fromFiles((dir / "none.png").string(), xml);
    EXPECT_TRUE(log.contains("none.png"));
    ASSERT_NE(missing->getTexture("x"), nullptr);  // every name shows the checker
    EXPECT_TRUE(missing->getTexture("x")->isPlaceholder());
    fs::remove_all(dir);
}

TEST(TextureSourceSize, AShortPixelBufferIsPaddedSoRenderersNeverReadPastIt) {
    disptest::LogCatcher log;
    // Three pixels are given where 4 x 4 needs 16.
    TextureSource s("short", 4, 4, std::vector<std::uint32_t>(3, 1u));
    EXPECT_EQ(s.pixels().size(), 16u);
    EXPECT_TRUE(log.contains("short"));
    // Both have the same size and pixels, so the ids must tell sources apart by identity and not
    // by content.
    TextureSource a("a", 1, 1, {0}), b("b", 1, 1, {0});
    EXPECT_NE(a.id(), b.id());
}

}  // namespace
