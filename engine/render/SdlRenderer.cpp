#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelRows.h"
#include "engine/render/Stretch.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {

// The stage every DrawList is in.
constexpr int kStretchW = 800;
constexpr int kStretchH = 480;

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // nullptr: the picture could not be made; not drawn
    std::int64_t lastUsed = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    bool opaque = false;  // every pixel at full alpha
};

// A picture region already at the size it is drawn, for the software path: copying it costs a
// fraction of scaling it on every frame.
struct SpriteKey {
    std::uint64_t source = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
    bool operator==(const SpriteKey&) const = default;
};
struct SpriteKeyHash {
    std::size_t operator()(const SpriteKey& k) const {
        std::uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
        for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};
// A large picture is drawn in tiles of this many pixels a side: the wholly clear ones are left
// out, the wholly opaque ones copied without blending.
constexpr int kTile = 64;
enum TileKind : std::uint8_t { kMixedTile, kClearTile, kOpaqueTile };
struct Tiles {
    int tilesX = 0, tilesY = 0;
    std::vector<std::uint8_t> kinds;  // TileKind by tile, row by row (empty: not tiled)

    // Looks over the w x h pixels at `at` (pitch bytes a row; alpha in the top byte).
    void survey(const void* at, int pitch, int w, int h) {
        kinds.clear();
        if (w <= kTile && h <= kTile) return;
        tilesX = (w + kTile - 1) / kTile;
        tilesY = (h + kTile - 1) / kTile;
        std::vector<std::uint8_t> anyDrawn(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesY), 0);
        std::vector<std::uint8_t> allOpaque(anyDrawn.size(), 1);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(at) +
                                                                     static_cast<std::ptrdiff_t>(y) * pitch);
            const std::size_t base = static_cast<std::size_t>(y / kTile) * static_cast<std::size_t>(tilesX);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t a = row[x] >> 24;
                const std::size_t t = base + static_cast<std::size_t>(x / kTile);
                anyDrawn[t] |= a != 0;
                allOpaque[t] &= a == 0xFF;
            }
        }
        kinds.resize(anyDrawn.size());
        bool gains = false, mixed = false;
        for (std::size_t t = 0; t < kinds.size(); ++t) {
            kinds[t] = !anyDrawn[t] ? kClearTile : allOpaque[t] ? kOpaqueTile : kMixedTile;
            gains = gains || kinds[t] != kMixedTile;
            mixed = mixed || kinds[t] != kOpaqueTile;
        }
        // one copy when tiles would leave nothing out (mixed all over) or opaque all over
        if (!gains || !mixed) kinds.clear();
    }
};
// By row of a picture as it is drawn: its runs of clear, opaque and mixed pixels. Drawn straight
// into the output, the clear runs are left out and the opaque ones copied whole where blending
// them would give the same.
enum RunKind : std::uint8_t { kClearRun, kOpaqueRun, kMixedRun };
struct Run {
    std::uint16_t from = 0, to = 0;
    RunKind kind = kMixedRun;
};
// Clear or opaque runs shorter than this are counted as mixed.
constexpr int kShortestRun = 8;
struct RowRuns {
    std::vector<std::uint32_t> first;  // where each row's runs begin in `runs`; one more for the end
    std::vector<Run> runs;
    bool opaque = false;  // every pixel at full alpha

    // Looks over the w x h pixels at `at` (pitch bytes a row; alpha in the top byte).
    void survey(const void* at, int pitch, int w, int h) {
        first.assign(static_cast<std::size_t>(h) + 1, 0);
        runs.clear();
        opaque = true;
        const auto kindOf = [](std::uint32_t p) {
            const std::uint32_t a = p >> 24;
            return a == 0 ? kClearRun : a == 0xFF ? kOpaqueRun : kMixedRun;
        };
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(at) +
                                                                     static_cast<std::ptrdiff_t>(y) * pitch);
            const std::size_t rowFirst = runs.size();
            first[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(rowFirst);
            for (int x = 0; x < w;) {
                const RunKind k = kindOf(row[x]);
                int e = x + 1;
                while (e < w && kindOf(row[e]) == k) ++e;
                opaque = opaque && k == kOpaqueRun;
                const RunKind kind = k != kMixedRun && e - x < kShortestRun ? kMixedRun : k;
                if (kind == kMixedRun && runs.size() > rowFirst && runs.back().kind == kMixedRun)
                    runs.back().to = static_cast<std::uint16_t>(e);
                else runs.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(e), kind});
                x = e;
            }
        }
        first[static_cast<std::size_t>(h)] = static_cast<std::uint32_t>(runs.size());
    }
};
struct Sprite {
    SDL_Texture* texture = nullptr;  // nullptr: asked for once so far
    std::int64_t lastUsed = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    bool opaque = false;  // every pixel at full alpha
    Tiles tiles;
    RowRuns runs;
};
// A large region of a picture drawn at its own size: its tiles and its runs.
struct Region {
    Tiles tiles;
    RowRuns runs;
    std::int64_t lastUsed = 0;
};
// Sprites are made for sizes asked for twice (moving, growing things are not kept), up to these.
constexpr std::size_t kMaxSprites = 4096;
constexpr std::int64_t kMaxSpritePixels = 2 << 20;  // 8 MB
constexpr int kSpriteKeepFrames = 90;

