/*
 * Turns a BMFont XML descriptor into glyph and kerning tables in points, and breaks UTF-8 text
 * into glyph placements inside a box. The constructor divides picture pixels by the texture's
 * scale; layoutAt then works in those font units and multiplies by fontSize / size when it places
 * glyphs. layout decodes the text once and may run layoutAt many times, first to shrink the size,
 * then to narrow the box. Placements point into the font's own glyph table, so a layout is usable
 * only while its font lives. A registry with a version counter shares fonts by name.
 */
#include "engine/display/BitmapFont.h"
#include "engine/runtime/AssetFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
// Built on the first call, so fonts can be registered from other static initialisers. There is no
// lock around it.
std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> r;
    return r;
}
std::uint64_t g_registryVersion = 1;

// False for a missing, non-numeric or non-finite value. A missing attribute leaves out untouched,
// which is what lets optional attributes keep their default. Text after the number is ignored:
// "12px" reads as 12.
bool num(const pugi::xml_node& n, const char* attr, double& out) {
    const pugi::xml_attribute a = n.attribute(attr);
    if (a.empty()) return false;
    const char* s = a.value();
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end != s && std::isfinite(out);
}

// One warning per font and character for the whole run, since the same text is laid out again at
// each size tried.
void tellMissingGlyph(const std::string& font, char32_t cp) {
    static std::set<std::pair<std::string, char32_t>> told;
    if (told.insert({font, cp}).second)
        log::warn("font {}: no character U+{:04X}", font, static_cast<std::uint32_t>(cp));
}

// Where a line may break. A no-break space (U+00A0) is not among them, so it holds its neighbours
// together.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    const auto n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A continuation byte with no lead, or a byte that cannot begin a character: step over
            // it alone.
            ++i;
            continue;
        }
        // The text ends inside a character: the rest is dropped, and nothing past the end is read.
        if (i + static_cast<std::size_t>(len) > n) break;
        bool good = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                good = false;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC: 0x02, then 0x82, then 0x20AC, the
            // euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!good) {
            // Skips just the lead byte, because the byte that broke the sequence may begin a good
            // character: C3 41 still yields "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

