/*
 * Collects quads into a draw list with few batches. addTexture and addQuad end in addVertices,
 * which drops quads that cannot be seen, picks a batch and stores four vertices in call order.
 * Because a quad may join an earlier batch, the indices wait for finish, which lays them out batch
 * by batch from the batch number kept for each quad. The destructor calls finish; quads added
 * after it are ignored. bounds runs parallel to batches and must grow with it.
 */
#include "engine/display/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/Texture.h"

namespace eng {

namespace {
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }
bool sameClip(const ClipRect& a, const ClipRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
DrawBounds boundsOf(const Vertex (&v)[4]) {
    DrawBounds b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (const Vertex& p : v) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            // nowhere in particular: it may cover anything
            constexpr float inf = std::numeric_limits<float>::infinity();
            return {-inf, -inf, inf, inf};
        }
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}
// No pixel of q can be inside area (edges that only touch cover no pixel).
bool outside(const DrawBounds& q, const DrawBounds& area) {
    return q.x1 <= area.x0 || q.x0 >= area.x1 || q.y1 <= area.y0 || q.y0 >= area.y1;
}
// Whether two quads may share a pixel; a point of margin covers the rounding of any output.
bool mayOverlap(const DrawBounds& a, const DrawBounds& b) {
    constexpr float kMargin = 1.0f;
    return a.x0 < b.x1 + kMargin && b.x0 < a.x1 + kMargin && a.y0 < b.y1 + kMargin && b.y0 < a.y1 + kMargin;
}
void grow(DrawBounds& b, const DrawBounds& q) {
    b.x0 = std::min(b.x0, q.x0);
    b.y0 = std::min(b.y0, q.y0);
    b.x1 = std::max(b.x1, q.x1);
    b.y1 = std::max(b.y1, q.y1);
}
}  // namespace

RenderContext::RenderContext(DrawList& list, std::optional<Rect> visible) : list_(list), clips_(list.scratch.clips) {
    list_.clear();
    if (visible)
        visible_ = DrawBounds{static_cast<float>(visible->x), static_cast<float>(visible->y),
                              static_cast<float>(visible->right()), static_cast<float>(visible->bottom())};
}

RenderContext::~RenderContext() { finish(); }

// Clips nest: each one pushed is cut by the one on top. An empty result is pushed as well, so that
// pushes and pops stay paired and the quads in between are dropped.
void RenderContext::pushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const ClipRect& top = clips_.back();
        c = c.intersection(Rect{top.x, top.y, top.width, top.height});
    }
    clips_.push_back(ClipRect{static_cast<float>(c.x), static_cast<float>(c.y),
                              static_cast<float>(std::max(0.0, c.width)), static_cast<float>(std::max(0.0, c.height))});
}

void RenderContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

bool RenderContext::clippedAway() const {
    return !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0);
}

void RenderContext::addVertices(const TextureSource* source, Blend blend, const Vertex (&v)[4]) {
    if (finished_ || clippedAway()) return;
    const bool clipped = !clips_.empty();
    const ClipRect clip = clipped ? clips_.back() : ClipRect{};
    const DrawBounds q = boundsOf(v);
    if (visible_ && outside(q, *visible_)) return;
    if (clipped && outside(q, DrawBounds{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height})) return;

    auto& batches = list_.batches;
    auto& bounds = list_.scratch.bounds;
    // The latest batch of the same kind that nothing drawn since covers any of this quad.
    std::size_t into = batches.size();
    // Searches from the newest batch back. With batches for textures A then B, a new A quad joins
    // the first if it stays clear of B's bounds; it is then drawn before B with no visible
    // difference. If it may touch B, the search stops and a new batch keeps the order.
    for (std::size_t k = batches.size(); k-- > 0;) {
        const DrawBatch& b = batches[k];
        if (b.source == source && b.blend == blend && b.clipped == clipped && (!clipped || sameClip(b.clip, clip))) {
            into = k;
            break;
        }
        // Tested after the match, since overlapping quads inside one batch are still drawn in the
        // order they came.
        if (mayOverlap(bounds[k], q)) break;
    }
    if (into == batches.size()) {
        DrawBatch b;
        b.source = source;
        b.blend = blend;
        b.clipped = clipped;
        b.clip = clip;
        batches.push_back(b);
        bounds.push_back(q);
    } else {
        // Later overlap tests must take this quad into account too.
        grow(bounds[into], q);
    }
    batches[into].indexCount += 6;
    list_.vertices.insert(list_.vertices.end(), v, v + 4);
    // Entry i belongs to vertices 4i to 4i+3; finish depends on the two lists growing together.
    list_.scratch.quadBatch.push_back(static_cast<std::uint32_t>(into));
}

