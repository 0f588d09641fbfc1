// The menus' pictures: planets, rocket, rocks, world cards, level cells, logos.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Names.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
// Box holds left, top, right and bottom edges, while roundRect takes a corner plus a width and
// height; the two agree here only because the corner is 0, 0.
Box whole(const Canvas& c) { return {0, 0, c.widthPt(), c.heightPt()}; }

// The look of each world: 1 blue, 2 green, 3 orange, 4 purple, 5 crimson.
Tone worldTone(int world) {
    // Any number outside 1 to 4 gets crimson. levelCell deals with world 0 itself and does not ask
    // for its tone.
    switch (world) {
        case 1: return tone(Look::Blue);
        case 2: return tone(Look::Green);
        case 3: return tone(Look::Orange);
        case 4: return tone(Look::Purple);
        default: return {hex(0xFF9AB8), hex(0xE0306A), hex(0x7A0C34)};
    }
}

void planetPicture(Canvas& c, Tone t, int seed, bool ringed) {
    float w = c.widthPt(), h = c.heightPt();
    // A ringed planet leaves room for its ring, so 158 by 88 gives min(43.9, 40) = 40. A bare one
    // takes 86 per cent of half the shorter side, 61.5 for 143 by 143.
    float r = ringed ? std::min(w / 3.6f, h / 2.2f) : std::min(w, h) / 2 * 0.86f;
    drawPlanet(c, w / 2, h / 2, r, t, seed, ringed);
}

// Each part is laid out level and turned by rot about the same centre, so the parts stay joined.
// Flame and fins are painted first so that the body covers their inner ends; nose and window then
// go on top.
void rocket(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    // Drawn pointing right, tilted a little upwards.
    float cx = w * 0.52f, cy = h * 0.5f;
    auto rot = [&](Sdf s) { return rotated(s, cx, cy, -0.35f); };
    Sdf flame = rot(polygon({{w * 0.22f, cy - 11}, {w * 0.02f, cy}, {w * 0.22f, cy + 11}}));
    c.fill(grow(flame, 3), hex(0xFF7A1A, 0.5f), b, 3);
    c.fill(flame, hgrad(0, w * 0.24f, hex(0xFFF2A0, 0.6f), hex(0xFFB020)), b);
    Sdf body =
        rot(unite(ellipse(cx, cy, w * 0.33f, h * 0.17f), roundRect(w * 0.2f, cy - h * 0.14f, w * 0.2f, h * 0.28f, 6)));
    Sdf finTop = rot(polygon({{w * 0.3f, cy - h * 0.12f}, {w * 0.18f, cy - h * 0.36f}, {w * 0.44f, cy - h * 0.12f}}));
    Sdf finBot = rot(polygon({{w * 0.3f, cy + h * 0.12f}, {w * 0.18f, cy + h * 0.36f}, {w * 0.44f, cy + h * 0.12f}}));
    Tone red = tone(Look::Red);
    for (const Sdf& f : {finTop, finBot}) {
        c.fill(grow(f, 1.5f), red.dark, b);
        c.fill(f, vgrad(0, h, red.light, red.base), b);
    }
    c.fill(grow(body, 1.8f), hex(0x3A4250), b);
    c.fill(body, vgrad(cy - h * 0.2f, cy + h * 0.2f, hex(0xFFFFFF), hex(0xAEB8C8)), b);
    // Cutting an oversized rectangle with the body leaves just the hull's front end, so the red
    // follows its curve. body is already turned; the rectangle still needs rot.
    Sdf nose = intersect(body, rot(roundRect(w * 0.7f, 0, w, h, 0)));
    c.fill(nose, vgrad(cy - h * 0.2f, cy + h * 0.2f, red.light, red.base), b);
    Sdf window = rot(circle(w * 0.56f, cy, h * 0.09f));
    c.fill(grow(window, 1.8f), hex(0x3A4250), b);
    c.fill(window, radial(w * 0.54f, cy - 3, h * 0.12f, hex(0xD8F4FF), hex(0x2E8BFF)), b);
}

