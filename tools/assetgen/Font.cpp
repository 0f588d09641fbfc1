/*
 * Renders the characters of one typeface as a white body over a dark rim, packs them into a page,
 * and writes that page and its XML descriptor at each scale. makeFont runs the steps in a fixed
 * order: render and trim each glyph, place them by height, copy them to the 2x page, halve it,
 * then write. Placement keeps to even pixels because both halve and the halved figures from at
 * depend on it. The fonts stay open until the kerning and line figures have been read.
 */
#include "tools/assetgen/Font.h"

#include "engine/runtime/Log.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Names.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

namespace assetgen {

namespace {

constexpr int kOutlinePx = 4;   // dark rim, so white text reads on any backdrop
constexpr int kShadowDyPx = 2;  // the rim is thicker below
// Must stay even: glyph positions start from it, and halved it still leaves a clear pixel between
// neighbours at 1x.
constexpr int kPagePadding = 2;

// Position, size and offsets are in 2x pixels. A glyph without a picture keeps w and h at 0 but
// still has its advance.
struct Glyph {
    char32_t id;
    int w = 0, h = 0;
    int xoff = 0, yoff = 0, advance = 0;
    int x = 0, y = 0;
    std::vector<uint8_t> rgba;  // w x h straight RGBA
};

// Takes over raw and frees it on each path, so the render call can be passed in directly. Null or
// a failed conversion gives an empty list and a size of 0 x 0.
std::vector<float> alphaOf(SDL_Surface* raw, int& w, int& h) {
    std::vector<float> a;
    w = h = 0;
    if (!raw) return a;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return a;
    w = s->w;
    h = s->h;
    a.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = row[x * 4 + 3] / 255.f;
    }
    SDL_FreeSurface(s);
    return a;
}

// The page at half size: each pixel the mean of four, in premultiplied alpha.
std::vector<uint8_t> halve(const std::vector<uint8_t>& page, int w, int h) {
    // Expects even sides, as an odd last row or column would be dropped. The page's width is 1024
    // and its height 64 doubled some number of times.
    const int hw = w / 2, hh = h / 2;
    std::vector<uint8_t> out(static_cast<size_t>(hw) * hh * 4, 0);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                // k walks the 2 x 2 block: k / 2 picks the row and k % 2 the column.
                const uint8_t* p = &page[(static_cast<size_t>(2 * y + k / 2) * w + 2 * x + k % 2) * 4];
                const float pa = p[3] / 255.f;
                // Weighting by alpha keeps the black of clear pixels out of the mean. One opaque
                // white pixel among three clear ones stays white (255) at alpha 64, where a plain
                // mean would turn it dark grey.
                r += p[0] * pa;
                g += p[1] * pa;
                b += p[2] * pa;
                a += pa;
            }
            uint8_t* d = &out[(static_cast<size_t>(y) * hw + x) * 4];
            if (a > 0) {
                d[0] = static_cast<uint8_t>(std::lround(std::clamp(r / a, 0.f, 255.f)));
                d[1] = static_cast<uint8_t>(std::lround(std::clamp(g / a, 0.f, 255.f)));
                d[2] = static_cast<uint8_t>(std::lround(std::clamp(b / a, 0.f, 255.f)));
            }
            d[3] = static_cast<uint8_t>(std::lround(std::clamp(a / 4 * 255.f, 0.f, 255.f)));
        }
    return out;
}

// A 2x figure at `scale`: halved for 1x (a half pixel where it is odd).
std::string at(int v, int scale) {
    // Any scale but 2 is treated as 1x. Integer division drops the sign of -1 / 2, so the minus is
    // put back by hand: -1 gives "-0.5", while -3 gives "-1.5" without help and 5 gives "2.5".
    if (scale == 2) return std::to_string(v);
    return v % 2 == 0 ? std::to_string(v / 2) : (v < 0 && v > -2 ? "-" : "") + std::to_string(v / 2) + ".5";
}

