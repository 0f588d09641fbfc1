/*
 * Paints the shared motifs, icons, buttons and panels as layers of filled shapes on the canvas the
 * caller passes in. Each motif scales its shapes from a centre and a size, while the buttons and
 * the panel take theirs from the canvas itself. Later fills cover earlier ones, so the order of
 * the calls is part of the picture: outline or shadow first, then the body, then facets and
 * highlights. Motifs build on one another, as the gem ends with a sparkle and the round button
 * draws an icon twice. Nothing is kept between calls, and the one random source is made afresh
 * from the caller's seed, so equal arguments give equal pictures.
 */
#include "tools/assetgen/Art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265f;
}

Tone tone(Look l) {
    switch (l) {
        case Look::Blue: return {hex(0x8FD3FF), hex(0x2E8BFF), hex(0x1346A8)};
        case Look::Green: return {hex(0xA8F59A), hex(0x36C94A), hex(0x177A2A)};
        case Look::Purple: return {hex(0xE2B8FF), hex(0xA04FE8), hex(0x5A1C9A)};
        case Look::Red: return {hex(0xFFA08C), hex(0xF23A3A), hex(0x9A1414)};
        case Look::Silver: return {hex(0xFFFFFF), hex(0xB9C3CF), hex(0x5E6B7A)};
        case Look::Yellow: return {hex(0xFFF3A0), hex(0xFFCE1F), hex(0xB88300)};
        case Look::Fire: return {hex(0xFFE36A), hex(0xFF7A1A), hex(0xB52A06)};
        case Look::Diamond: return {hex(0xE6FFFF), hex(0x6FE6FF), hex(0x1E94C0)};
        case Look::Orange: return {hex(0xFFC46A), hex(0xFF8C1A), hex(0xB0500A)};
        case Look::Grey: return {hex(0xC4C9CF), hex(0x858C94), hex(0x464C54)};
        case Look::Night: return {hex(0x3A4A7A), hex(0x1E2748), hex(0x0D1228)};
    }
    // Reached only by a value with no case above, such as a Look added to the enum without colours
    // here. It then shows up in white, grey and black instead of running off the end of the
    // function.
    return {hex(0xFFFFFF), hex(0x888888), hex(0x000000)};
}

