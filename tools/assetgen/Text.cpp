/*
 * Turns styled UTF-8 strings into coverage masks with SDL2_ttf and blends them onto a Canvas.
 * drawText picks pixel sizes from the canvas scale, gets fonts from a shared cache, renders a body
 * mask and perhaps an outline mask, then composites shadow, outline and fill in that order. The
 * font folder and the cache are shared state, so initText must run before text is drawn or
 * measured, and shutdownText after the last use. A font that cannot be opened gives an empty mask
 * and a width of 0.
 */
#include "tools/assetgen/Text.h"

#include "engine/runtime/Log.h"

#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <tuple>

namespace assetgen {

namespace {

std::mutex g_ttf;
std::string g_dir;
// Keyed by face, pixel size and outline width. The outline is a setting of the font object itself,
// so outlined and plain text of one size use separate objects.
std::map<std::tuple<int, int, int>, TTF_Font*> g_fonts;

const char* fileOf(Face f) {
    switch (f) {
        case Face::Sans: return "DejaVuSans.ttf";
        case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
        case Face::SansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
        case Face::SansBold: break;
    }
    // SansBold breaks out of the switch to here, so a value outside the enum also gets a file
    // name.
    return "DejaVuSans-Bold.ttf";
}

// Caller holds g_ttf.
TTF_Font* fontFor(Face f, int px, int outline) {
    auto key = std::make_tuple(static_cast<int>(f), px, outline);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    std::string path = g_dir + "/" + fileOf(f);
    TTF_Font* font = TTF_OpenFont(path.c_str(), px);
    if (!font && f != Face::SansBold) {
        eng::log::warn("assetgen: {} missing, falling back to DejaVu Sans Bold", path);
        path = g_dir + "/DejaVuSans-Bold.ttf";
        font = TTF_OpenFont(path.c_str(), px);
    }
    if (!font) {
        eng::log::error("assetgen: cannot open font {}: {}", path, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // A fallback font is stored under the face that was asked for, so the warning comes once per
    // key. Failed opens are not stored and are tried again on the next call.
    g_fonts[key] = font;
    return font;
}

// Alpha mask of a rendered line, in pixels.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
};

// With no tracking SDL2_ttf lays out the whole line, kerning included; otherwise glyphs are placed
// one at a time by their advances. The caller holds g_ttf.
Mask renderMask(TTF_Font* font, const std::string& s, float trackingPx) {
    Mask m;
    if (!font || s.empty()) return m;
    if (trackingPx == 0) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) return m;
        SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!surf) return m;
        m.w = surf->w;
        m.h = surf->h;
        m.a.resize(static_cast<size_t>(m.w) * m.h);
        for (int y = 0; y < m.h; ++y) {
            // Rows are stepped by pitch because a surface may pad them. RGBA32 fixes the byte
            // order, so alpha is byte 3 on every platform.
            auto* row = static_cast<uint8_t*>(surf->pixels) + y * surf->pitch;
            for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3] / 255.f;
        }
        SDL_FreeSurface(surf);
        return m;
    }
    // Letter by letter with extra spacing.
    std::vector<Uint32> cps;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        Uint32 cp = c;
        int n = 1;
        // The lead byte gives the sequence length and the top bits. For example C3 A9 starts with
        // 3, then (3 << 6) | 0x29 gives 0xE9.
        if (c >= 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            n = 2;
        }
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        cps.push_back(cp);
        i += n;
    }
    int outline = TTF_GetFontOutline(font);
    float total = 0;
    std::vector<int> adv(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        int minx, maxx, miny, maxy, a;
        TTF_GlyphMetrics32(font, cps[i], &minx, &maxx, &miny, &maxy, &a);
        adv[i] = a;
        // No tracking follows the last letter: three advances of 10 with tracking 2 make 34.
        total += a + (i + 1 < cps.size() ? trackingPx : 0);
    }
    m.w = static_cast<int>(total) + 2 * outline + 2;
    m.h = TTF_FontHeight(font);
    m.a.assign(static_cast<size_t>(m.w) * m.h, 0.f);
    float pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cps[i], SDL_Color{255, 255, 255, 255});
        if (raw) {
            SDL_Surface* g = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
            if (g) {
                // The pen stays fractional and is cut to a whole pixel only here, so fractional
                // tracking does not add up to a drift.
                int ox = static_cast<int>(pen);
                for (int y = 0; y < g->h && y < m.h; ++y) {
                    auto* row = static_cast<uint8_t*>(g->pixels) + y * g->pitch;
                    for (int x = 0; x < g->w; ++x) {
                        int tx = ox + x;
                        if (tx < 0 || tx >= m.w) continue;
                        float& d = m.a[static_cast<size_t>(y) * m.w + tx];
                        // Neighbouring glyph boxes can overlap; the larger coverage wins, so a
                        // later box's empty pixels do not erase an earlier letter.
                        d = std::max(d, row[x * 4 + 3] / 255.f);
                    }
                }
                SDL_FreeSurface(g);
            }
        }
        pen += adv[i] + trackingPx;
    }
    return m;
}

