// The play field's pictures: blocks, balls, borders and the HUD.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Names.h"

#include <cmath>
#include <iterator>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// The common block body: a bevelled tile in a tone.
void blockBase(Canvas& c, Tone t, bool gloss = true) {
    // Each fill covers the one before, so the order makes the bevel: a dark rim, then a
    // light-to-base slope inset 1.8, then the flatter face inset 4 at the sides. The radii shrink
    // with the insets (4.5, 3.3, 2.5) to keep the corners even. The insets are fixed numbers while
    // the gloss height follows h, so a much smaller canvas would lose its face first.
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    float r = 4.5f;
    c.fill(roundRect(0.5f, 0.5f, w - 1, h - 1, r), t.dark, b);
    c.fill(roundRect(1.8f, 1.8f, w - 3.6f, h - 3.6f, r - 1.2f), vgrad(1.8f, h - 1.8f, t.light, t.base), b);
    c.fill(roundRect(4, 4.5f, w - 8, h - 9, r - 2),
           vgrad(4, h - 4, mix(t.light, t.base, 0.55f), mix(t.base, t.dark, 0.25f)), b);
    // The gloss lies over the finished bevel and fades from 0.55 to 0.05 alpha. Callers that want
    // a matt tile, or a highlight above their own details, pass false.
    if (gloss) {
        c.fill(roundRect(4.5f, 2.5f, w - 9, h * 0.3f, h * 0.12f),
               vgrad(2, h * 0.35f, hex(0xFFFFFF, 0.55f), hex(0xFFFFFF, 0.05f)), b);
    }
}

void colourBlock(Canvas& c, Look l) { blockBase(c, tone(l)); }

// A Star Block: the colour tile with a white star in a ring.
void switchBlock(Canvas& c, Look l) {
    Tone t = tone(l);
    blockBase(c, t);
    float cx = c.widthPt() / 2, cy = c.heightPt() / 2;
    // A half-clear dark disc goes down first so that the white ring and star stand out on light
    // tones such as yellow.
    c.fill(circle(cx, cy, 12.5f), withAlpha(t.dark, 0.55f), Box{cx - 14, cy - 14, cx + 14, cy + 14});
    c.fill(ring(cx, cy, 11.f, 1.4f), hex(0xFFFFFF, 0.95f), Box{cx - 14, cy - 14, cx + 14, cy + 14});
    // The star's dark shade comes from the tile's own tone, so its edge suits whichever look was
    // asked for.
    Tone white{hex(0xFFFFFF), hex(0xF0F4FF), darken(t.dark, 0.3f)};
    drawStarShape(c, cx, cy, 8.2f, white, 0.9f);
    // Little orbit arrows on the ring, the sign of a colour change.
    for (int i = 0; i < 2; ++i) {
        // The angles are 0.4 and 0.4 plus half a turn, so the arrowheads sit opposite each other.
        // For the first, cos is about 0.92 and sin about 0.39, which puts its centre near (cx +
        // 10.1, cy + 4.3) on the ring of radius 11.
        float a = i * kPi + 0.4f;
        float ax = cx + std::cos(a) * 11.f, ay = cy + std::sin(a) * 11.f;
        // This is the unit tangent, the radius turned by a quarter. The tip lies 3.5 ahead along
        // it and the base 1.2 behind, spread 2.8 to either side along the radius, so both heads
        // point the same way round.
        float tx = -std::sin(a), ty = std::cos(a);
        c.fill(polygon({{ax + tx * 3.5f, ay + ty * 3.5f},
                        {ax - tx * 1.2f + std::cos(a) * 2.8f, ay - ty * 1.2f + std::sin(a) * 2.8f},
                        {ax - tx * 1.2f - std::cos(a) * 2.8f, ay - ty * 1.2f - std::sin(a) * 2.8f}}),
               hex(0xFFFFFF), Box{cx - 16, cy - 16, cx + 16, cy + 16});
    }
}

