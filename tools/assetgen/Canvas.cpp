/*
 * Turns shapes and colours, both held as functions of a point, into pixels and picture files. The
 * shape builders return closures that own copies of their operands, so they nest freely and can
 * outlive the call that made them. Canvas::fill asks the shape for a distance and the paint for a
 * colour at each pixel centre, and blendPixel lays the result over what is there, so the order of
 * fills is the stacking order. Pixels stay premultiplied until rgba8 converts them for the save
 * functions.
 */
#include "tools/assetgen/Canvas.h"

#include "engine/runtime/Log.h"
#include "tools/assetgen/Names.h"
#include "tools/assetgen/QoiFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>

namespace assetgen {

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

// Takes 0xRRGGBB and ignores the top byte, since alpha is its own argument: 0xFF8000 gives r 1, g
// 0.502, b 0.
Rgba hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}
// Does not clamp t, so callers must keep it within 0 to 1; the gradients below do so first. Alpha
// is mixed along with the colour.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba lighten(Rgba c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba darken(Rgba c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return len(x - cx, y - cy) - r; };
}

// Scales the point so that the ellipse becomes a unit circle, then turns the result back into
// points. The radii must not be zero, as both are divisors.
Sdf ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float px = (x - cx) / rx, py = (y - cy) / ry;
        float k = len(px, py);
        // At the centre the slope vanishes and the estimate would collapse to 0, which means "on
        // the edge"; the smaller radius is the true depth there.
        if (k < 1e-6f) return -std::min(rx, ry);
        // First-order distance estimate: good enough for anti-aliasing.
        float gx = px / rx, gy = py / ry;
        // The slope of k is g / k, so the distance is about (k - 1) / (g / k). With radii 10 and
        // 5, the point 20 to the right has k = 2 and g = 0.2, which gives 10, exact on the axis.
        float g = len(gx, gy);
        return (k - 1.f) * k / std::max(g, 1e-6f);
    };
}

// hx and hy span the inner rectangle through the corner centres, so r should not exceed half the
// shorter side. For 20 x 10 with r = 2 they are 8 and 3; a point on the right edge has qx = 2, and
// 2 - 2 = 0.
Sdf roundRect(float x, float y, float w, float h, float r) {
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    return [=](float px, float py) {
        float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        // The first term measures outside the inner rectangle, round at the corners; the second is
        // negative only inside it, so at most one of the two counts.
        return len(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
    };
}

// Takes the distance to the nearest edge and gets the sign by counting crossings, so either
// winding and concave outlines such as stars work. An empty list skips the loop and yields a huge
// positive distance: nothing is painted.
Sdf polygon(std::vector<Vec> v) {
    return [v = std::move(v)](float px, float py) {
        float d = 1e30f;
        bool inside = false;
        size_t n = v.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = px - v[i].x, wy = py - v[i].y;
            // Clamping keeps the nearest point on the edge itself and not on its extension; the
            // floor on the divisor avoids 0 / 0 when two neighbouring points coincide.
            float t = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f));
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // The test includes one end of the edge and leaves out the other, so a ray through a
            // shared corner does not count it twice.
            bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
        }
        float s = std::sqrt(d);
        return inside ? -s : s;
    };
}

// Distance to the segment less the radius; when a equals b it becomes a circle.
Sdf capsule(Vec a, Vec b, float r) {
    return [=](float px, float py) {
        float pax = px - a.x, pay = py - a.y, bax = b.x - a.x, bay = b.y - a.y;
        float h = clamp01((pax * bax + pay * bay) / std::max(bax * bax + bay * bay, 1e-12f));
        return len(pax - bax * h, pay - bay * h) - r;
    };
}

Sdf ring(float cx, float cy, float r, float halfThickness) {
    return [=](float x, float y) { return std::fabs(len(x - cx, y - cy) - r) - halfThickness; };
}