// Eleven corners at equal angles, each pulled in to 78 to 100 per cent of the half size, make the
// uneven outline. Corners and dents share one generator, so a different number of corners also
// moves the dents.
void rockPicture(Canvas& c, int seed) {
    float w = c.widthPt(), h = c.heightPt();
    Rng rng(static_cast<uint32_t>(seed));
    std::vector<Vec> pts;
    for (int i = 0; i < 11; ++i) {
        float a = i * 2 * kPi / 11;
        float rr = rng.range(0.78f, 1.f);
        pts.push_back({w / 2 + std::cos(a) * (w / 2 - 3) * rr, h / 2 + std::sin(a) * (h / 2 - 3) * rr});
    }
    Sdf rock = polygon(pts);
    Tone t{hex(0xB8A28C), hex(0x7A6452), hex(0x3A2C22)};
    Box b = whole(c);
    c.fill(grow(rock, 1.5f), t.dark, b);
    c.fill(rock, radial(w * 0.35f, h * 0.3f, w * 0.8f, t.light, t.dark), b);
    for (int i = 0; i < 4; ++i) {
        // Separate declarators run left to right, which fixes the order of the three draws; as
        // arguments of a single call their order would be unspecified.
        float x = rng.range(0.25f, 0.75f) * w, y = rng.range(0.3f, 0.7f) * h, r = rng.range(0.06f, 0.12f) * w;
        c.fill(intersect(rock, circle(x, y, r)), withAlpha(t.dark, 0.5f), b);
        c.fill(intersect(rock, circle(x - r * 0.25f, y - r * 0.25f, r * 0.7f)), withAlpha(t.base, 0.6f), b);
    }
}

void logoPlate(Canvas& c) { panel(c, tone(Look::Orange), {hex(0xFFCB6A), hex(0xFF9A2A), hex(0xB05A0A)}, 40, 10); }

// Largest size at which the text fits the width.
float fitSize(const std::string& s, TextStyle st, float maxW, float maxSize) {
    st.sizePt = maxSize;
    float w = measureText(s, st) + st.tracking * static_cast<float>(s.size());
    return w > maxW ? maxSize * maxW / w : maxSize;
}

void gameLogo(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    // A glossy planet with an orbiting ring above the name.
    float pcx = w / 2, pcy = h * 0.3f, pr = h * 0.2f;
    Sdf orbit = rotated(subtract(ellipse(pcx, pcy, pr * 2.1f, pr * 0.55f), ellipse(pcx, pcy, pr * 1.8f, pr * 0.38f)),
                        pcx, pcy, -0.25f);
    // The half above the planet's middle goes on before the ball and the lower half after it, so
    // the ring passes behind the planet and returns in front.
    c.fill(intersect(orbit, roundRect(0, 0, w, pcy, 0)), hex(0xFFD040, 0.9f), b);
    drawBall(c, pcx, pcy, pr, Look::Blue);
    c.fill(intersect(orbit, roundRect(0, pcy, w, h, 0)), hex(0xFFD040, 0.95f), b);
    drawBall(c, pcx + pr * 1.85f, pcy + pr * 0.1f, pr * 0.22f, Look::Red);
    drawSparkle(c, pcx - pr * 1.6f, pcy - pr * 0.7f, pr * 0.35f, hex(0xFFFFFF, 0.9f));

    TextStyle st;
    st.face = Face::SansBold;
    st.outline = hex(0x10183A);
    st.outlinePt = 3.2f;
    st.shadow = hex(0x000000, 0.5f);
    st.shadowDy = 3.f;
    st.tracking = 0.5f;
    st.sizePt = fitSize("ORVELLION", st, w - 14, 46);
    st.fill = vgrad(h * 0.56f, h * 0.76f, hex(0xFFF6B0), hex(0xFF8A1A));
    drawText(c, "ORVELLION", w / 2, h * 0.66f, st);
    // A row of blocks in the four colours under the name.
    const Look row[] = {Look::Blue, Look::Green, Look::Yellow, Look::Purple, Look::Red};
    // Five blocks and four gaps make 166 points, so a logo 253 wide starts the row at 43.5. The 5
    // here and in the loop must match the length of row.
    float bw = 30, bh = 13, gap = 4, total = 5 * bw + 4 * gap, x0 = (w - total) / 2, y0 = h * 0.84f;
    for (int i = 0; i < 5; ++i) {
        Tone t = tone(row[i]);
        Style s{t.light, t.base, t.dark, 1.4f, 1.5f, 0.4f, 1.f, 0.45f};
        float x = x0 + i * (bw + gap);
        drawShape(c, roundRect(x, y0, bw, bh, 3), Box{x, y0, x + bw, y0 + bh}, s);
    }
}