void deathBlock(Canvas& c) {
    Tone t{hex(0x4A4458), hex(0x262230), hex(0x0C0A10)};
    blockBase(c, t, false);
    float w = c.widthPt(), h = c.heightPt();
    // Warning stripes at both ends.
    for (int side = 0; side < 2; ++side) {
        // The right zone starts at w - 15.5 and is 12 wide, so it ends 3.5 from the edge, just as
        // the left one begins. Change the width and this offset together.
        float x0 = side == 0 ? 3.5f : w - 15.5f;
        Sdf zone = roundRect(x0, 3.5f, 12, h - 7, 2);
        // Stripes are 3 wide and 6 apart, and lean right by h / 2 from bottom to top. Starting at
        // k = -2 places the first foot 12 left of the zone, so that leaning stripes can fill the
        // upper left corner too; intersect trims whatever falls outside.
        for (int k = -2; k < 4; ++k) {
            float sx = x0 + k * 6.f;
            c.fill(intersect(zone, polygon({{sx, h}, {sx + 3, h}, {sx + 3 + h * 0.5f, 0}, {sx + h * 0.5f, 0}})),
                   hex(0xD02828, 0.7f), Box{0, 0, w, h});
        }
    }
    drawSkull(c, w / 2, h / 2 + 0.5f, 26.f, hex(0xECE6D8), hex(0xFF2A2A));
}

void diamondBlock(Canvas& c) {
    Tone t = tone(Look::Diamond);
    // The tile has its own pale tone so the gem can stand out from it. Only the base of the
    // Diamond look is used, as the gem's middle colour; a change to that look leaves the tile as
    // it is.
    blockBase(c, {hex(0xB8F6FF), hex(0x3CC6E8), hex(0x0E6A8C)});
    float w = c.widthPt(), h = c.heightPt();
    drawGem(c, w / 2, h / 2 + 0.5f, 26, 21, {hex(0xFFFFFF), t.base, hex(0x1570A0)});
    drawSparkle(c, w * 0.18f, h * 0.3f, 3.5f, hex(0xFFFFFF, 0.9f));
    drawSparkle(c, w * 0.84f, h * 0.68f, 3.f, hex(0xFFFFFF, 0.8f));
}

void greyBlock(Canvas& c) {
    Tone t = tone(Look::Grey);
    // The gloss is left out here because a weaker one is drawn at the end, over the mortar and
    // rivets.
    blockBase(c, t, false);
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    // A stone wall: mortar lines and rivets.
    c.fill(roundRect(4, h / 2 - 0.6f, w - 8, 1.2f, 0.5f), withAlpha(t.dark, 0.6f), b);
    // One upright joint above the middle line and two below, at a quarter and three quarters of
    // the width, make the courses overlap as in a real wall.
    c.fill(roundRect(w / 2 - 0.6f, 4, 1.2f, h / 2 - 4, 0.5f), withAlpha(t.dark, 0.6f), b);
    c.fill(roundRect(w / 4 - 0.6f, h / 2, 1.2f, h / 2 - 4, 0.5f), withAlpha(t.dark, 0.6f), b);
    c.fill(roundRect(3 * w / 4 - 0.6f, h / 2, 1.2f, h / 2 - 4, 0.5f), withAlpha(t.dark, 0.6f), b);
    for (float x : {6.5f, w - 6.5f})
        for (float y : {6.5f, h - 6.5f}) {
            c.fill(circle(x, y, 1.8f), t.dark, b);
            // The light dot is shifted 0.4 up and left inside the dark one, which leaves a shadow
            // at the lower right and makes the rivet look raised.
            c.fill(circle(x - 0.4f, y - 0.4f, 1.1f), t.light, b);
        }
    c.fill(roundRect(4.5f, 2.5f, w - 9, h * 0.22f, h * 0.1f),
           vgrad(2, h * 0.3f, hex(0xFFFFFF, 0.35f), hex(0xFFFFFF, 0.02f)), b);
}

void keyBlock(Canvas& c) {
    // The plain lock uses these same three colours, so key and lock read as a pair. Change them in
    // both places.
    Tone t{hex(0x5C6B80), hex(0x34404E), hex(0x161C24)};
    blockBase(c, t);
    float w = c.widthPt(), h = c.heightPt();
    drawKey(c, w / 2, h / 2, 40, tone(Look::Red), -0.1f);
}

void lockBlock(Canvas& c, bool special) {
    Tone t =
        special ? Tone{hex(0x7A4A9A), hex(0x3A1E52), hex(0x160A22)} : Tone{hex(0x5C6B80), hex(0x34404E), hex(0x161C24)};
    blockBase(c, t);
    float w = c.widthPt(), h = c.heightPt();
    Tone gold = tone(Look::Yellow);
    if (special) {
        // A gold frame and studs: the lock that guards the diamonds.
        c.fill(outlineOf(roundRect(3.2f, 3.2f, w - 6.4f, h - 6.4f, 3), 0.8f), gold.base, Box{0, 0, w, h});
        // The sparkles sit at half height, 9 in from each side, and are drawn after the frame and
        // before the padlock.
        for (float x : {9.f, w - 9.f}) drawSparkle(c, x, h / 2, 4.f, gold.light);
        drawPadlock(c, w / 2, h / 2 + 1, 24, gold, tone(Look::Silver));
    } else {
        drawPadlock(c, w / 2, h / 2 + 1, 24, tone(Look::Silver), tone(Look::Silver));
    }
}