// The look picks the colours and, for Silver, Fire and Diamond, an extra layer between the body
// and the gloss. The gloss comes last so that every look shares the same light from the top left.
void drawBall(Canvas& c, float cx, float cy, float r, Look look) {
    Tone t = tone(look);
    Box b{cx - r, cy - r, cx + r, cy + r};
    // Rim and body: a sphere lit from the top left.
    c.fill(circle(cx, cy, r), t.dark, b);
    // The body is 0.9 r wide, so the dark disc under it stays visible as a rim: 1 point for r =
    // 10. The gradient starts up and to the left of the centre; for r = 10 the far side of the
    // body is about 14.3 from that start, just short of the gradient's 15, so it ends almost at
    // the dark tone. The base tone is not used for balls.
    c.fill(circle(cx, cy, r * 0.9f), radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.5f, t.light, t.dark), b);
    if (look == Look::Silver) {
        // Brushed steel: soft horizontal bands.
        c.fill(intersect(circle(cx, cy, r * 0.9f), roundRect(cx - r, cy - r * 0.12f, 2 * r, r * 0.22f, r * 0.1f)),
               hex(0xFFFFFF, 0.35f), b);
        c.fill(intersect(circle(cx, cy, r * 0.9f), roundRect(cx - r, cy + r * 0.35f, 2 * r, r * 0.12f, r * 0.06f)),
               hex(0x30363E, 0.25f), b);
    }
    if (look == Look::Fire) {
        // Five tongues fan out around straight up (y grows downwards, so -pi/2 points up), 0.55
        // radians apart. The middle one, i = 2, has its foot at cy + 0.1 r and its tip at cy -
        // 0.85 r.
        for (int i = 0; i < 5; ++i) {
            float a = -kPi / 2 + (i - 2) * 0.55f;
            float bx = cx + std::cos(a) * r * 0.35f, by = cy + std::sin(a) * r * 0.35f + r * 0.25f;
            Sdf tongue = polygon({{bx - r * 0.22f, by + r * 0.2f},
                                  {bx + std::cos(a) * r * 0.55f, by + std::sin(a) * r * 0.75f},
                                  {bx + r * 0.22f, by + r * 0.2f}});
            c.fill(intersect(circle(cx, cy, r * 0.88f), tongue), hex(0xFFF07A, 0.8f), b);
        }
        // The glowing core goes over the tongues to hide where their feet meet.
        c.fill(circle(cx, cy + r * 0.2f, r * 0.35f), hex(0xFFFFC8, 0.7f), b, r * 0.15f);
    }
    if (look == Look::Diamond) {
        // Facets.
        for (int i = 0; i < 6; ++i) {
            // Each facet is a 60 degree wedge. Shrinking it by 0.04 r leaves thin seams between
            // neighbours, and the alternating strength (0.08 for even, 0.28 for odd) makes the
            // wedges read as separate faces.
            float a0 = i * kPi / 3, a1 = a0 + kPi / 3;
            Sdf facet = polygon({{cx, cy},
                                 {cx + std::cos(a0) * r * 0.9f, cy + std::sin(a0) * r * 0.9f},
                                 {cx + std::cos(a1) * r * 0.9f, cy + std::sin(a1) * r * 0.9f}});
            c.fill(grow(facet, -r * 0.04f), hex(0xFFFFFF, i % 2 ? 0.28f : 0.08f), b);
        }
        drawSparkle(c, cx + r * 0.35f, cy - r * 0.35f, r * 0.45f, hex(0xFFFFFF, 0.95f));
    }
    // Gloss.
    c.fill(ellipse(cx - r * 0.28f, cy - r * 0.42f, r * 0.48f, r * 0.28f),
           vgrad(cy - r * 0.7f, cy - r * 0.15f, hex(0xFFFFFF, 0.85f), hex(0xFFFFFF, 0.1f)), b);
    // A weak spot on the side away from the gloss, like light thrown back from below.
    c.fill(circle(cx + r * 0.42f, cy + r * 0.45f, r * 0.12f), hex(0xFFFFFF, 0.35f), b);
}

// The outline has five corners: a flat top inset by a fifth of the width on each side, the widest
// line at 34% of the height, and a point at the bottom. For a gem 100 wide and 100 tall, the top
// edge runs from 20 to 80 and the widest line lies 34 below it.
void drawGem(Canvas& c, float cx, float cy, float w, float h, Tone t) {
    float top = cy - h / 2, bot = cy + h / 2, mid = top + h * 0.34f;
    float l = cx - w / 2, r = cx + w / 2;
    Box b{l, top, r, bot};
    std::vector<Vec> outline = {{l + w * 0.2f, top}, {r - w * 0.2f, top}, {r, mid}, {cx, bot}, {l, mid}};
    // The lower limit of 0.6 keeps the edge visible on small gems; it takes over below a width of
    // 15.
    c.fill(grow(polygon(outline), std::max(0.6f, w * 0.04f)), t.dark, b.grown(2));
    // This gradient stays partly visible through the translucent facets below, and fully in the
    // narrow triangle between the two crown facets, which none of them covers.
    c.fill(polygon(outline), vgrad(top, bot, t.light, t.base), b);
    // Crown facets.
    c.fill(polygon({{l + w * 0.2f, top}, {cx, top}, {cx - w * 0.12f, mid}, {l, mid}}),
           withAlpha(lighten(t.light, 0.5f), 0.8f), b);
    // The right side is darker than the left in both rows of facets, in keeping with light from
    // the top left.
    c.fill(polygon({{cx, top}, {r - w * 0.2f, top}, {r, mid}, {cx + w * 0.12f, mid}}), withAlpha(t.base, 0.6f), b);
    // Pavilion facets.
    c.fill(polygon({{l, mid}, {cx - w * 0.12f, mid}, {cx, bot}}), withAlpha(t.base, 0.9f), b);
    c.fill(polygon({{cx + w * 0.12f, mid}, {r, mid}, {cx, bot}}), withAlpha(t.dark, 0.8f), b);
    c.fill(polygon({{cx - w * 0.12f, mid}, {cx + w * 0.12f, mid}, {cx, bot}}), withAlpha(t.light, 0.7f), b);
    // Sized by the smaller side, so that a flat or narrow gem does not get an oversized sparkle.
    drawSparkle(c, l + w * 0.3f, top + h * 0.15f, std::min(w, h) * 0.22f, hex(0xFFFFFF, 0.95f));
}