// Gives 2n points, outer and inner in turn, starting straight up because y grows downwards. With n
// = 5 they are 36 degrees apart.
std::vector<Vec> starPoints(float cx, float cy, float rOut, float rIn, int n, float rot) {
    std::vector<Vec> pts;
    for (int i = 0; i < 2 * n; ++i) {
        float a = rot - 1.5707963f + 3.14159265f * i / n;
        float r = (i % 2 == 0) ? rOut : rIn;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

Sdf star(float cx, float cy, float rOut, float rIn, int n, float rot) {
    return polygon(starPoints(cx, cy, rOut, rIn, n, rot));
}

// Each circle reaches 0.23 + 0.27 = 0.5 of the size sideways, which makes size the full width. The
// triangle's upper corners, at 0.485, lie just inside the circles' edge at that height (0.488), so
// the sides join without a step.
Sdf heartShape(float cx, float cy, float size) {
    float r = size * 0.27f;
    Sdf left = circle(cx - size * 0.23f, cy - size * 0.12f, r);
    Sdf right = circle(cx + size * 0.23f, cy - size * 0.12f, r);
    Sdf tip = polygon(
        {{cx - size * 0.485f, cy - size * 0.04f}, {cx + size * 0.485f, cy - size * 0.04f}, {cx, cy + size * 0.5f}});
    return grow(unite(unite(left, right), tip), 0.f);
}

// The nearer shape wins. Inside an overlap the result may understate the depth, but its sign is
// right.
Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, so this is a intersected with all that is not b.
Sdf subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// Positive d widens the shape, negative d shrinks it; drawShape uses the latter to get the body
// within an outline.
Sdf grow(Sdf a, float d) {
    return [=](float x, float y) { return a(x, y) - d; };
}
// Moves the point asked about backwards, which moves the shape forwards.
Sdf shift(Sdf a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}
// Turns the point by the opposite angle about (cx, cy). The angle is in radians, and a positive
// one turns the shape clockwise on screen.
Sdf rotated(Sdf a, float cx, float cy, float angle) {
    float c = std::cos(-angle), s = std::sin(-angle);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
    };
}
Sdf outlineOf(Sdf a, float halfThickness) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - halfThickness; };
}

Paint solid(Rgba c) {
    return [=](float, float) { return c; };
}
// Beyond the two ends the end colours go on. y0 and y1 must differ, as their difference is the
// divisor.
Paint vgrad(float y0, float y1, Rgba c0, Rgba c1) {
    return [=](float, float y) { return mix(c0, c1, clamp01((y - y0) / (y1 - y0))); };
}
Paint hgrad(float x0, float x1, Rgba c0, Rgba c1) {
    return [=](float x, float) { return mix(c0, c1, clamp01((x - x0) / (x1 - x0))); };
}
Paint vgrad3(float y0, float y1, Rgba c0, Rgba c1, Rgba c2) {
    return [=](float, float y) {
        float t = clamp01((y - y0) / (y1 - y0));
        return t < 0.5f ? mix(c0, c1, t * 2) : mix(c1, c2, (t - 0.5f) * 2);
    };
}
Paint radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return mix(inner, outer, clamp01(len(x - cx, y - cy) / r)); };
}

// Sizes round to the nearest pixel and are at least 1. px_ is sized from pw_ and ph_, so these
// must stay declared before it in the class; its pixels start fully clear.
Canvas::Canvas(float widthPt, float heightPt, float scale)
    : wpt_(widthPt),
      hpt_(heightPt),
      scale_(scale),
      pw_(std::max(1, static_cast<int>(std::lround(widthPt * scale)))),
      ph_(std::max(1, static_cast<int>(std::lround(heightPt * scale)))),
      px_(static_cast<size_t>(pw_) * ph_) {}

void Canvas::blendPixel(int x, int y, Rgba s) {
    if (x < 0 || y < 0 || x >= pw_ || y >= ph_) return;
    Rgba& d = px_[static_cast<size_t>(y) * pw_ + x];
    float k = 1.f - s.a;
    d.r = s.r + d.r * k;
    d.g = s.g + d.g * k;
    d.b = s.b + d.b * k;
    d.a = s.a + d.a * k;
}

// The box only limits which pixels are visited, so it must cover the shape and its soft edge. The
// default of 1e9 points at scale 2 becomes 2e9, which still fits an int.
void Canvas::fill(const Sdf& shape, const Paint& paint, Box b, float soft) {
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * scale_)) - 2);
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * scale_)) - 2);
    int x1 = std::min(pw_, static_cast<int>(std::ceil(b.x1 * scale_)) + 2);
    int y1 = std::min(ph_, static_cast<int>(std::ceil(b.y1 * scale_)) + 2);
    float edge = 0.5f / scale_ + soft;  // half the anti-aliased band, in points
    for (int y = y0; y < y1; ++y) {
        float py = (y + 0.5f) / scale_;
        for (int x = x0; x < x1; ++x) {
            float pxp = (x + 0.5f) / scale_;
            float d = shape(pxp, py);
            if (d >= edge) continue;
            // Full coverage at d = -edge, half on the outline, none at d = edge. At 2x without
            // softness edge is 0.25 points, so d = 0.125 gives 0.25.
            float cov = clamp01(0.5f - d / (2.f * edge));
            // Eases both ends of a soft edge, so glows and shadows fade without a visible line.
            if (soft > 0) cov = cov * cov * (3 - 2 * cov);
            Rgba c = paint(pxp, py);
            float a = c.a * cov;
            if (a <= 0) continue;
            blendPixel(x, y, {c.r * a, c.g * a, c.b * a, a});
        }
    }
}

