#include "engine/display/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Texture.h"

namespace eng {

namespace {
std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}
bool sameClip(const ClipRect& a, const ClipRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void RenderContext::pushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const ClipRect& top = clips_.back();
        c = c.intersection(Rect{top.x, top.y, top.width, top.height});
    }
    clips_.push_back(ClipRect{static_cast<float>(c.x), static_cast<float>(c.y),
                              static_cast<float>(std::max(0.0, c.width)),
                              static_cast<float>(std::max(0.0, c.height))});
}

void RenderContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

bool RenderContext::clippedAway() const {
    return !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0);
}

void RenderContext::addVertices(const TextureSource* source, Blend blend, const Vertex (&v)[4]) {
    if (clippedAway()) return;
    const bool clipped = !clips_.empty();
    const ClipRect clip = clipped ? clips_.back() : ClipRect{};
    const auto base = static_cast<int>(list_.vertices.size());
    list_.vertices.insert(list_.vertices.end(), v, v + 4);
    const auto first = static_cast<std::uint32_t>(list_.indices.size());
    const int idx[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    list_.indices.insert(list_.indices.end(), idx, idx + 6);

    if (!list_.batches.empty()) {
        DrawBatch& last = list_.batches.back();
        if (last.source == source && last.blend == blend && last.clipped == clipped &&
            (!clipped || sameClip(last.clip, clip)) && last.firstIndex + last.indexCount == first) {
            last.indexCount += 6;
            return;
        }
    }
    DrawBatch b;
    b.source = source;
    b.blend = blend;
    b.clipped = clipped;
    b.clip = clip;
    b.firstIndex = first;
    b.indexCount = 6;
    list_.batches.push_back(b);
}

void RenderContext::addQuad(const TextureSource* source, Blend blend, const Matrix& m, const Rect& r,
                            float u0, float v0, float u1, float v1, std::uint32_t rgb, double alpha) {
    const std::uint8_t cr = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
    const std::uint8_t cg = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
    const std::uint8_t cb = static_cast<std::uint8_t>(rgb & 0xFF);
    const std::uint8_t ca = toByte(alpha);
    const Point p0 = m.apply(r.x, r.y), p1 = m.apply(r.right(), r.y), p2 = m.apply(r.x, r.bottom()),
                p3 = m.apply(r.right(), r.bottom());
    const Vertex v[4] = {
        {static_cast<float>(p0.x), static_cast<float>(p0.y), cr, cg, cb, ca, u0, v0},
        {static_cast<float>(p1.x), static_cast<float>(p1.y), cr, cg, cb, ca, u1, v0},
        {static_cast<float>(p2.x), static_cast<float>(p2.y), cr, cg, cb, ca, u0, v1},
        {static_cast<float>(p3.x), static_cast<float>(p3.y), cr, cg, cb, ca, u1, v1},
    };
    addVertices(source, blend, v);
}

void RenderContext::addTexture(const Texture& tex, Blend blend, const Matrix& m, double w, double h,
                               std::uint32_t rgb, double alpha) {
    const TextureSource* src = tex.source();
    if (src == nullptr || src->width() <= 0 || src->height() <= 0) return;
    const double tw = tex.width(), th = tex.height();
    if (tw <= 0 || th <= 0) return;
    const double sx = w / tw, sy = h / th;
    const TexRegion& reg = tex.region();
    const double s = tex.scale();
    Rect r{0, 0, w, h};
    if (tex.frame()) {
        const TexRegion& f = *tex.frame();
        r = Rect{-f.x / s * sx, -f.y / s * sy, reg.width / s * sx, reg.height / s * sy};
    }
    const double sw = src->width(), sh = src->height();
    addQuad(src, blend, m, r, static_cast<float>(reg.x / sw), static_cast<float>(reg.y / sh),
            static_cast<float>((reg.x + reg.width) / sw), static_cast<float>((reg.y + reg.height) / sh), rgb,
            alpha);
}

}  // namespace eng