// The skull is a little shorter than s: the cranium starts at cy - 0.5 s and the jaw ends at cy +
// 0.42 s. The box reaches s each way, which leaves room for the outline.
void drawSkull(Canvas& c, float cx, float cy, float s, Rgba bone, Rgba eyes) {
    Box b{cx - s, cy - s, cx + s, cy + s};
    Sdf head = unite(circle(cx, cy - s * 0.08f, s * 0.42f),
                     roundRect(cx - s * 0.26f, cy + s * 0.1f, s * 0.52f, s * 0.32f, s * 0.08f));
    c.fill(grow(head, s * 0.05f), hex(0x000000, 0.55f), b);
    c.fill(head, vgrad(cy - s * 0.5f, cy + s * 0.45f, lighten(bone, 0.3f), darken(bone, 0.2f)), b);
    Sdf eyeL = ellipse(cx - s * 0.17f, cy - s * 0.04f, s * 0.12f, s * 0.13f);
    Sdf eyeR = ellipse(cx + s * 0.17f, cy - s * 0.04f, s * 0.12f, s * 0.13f);
    // Dark sockets first, then the smaller pupils in the caller's colour, so that a dark ring
    // remains around each.
    c.fill(unite(eyeL, eyeR), hex(0x15080A), b);
    c.fill(unite(circle(cx - s * 0.17f, cy - s * 0.03f, s * 0.06f), circle(cx + s * 0.17f, cy - s * 0.03f, s * 0.06f)),
           eyes, b);
    c.fill(polygon({{cx, cy + s * 0.08f}, {cx - s * 0.06f, cy + s * 0.19f}, {cx + s * 0.06f, cy + s * 0.19f}}),
           hex(0x15080A), b);
    // The teeth are suggested by three dark slots, which end exactly at the jaw's lower edge, cy +
    // 0.42 s.
    for (int i = -1; i <= 1; ++i) {
        c.fill(roundRect(cx + i * s * 0.12f - s * 0.025f, cy + s * 0.28f, s * 0.05f, s * 0.14f, s * 0.02f),
               hex(0x15080A, 0.8f), b);
    }
}

// The key lies along x with its ring on the left. For len = 100 the ring spans -50 to -10 around
// cx and the shaft runs from -14 to 48, so the shaft starts inside the ring's metal without
// reaching into its hole, whose edge is at -21.
void drawKey(Canvas& c, float cx, float cy, float len, Tone t, float angle) {
    float r = len * 0.2f;
    float hx = cx - len * 0.5f + r;
    Sdf bow = subtract(circle(hx, cy, r), circle(hx, cy, r * 0.45f));
    Sdf shaft = roundRect(hx + r * 0.8f, cy - len * 0.055f, len * 0.62f, len * 0.11f, len * 0.03f);
    // Both bits start on the shaft's centre line, so their upper parts vanish in the shaft and no
    // gap can open between them.
    Sdf bit1 = roundRect(cx + len * 0.3f, cy, len * 0.08f, len * 0.17f, len * 0.02f);
    Sdf bit2 = roundRect(cx + len * 0.15f, cy, len * 0.07f, len * 0.13f, len * 0.02f);
    Sdf key = unite(unite(bow, shaft), unite(bit1, bit2));
    // The united shape is turned before it is painted, so the outline follows it while the
    // gradient stays vertical: the light comes from above at any angle.
    if (angle != 0) key = rotated(key, cx, cy, angle);
    Box b{cx - len, cy - len, cx + len, cy + len};
    c.fill(grow(key, std::max(0.5f, len * 0.04f)), t.dark, b);
    c.fill(key, vgrad(cy - r, cy + r, t.light, t.base), b);
}