BitmapFont::BitmapFont(std::shared_ptr<Texture> texture, const std::string& xml, const std::string& sourceName)
    : texture_(texture ? std::move(texture) : Texture::placeholder()), sourceName_(sourceName) {
    // Empties both tables, so a descriptor that breaks halfway leaves no partly filled font. The
    // name may already be set by then.
    auto fail = [&](const std::string& why) {
        log::error("bitmap font {}: {}", sourceName_, why);
        ok_ = false;
        glyphs_.clear();
        kerning_.clear();
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        fail(std::string("not readable XML (") + res.description() + ")");
        return;
    }
    const pugi::xml_node font = doc.child("font");
    if (!font) {
        fail("no <font> root");
        return;
    }
    const pugi::xml_node info = font.child("info");
    const pugi::xml_node common = font.child("common");
    name_ = info.attribute("face").value();
    const double s = texture_->scale();
    double sz = 0, lh = 0, base = 0;
    // A negative size is accepted, as BMFont writes one when the size is matched to the character
    // height; its absolute value is used below. Zero is refused because layoutAt divides by the
    // size. size="-64" at a picture scale of 2 gives 32 points.
    if (!num(info, "size", sz) || sz == 0) {
        fail("no font size in <info>");
        return;
    }
    if (!num(common, "lineHeight", lh) || lh <= 0) {
        fail("no line height in <common>");
        return;
    }
    // Optional: without it the baseline stays 0.
    num(common, "base", base);
    size_ = std::abs(sz) / s;
    lineHeight_ = lh / s;
    baseline_ = base / s;

    const TextureSource* src = texture_->source();
    const double srcW = src != nullptr ? src->width() : 0, srcH = src != nullptr ? src->height() : 0;
    const TexRegion& reg = texture_->region();
    const bool placeholderPage = texture_->isPlaceholder();
    for (const pugi::xml_node ch : font.child("chars").children("char")) {
        double id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0;
        // Zero width or height is allowed, as a space usually has no picture. One bad character
        // fails the whole font.
        if (!num(ch, "id", id) || !num(ch, "x", x) || !num(ch, "y", y) || !num(ch, "width", w) ||
            !num(ch, "height", h) || !num(ch, "xadvance", xa) || w < 0 || h < 0) {
            fail("a <char> with a missing or bad value (id '" + std::string(ch.attribute("id").value()) + "')");
            return;
        }
        num(ch, "xoffset", xo);
        num(ch, "yoffset", yo);
        if (ch.attribute("page").as_int(0) != 0) {
            log::warn("bitmap font {}: character {} is on page {}, only page 0 is drawn", sourceName_, id,
                      ch.attribute("page").as_int(0));
            continue;
        }
        // Character positions are relative to the texture's region, not to the source it may be a
        // part of. A placeholder has no real picture to check them against.
        if (!placeholderPage && (x < 0 || y < 0 || x + w > reg.width || y + h > reg.height)) {
            fail("character " + std::to_string(static_cast<long>(id)) + " lies outside the font picture");
            return;
        }
        Glyph g;
        g.id = static_cast<int>(id);
        g.xOffset = xo / s;
        g.yOffset = yo / s;
        g.xAdvance = xa / s;
        g.width = w / s;
        g.height = h / s;
        // Texture coordinates are fractions of the whole source, so the region's corner is added.
        // In a source 1000 wide with the region at 100, a glyph at x 20 and 40 wide runs from 0.12
        // to 0.16.
        if (srcW > 0 && srcH > 0 && !placeholderPage) {
            g.u0 = static_cast<float>((reg.x + x) / srcW);
            g.v0 = static_cast<float>((reg.y + y) / srcH);
            g.u1 = static_cast<float>((reg.x + x + w) / srcW);
            g.v1 = static_cast<float>((reg.y + y + h) / srcH);
        } else {
            g.u1 = g.v1 = 1;
        }
        // For a repeated id the last entry wins.
        glyphs_[g.id] = g;
    }
    for (const pugi::xml_node k : font.child("kernings").children("kerning")) {
        // Unlike a bad character, an incomplete pair is just skipped. The order of the pair
        // matters: (A, V) says nothing about (V, A).
        double a = 0, b = 0, amount = 0;
        if (num(k, "first", a) && num(k, "second", b) && num(k, "amount", amount))
            kerning_[{static_cast<int>(a), static_cast<int>(b)}] = amount / s;
    }
    if (glyphs_.empty()) log::warn("bitmap font {}: no characters", sourceName_);
}

// Returns a font even when the descriptor cannot be read: the cleared text fails in the
// constructor, so callers have to check ok() rather than look for null.
std::shared_ptr<BitmapFont> BitmapFont::fromFiles(const std::string& picturePath, const std::string& xmlPath,
                                                  double scale) {
    std::string xml, error;
    if (!readAssetFile(xmlPath, xml, error)) {
        log::error("bitmap font {}: {}", xmlPath, error);
        xml.clear();
    }
    return std::make_shared<BitmapFont>(Texture::fromFile(picturePath, scale), xml, xmlPath);
}