// Covers what would break a double-quoted attribute; an apostrophe may stand there as it is.
std::string xmlEscapeFace(std::string_view s) {
    std::string o;
    for (char c : s) {
        if (c == '"') o += "&quot;";
        else if (c == '&') o += "&amp;";
        else if (c == '<') o += "&lt;";
        else o += c;
    }
    return o;
}

}  // namespace

// SDL_ttf must be initialised first. If the typeface does not open, glyphCount and pagesOut are
// left as they were; if only a write fails, both are still filled and the result is false.
// pagesOut may be null.
bool makeFont(const std::string& fontDir, const std::string& outDir, int& glyphCount, std::vector<FontPage>* pagesOut) {
    // Drawn at 2x; the 1x page is the 2x one halved, and its figures too (glyphs start on even
    // pixels of the 2x page, so no 1x pixel holds two glyphs).
    const int size = names::kFontPointSize * 2;
    std::string path = fontDir + "/DejaVuSans-Bold.ttf";
    // Opened twice because the outline is a setting of the font object: fill gives the body,
    // metrics and kerning, rim only the wider picture behind it.
    TTF_Font* fill = TTF_OpenFont(path.c_str(), size);
    TTF_Font* rim = TTF_OpenFont(path.c_str(), size);
    if (!fill || !rim) {
        eng::log::error("assetgen: cannot open {} for the bitmap font: {}", path, TTF_GetError());
        if (fill) TTF_CloseFont(fill);
        if (rim) TTF_CloseFont(rim);
        return false;
    }
    TTF_SetFontHinting(fill, TTF_HINTING_LIGHT);
    TTF_SetFontHinting(rim, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(rim, kOutlinePx);

    std::vector<char32_t> ids;
    // Printable ASCII is taken for granted; only the extra characters are checked against the
    // typeface.
    for (char32_t c = 32; c <= 126; ++c) ids.push_back(c);
    for (char32_t c : names::kExtraGlyphs) {
        if (TTF_GlyphIsProvided32(fill, c)) ids.push_back(c);
        else
            eng::log::warn("assetgen: DejaVu Sans Bold has no glyph U+{:04X}; left out of the font",
                           static_cast<uint32_t>(c));
    }

    std::vector<Glyph> glyphs;
    for (char32_t id : ids) {
        Glyph g;
        g.id = id;
        int minx, maxx, miny, maxy, adv;
        TTF_GlyphMetrics32(fill, id, &minx, &maxx, &miny, &maxy, &adv);
        // Taken from the plain font, so the rim does not widen the spacing of the text.
        g.advance = adv;
        if (id == U' ') {
            glyphs.push_back(g);
            continue;
        }
        int fw, fh, rw, rh;
        std::vector<float> fa = alphaOf(TTF_RenderGlyph32_Blended(fill, id, SDL_Color{255, 255, 255, 255}), fw, fh);
        std::vector<float> ra = alphaOf(TTF_RenderGlyph32_Blended(rim, id, SDL_Color{255, 255, 255, 255}), rw, rh);
        // The glyph is kept with its advance, so text that uses it leaves a gap and does not close
        // up.
        if (fa.empty() || ra.empty()) {
            eng::log::warn("assetgen: glyph U+{:04X} did not render", static_cast<uint32_t>(id));
            glyphs.push_back(g);
            continue;
        }
        // Cell: the rim's box, plus room for the shadow below.
        int cw = rw, ch = rh + kShadowDyPx;
        std::vector<float> rimA(static_cast<size_t>(cw) * ch, 0.f), fillA(static_cast<size_t>(cw) * ch, 0.f);
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x) {
                float v = ra[static_cast<size_t>(y) * rw + x];
                // Repeats each rim pixel on the rows below it, up to kShadowDyPx, and keeps the
                // strongest value, so the rim grows downwards without getting denser. The cell's
                // extra rows keep y + d in range.
                for (int d = 0; d <= kShadowDyPx; ++d) {
                    float& t = rimA[static_cast<size_t>(y + d) * cw + x];
                    t = std::max(t, v);
                }
            }
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                // The rim's picture is kOutlinePx larger on each side, so the body moves in by
                // that much to sit in its middle.
                int tx = x + kOutlinePx, ty = y + kOutlinePx;
                if (tx < cw && ty < ch) fillA[static_cast<size_t>(ty) * cw + tx] = fa[static_cast<size_t>(y) * fw + x];
            }
        // Trim the empty border.
        int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
        // The threshold lies just above 1/255 = 0.0039: a rim alpha of 1 counts as empty, 2 is
        // kept.
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (rimA[static_cast<size_t>(y) * cw + x] > 0.004f) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // x1 is still -1 when no pixel passed the threshold; only the advance is kept then.
        if (x1 < 0) {
            glyphs.push_back(g);
            continue;
        }
        g.w = x1 - x0 + 1;
        g.h = y1 - y0 + 1;
        // Offsets count from the corner of the plain picture, not of the cell: a rim that begins
        // at cell column 0 gives -4.
        g.xoff = x0 - kOutlinePx;
        g.yoff = y0 - kOutlinePx;
        g.rgba.resize(static_cast<size_t>(g.w) * g.h * 4);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                size_t si = static_cast<size_t>(y + y0) * cw + (x + x0);
                float f = fillA[si], r = rimA[si];
                // White body over a near-black rim: a tint colours the body and leaves the rim dark.
                float a = f + r * 0.85f * (1 - f);
                // The rim is black, so all brightness comes from the body; dividing by a makes it
                // straight alpha. For f = 0.5 and r = 1, a is 0.5 + 0.425 = 0.925 and the grey
                // 0.54, stored as 138. Rim alone gives black at alpha 217.
                float lum = a > 0 ? f / a : 0;
                uint8_t v = static_cast<uint8_t>(std::lround(std::clamp(lum, 0.f, 1.f) * 255));
                uint8_t* d = &g.rgba[(static_cast<size_t>(y) * g.w + x) * 4];
                d[0] = d[1] = d[2] = v;
                d[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
            }
        glyphs.push_back(std::move(g));
    }

    // Pack the page: rows, tallest first.
    std::vector<size_t> order(glyphs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, so the glyphs stay where they are. Equal heights fall back to the id, which
    // makes the layout the same on each run.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (glyphs[a].h != glyphs[b].h) return glyphs[a].h > glyphs[b].h;
        return glyphs[a].id < glyphs[b].id;
    });
    const int pageW = 1024;
    int x = kPagePadding, y = kPagePadding, rowH = 0;
    for (size_t i : order) {
        Glyph& g = glyphs[i];
        // Starts a new row when the glyph and its padding would pass the right edge. A glyph can
        // be at most 1024 - 4 = 1020 pixels wide.
        if (x + g.w + kPagePadding > pageW) {
            x = kPagePadding;
            // The last term evens out an odd row: with y = 2 and rowH = 45 the next row starts at
            // 2 + 45 + 2 + 1 = 50.
            y += rowH + kPagePadding + (rowH & 1);
            rowH = 0;
        }
        g.x = x;
        g.y = y;
        // The same evening for odd widths: a glyph 13 wide at x = 2 puts the next one at 18.
        x += g.w + kPagePadding + (g.w & 1);
        rowH = std::max(rowH, g.h);
    }
    // The height doubles until the last row and its padding fit; there is no upper limit here.
    int pageH = 64;
    while (pageH < y + rowH + kPagePadding) pageH *= 2;
    std::vector<uint8_t> page(static_cast<size_t>(pageW) * pageH * 4, 0);
    for (const Glyph& g : glyphs)
        for (int gy = 0; gy < g.h; ++gy)
            std::copy(&g.rgba[static_cast<size_t>(gy) * g.w * 4], &g.rgba[static_cast<size_t>(gy) * g.w * 4] + g.w * 4,
                      &page[(static_cast<size_t>(g.y + gy) * pageW + g.x) * 4]);

    const std::vector<uint8_t> half = halve(page, pageW, pageH);

    // Puts the descriptor in id order. The indices in order no longer match after this, so placing
    // and copying must be done before it.
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.id < b.id; });
    // Kerning pairs of the printable ASCII range.
    std::vector<std::tuple<char32_t, char32_t, int>> kerns;
    // Starts at 33, so pairs with the space are left out, as are those with the extra glyphs.
    for (char32_t a = 33; a <= 126; ++a)
        for (char32_t b = 33; b <= 126; ++b)
            if (const int amount = TTF_GetFontKerningSizeGlyphs32(fill, a, b); amount != 0)
                kerns.emplace_back(a, b, amount);
    const int lineSkip = TTF_FontLineSkip(fill), ascent = TTF_FontAscent(fill);
    TTF_CloseFont(fill);
    TTF_CloseFont(rim);

    bool ok = true;
    for (int scale : names::kScales) {
        const std::string picture = names::scaled("font.png", scale);
        // The save stands before "&& ok" so that it runs even when an earlier one failed; the
        // other way round, one failure would skip the remaining pictures.
        ok = (scale == 2 ? savePngRaw(page, pageW, pageH, outDir + "/" + picture)
                         : savePngRaw(half, pageW / 2, pageH / 2, outDir + "/" + picture)) &&
             ok;
        std::ostringstream o;
        o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
        o << "  <info face=\"" << xmlEscapeFace(names::kFontFace) << "\" size=\"" << at(size, scale)
          << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
             "padding=\"0,0,0,0\" spacing=\""
          << at(kPagePadding, scale) << "," << at(kPagePadding, scale) << "\" outline=\"" << at(kOutlinePx, scale)
          << "\"/>\n";
        o << "  <common lineHeight=\"" << at(lineSkip, scale) << "\" base=\"" << at(ascent, scale) << "\" scaleW=\""
          << at(pageW, scale) << "\" scaleH=\"" << at(pageH, scale) << "\" pages=\"1\" packed=\"0\"/>\n";
        o << "  <pages>\n    <page id=\"0\" file=\"" << picture << "\"/>\n  </pages>\n";
        o << "  <chars count=\"" << glyphs.size() << "\">\n";
        for (const Glyph& g : glyphs) {
            o << "    <char id=\"" << static_cast<uint32_t>(g.id) << "\" x=\"" << at(g.x, scale) << "\" y=\""
              << at(g.y, scale) << "\" width=\"" << at(g.w, scale) << "\" height=\"" << at(g.h, scale)
              << "\" xoffset=\"" << at(g.xoff, scale) << "\" yoffset=\"" << at(g.yoff, scale) << "\" xadvance=\""
              << at(g.advance, scale) << "\" page=\"0\" chnl=\"15\"/>\n";
        }
        o << "  </chars>\n";
        o << "  <kernings count=\"" << kerns.size() << "\">\n";
        for (const auto& [a, b, amount] : kerns)
            o << "    <kerning first=\"" << static_cast<uint32_t>(a) << "\" second=\"" << static_cast<uint32_t>(b)
              << "\" amount=\"" << at(amount, scale) << "\"/>\n";
        o << "  </kernings>\n</font>\n";
        const std::string xmlPath = outDir + "/" + names::scaled("FontXML.fnt", scale);
        // Binary mode keeps the line ends as written on each platform.
        std::ofstream f(xmlPath, std::ios::binary);
        f << o.str();
        // A failed open leaves the stream in a failed state as well, so this one test covers
        // opening and writing.
        if (!f) {
            eng::log::error("assetgen: cannot write {}", xmlPath);
            ok = false;
        }
    }
    if (pagesOut) {
        // Replaces the caller's list with one page per scale, in the order of kScales and with the
        // same pixels as the saved pictures.
        pagesOut->clear();
        for (int scale : names::kScales)
            pagesOut->push_back(scale == 2 ? FontPage{pageW, pageH, page} : FontPage{pageW / 2, pageH / 2, half});
    }
    // Counts glyphs without a picture too, such as the space, so it matches the count in the
    // descriptor.
    glyphCount = static_cast<int>(glyphs.size());
    return ok;
}

}  // namespace assetgen