// The shackle is painted before the body because its legs run down to cy + 0.05 s, past the body's
// top at cy - 0.02 s, and the body must cover their ends.
void drawPadlock(Canvas& c, float cx, float cy, float s, Tone body, Tone shackle) {
    Box b{cx - s, cy - s, cx + s, cy + s};
    // Only the upper part of the ring is kept, down to cy - 0.1 s. The straight legs start
    // slightly higher, at cy - 0.15 s, so the two overlap, and they span 0.17 s to 0.31 s from the
    // middle, which is the ring's 0.24 s give or take 0.07 s.
    Sdf arc = intersect(ring(cx, cy - s * 0.12f, s * 0.24f, s * 0.07f), roundRect(cx - s, cy - s, 2 * s, s * 0.9f, 0));
    Sdf legs = unite(roundRect(cx - s * 0.31f, cy - s * 0.15f, s * 0.14f, s * 0.2f, 0),
                     roundRect(cx + s * 0.17f, cy - s * 0.15f, s * 0.14f, s * 0.2f, 0));
    Sdf sh = unite(arc, legs);
    c.fill(grow(sh, s * 0.04f), shackle.dark, b);
    c.fill(sh, vgrad(cy - s * 0.4f, cy, shackle.light, shackle.base), b);
    Sdf box = roundRect(cx - s * 0.38f, cy - s * 0.02f, s * 0.76f, s * 0.52f, s * 0.08f);
    c.fill(grow(box, s * 0.05f), body.dark, b);
    c.fill(box, vgrad(cy, cy + s * 0.5f, body.light, body.base), b);
    Sdf hole = unite(circle(cx, cy + s * 0.18f, s * 0.08f), polygon({{cx - s * 0.04f, cy + s * 0.2f},
                                                                     {cx + s * 0.04f, cy + s * 0.2f},
                                                                     {cx + s * 0.06f, cy + s * 0.38f},
                                                                     {cx - s * 0.06f, cy + s * 0.38f}}));
    c.fill(hole, withAlpha(body.dark, 0.95f), b);
}

// The outline is added outside r rather than taken from it, so a star with r = 10 and an outline
// of 2 needs more room than 10 around its centre. An outlineW of 0 or less draws none.
void drawStarShape(Canvas& c, float cx, float cy, float r, Tone t, float outlineW) {
    Box b{cx - r - outlineW * 2, cy - r - outlineW * 2, cx + r + outlineW * 2, cy + r + outlineW * 2};
    Sdf s = star(cx, cy + r * 0.04f, r, r * 0.48f);
    if (outlineW > 0) c.fill(grow(s, outlineW), t.dark, b);
    c.fill(s, vgrad(cy - r, cy + r, t.light, t.base), b);
    // Bevel: the upper-left half of each point lighter.
    c.fill(intersect(s, polygon({{cx - r * 2, cy - r * 2},
                                 {cx + r * 0.9f, cy - r * 2},
                                 {cx - r * 0.2f, cy + r * 0.2f},
                                 {cx - r * 2, cy + r * 0.6f}})),
           hex(0xFFFFFF, 0.25f), b);
}

void drawHeart(Canvas& c, float cx, float cy, float size, Tone t) {
    Box b{cx - size, cy - size, cx + size, cy + size};
    Sdf h = heartShape(cx, cy, size);
    c.fill(shift(h, 0, size * 0.04f), hex(0x000000, 0.3f), b, size * 0.02f);
    c.fill(grow(h, size * 0.04f), t.dark, b);
    c.fill(h, vgrad(cy - size * 0.4f, cy + size * 0.5f, t.light, t.base), b);
    c.fill(ellipse(cx - size * 0.22f, cy - size * 0.2f, size * 0.12f, size * 0.08f), hex(0xFFFFFF, 0.7f), b);
}

