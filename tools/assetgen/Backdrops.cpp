// The full-stage pictures: the menu background, the skies and planet layers of the five worlds,
// and the plain "box" the screens stretch into dimmers and flashes.
#include "tools/assetgen/Art.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// Filled by position wherever a sky is described, so a new or moved field means changing each of
// those lists. The one seed fixes both the clouds and the stars.
struct SkyLook {
    Rgba top, mid, bottom;
    Rgba nebula1, nebula2;
    uint32_t seed;
};

// Each star takes four numbers from the generator in the order x, y, radius, alpha. Changing that
// order, or adding a draw, gives a different sky for the same seed.
void starDots(Canvas& c, Rng& rng, int count, float maxR) {
    float w = c.widthPt(), h = c.heightPt();
    for (int i = 0; i < count; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.3f, maxR), a = rng.range(0.35f, 0.95f);
        // The box reaches 3 points from the centre, so maxR has to stay below that or large dots
        // are cut square; sky passes 1.3.
        c.fill(circle(x, y, r), hex(0xFFFFFF, a), Box{x - 3, y - 3, x + 3, y + 3});
        // Only the largest stars glint: with maxR 1.3 the limit is 1.04, so a star of radius 1.2
        // gets a sparkle of size 5.4 at 60% of its own alpha.
        if (r > maxR * 0.8f) drawSparkle(c, x, y, r * 4.5f, hex(0xFFFFFF, a * 0.6f));
    }
}

// Paints back to front: gradient, clouds, stars, then the vignette, which therefore dims the stars
// near the border too.
void sky(Canvas& c, const SkyLook& s) {
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    // The rectangle runs 10 points past the canvas on each side, so the border pixels lie well
    // inside it and get full coverage.
    c.fill(roundRect(-10, -10, w + 20, h + 20, 0), vgrad3(0, h, s.top, s.mid, s.bottom), b);
    Rng rng(s.seed);
    // Nebula: big soft clouds.
    for (int i = 0; i < 7; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h), r = rng.range(70, 170);
        // The two colours alternate, so of the seven clouds four take nebula2 and three nebula1.
        Rgba col = i % 2 ? s.nebula1 : s.nebula2;
        // The soft edge reaches 0.6r beyond the ellipse: 1.4r + 0.6r = 2r across and 0.7r + 0.6r =
        // 1.3r down. The box of 2.2r by 1.5r leaves some slack; more softness needs a larger box,
        // or the clouds end in straight lines.
        c.fill(ellipse(x, y, r * 1.4f, r * 0.7f), withAlpha(col, rng.range(0.10f, 0.2f)),
               Box{x - r * 2.2f, y - r * 1.5f, x + r * 2.2f, y + r * 1.5f}, r * 0.6f);
    }
    starDots(c, rng, 260, 1.3f);
    // A faint vignette so the field's blocks stand out.
    c.fill(
        roundRect(-10, -10, w + 20, h + 20, 0),
        [&](float x, float y) {
            // Both run from -1 to 1 across the canvas. A corner gives 2 * 0.35 = 0.7 and so black
            // at alpha 0.35, the middle of a side 0.175, and the centre stays untouched.
            float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
            float v = std::min(1.f, (dx * dx + dy * dy) * 0.35f);
            return hex(0x000000, v * 0.5f);
        },
        b);
}

struct PlanetSpot {
    float x, y, r;
    Look look;
    bool ringed;
};

// Spots are painted in list order, later ones on top. Each gets its own seed: set 2 uses 20, 21,
// 22, so a set can hold ten spots before it shares seeds with the next.
void planets(Canvas& c, const std::vector<PlanetSpot>& spots, int seed) {
    int k = 0;
    for (const auto& p : spots) drawPlanet(c, p.x, p.y, p.r, tone(p.look), seed * 10 + k++, p.ringed);
}

void mainMenuBackground(Canvas& c) {
    sky(c, {hex(0x0A0E2A), hex(0x1C1648), hex(0x2A1240), hex(0x4A6CFF), hex(0xC040C0), 101});
    // A sweeping band of light across the middle.
    float w = c.widthPt(), h = c.heightPt();
    // The half-length of 0.7w is more than half the width, so the ends of the band run off both
    // sides. As y grows downwards, the angle of -0.3 radians lifts its right end.
    c.fill(rotated(ellipse(w / 2, h / 2, w * 0.7f, 50), w / 2, h / 2, -0.3f), hex(0x8AA0FF, 0.08f), Box{0, 0, w, h},
           40);
}