void Canvas::fill(const Sdf& shape, Rgba colour, Box b, float soft) { fill(shape, solid(colour), b, soft); }

// Scales all four channels because the pixels are premultiplied; scaling alpha alone would
// brighten the cut edge in rgba8.
void Canvas::mask(const Sdf& shape) {
    float edge = 0.5f / scale_;
    for (int y = 0; y < ph_; ++y) {
        for (int x = 0; x < pw_; ++x) {
            float d = shape((x + 0.5f) / scale_, (y + 0.5f) / scale_);
            float cov = clamp01(0.5f - d / (2.f * edge));
            Rgba& p = px_[static_cast<size_t>(y) * pw_ + x];
            p.r *= cov;
            p.g *= cov;
            p.b *= cov;
            p.a *= cov;
        }
    }
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        float a = clamp01(p.a);
        // A clear pixel holds no colour to recover, so it comes out as black with alpha 0 and not
        // as a division by zero.
        float inv = a > 1e-6f ? 1.f / a : 0.f;
        out[i * 4 + 0] = static_cast<uint8_t>(std::lround(clamp01(p.r * inv) * 255));
        out[i * 4 + 1] = static_cast<uint8_t>(std::lround(clamp01(p.g * inv) * 255));
        out[i * 4 + 2] = static_cast<uint8_t>(std::lround(clamp01(p.b * inv) * 255));
        out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return out;
}

// b should fit the shape closely without its shadow: the body's gradient and the gloss are laid
// out from it.
void drawShape(Canvas& c, const Sdf& shape, Box b, const Style& s) {
    if (s.shadowDy > 0 && s.shadowAlpha > 0) {
        c.fill(shift(shape, 0, s.shadowDy), hex(0x000000, s.shadowAlpha), b.grown(s.shadowSoft).moved(0, s.shadowDy),
               s.shadowSoft);
    }
    Sdf body = shape;
    if (s.outlineW > 0) {
        // The outline is the whole shape, then covered by a body shrunk by outlineW, so the rim
        // lies inside the shape and adds nothing to its size.
        c.fill(shape, s.outline, b);
        body = grow(shape, -s.outlineW);
    }
    c.fill(body, vgrad(b.y0, b.y1, s.top, s.bottom), b);
    if (s.gloss > 0) {
        float h = b.y1 - b.y0, w = b.x1 - b.x0;
        // Inset by at least a point so that the rim stays free of gloss. The ellipse ends at 0.05h
        // + 0.5h = 0.55h, where the highlight's gradient ends too.
        Sdf cap = intersect(grow(body, -std::max(1.f, s.outlineW * 0.6f)),
                            ellipse((b.x0 + b.x1) / 2, b.y0 + h * 0.05f, w * 0.62f, h * 0.5f));
        c.fill(cap, vgrad(b.y0, b.y0 + h * 0.55f, hex(0xFFFFFF, s.gloss), hex(0xFFFFFF, s.gloss * 0.1f)), b);
    }
}

// rgba must hold w * h * 4 bytes. The surface points into it without copying, so the buffer has to
// stay alive and unchanged until the surface is freed.
bool savePngRaw(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path) {
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) {
        eng::log::error("assetgen: cannot make a surface for {}: {}", path, SDL_GetError());
        return false;
    }
    // IMG_Init(IMG_INIT_PNG) has run on the main thread, so saves may run side by side.
    int rc = IMG_SavePNG(surf, path.c_str());
    SDL_FreeSurface(surf);
    if (rc != 0) {
        eng::log::error("assetgen: cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    // Its fast copy, which the game reads without zlib.
    const std::string fast = (path.size() > 4 && path.ends_with(".png") ? path.substr(0, path.size() - 4) : path) +
                             std::string(names::kFastExtension);
    // A failed fast copy fails the whole save, though the PNG is already on disk by then.
    return saveQoi(rgba, w, h, fast);
}

bool savePng(const Canvas& c, const std::string& path) {
    return savePngRaw(c.rgba8(), c.pixelWidth(), c.pixelHeight(), path);
}

}  // namespace assetgen