// The emblem takes the h by h square on the left. Both texts are centred in the rest, less 6
// points: x 239 for 380 by 110.
void makerLogo(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    // Emblem: a marsh reed in a circle.
    float ex = h * 0.5f, ey = h * 0.5f, er = h * 0.4f;
    Tone t = tone(Look::Green);
    c.fill(circle(ex, ey, er), t.dark, b);
    c.fill(circle(ex, ey, er - 3), vgrad(ey - er, ey + er, hex(0x1E3A4A), hex(0x0C1A24)), b);
    c.fill(intersect(circle(ex, ey, er - 3), roundRect(0, ey + er * 0.35f, w, h, 0)), hex(0x2E8BFF, 0.6f), b);
    for (int i = 0; i < 3; ++i) {
        // The middle stalk rises 0.55 of the radius above the centre, its neighbours 0.4, and
        // those two lean 3 points outwards. All start inside the blue band.
        float x = ex + (i - 1) * er * 0.32f, top = ey - er * (0.55f - 0.15f * std::fabs(float(i - 1)));
        c.fill(capsule({x, ey + er * 0.45f}, {x + (i - 1) * 3.f, top}, 2.f), t.light, b);
        c.fill(ellipse(x + (i - 1) * 3.f, top + 4, 3.2f, 8), hex(0xB0703A), b);
    }
    TextStyle st;
    st.face = Face::SansBold;
    st.tracking = 3.f;
    st.outline = hex(0x0C1A24);
    st.outlinePt = 1.5f;
    st.sizePt = fitSize("QUELMARSH", st, w - h - 40, h * 0.42f);
    st.fill = vgrad(h * 0.3f, h * 0.65f, hex(0xFFFFFF), hex(0xB8E8C8));
    drawText(c, "QUELMARSH", h + (w - h) / 2 - 6, h * 0.44f, st);
    TextStyle sub;
    sub.face = Face::Sans;
    sub.tracking = 2.f;
    sub.sizePt = h * 0.13f;
    sub.fill = solid(hex(0xB8E8C8, 0.9f));
    drawText(c, "GAMES", h + (w - h) / 2 - 6, h * 0.76f, sub);
}

void legalLine(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    TextStyle st;
    st.face = Face::Sans;
    st.sizePt = h * 0.7f;
    st.fill = solid(hex(0xDDE4F0, 0.9f));
    st.shadow = hex(0x000000, 0.6f);
    st.shadowDy = 0.8f;
    drawText(c, "Orvellion \u00A9 2026 Quelmarsh. All rights reserved.", w / 2, h / 2, st);
}

// The vertical positions of window, plates and badge are fixed points that suit the 160 by 290
// item registered in addMenuArt; a different height means moving them by hand.
void worldCard(Canvas& c, int world) {
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    Tone t = worldTone(world);
    c.fill(roundRect(2, 5, w - 4, h - 7, 18), hex(0x000000, 0.45f), b, 2.5f);
    c.fill(roundRect(2, 2, w - 4, h - 7, 18), t.dark, b);
    c.fill(roundRect(4.5f, 4.5f, w - 9, h - 12, 15.5f), vgrad(0, h, t.light, t.base), b);
    // Window onto the world's sky with its planet; it ends above the "Score" caption (y 150.8).
    Sdf win = roundRect(12, 38, w - 24, 108, 12);
    c.fill(grow(win, 1.5f), t.dark, b);
    c.fill(win, vgrad(38, 146, darken(t.dark, 0.55f), darken(t.base, 0.2f)), b);
    Rng rng(static_cast<uint32_t>(world * 31));
    for (int i = 0; i < 26; ++i) {
        float x = rng.range(14, w - 14), y = rng.range(40, 144), r = rng.range(0.4f, 1.1f);
        c.fill(intersect(win, circle(x, y, r)), hex(0xFFFFFF, rng.range(0.4f, 0.9f)), b);
    }
    // The planet gets a canvas of its own, the size of the window, so that the copy below can clip
    // it to the rounded corners. Sharing the card's scale makes the pixels match one to one.
    Canvas planet(w - 24, 108, c.scale());
    drawPlanet(planet, (w - 24) / 2, 56, 36, {lighten(t.light, 0.2f), t.base, darken(t.dark, 0.2f)}, world,
               world % 2 == 0);
    // Paste the planet into the window.
    const auto& src = planet.pixels();
    // 12 and 38 repeat the corner of win and must move with it; at scale 2 they become pixels 24
    // and 76.
    int ox = static_cast<int>(12 * c.scale()), oy = static_cast<int>(38 * c.scale());
    for (int y = 0; y < planet.pixelHeight(); ++y)
        for (int x = 0; x < planet.pixelWidth(); ++x) {
            Rgba p = src[static_cast<size_t>(y) * planet.pixelWidth() + x];
            // win works in points, so the pixel's centre is divided by the scale first. A negative
            // distance means inside; each pixel is either blended in or left out.
            float cov = win((ox + x + 0.5f) / c.scale(), (oy + y + 0.5f) / c.scale()) < 0 ? 1.f : 0.f;
            if (p.a > 0 && cov > 0) c.blendPixel(ox + x, oy + y, p);
        }
    // Plates under the score and the progress numbers and the stars, where the menu writes them
    // (rows 168.8, 209.4 and 249.4 of the card, each caption on the row above its plate).
    for (float y : {168.f, 209.f}) {
        c.fill(roundRect(14, y, w - 28, 20, 7), hex(0x000000, 0.3f), b);
        c.fill(outlineOf(roundRect(14.5f, y + 0.5f, w - 29, 19, 6.5f), 0.5f), hex(0xFFFFFF, 0.3f), b);
    }
    c.fill(roundRect(14, 250, w - 28, 24, 9), hex(0x000000, 0.3f), b);
    drawStarShape(c, 30, 262, 8.5f, {hex(0xFFF6A8), hex(0xFFC414), hex(0xA86A00)}, 1.f);
    // A badge for the world number in the top-left corner.
    c.fill(circle(26, 24, 15), t.dark, b);
    c.fill(circle(26, 24, 13), vgrad(10, 38, lighten(t.light, 0.3f), t.base), b);
    c.fill(roundRect(8, 6.5f, w - 16, 14, 7), hex(0xFFFFFF, 0.15f), b);
}

