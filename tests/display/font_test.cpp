// Bitmap fonts: the descriptor, glyph placement, alignment, wrapping, scaling and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/display/BitmapFont.h"
#include "engine/display/DrawList.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "tests/display/Support.h"

using namespace eng;

namespace {

// Size 10, lines 12 apart; "A", "B" and "V" are 8 x 10 with a 10-point advance, a space
// advances 5; "A" then "V" kerns by -2.
const char* kFontXml = R"(<?xml version="1.0"?>
<font>
  <info face="Tiny" size="10"/>
  <common lineHeight="12" base="9" scaleW="128" scaleH="64" pages="1"/>
  <pages><page id="0" file="tiny.png"/></pages>
  <chars count="4">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10" page="0"/>
    <char id="66" x="10" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10" page="0"/>
    <char id="86" x="20" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
</font>)";

std::shared_ptr<BitmapFont> tinyFont() {
    return std::make_shared<BitmapFont>(disptest::texture(128, 64), kFontXml, "tiny.fnt");
}

TextFormatOptions topLeft() {
    TextFormatOptions o;
    o.hAlign = HAlign::Left;
    o.vAlign = VAlign::Top;
    return o;
}

std::vector<double> xs(const TextLayout& l) {
    std::vector<double> v;
    for (const auto& g : l.glyphs) v.push_back(g.x);
    return v;
}

TEST(FontLayout, GlyphsSitAtTheirOffsetsAndAdvancesScaledByFontSize) {
    auto font = tinyFont();
    ASSERT_TRUE(font->ok());
    EXPECT_EQ(font->name(), "Tiny");
    const TextLayout l = font->layout("AB", 100, 100, 10, topLeft());
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(xs(l), (std::vector<double>{1, 11}));
    EXPECT_EQ(l.glyphs[0].y, 1);
    EXPECT_EQ(l.glyphs[0].width, 8);

    const TextLayout big = font->layout("AB", 100, 100, 20, topLeft());
    EXPECT_EQ(xs(big), (std::vector<double>{2, 22}));
    EXPECT_EQ(big.glyphs[0].height, 20);

    // Kerning moves "V" closer to "A", unless turned off.
    EXPECT_EQ(xs(font->layout("AV", 100, 100, 10, topLeft())), (std::vector<double>{1, 9}));
    TextFormatOptions noKern = topLeft();
    noKern.kerning = false;
    EXPECT_EQ(xs(font->layout("AV", 100, 100, 10, noKern)), (std::vector<double>{1, 11}));
}

TEST(FontLayout, AFontPictureAtTwoPixelsPerPointGivesTheSameLayoutInPoints) {
    // The same descriptor read against a picture of scale 2 halves every metric.
    auto font = std::make_shared<BitmapFont>(disptest::texture(128, 64, 2.0), kFontXml, "tiny@2x.fnt");
    EXPECT_EQ(font->size(), 5);
    EXPECT_EQ(font->lineHeight(), 6);
    const TextLayout l = font->layout("AB", 100, 100, 10, topLeft());  // twice the font's size
    EXPECT_EQ(xs(l), (std::vector<double>{1, 11}));
}

TEST(FontLayout, AlignmentPlacesTheLineInTheBox) {
    auto font = tinyFont();
    // "AB" is 20 wide and 12 high; the box is 100 x 50.
    const struct {
        HAlign h;
        VAlign v;
        double firstX, firstY;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 1, 1},     {HAlign::Center, VAlign::Top, 41, 1},
        {HAlign::Right, VAlign::Top, 81, 1},   {HAlign::Center, VAlign::Center, 41, 20},
        {HAlign::Left, VAlign::Bottom, 1, 39},
    };
    for (const auto& c : cases) {
        TextFormatOptions o;
        o.hAlign = c.h;
        o.vAlign = c.v;
        const TextLayout l = font->layout("AB", 100, 50, 10, o);
        ASSERT_EQ(l.glyphs.size(), 2u);
        EXPECT_EQ(l.glyphs[0].x, c.firstX) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
        EXPECT_EQ(l.glyphs[0].y, c.firstY) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    }
    // Trailing spaces take room: a price with spaces after it sits further left.
    TextFormatOptions centre;
    EXPECT_EQ(font->layout("AB  ", 100, 50, 10, centre).glyphs[0].x, 36);
}

