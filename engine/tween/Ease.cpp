/*
 * Turns tween progress, normally 0..1, into eased progress. Most kinds are closed formulas worked
 * out on each call, while a rough ease reads a table of points laid around a template curve. Such
 * tables are built once per distinct setting and shared: an Ease holds only a plain pointer to its
 * table, so a table must neither move nor be destroyed once handed out.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "engine/runtime/Log.h"

namespace eng {

struct RoughTable {
    RoughParams params;
    std::vector<double> xs, ys;  // sorted by x, from (0, template(0)) to (1, template(1))

    // Linear interpolation between the points around t. Past the two early returns, the first x is
    // 0 and the last is 1, so hi is at least 1 and lo exists. With points (0, 0), (0.5, 0.6) and
    // (1, 1), t = 0.25 gives hi = 1 and the result 0.3.
    double at(double t) const {
        if (t <= 0) return ys.front();
        if (t >= 1) return ys.back();
        const auto it = std::upper_bound(xs.begin(), xs.end(), t);
        const std::size_t hi = static_cast<std::size_t>(it - xs.begin());
        const std::size_t lo = hi - 1;
        const double span = xs[hi] - xs[lo];
        if (span <= 0) return ys[hi];
        return ys[lo] + (ys[hi] - ys[lo]) * (t - xs[lo]) / span;
    }

    static Ease wrap(const RoughTable* t) {
        Ease e(Ease::Kind::Rough);
        e.rough_ = t;
        return e;
    }
};

namespace {

constexpr double kBack = 1.70158;
constexpr double kTwoPi = 2 * std::numbers::pi;

// The quarter-period shift puts the sine at -1 when t reaches 1, so the curve arrives at exactly
// 1. At t = 0 the formula alone would give about -0.0005 for period 0.3, hence the fixed ends.
double elasticIn(double t, double period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double s = period / 4;  // amplitude 1: asin(1) * period / 2pi
    t -= 1;
    return -(std::pow(2.0, 10 * t) * std::sin((t - s) * kTwoPi / period));
}

double elasticOut(double t, double period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

// Both halves give 0.5 at t = 0.5, so the curve has no jump where the branches meet.
double elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double period = 0.3 * 1.5;
    const double s = period / 4;
    t *= 2;
    if (t < 1) {
        t -= 1;
        return -0.5 * (std::pow(2.0, 10 * t) * std::sin((t - s) * kTwoPi / period));
    }
    t -= 1;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5 + 1;
}

// Small, fixed generator so randomized rough eases come out the same everywhere.
struct Lcg {
    std::uint32_t state;
    double next() {
        // Relies on unsigned arithmetic wrapping at 32 bits. The low 8 bits, which repeat soonest
        // in such a generator, are dropped; the other 24 give a value from 0 up to but not
        // including 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    }
};

bool sameParams(const RoughParams& a, const RoughParams& b) {
    // The seed matters only for randomized eases, so evenly spaced ones that differ in seed alone
    // share a table.
    return a.strength == b.strength && a.points == b.points && a.clamp == b.clamp && a.templateEase == b.templateEase &&
           a.taper == b.taper && a.randomize == b.randomize && (!a.randomize || a.seed == b.seed);
}

double taperFactor(Taper taper, double x) {
    switch (taper) {
        case Taper::None: return 1;
        case Taper::In: return x;
        case Taper::Out: return 1 - x;
        case Taper::Both: return x < 0.5 ? 2 * x : 2 * (1 - x);
    }
    return 1;
}

// Takes its parameters by value and mends bad ones; the table keeps the mended set, which rough()
// compares afterwards.
RoughTable buildTable(RoughParams p) {
    if (p.points < 1 || p.points > 10000) {
        log::error("rough ease: {} points is out of range 1..10000; using {}", p.points,
                   std::clamp(p.points, 1, 10000));
        p.points = std::clamp(p.points, 1, 10000);
    }
    if (!std::isfinite(p.strength)) {
        log::error("rough ease: strength is not a number; using 1");
        p.strength = 1;
    }
    if (p.templateEase.kind() == Ease::Kind::Rough) {
        log::error("rough ease: a rough template is not allowed; using linear");
        p.templateEase = ease::linear;
    }
    RoughTable t;
    t.params = p;
    // The full height of the band around the template, half on each side: strength 1 gives 0.4, so
    // points move by up to 0.2 up or down. The sign of strength has no effect.
    const double amplitude = std::abs(p.strength) * 0.4;
    Lcg rng{p.seed};
    std::vector<std::pair<double, double>> pts;
    pts.reserve(static_cast<std::size_t>(p.points) + 2);
    for (int i = 1; i <= p.points; ++i) {
        // Points sit evenly inside the tween (never on its ends), or at random places.
        const double x = p.randomize ? rng.next() : static_cast<double>(i) / (p.points + 1);
        // Three even points fall at x = 0.25, 0.5 and 0.75; with Taper::In their bumps are scaled
        // by the same numbers.
        const double bump = amplitude * taperFactor(p.taper, x);
        double y = p.templateEase(x);
        if (p.randomize) {
            // The second draw for this point, after the one for x. Changing the number or order of
            // draws would change every randomized curve.
            y += (rng.next() - 0.5) * bump;
        } else {
            y += (i % 2 == 1) ? bump * 0.5 : -bump * 0.5;  // up, down, up, ...
        }
        if (p.clamp) y = std::clamp(y, 0.0, 1.0);
        pts.emplace_back(x, y);
    }
    // Random points come in no order, but at() needs ascending x for its binary search.
    std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    t.xs.push_back(0);
    t.ys.push_back(p.templateEase(0));
    for (const auto& [x, y] : pts) {
        // The generator can return exactly 0, which would put a second point on the start of the
        // curve.
        if (x <= 0 || x >= 1) continue;
        t.xs.push_back(x);
        t.ys.push_back(y);
    }
    t.xs.push_back(1);
    t.ys.push_back(p.templateEase(1));
    return t;
}

}  // namespace

// The polynomial kinds do not clamp t, while elastic and rough ones hold their end values outside
// 0..1. Rough without a table and Custom without a function act as linear.
double Ease::operator()(double t) const {
    switch (kind_) {
        case Kind::Linear: return t;
        case Kind::QuadIn: return t * t;
        case Kind::QuadOut: return -t * (t - 2);
        case Kind::QuadInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            // For t = 0.75 the second half works with 0.5: -0.5 * (0.5 * -1.5 - 1) = 0.875.
            return -0.5 * (t * (t - 2) - 1);
        case Kind::QuartIn: return t * t * t * t;
        case Kind::QuartOut: t -= 1; return -(t * t * t * t - 1);
        case Kind::QuartInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        case Kind::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case Kind::BackOut: t -= 1; return t * t * ((kBack + 1) * t + kBack) + 1;
        case Kind::BackInOut: {
            const double s = kBack * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5 * (t * t * ((s + 1) * t + s) + 2);
        }
        case Kind::ElasticIn: return elasticIn(t, 0.3);
        case Kind::ElasticOut: return elasticOut(t, 0.3);
        case Kind::ElasticInOut: return elasticInOut(t);
        case Kind::Rough: return rough_ ? rough_->at(t) : t;
        case Kind::Custom: return fn_ ? fn_(t) : t;
    }
    return t;
}

namespace ease {

Ease rough(const RoughParams& params) {
    // One thread runs the game; tables are few (one per distinct setting) and live forever.
    static std::deque<RoughTable> tables;
    for (const RoughTable& t : tables)
        if (sameParams(t.params, params)) return RoughTable::wrap(&t);
    // A NaN strength equals nothing, itself included, so such a request gets here each time; the
    // second search then finds the table built from the mended values.
    RoughTable built = buildTable(params);
    for (const RoughTable& t : tables)  // bad input may have been mended into a known setting
        if (sameParams(t.params, built.params)) return RoughTable::wrap(&t);
    // A deque keeps its elements in place when it grows at the end; a vector could move them and
    // leave earlier eases with dangling pointers.
    tables.push_back(std::move(built));
    return RoughTable::wrap(&tables.back());
}

}  // namespace ease

}  // namespace eng