void controlSwitchBlock(Canvas& c) {
    Tone t = tone(Look::Orange);
    blockBase(c, t);
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    float cx = w / 2, cy = h / 2;
    // Two arrows pointing opposite ways: the steering turns round.
    auto arrow = [&](float y, float dir) {
        Sdf shaft = roundRect(cx - 12, y - 1.8f, 24, 3.6f, 1.2f);
        float tip = cx + dir * 17;
        Sdf head = polygon({{tip, y}, {tip - dir * 7, y - 5.5f}, {tip - dir * 7, y + 5.5f}});
        Sdf a = unite(shaft, head);
        // Growing the united shape gives one outline round the whole arrow; growing the parts
        // separately and filling them in turn would leave a dark seam at the neck. The white fill
        // must follow, covering all but the 1.1 rim.
        c.fill(grow(a, 1.1f), withAlpha(t.dark, 0.9f), b);
        c.fill(a, hex(0xFFFFFF), b);
    };
    arrow(cy - 5.5f, 1);
    arrow(cy + 5.5f, -1);
}

void ballPicture(Canvas& c, Look l) {
    // Only the width is read, so the canvas must be square, as the list below makes it. The 0.6
    // margin keeps the ball's edge off the border of the picture.
    float s = c.widthPt();
    drawBall(c, s / 2, s / 2, s / 2 - 0.6f, l);
}

void deathBall(Canvas& c) {
    float s = c.widthPt(), r = s / 2 - 0.6f;
    Box b{0, 0, s, s};
    c.fill(circle(s / 2, s / 2, r), hex(0x05040A), b);
    // The gradient's centre is up and left of the ball's, which makes the dark body look round and
    // lit from that side.
    c.fill(circle(s / 2, s / 2, r * 0.9f), radial(s * 0.38f, s * 0.32f, r * 1.6f, hex(0x5A5068), hex(0x0E0C14)), b);
    c.fill(circle(s / 2, s / 2, r * 1.0f), hex(0xFF2020, 0.0f), b);
    drawSkull(c, s / 2, s / 2 + r * 0.05f, r * 1.5f, hex(0xEDE7DA), hex(0xFF2A2A));
    // The highlight comes after the skull, so the skull appears to lie under the shine.
    c.fill(ellipse(s * 0.36f, s * 0.26f, r * 0.38f, r * 0.18f), hex(0xFFFFFF, 0.3f), b);
}

void redEye(Canvas& c) {
    float s = c.widthPt();
    Box b{0, 0, s, s};
    // The half-clear halo reaches the canvas edge; the core is drawn over it. On the 12 point
    // picture their radii are 6 and 3.36.
    c.fill(circle(s / 2, s / 2, s / 2), hex(0xFF2020, 0.5f), b, s * 0.2f);
    c.fill(circle(s / 2, s / 2, s * 0.28f), radial(s / 2, s / 2, s * 0.28f, hex(0xFFE0D0), hex(0xFF1A1A)), b);
}

void topBar(Canvas& c, Look l) {
    Tone t = tone(l);
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    // The corner radius is 0, so the colour runs to all four edges.
    c.fill(roundRect(0, 0, w, h, 0), vgrad3(0, h, t.light, t.base, t.dark), b);
    c.fill(roundRect(0, h * 0.14f, w, h * 0.2f, 0), hex(0xFFFFFF, 0.28f), b);
    c.fill(roundRect(0, h - 1.6f, w, 1.6f, 0), darken(t.dark, 0.35f), b);
    c.fill(roundRect(0, 0, w, 1.0f, 0), lighten(t.light, 0.4f), b);
    // A row of faint chevrons for texture.
    for (float x = 8; x < w; x += 24) {
        c.fill(polygon({{x, h * 0.45f},
                        {x + 6, h * 0.62f},
                        {x, h * 0.79f},
                        {x + 3, h * 0.79f},
                        {x + 9, h * 0.62f},
                        {x + 3, h * 0.45f}}),
               withAlpha(t.light, 0.22f), Box{x - 1, 0, x + 10, h});
    }
}

