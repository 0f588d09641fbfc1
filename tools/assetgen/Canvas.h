#pragma once
// A small vector painter: shapes are signed-distance functions in points (negative inside),
// filled with anti-aliased coverage into a premultiplied float RGBA picture. Pictures are drawn
// at a number of pixels per point (1 and 2 for everything the game shows).
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba hex(uint32_t rgb, float a = 1.f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba lighten(Rgba c, float t);  // towards white
Rgba darken(Rgba c, float t);   // towards black
Rgba withAlpha(Rgba c, float a);

struct Vec {
    float x = 0, y = 0;
};

struct Box {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
    Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Box moved(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

// Shapes.
Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf roundRect(float x, float y, float w, float h, float r);
Sdf polygon(std::vector<Vec> pts);
Sdf capsule(Vec a, Vec b, float r);  // a thick line with round ends
Sdf ring(float cx, float cy, float r, float halfThickness);
std::vector<Vec> starPoints(float cx, float cy, float rOut, float rIn, int n, float rot = 0);
Sdf star(float cx, float cy, float rOut, float rIn, int n = 5, float rot = 0);
Sdf heartShape(float cx, float cy, float size);  // size = full width

// Shape algebra.
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf grow(Sdf a, float d);
Sdf shift(Sdf a, float dx, float dy);
Sdf rotated(Sdf a, float cx, float cy, float angle);
Sdf outlineOf(Sdf a, float halfThickness);

// Paints.
Paint solid(Rgba c);
Paint vgrad(float y0, float y1, Rgba c0, Rgba c1);
Paint hgrad(float x0, float x1, Rgba c0, Rgba c1);
Paint vgrad3(float y0, float y1, Rgba c0, Rgba c1, Rgba c2);
Paint radial(float cx, float cy, float r, Rgba inner, Rgba outer);

class Canvas {
public:
    Canvas(float widthPt, float heightPt, float scale = 2.f);

    float widthPt() const { return wpt_; }
    float heightPt() const { return hpt_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }
    float scale() const { return scale_; }

    // Fills the shape; soft widens the anti-aliased edge (in points) for glows and shadows.
    void fill(const Sdf& shape, const Paint& paint, Box bounds = {}, float soft = 0.f);
    void fill(const Sdf& shape, Rgba colour, Box bounds = {}, float soft = 0.f);
    // Blends a premultiplied pixel with coverage.
    void blendPixel(int x, int y, Rgba premul);
    // Multiplies every pixel's alpha by the coverage of the shape (cuts a picture to a shape).
    void mask(const Sdf& shape);

    const std::vector<Rgba>& pixels() const { return px_; }
    std::vector<Rgba>& pixels() { return px_; }
    // Straight-alpha 8-bit RGBA, rows top to bottom.
    std::vector<uint8_t> rgba8() const;

private:
    float wpt_, hpt_, scale_;
    int pw_, ph_;
    std::vector<Rgba> px_;
};

// A shape with a gradient body, an outline, a drop shadow and an optional gloss cap.
struct Style {
    Rgba top, bottom;
    Rgba outline{};
    float outlineW = 0;
    float shadowDy = 0;
    float shadowAlpha = 0.35f;
    float shadowSoft = 1.5f;
    float gloss = 0;  // alpha of the white highlight over the upper half
};
void drawShape(Canvas& c, const Sdf& shape, Box bounds, const Style& s);

// Writes a PNG (8-bit RGBA) and next to it the same pixels as a QOI file, which the game reads
// fastest. Returns false and logs on failure.
bool savePng(const Canvas& c, const std::string& path);
bool savePngRaw(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path);

}  // namespace assetgen
