#pragma once
// Points, rectangles and 2D affine matrices of the display tree (stage points, y down).

#include <algorithm>
#include <cmath>

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && py >= y && px <= x + width && py <= y + height; }
    bool contains(Point p) const { return contains(p.x, p.y); }
    bool empty() const { return width <= 0 || height <= 0; }
    // The overlap of two rectangles; zero size when they do not meet.
    Rect intersection(const Rect& o) const {
        const double l = std::max(x, o.x), t = std::max(y, o.y);
        const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }

    // This matrix followed by m.
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
                c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    double determinant() const { return a * d - b * c; }
    bool invertible() const {
        const double det = determinant();
        return std::isfinite(det) && std::abs(det) > 1e-12;
    }
    // The inverse; a zero matrix when there is none (an object scaled to nothing).
    Matrix inverted() const {
        const double det = determinant();
        if (!invertible()) return {0, 0, 0, 0, 0, 0};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The axis-aligned bounds of a rectangle after this transform.
    Rect applyBounds(const Rect& r) const {
        const Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()),
                            apply(r.right(), r.bottom())};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace eng
