#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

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
};

// A clip edge in output pixels, kept on the output.
int toPixel(float v, int limit) {
    if (!std::isfinite(v)) v = v > 0 ? static_cast<float>(limit) : 0.0f;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, static_cast<float>(limit))));
}

SDL_BlendMode sdlBlend(Blend b) { return b == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// The 32-bit format the renderer likes best for textures; RGBA32 when it names none.
Uint32 preferredFormat(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f))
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
    std::vector<SDL_Vertex> scratch;
    std::vector<std::uint32_t> converted;
    std::int64_t frame = 0;
    int keepFrames = 3600;
    int drawCalls = 0, lastDrawCalls = 0;
    OutputSize out{800, 480};
    float sx = 1, sy = 1;
    bool clipOn = false;
    SDL_Rect clip{};
    SDL_BlendMode drawBlend = SDL_BLENDMODE_INVALID;
    bool warnedRange = false, warnedGeometry = false;
    // Solid colour added onto the picture goes through a white pixel: SDL's software renderer
    // draws untextured additive quads as plain fills.
    SDL_Texture* white = nullptr;
    SDL_BlendMode whiteBlend = SDL_BLENDMODE_INVALID;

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

    SDL_Texture* textureFor(const TextureSource& src, Blend blend) {
        auto it = textures.find(src.id());
        if (it == textures.end()) it = textures.emplace(src.id(), make(src)).first;
        CachedTexture& c = it->second;
        c.lastUsed = frame;
        if (!c.texture) return nullptr;
        const SDL_BlendMode mode = sdlBlend(blend);
        if (c.blend != mode) {
            SDL_SetTextureBlendMode(c.texture, mode);
            c.blend = mode;
        }
        return c.texture;
    }

    CachedTexture make(const TextureSource& src) {
        CachedTexture c;
        const int w = src.width(), h = src.height();
        if (w <= 0 || h <= 0 || src.pixels().size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
            log::warn("texture '{}': {} pixels for {} x {}; not drawn", src.name(), src.pixels().size(), w, h);
            return c;
        }
        SDL_Texture* t = SDL_CreateTexture(r, textureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            log::warn("texture '{}' ({} x {}) could not be made: {}; not drawn", src.name(), w, h, SDL_GetError());
            return c;
        }
        const void* pixels = src.pixels().data();
        if (textureFormat != SDL_PIXELFORMAT_RGBA32) {
            converted.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, src.pixels().data(), w * 4, textureFormat,
                              converted.data(), w * 4);
            pixels = converted.data();
        }
        SDL_UpdateTexture(t, nullptr, pixels, w * 4);
        SDL_SetTextureScaleMode(t, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        c.texture = t;
        return c;
    }

    void evictUnused() {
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
        if (white) SDL_DestroyTexture(white);
        white = nullptr;
        whiteBlend = SDL_BLENDMODE_INVALID;
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool owned) : impl_(std::make_unique<Impl>()) {
    impl_->r = r;
    impl_->owned = owned;
    impl_->textureFormat = preferredFormat(r);
    SDL_RendererInfo info;
    impl_->software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
int SdlRenderer::drawCalls() const { return impl_->lastDrawCalls; }
OutputSize SdlRenderer::outputSize() const { return impl_->out; }

void SdlRenderer::beginFrame(Color clear) {
    Impl& m = *impl_;
    m.refreshOutput();
    m.drawCalls = 0;
    m.clipOn = true;  // forces the reset below
    m.setClip(nullptr);
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.r, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m.r);
    m.drawBlend = SDL_BLENDMODE_INVALID;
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

    for (const DrawBatch& b : list.batches) {
        if (!batchDraws(b, list)) {
            if (b.indexCount > 0 && std::uint64_t{b.firstIndex} + b.indexCount > list.indices.size() &&
                !m.warnedRange) {
                log::warn("draw batch reaches past the index list ({} + {} > {}); skipped", b.firstIndex,
                          b.indexCount, list.indices.size());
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
            tex = m.textureFor(*b.source, b.blend);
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
        if (SDL_RenderGeometry(m.r, tex, m.scratch.data(), static_cast<int>(n), list.indices.data() + b.firstIndex,
                               static_cast<int>(b.indexCount)) != 0) {
            if (!m.warnedGeometry) {
                log::warn("a draw batch was refused: {}", SDL_GetError());
                m.warnedGeometry = true;
            }
            continue;
        }
        ++m.drawCalls;
    }
}

void SdlRenderer::endFrame() {
    Impl& m = *impl_;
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
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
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