void sideBar(Canvas& c, Look l) {
    Tone t = tone(l);
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    // The tone runs from dark at the left to light at the right, where a thin dark line closes it,
    // so the picture is not symmetrical.
    c.fill(roundRect(0, 0, w, h, 0), hgrad(0, w, t.dark, t.light), b);
    c.fill(roundRect(w * 0.45f, 0, w * 0.3f, h, 0), hex(0xFFFFFF, 0.25f), b);
    c.fill(roundRect(w - 0.9f, 0, 0.9f, h, 0), darken(t.dark, 0.3f), b);
}

void topMenu(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    // The plate behind the HUD texts; it ends above the top border so the border's colour shows.
    float plateH = 78.f;
    // The box ends 6 below the plate, at 84, which leaves room for the dark backing whose lower
    // edge is at 82. The rest of the 120 high canvas stays clear.
    Box b{0, 0, w, plateH + 6};
    c.fill(roundRect(8, 4, w - 16, plateH, 14), hex(0x000000, 0.45f), b, 3.f);
    c.fill(roundRect(10, 0, w - 20, plateH, 12), vgrad(0, plateH, hex(0x28345E, 0.92f), hex(0x141A34, 0.92f)), b);
    // The outline starts at -2, so its top edge falls outside the canvas and the plate looks as if
    // it hangs from the screen's edge. Its bottom is at plateH - 0.7, just inside the plate.
    c.fill(outlineOf(roundRect(10.7f, -2, w - 21.4f, plateH + 1.3f, 11.5f), 0.7f), hex(0x8CA8FF, 0.55f), b);
    c.fill(roundRect(30, plateH - 3.5f, w - 60, 1.0f, 0.5f), hex(0x8CA8FF, 0.35f), b);
    (void)h;
}

void timeBonusFrame(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    // Each radius here is half the height of its own shape, which gives round ends: at h = 29 they
    // are 14, 12.7 and 13.7. When an inset changes, its radius must change by the same amount.
    c.fill(roundRect(0.5f, 0.5f, w - 1, h - 1, h / 2 - 0.5f), hex(0x0A0E20), b);
    c.fill(roundRect(1.8f, 1.8f, w - 3.6f, h - 3.6f, h / 2 - 1.8f), vgrad(0, h, hex(0x141A30), hex(0x2A3356)), b);
    c.fill(outlineOf(roundRect(0.8f, 0.8f, w - 1.6f, h - 1.6f, h / 2 - 0.8f), 0.5f), hex(0x7C8CC8, 0.8f), b);
}

void timeBonusBar(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    c.fill(roundRect(0, 0, w, h, h / 2), hgrad(0, w, hex(0xFF4A2A), hex(0x5CE65C)), b);
    // The colour is worked out from x: red to yellow over the left half, yellow to green over the
    // right. On the 123 wide bar, yellow is at 61.5, and x = 92.25 gives 0.5, halfway to green.
    // Both halves meet in the same yellow, so there is no visible step.
    c.fill(
        roundRect(0, 0, w, h, h / 2),
        [&](float x, float) {
            return x < w * 0.5f ? mix(hex(0xFF4A2A), hex(0xFFD22A), x / (w * 0.5f))
                                : mix(hex(0xFFD22A), hex(0x50E050), (x - w * 0.5f) / (w * 0.5f));
        },
        b);
    c.fill(roundRect(h * 0.35f, h * 0.12f, w - h * 0.7f, h * 0.32f, h * 0.16f), hex(0xFFFFFF, 0.45f), b);
    c.fill(roundRect(0, h * 0.72f, w, h * 0.28f, h * 0.14f), hex(0x000000, 0.12f), b);
}

void timeStroke(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    // Just outlines and marks are painted, so the middle stays clear. The dark line inside the
    // white one keeps the edge readable on bright colours.
    c.fill(outlineOf(roundRect(1.2f, 1.2f, w - 2.4f, h - 2.4f, h / 2 - 1.2f), 1.0f), hex(0xFFFFFF, 0.9f), b);
    c.fill(outlineOf(roundRect(2.6f, 2.6f, w - 5.2f, h - 5.2f, h / 2 - 2.6f), 0.4f), hex(0x000000, 0.35f), b);
    // Marks at the two- and three-star limits (60.83 and 30.89 points from the left of 122.8).
    for (float f : {30.89f / 122.8f, 60.83f / 122.8f})
        c.fill(roundRect(w * f - 0.4f, 1.5f, 0.8f, h - 3, 0.3f), hex(0xFFFFFF, 0.7f), b);
}