void drawPlanet(Canvas& c, float cx, float cy, float r, Tone t, int seed, bool ringed) {
    Box b{cx - r * 2.2f, cy - r * 2.2f, cx + r * 2.2f, cy + r * 2.2f};
    Sdf ball = circle(cx, cy, r);
    // Paints one half of the ring. It is cut along the ring's long axis before the tilt, so the
    // cut turns with the band and the two halves still meet at its ends.
    auto ringBand = [&](bool front) {
        Sdf outer = ellipse(cx, cy, r * 1.75f, r * 0.42f), inner = ellipse(cx, cy, r * 1.32f, r * 0.26f);
        Sdf band = subtract(outer, inner);
        Sdf half =
            front ? roundRect(cx - r * 3, cy, r * 6, r * 3, 0) : roundRect(cx - r * 3, cy - r * 3, r * 6, r * 3, 0);
        band = intersect(band, half);
        band = rotated(band, cx, cy, -0.3f);
        c.fill(band, withAlpha(lighten(t.light, 0.3f), 0.85f), b);
    };
    // The far half goes under the planet, which then hides its middle.
    if (ringed) ringBand(false);
    c.fill(circle(cx, cy, r * 1.08f), withAlpha(t.light, 0.25f), b, r * 0.08f);  // atmosphere glow
    c.fill(ball, radial(cx - r * 0.4f, cy - r * 0.45f, r * 1.7f, t.light, t.dark), b);
    // The multiplier spreads neighbouring seeds apart: 1 and 2 become 7932 and 15851. The sequence
    // of draws below fixes each planet's look, so adding, removing or reordering a draw changes
    // everything drawn after it.
    Rng rng(static_cast<uint32_t>(seed * 7919 + 13));
    // Bands and craters.
    for (int i = 0; i < 3; ++i) {
        float y = cy + rng.range(-0.6f, 0.6f) * r;
        float hgt = rng.range(0.08f, 0.18f) * r;
        c.fill(intersect(ball, roundRect(cx - r, y, 2 * r, hgt, hgt / 2)), withAlpha(t.base, 0.45f), b);
    }
    for (int i = 0; i < 5; ++i) {
        // Declarators in one statement are evaluated from left to right, so the draws keep their
        // order. As arguments of a single call they would not be sure to.
        float a = rng.range(0, 2 * kPi), d = rng.range(0.1f, 0.7f) * r, cr = rng.range(0.06f, 0.15f) * r;
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        c.fill(intersect(ball, circle(x, y, cr)), withAlpha(t.dark, 0.35f), b);
        // The lit floor is smaller and moved up and left. For a crater of radius 10 it reaches at
        // most about 9.8 from the centre, so it stays inside and leaves a dark crescent at the
        // lower right.
        c.fill(intersect(ball, circle(x - cr * 0.2f, y - cr * 0.2f, cr * 0.7f)), withAlpha(t.light, 0.2f), b);
    }
    // Night side.
    c.fill(intersect(ball, circle(cx + r * 0.55f, cy + r * 0.5f, r * 1.15f)), hex(0x000010, 0.3f), b, r * 0.15f);
    // The near half comes after the night side, so it crosses in front of the planet without being
    // shaded by it.
    if (ringed) ringBand(true);
}

// Four long points with the corners between them pulled in to 0.18 r on each axis, which gives
// thin rays.
void drawSparkle(Canvas& c, float cx, float cy, float r, Rgba col) {
    Box b{cx - r, cy - r, cx + r, cy + r};
    Sdf s = polygon({{cx, cy - r},
                     {cx + r * 0.18f, cy - r * 0.18f},
                     {cx + r, cy},
                     {cx + r * 0.18f, cy + r * 0.18f},
                     {cx, cy + r},
                     {cx - r * 0.18f, cy + r * 0.18f},
                     {cx - r, cy},
                     {cx - r * 0.18f, cy - r * 0.18f}});
    c.fill(s, col, b);
    // The glow takes half of the caller's alpha, so a faint sparkle also gets a faint glow: 0.95
    // gives 0.475.
    c.fill(circle(cx, cy, r * 0.3f), withAlpha(col, col.a * 0.5f), b, r * 0.2f);
}