// The pointer stays valid as long as the font, because the table does not change after
// construction.
const Glyph* BitmapFont::glyph(int id) const {
    const auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

double BitmapFont::kerning(int first, int second) const {
    const auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0.0 : it->second;
}

// One attempt at a fixed size; returns whether everything fitted. On failure, out may still hold
// the part that was placed.
bool BitmapFont::layoutAt(const std::vector<char32_t>& text, double width, double height, double fontSize,
                          const TextFormatOptions& opts, TextLayout& out) const {
    out = TextLayout{};
    out.fontSize = fontSize;
    // Empty text counts as fitting, so layout does not go on shrinking for it.
    if (!ok_ || size_ <= 0 || fontSize <= 0) return text.empty();
    const double scale = fontSize / size_;
    // The box goes into font units instead of every metric into points. With size 64 and fontSize
    // 32 the scale is 0.5, and a box 200 points wide becomes 400 units.
    const double boxW = width / scale, boxH = height / scale;
    if (lineHeight_ > boxH) return text.empty();

    struct Placed {
        const Glyph* g;
        double x;         // pen position of the glyph's origin, font units
        std::size_t src;  // index in text
        bool space;
    };
    std::vector<std::vector<Placed>> lines(1);
    double penX = 0;
    int prev = -1;
    int lastSpace = -1;      // index in the current line
    double lineInkLeft = 0;  // where the current line's glyphs begin (font units; below 0: left of the pen)
    bool afterWrap = false;
    bool complete = true;

    // Opens a line only if the box has height for it. With a line height of 76 and a box of 200,
    // two lines take 152 and a third, needing 228, is refused.
    auto newLine = [&]() -> bool {
        if ((static_cast<double>(lines.size()) + 1) * lineHeight_ > boxH) return false;
        lines.emplace_back();
        penX = 0;
        prev = -1;
        lastSpace = -1;
        return true;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        if (cp == U'\n' || cp == U'\r') {
            if (cp == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            afterWrap = false;
            // A break at the very end of the text opens no further line: "a\n" has one line.
            if (i + 1 < text.size() && !newLine()) {
                complete = false;
                break;
            }
            continue;
        }
        if (afterWrap && isSpace(cp)) continue;  // a wrapped line starts at its first word
        afterWrap = false;
        const Glyph* g = glyph(static_cast<int>(cp));
        if (g == nullptr) {
            tellMissingGlyph(name_, cp);
            continue;
        }
        // prev is reset on each new line, so kerning does not reach across a break. The shift is
        // part of x and so carries on into the next pen position.
        const double x = penX + (opts.kerning && prev >= 0 ? kerning(prev, g->id) : 0.0);
        auto& line = lines.back();
        // A glyph whose outline reaches left of the pen at the line's start takes that much
        // of the box as well.
        const double overhang = std::max(0.0, -(line.empty() ? x + g->xOffset : lineInkLeft));
        // Spaces do not cause a break here; the ones left at a line's end are measured after the
        // loop. The test uses the outline, not the advance: at x 70 with offset 2 and width 30,
        // the right edge is 102 and crosses a box of 100.
        if (!isSpace(cp) && x + g->xOffset + g->width + overhang > boxW) {
            if (line.empty() || !opts.wordWrap) {  // not even one character fits across the box
                complete = false;
                break;
            }
            if (lastSpace < 0 && opts.autoScale) {  // a word too long for a line: smaller, not broken
                complete = false;
                break;
            }
            std::size_t resume = i;  // reprocess this character on the next line
            if (lastSpace >= 0) {
                // Goes back to the word's start and takes its placed letters off the line. In "ab
                // cd" with "d" too wide, i is 4 and the space is at 2: the line is cut to "ab" and
                // reading resumes at 3, the "c".
                resume = line[static_cast<std::size_t>(lastSpace)].src + 1;  // the word after the space
                line.resize(static_cast<std::size_t>(lastSpace));
                while (!line.empty() && line.back().space) line.pop_back();
            }
            // Adding a line can move the others in memory, so the reference `line` must not be
            // used after this call.
            if (!newLine()) {
                complete = false;
                break;
            }
            afterWrap = true;
            i = resume - 1;  // the loop's ++i lands on resume
            continue;
        }
        // Taken before the push, so it is the index the space is about to get.
        if (isSpace(cp)) lastSpace = static_cast<int>(line.size());
        if (line.empty()) lineInkLeft = x + g->xOffset;
        else if (!isSpace(cp)) lineInkLeft = std::min(lineInkLeft, x + g->xOffset);
        line.push_back({g, x, i, isSpace(cp)});
        penX = x + g->xAdvance;
        prev = g->id;
    }

    const double total = static_cast<double>(lines.size()) * lineHeight_;
    double yBase = 0;
    if (opts.vAlign == VAlign::Center) yBase = (boxH - total) / 2;
    else if (opts.vAlign == VAlign::Bottom) yBase = boxH - total;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        if (line.empty()) continue;
        const Placed& last = line.back();
        // Width by advances, spaces at the end included; centre and right alignment go by this,
        // not by the ink.
        const double lineW = last.x + last.g->xAdvance;
        // What the glyphs cover, outlines included; blanks at the end of a line are room the
        // text keeps (for an icon beside a price) and must fit too.
        double inkL = 0, inkR = 0;
        bool inked = false;
        for (const Placed& p : line) {
            if (p.g->width <= 0 || p.g->height <= 0) continue;
            inkL = inked ? std::min(inkL, p.x + p.g->xOffset) : p.x + p.g->xOffset;
            inkR = inked ? std::max(inkR, p.x + p.g->xOffset + p.g->width) : p.x + p.g->xOffset + p.g->width;
            inked = true;
        }
        const double right = last.space ? std::max(inkR, lineW) : inkR;
        // A second check, over the finished line, that can still mark the layout incomplete though
        // every glyph was placed. The small margin absorbs rounding from the division by scale.
        if (inked && right - std::min(inkL, 0.0) > boxW + 1e-9) complete = false;
        double xBase = 0;
        if (opts.hAlign == HAlign::Center) xBase = (boxW - lineW) / 2;
        else if (opts.hAlign == HAlign::Right) xBase = boxW - lineW;
        // The glyphs stay inside the box where they fit it: pushed in from the right edge,
        // then from the left.
        if (inked) xBase = std::max(std::min(xBase, boxW - inkR), -inkL);
        for (const Placed& p : line) {
            // Glyphs without area, such as spaces, moved the pen but get no placement.
            if (p.g->width <= 0 || p.g->height <= 0) continue;
            GlyphPlacement gp;
            gp.glyph = p.g;
            gp.x = (xBase + p.x + p.g->xOffset) * scale;
            // yOffset counts from the top of the line, so the baseline is not needed here.
            gp.y = (yBase + static_cast<double>(li) * lineHeight_ + p.g->yOffset) * scale;
            gp.width = p.g->width * scale;
            gp.height = p.g->height * scale;
            gp.line = static_cast<int>(li);
            out.glyphs.push_back(gp);
        }
    }
    out.numLines = static_cast<int>(lines.size());
    out.complete = complete;
    return complete;
}

// Shrinks first if allowed, then balances the lines at the size that was found.
TextLayout BitmapFont::layout(const std::string& utf8, double width, double height, double fontSize,
                              const TextFormatOptions& opts) const {
    const std::vector<char32_t> text = decodeUtf8(utf8);
    TextLayout out;
    double size = fontSize;
    while (true) {
        const bool fits = layoutAt(text, width, height, size, opts, out);
        // Tries one point less each time: from 20 it goes 19, 18 and so on, with 3 as the last
        // try. If nothing fits, the result is that last attempt, marked incomplete.
        if (fits || !opts.autoScale || size <= 3) break;
        size -= 1;
    }
    if (opts.balanced && out.complete && out.numLines > 1) {
        // the narrowest box that keeps the lines as many, to a tenth of a point
        double lo = width / out.numLines, hi = width;
        TextLayout narrow, best = out;
        while (hi - lo > 0.1) {
            const double mid = (lo + hi) / 2;
            if (layoutAt(text, mid, height, size, opts, narrow) && narrow.numLines == out.numLines) {
                hi = mid;
                best = std::move(narrow);
            } else {
                // Too narrow: the text needed more lines or did not fit.
                lo = mid;
            }
        }
        // Moves the narrow box to where the alignment puts it in the full one. For width 300 and
        // hi 200 that is 50 when centred and 100 when right-aligned.
        const double dx = opts.hAlign == HAlign::Center  ? (width - hi) / 2
                          : opts.hAlign == HAlign::Right ? width - hi
                                                         : 0;
        for (GlyphPlacement& g : best.glyphs) g.x += dx;
        out = std::move(best);
    }
    return out;
}

// A null font removes the name. Holders of a replaced font keep it alive through their shared
// pointer.
void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    if (!font) {
        unregisterFont(name);
        return;
    }
    registry()[name] = std::move(font);
    ++g_registryVersion;
}

void BitmapFont::registerFont(std::shared_ptr<BitmapFont> font) {
    if (!font) return;
    // Copied out first: in a single call the font could be moved from before its name is read.
    const std::string n = font->name();
    registerFont(n, std::move(font));
}

// The version goes up even if the name was unknown.
void BitmapFont::unregisterFont(const std::string& name) {
    registry().erase(name);
    ++g_registryVersion;
}

// Null when no font has that name.
std::shared_ptr<BitmapFont> BitmapFont::getFont(const std::string& name) {
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::uint64_t BitmapFont::registryVersion() { return g_registryVersion; }

}  // namespace eng