void RenderContext::finish() {
    if (finished_) return;
    finished_ = true;
    auto& batches = list_.batches;
    auto& cursor = list_.scratch.cursor;
    cursor.resize(batches.size());
    std::uint32_t at = static_cast<std::uint32_t>(list_.indices.size());
    // Gives each batch its own range: index counts of 12 and 6 start at 0 and 12 in an empty index
    // list.
    for (std::size_t k = 0; k < batches.size(); ++k) {
        batches[k].firstIndex = at;
        cursor[k] = at;
        at += batches[k].indexCount;
    }
    list_.indices.resize(at);
    int* out = list_.indices.data();
    const auto& quadBatch = list_.scratch.quadBatch;
    for (std::size_t i = 0; i < quadBatch.size(); ++i) {
        const int base = static_cast<int>(i * 4);
        // cursor is the next free place in the batch's range, so quads keep their call order
        // within it. The third quad has base 8 and writes 8, 9, 11, 8, 11, 10.
        int* o = out + cursor[quadBatch[i]];
        // top-left, top-right, bottom-right; top-left, bottom-right, bottom-left
        o[0] = base;
        o[1] = base + 1;
        o[2] = base + 3;
        o[3] = base;
        o[4] = base + 3;
        o[5] = base + 2;
        cursor[quadBatch[i]] += 6;
    }
}

void RenderContext::addQuad(const TextureSource* source, Blend blend, const Matrix& m, const Rect& r, float u0,
                            float v0, float u1, float v1, std::uint32_t rgb, double alpha) {
    const std::uint8_t cr = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
    const std::uint8_t cg = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
    const std::uint8_t cb = static_cast<std::uint8_t>(rgb & 0xFF);
    const std::uint8_t ca = toByte(alpha);
    const Point p0 = m.apply(r.x, r.y), p1 = m.apply(r.right(), r.y), p2 = m.apply(r.x, r.bottom()),
                p3 = m.apply(r.right(), r.bottom());
    // Row by row: top-left, top-right, bottom-left, bottom-right. The index pattern in finish
    // counts on this order.
    const Vertex v[4] = {
        {static_cast<float>(p0.x), static_cast<float>(p0.y), cr, cg, cb, ca, u0, v0},
        {static_cast<float>(p1.x), static_cast<float>(p1.y), cr, cg, cb, ca, u1, v0},
        {static_cast<float>(p2.x), static_cast<float>(p2.y), cr, cg, cb, ca, u0, v1},
        {static_cast<float>(p3.x), static_cast<float>(p3.y), cr, cg, cb, ca, u1, v1},
    };
    addVertices(source, blend, v);
}

void RenderContext::addTexture(const Texture& tex, Blend blend, const Matrix& m, double w, double h, std::uint32_t rgb,
                               double alpha) {
    const TextureSource* src = tex.source();
    // These sizes are divisors further down, so an empty source draws nothing.
    if (src == nullptr || src->width() <= 0 || src->height() <= 0) return;
    const double tw = tex.width(), th = tex.height();
    if (tw <= 0 || th <= 0) return;
    const double sx = w / tw, sy = h / th;
    const TexRegion& reg = tex.region();
    const double s = tex.scale();
    Rect r{0, 0, w, h};
    if (tex.frame()) {
        const TexRegion& f = *tex.frame();
        // With a frame, the quad is the region's rectangle shifted by the frame's offset, not all
        // of w by h. With f.x = -10, a region 40 wide, scale 2 and sx 1, it starts at 5 and is 20
        // wide.
        r = Rect{-f.x / s * sx, -f.y / s * sy, reg.width / s * sx, reg.height / s * sy};
    }
    const double sw = src->width(), sh = src->height();
    // Texture coordinates are fractions of the source: a region at x 64, 32 wide, in a source 256
    // wide runs from 0.25 to 0.375.
    addQuad(src, blend, m, r, static_cast<float>(reg.x / sw), static_cast<float>(reg.y / sh),
            static_cast<float>((reg.x + reg.width) / sw), static_cast<float>((reg.y + reg.height) / sh), rgb, alpha);
}

}  // namespace eng