// Most shapes are laid out within h, half of s, around the centre. The box is twice as wide, for
// parts that go beyond h, such as the podium's star, whose top is at cy - 1.25 h. An icon without
// a case draws nothing.
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float s, Rgba col) {
    Box b{cx - s, cy - s, cx + s, cy + s};
    float h = s / 2;
    switch (icon) {
        case Icon::Play:
        case Icon::Resume:
            // The triangle reaches h to the right but only 0.7 h to the left, because its weight
            // lies near the flat side. Spanning -h to h would put its centroid h / 3 left of cx;
            // here it is about 0.13 h.
            c.fill(grow(polygon({{cx - h * 0.7f, cy - h}, {cx + h, cy}, {cx - h * 0.7f, cy + h}}), -s * 0.04f), col, b);
            break;
        case Icon::Next: {
            c.fill(grow(polygon({{cx - h, cy - h * 0.8f}, {cx + h * 0.1f, cy}, {cx - h, cy + h * 0.8f}}), -s * 0.02f),
                   col, b);
            c.fill(grow(polygon({{cx - h * 0.1f, cy - h * 0.8f}, {cx + h, cy}, {cx - h * 0.1f, cy + h * 0.8f}}),
                        -s * 0.02f),
                   col, b);
            break;
        }
        case Icon::Pause:
            c.fill(roundRect(cx - h * 0.7f, cy - h, h * 0.5f, s, h * 0.12f), col, b);
            c.fill(roundRect(cx + h * 0.2f, cy - h, h * 0.5f, s, h * 0.12f), col, b);
            break;
        case Icon::Home: {
            Sdf roof = polygon({{cx - h * 1.05f, cy - h * 0.05f}, {cx, cy - h}, {cx + h * 1.05f, cy - h * 0.05f}});
            Sdf walls = roundRect(cx - h * 0.72f, cy - h * 0.2f, h * 1.44f, h * 1.2f, h * 0.08f);
            Sdf door = roundRect(cx - h * 0.2f, cy + h * 0.3f, h * 0.4f, h * 0.7f, h * 0.08f);
            // The door is cut out of the house rather than painted on, so whatever lies behind the
            // icon shows through.
            c.fill(subtract(unite(roof, walls), door), col, b);
            break;
        }
        case Icon::Restart: {
            // The wedge cuts a gap in the ring between about 6 and 42 degrees above the right-hand
            // side. The arrowhead is centred near the gap's upper end, at -0.75 radians, or about
            // 43 degrees.
            Sdf arc = subtract(ring(cx, cy, h * 0.72f, h * 0.16f),
                               polygon({{cx, cy}, {cx + s, cy - s * 0.9f}, {cx + s, cy - s * 0.1f}}));
            c.fill(arc, col, b);
            float ax = cx + h * 0.72f * std::cos(-0.75f), ay = cy + h * 0.72f * std::sin(-0.75f);
            c.fill(polygon({{ax - h * 0.42f, ay - h * 0.1f},
                            {ax + h * 0.12f, ay - h * 0.5f},
                            {ax + h * 0.22f, ay + h * 0.22f}}),
                   col, b);
            break;
        }
        case Icon::Close:
            // One united shape paints the crossing once. Two separate fills would make it denser
            // whenever the colour is translucent, as in the icon shadow of roundButton.
            c.fill(unite(capsule({cx - h * 0.7f, cy - h * 0.7f}, {cx + h * 0.7f, cy + h * 0.7f}, h * 0.2f),
                         capsule({cx - h * 0.7f, cy + h * 0.7f}, {cx + h * 0.7f, cy - h * 0.7f}, h * 0.2f)),
                   col, b);
            break;
        case Icon::Share: {
            Vec p0{cx - h * 0.6f, cy}, p1{cx + h * 0.6f, cy - h * 0.65f}, p2{cx + h * 0.6f, cy + h * 0.65f};
            c.fill(unite(capsule(p0, p1, h * 0.1f), capsule(p0, p2, h * 0.1f)), col, b);
            for (Vec p : {p0, p1, p2}) c.fill(circle(p.x, p.y, h * 0.3f), col, b);
            break;
        }
        case Icon::Back:
            c.fill(unite(polygon({{cx - h, cy}, {cx - h * 0.1f, cy - h * 0.8f}, {cx - h * 0.1f, cy + h * 0.8f}}),
                         roundRect(cx - h * 0.3f, cy - h * 0.3f, h * 1.3f, h * 0.6f, h * 0.15f)),
                   col, b);
            break;
        case Icon::Plus:
            c.fill(unite(roundRect(cx - h, cy - h * 0.24f, s, h * 0.48f, h * 0.12f),
                         roundRect(cx - h * 0.24f, cy - h, h * 0.48f, s, h * 0.12f)),
                   col, b);
            break;
        case Icon::Trophy: {
            // Cutting the circle at cy - 0.8 h gives the cup its flat rim. Its bottom, at cy + 0.3
            // h, overlaps the stem, which starts at cy + 0.2 h.
            Sdf cup = intersect(circle(cx, cy - h * 0.45f, h * 0.75f), roundRect(cx - s, cy - h * 0.8f, 2 * s, s, 0));
            Sdf handles = unite(ring(cx - h * 0.72f, cy - h * 0.35f, h * 0.28f, h * 0.08f),
                                ring(cx + h * 0.72f, cy - h * 0.35f, h * 0.28f, h * 0.08f));
            Sdf stem = roundRect(cx - h * 0.12f, cy + h * 0.2f, h * 0.24f, h * 0.45f, 0);
            Sdf foot = roundRect(cx - h * 0.5f, cy + h * 0.6f, h, h * 0.3f, h * 0.08f);
            c.fill(unite(unite(cup, handles), unite(stem, foot)), col, b);
            break;
        }
        case Icon::Podium:
            // The three steps differ in height but share one floor at cy + h.
            c.fill(roundRect(cx - h * 0.3f, cy - h * 0.6f, h * 0.6f, h * 1.6f, h * 0.06f), col, b);
            c.fill(roundRect(cx - h, cy - h * 0.1f, h * 0.62f, h * 1.1f, h * 0.06f), col, b);
            c.fill(roundRect(cx + h * 0.38f, cy + h * 0.2f, h * 0.62f, h * 0.8f, h * 0.06f), col, b);
            c.fill(star(cx, cy - h * 0.95f, h * 0.3f, h * 0.13f), col, b);
            break;
        case Icon::People:
            c.fill(circle(cx - h * 0.4f, cy - h * 0.35f, h * 0.3f), col, b);
            // The shoulders are a disc cut off flat at cy + 0.8 h. The second person is cut at the
            // same line and drawn at 85% of the colour's alpha, so it recedes.
            c.fill(intersect(circle(cx - h * 0.4f, cy + h * 0.75f, h * 0.7f),
                             roundRect(cx - s, cy - s, 2 * s, s + h * 0.8f, 0)),
                   col, b);
            c.fill(circle(cx + h * 0.45f, cy - h * 0.2f, h * 0.26f), withAlpha(col, col.a * 0.85f), b);
            c.fill(intersect(circle(cx + h * 0.45f, cy + h * 0.8f, h * 0.6f),
                             roundRect(cx - s, cy - s, 2 * s, s + h * 0.8f, 0)),
                   withAlpha(col, col.a * 0.85f), b);
            break;
        case Icon::Gear: {
            Sdf teeth = star(cx, cy, h, h * 0.72f, 8);
            // The disc is slightly larger than the star's inner radius, 0.75 h against 0.72 h, so
            // it fills the bottoms of the notches and only the tooth tips stand out.
            Sdf body = unite(circle(cx, cy, h * 0.75f), grow(teeth, -h * 0.02f));
            c.fill(subtract(body, circle(cx, cy, h * 0.32f)), col, b);
            break;
        }
        case Icon::Video:
            c.fill(subtract(circle(cx, cy, h), circle(cx, cy, h * 0.8f)), col, b);
            c.fill(polygon({{cx - h * 0.3f, cy - h * 0.45f}, {cx + h * 0.5f, cy}, {cx - h * 0.3f, cy + h * 0.45f}}),
                   col, b);
            break;
    }
}