TEST(FontLayout, LinesWrapAtSpacesOrInsideLongWordsAndBreakAtNewlines) {
    auto font = tinyFont();
    const struct {
        const char* text;
        double width;
        int lines;
        std::vector<double> x;
        std::vector<int> line;
    } cases[] = {
        {"AB AB", 45, 1, {1, 11, 26, 36}, {0, 0, 0, 0}},  {"AB AB", 40, 2, {1, 11, 1, 11}, {0, 0, 1, 1}},
        {"ABAB", 25, 2, {1, 11, 1, 11}, {0, 0, 1, 1}},    {"A\nB", 100, 2, {1, 1}, {0, 1}},
        {"AB   AB", 30, 2, {1, 11, 1, 11}, {0, 0, 1, 1}},  // the next line starts at its word
    };
    for (const auto& c : cases) {
        const TextLayout l = font->layout(c.text, c.width, 100, 10, topLeft());
        EXPECT_EQ(l.numLines, c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(xs(l), c.x) << c.text << " in " << c.width;
        std::vector<int> lines;
        for (const auto& g : l.glyphs) lines.push_back(g.line);
        EXPECT_EQ(lines, c.line) << c.text << " in " << c.width;
        EXPECT_TRUE(l.complete);
    }
    const TextLayout second = font->layout("AB AB", 40, 100, 10, topLeft());
    EXPECT_EQ(second.glyphs[2].y, 13);
    // With auto-scaling a word too long for a line (a long number) is made smaller, not broken;
    // words still wrap at their spaces.
    TextFormatOptions autoFit = topLeft();
    autoFit.autoScale = true;
    const TextLayout word = font->layout("ABAB", 25, 100, 10, autoFit);
    EXPECT_EQ(word.numLines, 1);
    EXPECT_EQ(word.fontSize, 6);
    EXPECT_EQ(word.glyphs.size(), 4u);
    EXPECT_TRUE(word.complete);
    const TextLayout words = font->layout("AB AB", 25, 100, 10, autoFit);
    EXPECT_EQ(words.numLines, 2);
    EXPECT_EQ(words.fontSize, 10);
}

// Balanced, a text broken into lines leaves no word alone: "AA AA A" in 50 points breaks as
// "AA" / "AA A" (the narrowest box of two lines) instead of "AA AA" / "A"; the lines stay as
// many, each centred on the box's middle, and a text of one line is as it was.
TEST(FontLayout, BalancedLinesBreakAsEvenlyAsTheyCan) {
    auto font = tinyFont();
    auto perLine = [](const TextLayout& l) {
        std::vector<int> n(static_cast<std::size_t>(l.numLines), 0);
        for (const auto& g : l.glyphs) ++n[static_cast<std::size_t>(g.line)];
        return n;
    };
    TextFormatOptions even = topLeft();
    even.balanced = true;
    EXPECT_EQ(perLine(font->layout("AA AA A", 50, 100, 10, topLeft())), (std::vector<int>{4, 1}));
    const TextLayout left = font->layout("AA AA A", 50, 100, 10, even);
    EXPECT_EQ(perLine(left), (std::vector<int>{2, 3}));
    EXPECT_TRUE(left.complete);
    EXPECT_EQ(left.glyphs[0].x, 1);  // left-aligned: where the box begins
    EXPECT_EQ(left.glyphs[2].x, 1);

    even.hAlign = HAlign::Center;
    const TextLayout centred = font->layout("AA AA A", 50, 100, 10, even);
    ASSERT_EQ(perLine(centred), (std::vector<int>{2, 3}));
    for (int line = 0; line < 2; ++line) {
        double l = 1e9, r = -1e9;
        for (const auto& g : centred.glyphs)
            if (g.line == line) l = std::min(l, g.x), r = std::max(r, g.x + g.width);
        EXPECT_NEAR((l + r) / 2, 25, 0.6) << "line " << line;
    }
    TextFormatOptions centre = topLeft();
    centre.hAlign = HAlign::Center;
    EXPECT_EQ(xs(font->layout("AA AA", 50, 100, 10, even)), xs(font->layout("AA AA", 50, 100, 10, centre)));
}

TEST(FontLayout, TextThatDoesNotFitTheBoxHeightIsCutOrShrunk) {
    auto font = tinyFont();
    // Only one line fits in 20 points: the second is left out.
    TextLayout l = font->layout("AB AB", 40, 20, 10, topLeft());
    EXPECT_EQ(l.numLines, 1);
    EXPECT_EQ(l.glyphs.size(), 2u);
    EXPECT_FALSE(l.complete);
    // A box lower than one line, or collapsed to nothing, shows nothing.
    EXPECT_TRUE(font->layout("AB", 100, 10, 10, topLeft()).glyphs.empty());
    EXPECT_TRUE(font->layout("AB", 0, 0, 10, topLeft()).glyphs.empty());
    // Auto-scaling shrinks the size one point at a time until the text fits on one line.
    TextFormatOptions autoFit = topLeft();
    autoFit.autoScale = true;
    l = font->layout("AB AB", 40, 12, 20, autoFit);
    EXPECT_EQ(l.fontSize, 9);
    EXPECT_EQ(l.numLines, 1);
    EXPECT_EQ(l.glyphs.size(), 4u);
}

TEST(FontLayout, WithoutWordWrapALongLineShrinksInsteadOfBreaking) {
    auto font = tinyFont();
    TextFormatOptions oneLine = topLeft();
    oneLine.wordWrap = false;
    // The box is tall enough for two lines, but the text keeps to one.
    TextLayout l = font->layout("AB AB", 40, 100, 10, oneLine);
    EXPECT_FALSE(l.complete);
    oneLine.autoScale = true;
    l = font->layout("AB AB", 40, 100, 10, oneLine);
    EXPECT_TRUE(l.complete);
    EXPECT_EQ(l.numLines, 1);
    EXPECT_EQ(l.fontSize, 9);  // as in a box one line high
    EXPECT_EQ(l.glyphs.size(), 4u);
    // Lines of its own still break at a newline.
    EXPECT_EQ(font->layout("A\nB", 100, 100, 10, oneLine).numLines, 2);
}

TEST(FontLayout, OutlinesReachingLeftOfThePenStayInsideTheBox) {
    // "O" is outlined as the game's font is: 12 wide, starting 1 left of the pen, advancing 10.
    const char* xml = R"(<font><info face="Rim" size="10"/><common lineHeight="12"/>
      <chars><char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
             <char id="79" x="0" y="0" width="12" height="10" xoffset="-1" yoffset="1" xadvance="10"/></chars></font>)";
    auto font = std::make_shared<BitmapFont>(disptest::texture(128, 64), xml, "rim.fnt");
    auto ink = [](const TextLayout& l) {
        double x0 = 1e9, x1 = -1e9;
        for (const auto& g : l.glyphs) x0 = std::min(x0, g.x), x1 = std::max(x1, g.x + g.width);
        return std::pair{x0, x1};
    };
    // "OO" covers 22 points (from -1 to 21): a 21-point box does not hold it, a 22-point one
    // does, whatever the alignment.
    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        TextFormatOptions o;
        o.hAlign = h;
        EXPECT_FALSE(font->layout("OO", 21, 12, 10, o).complete) << static_cast<int>(h);
        const TextLayout l = font->layout("OO", 22, 12, 10, o);
        EXPECT_TRUE(l.complete) << static_cast<int>(h);
        EXPECT_EQ(ink(l), (std::pair{0.0, 22.0})) << static_cast<int>(h);
        o.autoScale = true;
        const auto [left, right] = ink(font->layout("OO", 21, 12, 10, o));
        EXPECT_GE(left, 0) << static_cast<int>(h);
        EXPECT_LE(right, 21) << static_cast<int>(h);
    }
    // Blanks that end a text keep their room: "OO  " needs 31 points (from -1 to the end of
    // the blanks), so a 25-point box shrinks it rather than pushing the ink out on the left.
    TextFormatOptions fit;
    fit.autoScale = true;
    const TextLayout priced = font->layout("OO  ", 25, 12, 10, fit);
    EXPECT_LT(priced.fontSize, 10);
    EXPECT_GE(ink(priced).first, 0);
}