// Lifts only the light shade; base and dark stay, so the contrast across the planet grows.
Tone mixTone(Tone t, float k) { return {lighten(t.light, k), t.base, t.dark}; }

}  // namespace

// Only registers names, sizes and draw functions; painting happens when a function is given a
// canvas. The planet layers paint no sky, so they stay clear between the planets.
void addBackdrops(std::vector<ArtItem>& out) {
    const float W = kStageW, H = kStageH;
    out.push_back({"mainmenubackground", W, H, mainMenuBackground});
    out.push_back({"firstbackground", W, H, [](Canvas& c) {
                       sky(c, {hex(0x061434), hex(0x0E2E6A), hex(0x1A5AA8), hex(0x3AA0FF), hex(0x6A5AFF), 11});
                   }});
    out.push_back({"greenskybackground", W, H, [](Canvas& c) {
                       sky(c, {hex(0x04201A), hex(0x0A3E30), hex(0x17704A), hex(0x50E08A), hex(0x20B0B0), 22});
                   }});
    out.push_back({"orangeskybackground", W, H, [](Canvas& c) {
                       sky(c, {hex(0x220806), hex(0x55200C), hex(0x8A4214), hex(0xFFA040), hex(0xFF5A3A), 33});
                   }});
    out.push_back({"PurplePlanet1", W, H, [](Canvas& c) {
                       sky(c, {hex(0x140626), hex(0x2E1056), hex(0x5A2A8A), hex(0xB060FF), hex(0xFF60C0), 44});
                   }});
    out.push_back({"world5", W, H, [](Canvas& c) {
                       sky(c, {hex(0x24040E), hex(0x4E0A24), hex(0x8A1A40), hex(0xFF4A7A), hex(0xFFB040), 55});
                   }});

    out.push_back({"firstbackgroundplanets", W, H, [](Canvas& c) {
                       // A planet may hang over the border: this one spans x from 60 - 120 = -60
                       // to 180, and what lies off the canvas is dropped.
                       planets(c,
                               {{60, 430, 120, Look::Blue, false},
                                {720, 110, 38, Look::Silver, false},
                                {650, 420, 22, Look::Diamond, false}},
                               1);
                   }});
    out.push_back({"greenplanet", W, H, [](Canvas& c) {
                       planets(c,
                               {{740, 440, 130, Look::Green, false},
                                {110, 120, 34, Look::Yellow, true},
                                {260, 445, 18, Look::Diamond, false}},
                               2);
                   }});
    out.push_back({"orangebackgroundplanets", W, H, [](Canvas& c) {
                       planets(c,
                               {{90, 90, 70, Look::Orange, true},
                                {700, 470, 110, Look::Red, false},
                                {430, 455, 16, Look::Yellow, false}},
                               3);
                   }});
    out.push_back({"PurplePlanet2", W, H, [](Canvas& c) {
                       planets(c,
                               {{760, 90, 90, Look::Purple, false},
                                {70, 450, 95, Look::Blue, true},
                                {380, 470, 20, Look::Diamond, false}},
                               4);
                   }});
    out.push_back({"world5planets", W, H, [](Canvas& c) {
                       // Calls drawPlanet itself because a PlanetSpot can hold only a Look, not a
                       // tone mixed here. Its seeds 51 to 53 stay clear of those that planets
                       // gives the sets 1 to 4.
                       Tone crimson = {hex(0xFF9AB8), hex(0xE0306A), hex(0x7A0C34)};
                       drawPlanet(c, 400, 560, 190, mixTone(crimson, 0.1f), 51, false);
                       drawPlanet(c, 720, 100, 40, tone(Look::Orange), 52, true);
                       drawPlanet(c, 90, 130, 24, tone(Look::Silver), 53, false);
                   }});
    // White and half see-through: shown at full alpha it veils the field behind a panel without
    // hiding it; a tint (red for a lost ball, the menu's night blue) colours the veil.
    out.push_back({"box", 16, 16, [](Canvas& c) { c.fill(roundRect(-1, -1, 18, 18, 0), hex(0xFFFFFF, 0.55f)); }});
    (void)kPi;
}

}  // namespace assetgen