// The disc sits near the top to leave room for the shadow below. On a 60 x 60 canvas r is 27 and
// cy 28.5, so the button ends at 55.5 and the shadow disc, 3 lower, at 58.5, which leaves 1.5 for
// its soft edge. On a canvas taller than wide the button stays at the top.
void roundButton(Canvas& c, Tone t, Icon icon) {
    float w = c.widthPt(), hh = c.heightPt();
    float r = std::min(w, hh) / 2 - 3.f;
    float cx = w / 2, cy = r + 1.5f;
    Box b{cx - r, cy - r, cx + r, cy + r};
    c.fill(circle(cx, cy + 3, r), hex(0x000000, 0.35f), b.grown(3).moved(0, 3), 1.5f);
    c.fill(circle(cx, cy, r), t.dark, b);
    c.fill(circle(cx, cy, r * 0.9f), vgrad(cy - r, cy + r, t.light, t.base), b);
    c.fill(intersect(circle(cx, cy, r * 0.86f), ellipse(cx, cy - r * 0.5f, r * 0.8f, r * 0.45f)),
           vgrad(cy - r, cy, hex(0xFFFFFF, 0.55f), hex(0xFFFFFF, 0.08f)), b);
    float is = r * 0.95f;
    // A faint dark copy 1.2 points lower goes first, so that the white icon stands out on light
    // tones.
    drawIcon(c, icon, cx, cy + r * 0.03f + 1.2f, is, hex(0x000000, 0.25f));
    drawIcon(c, icon, cx, cy + r * 0.03f, is, hex(0xFFFFFF));
}