void starPicture(Canvas& c) {
    float s = c.widthPt();
    // The radius stops 2.5 short of the canvas edge, 27.5 on the 60 point picture, to leave room
    // for the star's border.
    drawStarShape(c, s / 2, s / 2, s / 2 - 2.5f, {hex(0xFFF6A8), hex(0xFFC414), hex(0xA86A00)}, 1.8f);
    c.fill(ellipse(s * 0.42f, s * 0.36f, s * 0.12f, s * 0.07f), hex(0xFFFFFF, 0.6f), Box{0, 0, s, s});
}

void arrowsSign(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    Tone t = tone(Look::Orange);
    // Built like the arrows on the control switch block but with its own sizes. The gradient is
    // tied to y, so both arrows are shaded alike wherever they stand.
    auto arrow = [&](float y, float dir) {
        float cx = w / 2;
        Sdf a = unite(roundRect(cx - 8, y - 2, 16, 4, 1.2f),
                      polygon({{cx + dir * 12.5f, y}, {cx + dir * 5, y - 6}, {cx + dir * 5, y + 6}}));
        c.fill(grow(a, 1.2f), t.dark, b);
        c.fill(a, vgrad(y - 6, y + 6, t.light, t.base), b);
    };
    arrow(h * 0.3f, 1);
    arrow(h * 0.7f, -1);
}

void redKeySign(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    // The key's size follows the canvas width, 37 on the 40 point picture, while the key on the
    // block has a fixed 40 and a slight tilt.
    drawKey(c, w / 2, h / 2, w - 3, tone(Look::Red));
}

void splitDash(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    // The radius is half the inner width, so the dash has round ends as long as the canvas is
    // taller than it is wide.
    c.fill(roundRect(0.5f, 0.5f, w - 1, h - 1, w / 2 - 0.5f), vgrad(0, h, hex(0xFFFFFF, 0.95f), hex(0xD8E4FF, 0.85f)),
           Box{0, 0, w, h});
}

void holdCircle(Canvas& c) {
    float s = c.widthPt();
    Box b{0, 0, s, s};
    c.fill(circle(s / 2, s / 2, s / 2 - 1), hex(0xFFFFFF, 0.18f), b);
    // Both rings are measured inward from the edge: at 60 points the disc has radius 29 and the
    // rings 27 and 19.
    c.fill(ring(s / 2, s / 2, s / 2 - 3, 2.2f), hex(0xFFFFFF, 0.95f), b);
    c.fill(ring(s / 2, s / 2, s / 2 - 11, 1.2f), hex(0xFFFFFF, 0.6f), b);
}

void fingerPicture(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b{0, 0, w, h};
    Rgba skin = hex(0xFFD7B5), shade = hex(0xD99C78), line = hex(0x6A3A22);
    // A pointing hand: index finger up, the fist below.
    Sdf finger = roundRect(w * 0.36f, h * 0.04f, w * 0.22f, h * 0.55f, w * 0.11f);
    Sdf fist = roundRect(w * 0.2f, h * 0.42f, w * 0.62f, h * 0.42f, w * 0.16f);
    Sdf thumb = rotated(roundRect(w * 0.08f, h * 0.48f, w * 0.3f, h * 0.13f, h * 0.065f), w * 0.25f, h * 0.55f, 0.5f);
    Sdf cuff = roundRect(w * 0.24f, h * 0.82f, w * 0.54f, h * 0.16f, 3);
    Sdf hand = unite(unite(finger, fist), thumb);
    // The outline is the whole silhouette grown by 1.6 and must come first, since the skin and
    // cuff then cover its inside.
    c.fill(grow(unite(hand, cuff), 1.6f), line, b);
    c.fill(hand, hgrad(w * 0.2f, w * 0.82f, skin, shade), b);
    // The cuff is painted after the hand because the fist ends at 0.84 of the height and the cuff
    // begins at 0.82; it has to hide that strip.
    c.fill(cuff, vgrad(h * 0.82f, h, hex(0x4A8CFF), hex(0x1F4EA8)), b);
    for (int i = 1; i < 3; ++i) {
        // This gives 0.58 and 0.655 of the width, or 46.4 and 52.4 at 80 points: the first line
        // continues the finger's right edge, the second splits the rest of the fist.
        float x = w * 0.58f + i * w * 0.075f - w * 0.075f;
        c.fill(roundRect(x, h * 0.47f, 1.0f, h * 0.16f, 0.5f), withAlpha(line, 0.6f), b);
    }
    c.fill(roundRect(w * 0.41f, h * 0.07f, w * 0.12f, h * 0.07f, h * 0.03f), hex(0xFFFFFF, 0.6f), b);  // nail
}

}  // namespace

