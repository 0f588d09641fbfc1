#pragma once
// A bitmap font in the BMFont XML format and the text layout drawn with it:
//   <font><info face="Orvellion" size="64"/><common lineHeight="76" base="60"/>
//     <pages><page id="0" file="font.png"/></pages>
//     <chars><char id="65" x="0" y="0" width="40" height="48" xoffset="1" yoffset="12" xadvance="42"/></chars>
//     <kernings><kerning first="65" second="86" amount="-3"/></kernings></font>
// Metrics are pixels of the font picture; divided by the picture's scale (pixels per point)
// they are points at the font's own size. Text of another size is the layout scaled by
// fontSize / size.
// Fonts are registered under a name (their face name) for the text fields to find.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/display/Texture.h"

namespace eng {

struct Glyph {
    int id = 0;
    double xOffset = 0, yOffset = 0, xAdvance = 0;  // points at the font's size
    double width = 0, height = 0;                   // points at the font's size
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;           // in the font picture's source
};

struct GlyphPlacement {
    const Glyph* glyph = nullptr;
    double x = 0, y = 0, width = 0, height = 0;  // points in the text box
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;
    int numLines = 0;
    double fontSize = 0;    // the size used (smaller than asked when auto-scaled)
    bool complete = false;  // every character found room in the box
};

struct TextFormatOptions {
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool autoScale = false;  // shrink the size until the text fits the box
    bool kerning = true;
    bool wordWrap = true;   // false: one line per line of the text; a longer one does not fit
    bool balanced = false;  // broken lines as even as they can be, in as few lines as the box allows
};

class BitmapFont {
public:
    // A broken descriptor is logged with sourceName; the font is then empty (ok() false).
    BitmapFont(std::shared_ptr<Texture> texture, const std::string& xml, const std::string& sourceName);
    static std::shared_ptr<BitmapFont> fromFiles(const std::string& picturePath, const std::string& xmlPath,
                                                 double scale = 1.0);

    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }
    double size() const { return size_; }              // points
    double lineHeight() const { return lineHeight_; }  // points at the font's size
    double baseline() const { return baseline_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Glyph* glyph(int id) const;
    double kerning(int first, int second) const;

    // Places the text in a box of width x height points at fontSize. Lines break at "\n" and,
    // when a word would cross the right edge, after the last space before it (or before the
    // character when the line has no space). Lines that do not fit the box's height are left
    // out; so is everything when not even one line fits. Balanced, a text broken into lines is
    // broken as it would be in the narrowest box that keeps the same number of lines, placed in
    // the box as that narrower box would be by the alignment.
    TextLayout layout(const std::string& utf8, double width, double height, double fontSize,
                      const TextFormatOptions& opts = {}) const;

    // The registry the text fields draw from. A later registration replaces an earlier one.
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void registerFont(std::shared_ptr<BitmapFont> font);  // under its face name
    static void unregisterFont(const std::string& name);
    static std::shared_ptr<BitmapFont> getFont(const std::string& name);
    // Changes on every registration, so text fields know to lay out again.
    static std::uint64_t registryVersion();

private:
    bool layoutAt(const std::vector<char32_t>& text, double width, double height, double fontSize,
                  const TextFormatOptions& opts, TextLayout& out) const;
    std::shared_ptr<Texture> texture_;
    std::string name_, sourceName_;
    double size_ = 0, lineHeight_ = 0, baseline_ = 0;
    std::unordered_map<int, Glyph> glyphs_;
    std::map<std::pair<int, int>, double> kerning_;
    bool ok_ = true;
};

// Code points of a UTF-8 text (bytes that are not UTF-8 are skipped).
std::vector<char32_t> decodeUtf8(const std::string& s);

}  // namespace eng