// One upright quad of a batch, as SDL's software renderer would copy it.
struct RectQuad {
    SDL_FRect dst{};
    SDL_Rect src{};
    SDL_Color color{};
};

// Whether the two triangles at idx form an upright, unmirrored, evenly coloured quad (they share
// their first corner and the first's last one, the way every quad of a DrawList is split).
// Mirrored ones stay SDL's triangles.
bool rectQuad(const SDL_Vertex* v, std::size_t n, const int* idx, int texW, int texH, RectQuad& q) {
    for (int k = 0; k < 6; ++k)
        if (idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= n) return false;
    if (idx[0] != idx[3] || idx[2] != idx[4]) return false;
    const SDL_Vertex &a = v[idx[0]], &b = v[idx[1]], &c = v[idx[2]], &f = v[idx[5]];
    const float x0 = a.position.x, y0 = a.position.y, x1 = c.position.x, y1 = c.position.y;
    const float u0 = a.tex_coord.x, v0 = a.tex_coord.y, u1 = c.tex_coord.x, v1 = c.tex_coord.y;
    const auto at = [](const SDL_Vertex& p, float x, float y, float u, float w) {
        return p.position.x == x && p.position.y == y && p.tex_coord.x == u && p.tex_coord.y == w;
    };
    const bool bTop = at(b, x1, y0, u1, v0) && at(f, x0, y1, u0, v1);
    const bool bLeft = at(b, x0, y1, u0, v1) && at(f, x1, y0, u1, v0);
    if (!bTop && !bLeft) return false;
    if (x0 == x1 || y0 == y1 || (x1 > x0) != (u1 > u0) || (y1 > y0) != (v1 > v0)) return false;
    // far outside any output (or not numbers): left to the triangle path, which clips it
    constexpr float kFar = 1e6f;
    for (float p : {x0, y0, x1, y1})
        if (!(std::abs(p) < kFar)) return false;
    const auto same = [](SDL_Color p, SDL_Color o) { return p.r == o.r && p.g == o.g && p.b == o.b && p.a == o.a; };
    if (!same(a.color, b.color) || !same(a.color, c.color) || !same(a.color, f.color)) return false;
    const int s0x = static_cast<int>(std::lround(std::min(u0, u1) * texW));
    const int s0y = static_cast<int>(std::lround(std::min(v0, v1) * texH));
    const int s1x = static_cast<int>(std::lround(std::max(u0, u1) * texW));
    const int s1y = static_cast<int>(std::lround(std::max(v0, v1) * texH));
    if (s1x <= s0x || s1y <= s0y || s0x < 0 || s0y < 0 || s1x > texW || s1y > texH) return false;
    q.dst = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    q.src = {s0x, s0y, s1x - s0x, s1y - s0y};
    q.color = a.color;
    return true;
}

// A clip edge in output pixels, kept on the output.
int toPixel(float v, int limit) {
    if (!std::isfinite(v)) v = v > 0 ? static_cast<float>(limit) : 0.0f;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, static_cast<float>(limit))));
}