void pillButton(Canvas& c, Tone t) {
    float w = c.widthPt(), h = c.heightPt();
    float bh = h - 3.f;
    Style st{t.light, t.base, t.dark, std::max(1.5f, bh * 0.06f), 2.5f, 0.35f, 1.2f, 0.45f};
    // The shape is given by its size and the box by its far corner, so the two must be changed
    // together: 1 + (w - 2) is w - 1, and 0.5 + (bh - 0.5) is bh. The corner radius stays just
    // under half the height: for h = 43 the shape is 39.5 tall and the radius 19.5.
    drawShape(c, roundRect(1, 0.5f, w - 2, bh - 0.5f, bh / 2 - 0.5f), Box{1, 0.5f, w - 1, bh}, st);
}

// The panel ends 5 points above the canvas bottom to make room for its shadow. The radius must be
// at least 1.5 and at least 0.6 of frameW, or the inner corner radii below turn negative.
void panel(Canvas& c, Tone frame, Tone body, float radius, float frameW) {
    float w = c.widthPt(), h = c.heightPt();
    Box outer{2, 2, w - 2, h - 5};
    c.fill(roundRect(2, 5, w - 4, h - 7, radius), hex(0x000000, 0.4f), outer.moved(0, 3), 2.5f);
    c.fill(roundRect(2, 2, w - 4, h - 7, radius), frame.dark, outer);
    // Inset by 1.5 on every side, with the radius reduced by as much, so the dark layer beneath
    // shows as an even rim around the corners too.
    c.fill(roundRect(2 + 1.5f, 2 + 1.5f, w - 7, h - 10, radius - 1.5f), vgrad(2, h - 5, frame.light, frame.base),
           outer);
    float inset = frameW;
    // The area inside the frame. On a 200 x 100 canvas with frameW = 10 it runs from 12 to 188
    // across and from 12 to 85 down.
    Box in{2 + inset, 2 + inset, w - 2 - inset, h - 5 - inset};
    c.fill(
        roundRect(in.x0 - 1.2f, in.y0 - 1.2f, in.x1 - in.x0 + 2.4f, in.y1 - in.y0 + 2.4f, radius - inset * 0.6f + 1.2f),
        frame.dark, in.grown(2));
    c.fill(roundRect(in.x0, in.y0, in.x1 - in.x0, in.y1 - in.y0, radius - inset * 0.6f),
           vgrad(in.y0, in.y1, body.light, body.base), in);
    // Soft top sheen on the frame.
    c.fill(intersect(roundRect(3.5f, 3.5f, w - 7, h - 10, radius - 1.5f), roundRect(0, 0, w, inset + 2, 0)),
           hex(0xFFFFFF, 0.25f), outer);
}

}  // namespace assetgen