// Appends one item per picture to out, keeping what is there: a name, a size in points and the
// function that draws it. Nothing is drawn here. The drawings read their size from the canvas, so
// the sizes given here set their proportions.
void addFieldArt(std::vector<ArtItem>& out) {
    using names::kBallFamily;
    using names::kBlockFamily;
    // Blocks in BlockKind order: one drawing for each name of the family, or the build stops.
    const std::function<void(Canvas&)> blocks[] = {
        [](Canvas& c) { switchBlock(c, Look::Blue); },
        [](Canvas& c) { switchBlock(c, Look::Green); },
        [](Canvas& c) { colourBlock(c, Look::Blue); },
        [](Canvas& c) { switchBlock(c, Look::Yellow); },
        [](Canvas& c) { switchBlock(c, Look::Purple); },
        [](Canvas& c) { deathBlock(c); },
        [](Canvas& c) { diamondBlock(c); },
        [](Canvas& c) { switchBlock(c, Look::Red); },
        [](Canvas& c) { colourBlock(c, Look::Green); },
        [](Canvas& c) { greyBlock(c); },
        [](Canvas& c) { keyBlock(c); },
        [](Canvas& c) { lockBlock(c, false); },
        [](Canvas& c) { colourBlock(c, Look::Purple); },
        [](Canvas& c) { controlSwitchBlock(c); },
        [](Canvas& c) { colourBlock(c, Look::Yellow); },
        [](Canvas& c) { lockBlock(c, true); },
    };
    // The check compares counts, not order. Names and drawings are matched by index, so two
    // swapped rows would still build and put the wrong picture under each name; the death block,
    // for instance, must stay at index 5.
    static_assert(std::size(blocks) == kBlockFamily.size(), "one drawing for each block kind's picture");
    for (size_t i = 0; i < kBlockFamily.size(); ++i)
        out.push_back({std::string(kBlockFamily[i]), kBlockW, kBlockH, blocks[i]});

    const Look balls[] = {Look::Blue,   Look::Green,  Look::Purple, Look::Red,
                          Look::Silver, Look::Yellow, Look::Fire,   Look::Diamond};
    static_assert(std::size(balls) == kBallFamily.size(), "one look for each ball picture");
    for (size_t i = 0; i < kBallFamily.size(); ++i) {
        Look l = balls[i];
        // The look is captured by value because the item outlives this turn of the loop.
        out.push_back({std::string(kBallFamily[i]), kBallSize, kBallSize, [l](Canvas& c) { ballPicture(c, l); }});
    }
    out.push_back({"death-ball", kBallSize, kBallSize, deathBall});
    out.push_back({"death-block", kBlockW, kBlockH, deathBlock});
    out.push_back({"red-eye", 12, 12, redEye});

    // These words become the ends of the bar names. The Diamond look goes by "baby" here, and
    // Fire, though a ball look, has no bars.
    const std::pair<const char*, Look> looks[] = {
        {"blue", Look::Blue},     {"green", Look::Green},   {"purple", Look::Purple}, {"red", Look::Red},
        {"silver", Look::Silver}, {"yellow", Look::Yellow}, {"baby", Look::Diamond}};
    for (auto [word, l] : looks) {
        // Before C++20 a lambda cannot capture a structured binding, so the look is copied to a
        // plain variable first.
        Look lk = l;
        out.push_back({std::string("top-bar-") + word, kTopBarW, kTopBarH, [lk](Canvas& c) { topBar(c, lk); }});
        out.push_back({std::string("side-bar-") + word, kSideBarW, kSideBarH, [lk](Canvas& c) { sideBar(c, lk); }});
    }
    out.push_back({"top-menu", 837, 120, topMenu});
    out.push_back({"time-bonus", 254, 29, timeBonusFrame});
    out.push_back({"time-bonus-1", 123, 11, timeBonusBar});
    out.push_back({"timestroke", 123, 15.5f, timeStroke});
    out.push_back({"star1", 60, 60, starPicture});
    out.push_back({"arrows2", 26, 31, arrowsSign});
    out.push_back({"red-key", 40, 17, redKeySign});
    out.push_back({"split", 10, 32, splitDash});
    out.push_back({"hold", 60, 60, holdCircle});
    out.push_back({"touch", 80, 107, fingerPicture});
}

}  // namespace assetgen