SDL_BlendMode sdlBlend(Blend b) { return b == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Every vertex of the batch at full alpha.
bool batchOpaque(const DrawBatch& b, const DrawList& list) {
    const int* idx = list.indices.data() + b.firstIndex;
    for (std::uint32_t i = 0; i < b.indexCount; ++i) {
        const auto v = static_cast<std::size_t>(idx[i]);
        if (v >= list.vertices.size() || list.vertices[v].a != 255) return false;
    }
    return true;
}

// The 32-bit format of the textures: the pictures' own (RGBA32) on a GPU that takes it, so that
// nothing is converted; else, and on the software path (whose copies are fastest in its first
// format), the first the renderer names with alpha in its top byte; RGBA32 when it names none.
Uint32 preferredFormat(SDL_Renderer* r, bool software) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        if (!software)
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) return SDL_PIXELFORMAT_RGBA32;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            int bpp = 0;
            Uint32 rm = 0, gm = 0, bm = 0, am = 0;
            if (SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_FOURCC(f) &&
                SDL_PixelFormatEnumToMasks(f, &bpp, &rm, &gm, &bm, &am) == SDL_TRUE && am == 0xFF000000u)
                return f;
        }
    }
    return SDL_PIXELFORMAT_RGBA32;
}

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* r = nullptr;
    bool owned = false;
    Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;
    bool software = false;
    std::unordered_map<std::uint64_t, CachedTexture> textures;
    std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> sprites;
    std::unordered_map<SpriteKey, Region, SpriteKeyHash> regions;
    std::int64_t spritePixels = 0;
    std::vector<int> run;  // indices of the quads drawn as triangles, in order
    std::vector<SDL_Vertex> scratch;
    std::int64_t frame = 0;
    int keepFrames = 3600;
    int drawCalls = 0, lastDrawCalls = 0;
    OutputSize out{800, 480};
    float sx = 1, sy = 1;
    bool clipOn = false;
    SDL_Rect clip{};
    SDL_BlendMode drawBlend = SDL_BLENDMODE_INVALID;
    Color clearColor;
    bool clearPending = false;
    bool warnedRange = false, warnedGeometry = false;
    // Solid colour added onto the picture goes through a white pixel: SDL's software renderer
    // draws untextured additive quads as plain fills.
    SDL_Texture* white = nullptr;
    SDL_BlendMode whiteBlend = SDL_BLENDMODE_INVALID;
    // The output's own pixels, when known and of the textures' layout: upright quads are then
    // drawn straight into it, with SDL's own arithmetic, without SDL's cost per copy.
    SDL_Surface* target = nullptr;
    SDL_Window* window = nullptr;       // the window a software renderer draws into
    bool queued = false;                // SDL has drawing queued that is not on the output yet
    std::vector<std::uint32_t> rowBuf;  // a row of a scaled picture, sampled

    SDL_Texture* whiteAdd() {
        if (!white) {
            white = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (!white) return nullptr;
            const std::uint32_t px = 0xffffffffu;
            SDL_UpdateTexture(white, nullptr, &px, 4);
        }
        if (whiteBlend != SDL_BLENDMODE_ADD) {
            SDL_SetTextureBlendMode(white, SDL_BLENDMODE_ADD);
            whiteBlend = SDL_BLENDMODE_ADD;
        }
        return white;
    }

    // The clear of the frame, when it has not been done or left out yet.
    void clearNow() {
        if (!clearPending) return;
        clearPending = false;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(r);
        queued = true;
        drawBlend = SDL_BLENDMODE_INVALID;
    }

    // Whether the quad at `at` in the list's indices, copied upright, covers every pixel of the
    // output.
    bool coversOutput(const TextureSource& src, const DrawList& list, std::size_t at) const {
        RectQuad q;
        if (!rectQuad(scratch.data(), list.vertices.size(), list.indices.data() + at, src.width(), src.height(), q))
            return false;
        const int x0 = static_cast<int>(q.dst.x), y0 = static_cast<int>(q.dst.y);
        return x0 <= 0 && y0 <= 0 && x0 + static_cast<int>(q.dst.w) >= out.width &&
               y0 + static_cast<int>(q.dst.h) >= out.height;
    }

    void refreshOutput() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0) out = {w, h};
        sx = static_cast<float>(out.width) / kStretchW;
        sy = static_cast<float>(out.height) / kStretchH;
    }

    void setClip(const SDL_Rect* rect) {
        if (!rect) {
            if (clipOn) SDL_RenderSetClipRect(r, nullptr);
            clipOn = false;
            return;
        }
        if (clipOn && rect->x == clip.x && rect->y == clip.y && rect->w == clip.w && rect->h == clip.h) return;
        SDL_RenderSetClipRect(r, rect);
        clip = *rect;
        clipOn = true;
    }

    // The GPU copy set up for the batch. An opaque picture drawn at full alpha is copied without
    // blending: the same pixels, much less work.
    SDL_Texture* textureFor(const TextureSource& src, const DrawBatch& b, const DrawList& list) {
        auto it = textures.find(src.id());
        if (it == textures.end()) it = textures.emplace(src.id(), make(src)).first;
        CachedTexture& c = it->second;
        c.lastUsed = frame;
        if (!c.texture) return nullptr;
        const SDL_BlendMode mode =
            b.blend == Blend::Normal && c.opaque && batchOpaque(b, list) ? SDL_BLENDMODE_NONE : sdlBlend(b.blend);
        if (c.blend != mode) {
            SDL_SetTextureBlendMode(c.texture, mode);
            c.blend = mode;
        }
        return c.texture;
    }

    // The picture's pixels into t, band by band as its source hands them on. On the software
    // path t is a streaming texture, written in place; else each band is converted when the
    // formats differ and sent on its own.
    void upload(SDL_Texture* t, const TextureSource& src) {
        const int w = src.width();
        void* locked = nullptr;
        int pitch = 0;
        if (software && SDL_LockTexture(t, nullptr, &locked, &pitch) != 0) locked = nullptr;
        std::vector<std::uint32_t> band;
        src.readBands([&](int row, int rows, const std::uint32_t* words) {
            if (locked) {
                SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, words, w * 4, textureFormat,
                                  static_cast<unsigned char*>(locked) + static_cast<std::ptrdiff_t>(row) * pitch,
                                  pitch);
                return;
            }
            const void* data = words;
            if (textureFormat != SDL_PIXELFORMAT_RGBA32) {
                band.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(rows));
                SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, words, w * 4, textureFormat, band.data(), w * 4);
                data = band.data();
            }
            const SDL_Rect rect{0, row, w, rows};
            SDL_UpdateTexture(t, &rect, data, w * 4);
        });
        if (locked) SDL_UnlockTexture(t);
    }

    // Textures of the software path are streaming ones: their pixels can be read back in place
    // for the copies at drawn sizes, so the picture's own need not be kept.
    SDL_Texture* create(int w, int h) {
        return SDL_CreateTexture(r, textureFormat, software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w,
                                 h);
    }

    // A GPU copy of the picture; the picture's own pixels are given up once it holds them (read
    // again from the file should they be needed).
    CachedTexture make(const TextureSource& src) {
        CachedTexture c;
        const int w = src.width(), h = src.height();
        if (w <= 0 || h <= 0) {
            log::warn("texture '{}': {} x {} pixels; not drawn", src.name(), w, h);
            return c;
        }
        SDL_Texture* t = create(w, h);
        if (!t) {
            log::warn("texture '{}' ({} x {}) could not be made: {}; not drawn", src.name(), w, h, SDL_GetError());
            return c;
        }
        upload(t, src);
        SDL_SetTextureScaleMode(t, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        c.texture = t;
        c.opaque = src.opaque();
        src.dropPixels();
        return c;
    }

    // The region src of the picture (read back from its texture) at dw x dh pixels, sampled as
    // SDL samples a scaled copy.
    bool makeSprite(SDL_Texture* from, const SDL_Rect& src, int dw, int dh, Sprite& sp) {
        SDL_Texture* t = create(dw, dh);
        if (!t) return false;
        void* inPixels = nullptr;
        void* outPixels = nullptr;
        int inPitch = 0, outPitch = 0;
        if (SDL_LockTexture(t, nullptr, &outPixels, &outPitch) != 0) {
            SDL_DestroyTexture(t);
            return false;
        }
        if (SDL_LockTexture(from, nullptr, &inPixels, &inPitch) != 0) {
            SDL_UnlockTexture(t);
            SDL_DestroyTexture(t);
            return false;
        }
        const std::uint32_t incx = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dw);
        const std::uint32_t incy = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dh);
        const auto row = [](void* base, int pitch, int y) {
            return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(base) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        };
        std::uint32_t posy = incy / 2;
        for (int y = 0; y < dh; ++y, posy += incy) {
            const std::uint32_t* in =
                row(inPixels, inPitch, src.y + static_cast<int>(std::min<std::uint32_t>(posy >> 16, src.h - 1))) +
                src.x;
            std::uint32_t* out = row(outPixels, outPitch, y);
            std::uint32_t posx = incx / 2;
            for (int x = 0; x < dw; ++x, posx += incx) out[x] = in[std::min<std::uint32_t>(posx >> 16, src.w - 1)];
        }
        SDL_UnlockTexture(from);
        // the textures' formats keep alpha in the top byte
        sp.runs.survey(outPixels, outPitch, dw, dh);
        sp.opaque = sp.runs.opaque;
        if (sp.opaque) sp.tiles.kinds.clear();
        else sp.tiles.survey(outPixels, outPitch, dw, dh);
        SDL_UnlockTexture(t);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        sp.texture = t;
        return true;
    }

    // A tiled copy at dst (cut to whole pixels, as SDL cuts it) of the w x h pixels at (sx, sy)
    // of `from`, tile by tile: the same pixels as copying it whole, as a clear pixel changes
    // nothing in either blend and an opaque one covers what is under it alike in both. `mode`
    // is from's blend; opaque tiles drop it when `opaqueFast`.
    bool copyTiles(SDL_Texture* from, int sx0, int sy0, const Tiles& tiles, const SDL_FRect& dst, int w, int h,
                   SDL_BlendMode mode, bool opaqueFast) {
        const auto x0 = static_cast<float>(static_cast<int>(dst.x)), y0 = static_cast<float>(static_cast<int>(dst.y));
        bool ok = true;
        SDL_BlendMode now = mode;
        for (int ty = 0; ty < tiles.tilesY; ++ty)
            for (int tx = 0; tx < tiles.tilesX; ++tx) {
                const std::uint8_t kind =
                    tiles.kinds[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tiles.tilesX) +
                                static_cast<std::size_t>(tx)];
                if (kind == kClearTile) continue;
                const SDL_BlendMode want = opaqueFast && kind == kOpaqueTile ? SDL_BLENDMODE_NONE : mode;
                if (want != now) {
                    SDL_SetTextureBlendMode(from, want);
                    now = want;
                }
                const SDL_Rect src{tx * kTile, ty * kTile, std::min(kTile, w - tx * kTile),
                                   std::min(kTile, h - ty * kTile)};
                const SDL_Rect at{sx0 + src.x, sy0 + src.y, src.w, src.h};
                const SDL_FRect to{x0 + static_cast<float>(src.x), y0 + static_cast<float>(src.y),
                                   static_cast<float>(src.w), static_cast<float>(src.h)};
                if (SDL_RenderCopyF(r, from, &at, &to) != 0) ok = false;
            }
        if (now != mode) SDL_SetTextureBlendMode(from, mode);
        return ok;
    }

    // The tiles and runs of q's region of a picture drawn at its own size, when it is large
    // (looked over on its second ask: what is asked once is not kept).
    const Region* regionFor(const TextureSource& source, SDL_Texture* tex, const RectQuad& q) {
        if (q.src.w <= kTile && q.src.h <= kTile) return nullptr;
        const SpriteKey key{source.id(), q.src.x, q.src.y, q.src.w, q.src.h, q.src.w, q.src.h};
        auto it = regions.find(key);
        if (it == regions.end()) {
            if (regions.size() < kMaxSprites) regions.emplace(key, Region{{}, {}, -1 - frame});
            return nullptr;
        }
        Region& rg = it->second;
        if (rg.lastUsed < 0) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return nullptr;
            const auto* at = static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(q.src.y) * pitch +
                             static_cast<std::ptrdiff_t>(q.src.x) * 4;
            rg.tiles.survey(at, pitch, q.src.w, q.src.h);
            rg.runs.survey(at, pitch, q.src.w, q.src.h);
            SDL_UnlockTexture(tex);
        }
        rg.lastUsed = frame;
        return &rg;
    }

    // The copy of q's region at its drawn size, when it is worth keeping; null to scale on the fly.
    const Sprite* spriteFor(const TextureSource& source, SDL_Texture* tex, const RectQuad& q, int dw, int dh,
                            SDL_BlendMode mode) {
        // an opaque copy at full alpha needs no blending
        const auto modeFor = [&](const Sprite& sp) {
            return mode == SDL_BLENDMODE_BLEND && sp.opaque && q.color.a == 255 ? SDL_BLENDMODE_NONE : mode;
        };
        const SpriteKey key{source.id(), q.src.x, q.src.y, q.src.w, q.src.h, dw, dh};
        auto it = sprites.find(key);
        if (it == sprites.end()) {
            if (sprites.size() < kMaxSprites) sprites.emplace(key, Sprite{nullptr, frame, SDL_BLENDMODE_INVALID});
            return nullptr;
        }
        Sprite& sp = it->second;
        const std::int64_t pixels = std::int64_t{dw} * dh;
        if (!sp.texture) {
            // a second ask, this frame or the last: the size holds still
            if (frame - sp.lastUsed > 1 || spritePixels + pixels > kMaxSpritePixels) {
                sp.lastUsed = frame;
                return nullptr;
            }
            if (!makeSprite(tex, q.src, dw, dh, sp)) return nullptr;
            spritePixels += pixels;
        }
        sp.lastUsed = frame;
        if (sp.blend != modeFor(sp)) {
            sp.blend = modeFor(sp);
            SDL_SetTextureBlendMode(sp.texture, sp.blend);
        }
        return &sp;
    }

    bool geometry(SDL_Texture* tex, std::size_t n, const int* idx, std::size_t count) {
        if (count == 0) return true;
        queued = true;
        if (SDL_RenderGeometry(r, tex, scratch.data(), static_cast<int>(n), idx, static_cast<int>(count)) == 0)
            return true;
        if (!warnedGeometry) {
            log::warn("a draw batch was refused: {}", SDL_GetError());
            warnedGeometry = true;
        }
        return false;
    }

    // Whether pictures can be drawn straight into the surface: 32-bit pixels of the textures'
    // layout (alpha, if any, in the top byte).
    bool straightInto(const SDL_Surface* s) const {
        if (!s || !s->pixels || textureFormat != SDL_PIXELFORMAT_ARGB8888) return false;
        const SDL_PixelFormat* f = s->format;
        return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu &&
               (f->Amask == 0xFF000000u || f->Amask == 0);
    }

    // An upright quad drawn straight into the output as SDL's software renderer would copy it: to
    // whole pixels (the corner and size cut to integers), the nearest pixel of `src` (in `pixels`,
    // pitch bytes a row) to the middle of each step, cut to the output and the clip, tinted and
    // copied, blended or added with SDL's arithmetic. `runs`, when given, are those of src at its
    // own size.
    void drawStraight(const void* pixels, int pitch, const SDL_Rect& src, const RectQuad& q, SDL_BlendMode mode,
                      const RowRuns* runs) {
        const int x0 = static_cast<int>(q.dst.x), y0 = static_cast<int>(q.dst.y);
        const int dw = static_cast<int>(q.dst.w), dh = static_cast<int>(q.dst.h);
        if (dw <= 0 || dh <= 0) return;  // less than a pixel: SDL copies nothing either
        SDL_Rect area{0, 0, target->w, target->h};
        if (clipOn) SDL_IntersectRect(&area, &clip, &area);
        const int xs = std::max(x0, area.x), xe = std::min(x0 + dw, area.x + area.w);
        const int ys = std::max(y0, area.y), ye = std::min(y0 + dh, area.y + area.h);
        if (xs >= xe || ys >= ye || src.w <= 0 || src.h <= 0) return;
        if (queued) {
            SDL_RenderFlush(r);
            queued = false;
        }
        using pixelrows::Op;
        const pixelrows::Tint tint{q.color.r, q.color.g, q.color.b, q.color.a};
        const Op op = mode == SDL_BLENDMODE_ADD ? Op::Add : mode == SDL_BLENDMODE_NONE ? Op::Copy : Op::Blend;
        const auto w = static_cast<std::uint32_t>(src.w), h = static_cast<std::uint32_t>(src.h);
        const std::uint64_t incx = (std::uint64_t{w} << 16) / static_cast<std::uint32_t>(dw);
        const std::uint64_t incy = (std::uint64_t{h} << 16) / static_cast<std::uint32_t>(dh);
        const bool ownWidth = incx == 1u << 16;
        if (runs && (!ownWidth || incy != 1u << 16 || runs->first.size() != std::size_t{h} + 1)) runs = nullptr;
        // an opaque run copied whole gives what blending it untinted gives
        const Op opaqueOp = tint.none() && op == Op::Blend ? Op::Copy : op;
        const int is = xs - x0, ie = xe - x0;  // the quad's columns drawn
        if (!ownWidth) rowBuf.resize(static_cast<std::size_t>(ie - is));
        for (int y = ys; y < ye; ++y) {
            const auto sy = static_cast<std::uint32_t>(
                std::min<std::uint64_t>((incy / 2 + static_cast<std::uint64_t>(y - y0) * incy) >> 16, h - 1));
            const std::uint32_t row = static_cast<std::uint32_t>(src.y) + sy;
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(pixels) +
                                                                    static_cast<std::ptrdiff_t>(row) * pitch) +
                             src.x;
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(target->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * target->pitch) +
                        x0;
            if (!ownWidth) {
                for (int i = is; i < ie; ++i) {
                    const auto sx = static_cast<std::uint32_t>(
                        std::min<std::uint64_t>((incx / 2 + static_cast<std::uint64_t>(i) * incx) >> 16, w - 1));
                    rowBuf[static_cast<std::size_t>(i - is)] = in[sx];
                }
                pixelrows::apply(rowBuf.data(), out + is, static_cast<std::size_t>(ie - is), tint, op);
                continue;
            }
            if (!runs) {
                pixelrows::apply(in + is, out + is, static_cast<std::size_t>(ie - is), tint, op);
                continue;
            }
            for (std::uint32_t k = runs->first[sy]; k < runs->first[sy + 1]; ++k) {
                const Run& span = runs->runs[k];
                const int a = std::max<int>(span.from, is), b = std::min<int>(span.to, ie);
                if (a >= b || (span.kind == kClearRun && op != Op::Copy)) continue;  // clear: changes nothing
                pixelrows::apply(in + a, out + a, static_cast<std::size_t>(b - a), tint,
                                 span.kind == kOpaqueRun ? opaqueOp : op);
            }
        }
    }

    // One batch. The GPU takes it whole; on the software path each upright quad is copied as a
    // rectangle (from a copy at its drawn size when there is one) and the rest drawn as triangles,
    // in the batch's order.
    bool submit(const DrawBatch& b, const DrawList& list, SDL_Texture* tex) {
        const std::size_t n = list.vertices.size();
        const int* idx = list.indices.data() + b.firstIndex;
        if (!software || !tex || !b.source || b.indexCount % 6 != 0) return geometry(tex, n, idx, b.indexCount);
        const TextureSource& source = *b.source;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(tex, &mode);
        // the picture's own tint stays white outside the rectangle copies
        bool tinted = false;
        const auto untint = [&] {
            if (!tinted) return;
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            tinted = false;
        };
        run.clear();
        bool ok = true;
        // upright quads straight into the output when its pixels and the picture's are alike
        bool straight = target != nullptr;
        void* locked = nullptr;
        int lockedPitch = 0;
        for (std::uint32_t i = 0; i < b.indexCount; i += 6) {
            RectQuad q;
            if (!rectQuad(scratch.data(), n, idx + i, source.width(), source.height(), q)) {
                run.insert(run.end(), idx + i, idx + i + 6);
                continue;
            }

            untint();
            ok = geometry(tex, n, run.data(), run.size()) && ok;
            run.clear();
            // SDL copies to whole pixels: the corner and size cut to integers
            const int dw = std::max(static_cast<int>(q.dst.w), 1), dh = std::max(static_cast<int>(q.dst.h), 1);
            const bool ownSize = dw == q.src.w && dh == q.src.h;
            if (straight && !locked && SDL_LockTexture(tex, nullptr, &locked, &lockedPitch) != 0) {
                straight = false;
                locked = nullptr;
            }
            if (straight) {
                const Sprite* sprite = ownSize ? nullptr : spriteFor(source, tex, q, dw, dh, mode);
                void* px = nullptr;
                int pitch = 0;
                if (sprite && SDL_LockTexture(sprite->texture, nullptr, &px, &pitch) == 0) {
                    drawStraight(px, pitch, SDL_Rect{0, 0, dw, dh}, q, sprite->blend, &sprite->runs);
                    SDL_UnlockTexture(sprite->texture);
                } else {
                    const Region* region = ownSize ? regionFor(source, tex, q) : nullptr;
                    drawStraight(locked, lockedPitch, q.src, q, mode, region ? &region->runs : nullptr);
                }
                continue;
            }
            queued = true;
            const Sprite* sprite = ownSize ? nullptr : spriteFor(source, tex, q, dw, dh, mode);
            const Region* region = sprite || !ownSize ? nullptr : regionFor(source, tex, q);
            const Tiles* tiles = sprite ? (sprite->tiles.kinds.empty() ? nullptr : &sprite->tiles)
                                 : region && !region->tiles.kinds.empty() ? &region->tiles
                                                                          : nullptr;
            SDL_Texture* from = sprite ? sprite->texture : tex;
            SDL_SetTextureColorMod(from, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(from, q.color.a);
            tinted = tinted || from == tex;
            if (tiles) {
                SDL_BlendMode fromMode = mode;
                SDL_GetTextureBlendMode(from, &fromMode);
                ok = copyTiles(from, sprite ? 0 : q.src.x, sprite ? 0 : q.src.y, *tiles, q.dst, dw, dh, fromMode,
                               fromMode == SDL_BLENDMODE_BLEND && q.color.a == 255) &&
                     ok;
            } else if (SDL_RenderCopyF(r, from, sprite ? nullptr : &q.src, &q.dst) != 0) {
                ok = false;
            }
        }
        if (locked) SDL_UnlockTexture(tex);
        untint();
        ok = geometry(tex, n, run.data(), run.size()) && ok;
        return ok;
    }

    void evictUnused() {
        for (auto it = sprites.begin(); it != sprites.end();) {
            if (frame - it->second.lastUsed > kSpriteKeepFrames) {
                if (it->second.texture) {
                    SDL_DestroyTexture(it->second.texture);
                    spritePixels -= static_cast<std::int64_t>(it->first.dw) * it->first.dh;
                }
                it = sprites.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = regions.begin(); it != regions.end();) {
            const std::int64_t used = it->second.lastUsed < 0 ? -1 - it->second.lastUsed : it->second.lastUsed;
            if (frame - used > kSpriteKeepFrames) it = regions.erase(it);
            else ++it;
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > keepFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void forget() {
        for (auto& [id, c] : textures)
            if (c.texture) SDL_DestroyTexture(c.texture);
        textures.clear();
        for (auto& [key, sp] : sprites)
            if (sp.texture) SDL_DestroyTexture(sp.texture);
        sprites.clear();
        regions.clear();
        spritePixels = 0;
        if (white) SDL_DestroyTexture(white);
        white = nullptr;
        whiteBlend = SDL_BLENDMODE_INVALID;
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool owned) : impl_(std::make_unique<Impl>()) {
    impl_->r = r;
    impl_->owned = owned;
    SDL_RendererInfo info;
    impl_->software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl_->textureFormat = preferredFormat(r, impl_->software);
    // In a window, SDL's software renderer draws into the window's surface: so do we.
    if (impl_->software) impl_->window = SDL_RenderGetWindow(r);
    impl_->refreshOutput();
}

SdlRenderer::~SdlRenderer() {
    impl_->forget();
    if (impl_->owned && impl_->r) SDL_DestroyRenderer(impl_->r);
}

SDL_Renderer* SdlRenderer::sdl() const { return impl_->r; }
std::size_t SdlRenderer::cachedTextures() const { return impl_->textures.size(); }
void SdlRenderer::forgetTextures() { impl_->forget(); }
void SdlRenderer::setTextureKeepFrames(int frames) { impl_->keepFrames = std::max(1, frames); }
void SdlRenderer::setOutputSurface(SDL_Surface* output) {
    impl_->target = impl_->software && impl_->straightInto(output) ? output : nullptr;
}
bool SdlRenderer::drawsStraight() const { return impl_->target != nullptr; }
int SdlRenderer::drawCalls() const { return impl_->lastDrawCalls; }
OutputSize SdlRenderer::outputSize() const { return impl_->out; }

void SdlRenderer::beginFrame(Color clear) {
    Impl& m = *impl_;
    m.refreshOutput();
    if (m.window) {
        // made anew when the window changes size
        SDL_Surface* surface = SDL_GetWindowSurface(m.window);
        m.target = m.straightInto(surface) ? surface : nullptr;
    }
    m.drawCalls = 0;
    m.clipOn = true;  // forces the reset below
    m.setClip(nullptr);
    // cleared when the first batch is drawn, unless in software that batch covers it all
    m.clearColor = clear;
    m.clearPending = true;
}

void SdlRenderer::draw(const DrawList& list) {
    Impl& m = *impl_;
    const std::size_t n = list.vertices.size();
    m.scratch.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& v = list.vertices[i];
        SDL_Vertex& s = m.scratch[i];
        s.position = {v.x * m.sx, v.y * m.sy};
        s.color = {v.r, v.g, v.b, v.a};
        s.tex_coord = {v.u, v.v};
    }

    std::uint32_t coverQuad = 0;
    const std::size_t cover = stageCover(list, &coverQuad);
    if (cover == list.batches.size() || !m.software) m.clearNow();
    for (std::size_t k = cover < list.batches.size() ? cover : 0; k < list.batches.size(); ++k) {
        const DrawBatch& b = list.batches[k];
        if (k != cover) m.clearNow();  // nothing is drawn before the clear
        if (!batchDraws(b, list)) {
            if (b.indexCount > 0 && std::uint64_t{b.firstIndex} + b.indexCount > list.indices.size() &&
                !m.warnedRange) {
                log::warn("draw batch reaches past the index list ({} + {} > {}); skipped", b.firstIndex, b.indexCount,
                          list.indices.size());
                m.warnedRange = true;
            }
            continue;
        }
        if (b.clipped) {
            const int x0 = toPixel(b.clip.x * m.sx, m.out.width);
            const int y0 = toPixel(b.clip.y * m.sy, m.out.height);
            const int x1 = toPixel((b.clip.x + b.clip.width) * m.sx, m.out.width);
            const int y1 = toPixel((b.clip.y + b.clip.height) * m.sy, m.out.height);
            if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
            const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            m.setClip(&rect);
        } else {
            m.setClip(nullptr);
        }

        SDL_Texture* tex = nullptr;
        if (b.source) {
            tex = m.textureFor(*b.source, b, list);
            if (k == cover && m.clearPending) {
                if (tex && m.coversOutput(*b.source, list, b.firstIndex + coverQuad)) m.clearPending = false;
                else m.clearNow();
            }
            if (!tex) continue;
        } else if (b.blend == Blend::Add && (tex = m.whiteAdd()) != nullptr) {
            // uv of solid batches are ignored; the one pixel is white everywhere
        } else {
            const SDL_BlendMode mode = sdlBlend(b.blend);
            if (m.drawBlend != mode) {
                SDL_SetRenderDrawBlendMode(m.r, mode);
                m.drawBlend = mode;
            }
        }
        if (!m.submit(b, list, tex)) continue;
        ++m.drawCalls;
    }
}

void SdlRenderer::endFrame() {
    Impl& m = *impl_;
    m.clearNow();  // a frame of nothing
    SDL_RenderPresent(m.r);
    m.lastDrawCalls = m.drawCalls;
    ++m.frame;
    if (m.frame % 60 == 0) m.evictUnused();
}

// ---- software path ----

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log::error("software canvas {} x {}: {}", width, height, SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) {
        log::error("software renderer: {}", SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(r, true);
    renderer_->setOutputSurface(surface_);
}

SoftwareCanvas::~SoftwareCanvas() {
    renderer_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::render(const DrawList& list, Color clear) {
    if (!renderer_) return;
    renderer_->beginFrame(clear);
    renderer_->draw(list);
    renderer_->endFrame();
}

Color SoftwareCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t p = 0;
    std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    Color c;
    SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SoftwareCanvas::savePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log::error("screenshot '{}' not written: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

bool writeScreenshot(const DrawList& list, const std::string& path, Color clear) {
    SoftwareCanvas canvas(kStretchW, kStretchH);
    if (!canvas.ok()) return false;
    canvas.render(list, clear);
    if (!canvas.savePng(path)) return false;
    log::info("screenshot written to {}", path);
    return true;
}

}  // namespace eng