TEST(FontLayout, MissingCharactersAreSkippedAndLoggedOnce) {
    disptest::LogCatcher log;
    auto font = tinyFont();
    const TextLayout l = font->layout("AzzB", 100, 100, 10, topLeft());
    EXPECT_EQ(xs(l), (std::vector<double>{1, 11}));
    EXPECT_EQ(log.count("U+007A"), 1);
}

TEST(FontFile, BrokenDescriptorsAreReportedWithTheFileName) {
    const char* cases[] = {
        "<font><info face=\"X\"",                                // not XML
        "<notafont/>",                                           // wrong root
        "<font><info face=\"X\" size=\"10\"/><common/></font>",  // no line height
        R"(<font><info face="X" size="10"/><common lineHeight="12"/><chars><char id="65" x="500" y="0" width="8" height="8" xadvance="9"/></chars></font>)",
    };
    for (const char* xml : cases) {
        disptest::LogCatcher log;
        BitmapFont f(disptest::texture(128, 64), xml, "broken-font.fnt");
        EXPECT_FALSE(f.ok()) << xml;
        EXPECT_TRUE(log.contains("broken-font.fnt")) << xml;
        EXPECT_TRUE(f.layout("A", 100, 100, 10).glyphs.empty());
    }
}

TEST(TextFieldDrawing, AFontRegisteredLaterIsPickedUpAndAnUnknownOneDrawsNothing) {
    disptest::LogCatcher log;
    BitmapFont::unregisterFont("Tiny");
    Stage stage;
    TextField text(100, 50, "AB", "Tiny", 10, 0xFF9900);
    stage.addChild(&text);
    DrawList list;
    stage.collect(list);
    stage.collect(list);
    EXPECT_TRUE(list.batches.empty());
    EXPECT_EQ(log.count("'Tiny'"), 1);

    BitmapFont::registerFont(tinyFont());
    stage.collect(list);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.vertices[0].r, 0xFF);
    EXPECT_EQ(list.vertices[0].g, 0x99);
    // Centred in the box by default: "A" starts at 41, 20.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 41);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 20);

    // The box is the size: setting the width widens the box, it does not scale the text.
    text.setWidth(200);
    EXPECT_EQ(text.scaleX(), 1);
    EXPECT_EQ(text.width(), 200);
    stage.collect(list);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 91);
    text.tweenSet(Prop::FontSize, 20);
    EXPECT_EQ(text.fontSize(), 20);
    BitmapFont::unregisterFont("Tiny");
}

TEST(TextFieldDrawing, TextThatWouldBeCutIsShrunkUnlessAutoScaleIsOff) {
    BitmapFont::registerFont(tinyFont());
    // "AB AB" needs 44 points across at size 10: a 40 x 12 box holds it only smaller.
    TextField caption(40, 12, "AB AB", "Tiny", 10);
    EXPECT_TRUE(caption.autoScale());
    EXPECT_EQ(caption.layout().glyphs.size(), 4u);
    EXPECT_EQ(caption.layout().fontSize, 9);
    EXPECT_EQ(caption.fontSize(), 10);  // the asked size stays as set
    caption.setAutoScale(false);
    EXPECT_EQ(caption.layout().glyphs.size(), 2u);
    EXPECT_FALSE(caption.layout().complete);
    // A collapsed box shows nothing either way.
    TextField collapsed(0, 0, "AB", "Tiny", 10);
    EXPECT_TRUE(collapsed.layout().glyphs.empty());
    BitmapFont::unregisterFont("Tiny");
}

}  // namespace