void composite(Canvas& c, const Mask& m, float leftPx, float topPx, const Paint& paint) {
    int lx = static_cast<int>(std::lround(leftPx)), ty = static_cast<int>(std::lround(topPx));
    float s = c.scale();
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float cov = m.a[static_cast<size_t>(y) * m.w + x];
            if (cov <= 0) continue;
            int px = lx + x, py = ty + y;
            // The paint is sampled at the pixel's centre in points, so a gradient falls in the
            // same place at every scale.
            Rgba col = paint((px + 0.5f) / s, (py + 0.5f) / s);
            float a = col.a * cov;
            // Colour goes in premultiplied by alpha times coverage.
            c.blendPixel(px, py, {col.r * a, col.g * a, col.b * a, a});
        }
    }
}

}  // namespace

bool initText(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_ttf);
    g_dir = dir;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        eng::log::error("assetgen: TTF_Init failed: {}", TTF_GetError());
        return false;
    }
    // Opening one size proves the folder is usable, and that font stays in the cache.
    return fontFor(Face::SansBold, 32, 0) != nullptr;
}

void shutdownText() {
    std::lock_guard<std::mutex> lock(g_ttf);
    // Fonts must be closed before TTF_Quit.
    for (auto& [k, f] : g_fonts) TTF_CloseFont(f);
    g_fonts.clear();
    TTF_Quit();
}

const std::string& fontDir() { return g_dir; }

float measureText(const std::string& utf8, const TextStyle& st) {
    std::lock_guard<std::mutex> lock(g_ttf);
    // Measured at two pixels per point and halved, so the result does not depend on a canvas and
    // comes in half-point steps.
    TTF_Font* f = fontFor(st.face, static_cast<int>(std::lround(st.sizePt * 2)), 0);
    if (!f) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
    return w / 2.f;
}

float drawText(Canvas& c, const std::string& utf8, float cx, float cy, const TextStyle& st) {
    float s = c.scale();
    int px = std::max(4, static_cast<int>(std::lround(st.sizePt * s)));
    int outlinePx = static_cast<int>(std::lround(st.outlinePt * s));
    Mask body, line;
    {
        std::lock_guard<std::mutex> lock(g_ttf);
        body = renderMask(fontFor(st.face, px, 0), utf8, st.tracking * s);
        if (outlinePx > 0) line = renderMask(fontFor(st.face, px, outlinePx), utf8, st.tracking * s);
    }
    if (body.w == 0) return 0;
    float left = cx * s - body.w / 2.f, top = cy * s - body.h / 2.f;
    if (st.shadowDy != 0 && st.shadow.a > 0) {
        const Mask& sm = outlinePx > 0 ? line : body;
        // An outlined mask is larger by outlinePx on each side, so it starts that much further
        // left and up. A 2-point outline at scale 2 shifts it by 4 pixels.
        float o = outlinePx > 0 ? static_cast<float>(outlinePx) : 0.f;
        composite(c, sm, left - o, top - o + st.shadowDy * s, solid(st.shadow));
    }
    if (outlinePx > 0) composite(c, line, left - outlinePx, top - outlinePx, solid(st.outline));
    composite(c, body, left, top, st.fill);
    return body.w / s;
}

}  // namespace assetgen