// World 0 is the locked cell, grey with a padlock, and returns early. The width serves for both
// axes, so the item has to be square.
void levelCell(Canvas& c, int world) {
    float s = c.widthPt();
    Box b = whole(c);
    if (world == 0) {
        Tone t = tone(Look::Grey);
        c.fill(roundRect(3, 5, s - 6, s - 6, 16), hex(0x000000, 0.45f), b, 2);
        c.fill(roundRect(3, 3, s - 6, s - 6, 16), t.dark, b);
        c.fill(roundRect(5.5f, 5.5f, s - 11, s - 11, 13.5f), vgrad(0, s, darken(t.base, 0.1f), darken(t.dark, 0.2f)),
               b);
        drawPadlock(c, s / 2, s / 2 + 2, 44, tone(Look::Silver), tone(Look::Silver));
        return;
    }
    Tone t = worldTone(world);
    Style st{t.light, t.base, t.dark, 2.5f, 2.5f, 0.45f, 1.5f, 0.4f};
    drawShape(c, roundRect(3, 3, s - 6, s - 8, 16), Box{3, 3, s - 3, s - 5}, st);
    c.fill(outlineOf(roundRect(8, 8, s - 16, s - 18, 11), 0.7f), hex(0xFFFFFF, 0.3f), b);
}

void starRow(Canvas& c, int lit) {
    float w = c.widthPt(), h = c.heightPt();
    Tone gold{hex(0xFFF6A8), hex(0xFFC414), hex(0xA86A00)};
    Tone dim{hex(0x6A6E86), hex(0x3A3D52), hex(0x14162A)};
    for (int i = 0; i < 3; ++i) {
        // At 80 by 26 the middle star has centre y and radius 11.5, just reaching the top; the
        // outer two have 14 and 10.3.
        float cx = w * (0.2f + 0.3f * i), cy = h / 2 + (i == 1 ? -1.5f : 1.f), r = h / 2 - 1.5f - (i == 1 ? 0 : 1.2f);
        drawStarShape(c, cx, cy, r, i < lit ? gold : dim, 1.2f);
    }
}

}  // namespace

void addMenuArt(std::vector<ArtItem>& out) {
    out.push_back({"blue-planet", 143, 143, [](Canvas& c) { planetPicture(c, tone(Look::Blue), 1, false); }});
    out.push_back({"green-planet", 158, 88, [](Canvas& c) { planetPicture(c, tone(Look::Green), 2, true); }});
    out.push_back({"purple-planet", 214, 216, [](Canvas& c) { planetPicture(c, tone(Look::Purple), 3, false); }});
    out.push_back({"red-planet", 109, 108, [](Canvas& c) { planetPicture(c, tone(Look::Red), 4, false); }});
    out.push_back({"rocket", 131, 103, rocket});
    out.push_back({"rock", 80, 60, [](Canvas& c) { rockPicture(c, 11); }});
    out.push_back({"rock2", 60, 50, [](Canvas& c) { rockPicture(c, 23); }});
    out.push_back({"orange", 303, 207, logoPlate});
    out.push_back({"ovlogo", 253, 230, gameLogo});
    out.push_back({"quelmarsh", 380, 110, makerLogo});
    out.push_back({"legal", 420, 16, legalLine});
    // k is captured by value because the stored painter outlives the loop variable; a reference
    // would dangle.
    for (int k = 1; k <= 5; ++k)
        out.push_back({"world" + std::to_string(k), 160, 290, [k](Canvas& c) { worldCard(c, k); }});
    // The position in the family is the world number, so the first name is the locked cell and the
    // rest follow world order.
    for (size_t i = 0; i < names::kUnlockFamily.size(); ++i) {
        int world = static_cast<int>(i);
        out.push_back({std::string(names::kUnlockFamily[i]), 90, 90, [world](Canvas& c) { levelCell(c, world); }});
    }
    // Here the position is one less than the number of lit stars: the first name gets one.
    for (size_t i = 0; i < names::kTstarsFamily.size(); ++i) {
        int lit = static_cast<int>(i) + 1;
        out.push_back({std::string(names::kTstarsFamily[i]), 80, 26, [lit](Canvas& c) { starRow(c, lit); }});
    }
}

}  // namespace assetgen
