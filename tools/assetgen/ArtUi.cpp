// Buttons, panels, boosters, counters and the little signs of the menus and dialogs.
#include "tools/assetgen/Art.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

Box whole(const Canvas& c) { return {0, 0, c.widthPt(), c.heightPt()}; }

// A menu plate: the game writes the label over it, so only a faint emblem sits behind.
void menuPlate(Canvas& c, Tone t, Icon emblem) {
    float w = c.widthPt(), h = c.heightPt();
    Style st{t.light, t.base, t.dark, 2.2f, 3.f, 0.4f, 1.5f, 0.35f};
    drawShape(c, roundRect(1.5f, 1, w - 3, h - 5, 14), Box{1.5f, 1, w - 1.5f, h - 4}, st);
    drawIcon(c, emblem, w * 0.5f, h * 0.46f, h * 0.62f, hex(0xFFFFFF, 0.16f));
    c.fill(outlineOf(roundRect(5, 4.5f, w - 10, h - 12, 11), 0.6f), hex(0xFFFFFF, 0.25f), whole(c));
}

// A square booster button: a tile with the booster's ball on it.
void boosterButton(Canvas& c, Tone t, Look ball) {
    float w = c.widthPt(), h = c.heightPt();
    Style st{t.light, t.base, t.dark, 2.2f, 3.f, 0.4f, 1.5f, 0.3f};
    drawShape(c, roundRect(2, 1, w - 4, h - 5, 14), Box{2, 1, w - 2, h - 4}, st);
    float cx = w / 2, cy = (h - 4) / 2 + 1;
    if (ball == Look::Blue) {
        // Multi Ball: four small balls.
        const Look looks[] = {Look::Blue, Look::Green, Look::Yellow, Look::Purple};
        for (int i = 0; i < 4; ++i) {
            // Starting at 45 degrees puts the balls on the corners of a square, about 8.5 points
            // from the centre each way. With a radius of 10.5 they overlap, so the drawing order
            // decides which one is in front.
            float a = kPi / 4 + i * kPi / 2;
            drawBall(c, cx + std::cos(a) * 12, cy + std::sin(a) * 12, 10.5f, looks[i]);
        }
    } else {
        if (ball == Look::Fire) c.fill(circle(cx, cy, 26), hex(0xFFB020, 0.45f), whole(c), 6);
        drawBall(c, cx, cy, 21, ball);
    }
}

// This is the same rounded rectangle as in boosterButton, registered at the same 77 by 81, so laid
// over a button it dims exactly the tile. Keep shape and size in step with the buttons.
void lockOverlay(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    c.fill(roundRect(2, 1, w - 4, h - 5, 14), hex(0x0A0C18, 0.72f), whole(c));
    c.fill(outlineOf(roundRect(2.5f, 1.5f, w - 5, h - 6, 13.5f), 1.f), hex(0xFFFFFF, 0.35f), whole(c));
    drawPadlock(c, w / 2, h / 2 - 2, 46, tone(Look::Yellow), tone(Look::Silver));
}

// Paints from back to front: rays, circular cut, glow, then flames or balls. Sizes hang on the
// shorter side through r, 40.7 for 130 by 113, so pictures of different heights keep their
// proportions. As in boosterButton, Look::Blue means four balls.
void boosterPicture(Canvas& c, Look l) {
    float w = c.widthPt(), h = c.heightPt();
    float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36f;
    Box b = whole(c);
    // Light rays behind the booster.
    for (int i = 0; i < 12; ++i) {
        // The rays start 30 degrees apart and are about 13 degrees wide, so the gaps are broader
        // than the rays. Their far corners lie w from the centre, beyond the circle cut next.
        float a0 = i * kPi / 6, a1 = a0 + kPi / 14;
        c.fill(polygon({{cx, cy},
                        {cx + std::cos(a0) * w, cy + std::sin(a0) * w},
                        {cx + std::cos(a1) * w, cy + std::sin(a1) * w}}),
               hex(0xFFFFFF, 0.10f), b);
    }
    // Has to follow the rays, which overrun the disc. The booster itself is drawn after the cut.
    c.mask(circle(cx, cy, std::min(w, h) / 2));
    c.fill(circle(cx, cy, r * 1.25f), withAlpha(tone(l).light, 0.35f), b, r * 0.3f);
    if (l == Look::Blue) {
        const Look looks[] = {Look::Blue, Look::Green, Look::Yellow, Look::Purple};
        for (int i = 0; i < 4; ++i) {
            float a = -kPi / 4 + i * kPi / 2;
            drawBall(c, cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f, r * 0.55f, looks[i]);
        }
    } else {
        if (l == Look::Fire) {
            // Flames trailing up behind the ball.
            for (int i = 0; i < 5; ++i) {
                float x = cx + (i - 2) * r * 0.32f;
                // Flames with an odd index reach 1.55 r and the others 1.3 r, which makes the top
                // jagged, and the tips lean away from the middle one. The bases end at cy within
                // 0.94 r of the centre, so the ball drawn afterwards hides them.
                c.fill(polygon({{x - r * 0.3f, cy},
                                {x + r * 0.1f * (i - 2), cy - r * (1.3f + 0.25f * (i % 2))},
                                {x + r * 0.3f, cy}}),
                       vgrad(cy - r * 1.5f, cy, hex(0xFFE060, 0.2f), hex(0xFF5A10, 0.95f)), b);
            }
        }
        drawBall(c, cx, cy, r, l);
    }
}

void diamondIcon(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    drawGem(c, w / 2, h / 2, w - 3, h - 3, tone(Look::Diamond));
}

void heartIcon(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    // The heart spans 0.97 of its size across and 0.89 down, its middle 0.055 below its centre.
    float size = std::min((w - 3) / 1.0f, (h - 3) / 0.93f);
    drawHeart(c, w / 2, h / 2 - 0.055f * size, size, tone(Look::Red));
}

// A counter plate: a dark capsule with a round socket for the sign on its left.
void counterPlate(Canvas& c, bool heart) {
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    float ph = h * 0.62f, py = (h - ph) / 2;
    c.fill(roundRect(20, py + 2.5f, w - 40, ph, ph / 2), hex(0x000000, 0.4f), b, 2);
    c.fill(roundRect(20, py, w - 40, ph, ph / 2), hex(0x0C1230, 0.9f), b);
    c.fill(roundRect(21.5f, py + 1.5f, w - 43, ph - 3, ph / 2 - 1.5f),
           vgrad(py, py + ph, hex(0x34407A, 0.95f), hex(0x1A2148, 0.95f)), b);
    c.fill(outlineOf(roundRect(21, py + 1, w - 42, ph - 2, ph / 2 - 1), 0.6f), hex(0x9FB4FF, 0.5f), b);
    float sr = h * 0.44f, sx = 4 + sr, sy = h / 2;
    Tone ring = heart ? tone(Look::Red) : tone(Look::Diamond);
    c.fill(circle(sx, sy + 2, sr), hex(0x000000, 0.35f), b, 1.5f);
    c.fill(circle(sx, sy, sr), ring.dark, b);
    c.fill(circle(sx, sy, sr - 2.2f), vgrad(sy - sr, sy + sr, hex(0x3A4684), hex(0x161C40)), b);
    if (!heart) drawGem(c, sx, sy, sr * 1.2f, sr * 1.0f, tone(Look::Diamond));
}

void plusButton(Canvas& c) {
    float s = c.widthPt();
    Box b = whole(c);
    Tone t = tone(Look::Green);
    float r = s / 2 - 2;
    c.fill(circle(s / 2, s / 2 + 1.5f, r), hex(0x000000, 0.35f), b, 1);
    c.fill(circle(s / 2, s / 2, r), t.dark, b);
    c.fill(circle(s / 2, s / 2, r - 2), vgrad(0, s, t.light, t.base), b);
    // The highlight is cut with a circle half a point smaller than the face, which keeps it off
    // the dark rim.
    c.fill(intersect(circle(s / 2, s / 2, r - 2.5f), ellipse(s / 2, s * 0.3f, r * 0.8f, r * 0.4f)),
           hex(0xFFFFFF, 0.35f), b);
    drawIcon(c, Icon::Plus, s / 2, s / 2, r * 1.1f, hex(0xFFFFFF));
}

void inset(Canvas& c) {
    // A dark see-through hollow: it sits on the orange box and on the blue booster panel alike.
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    c.fill(roundRect(1, 1, w - 2, h - 2, 16), hex(0x000000, 0.28f), b);
    c.fill(roundRect(2.5f, 3.5f, w - 5, h - 6, 14), vgrad(0, h, hex(0x000010, 0.35f), hex(0x000010, 0.12f)), b);
    // The rim catches the light towards the bottom; a gradient, not a step, so it stays clean stretched.
    c.fill(outlineOf(roundRect(1.5f, 1.5f, w - 3, h - 3, 15), 0.7f),
           vgrad(0, h, hex(0xFFFFFF, 0.f), hex(0xFFFFFF, 0.35f)), b);
}

// The larger middle star comes last because it overlaps the others: going by the radii at 188 by
// 100, the left one reaches x 67.6 and the middle one starts at 56.
void blackStars(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Tone empty{hex(0x4A4E66), hex(0x2A2D40), hex(0x0E1020)};
    drawStarShape(c, w * 0.2f, h * 0.6f, h * 0.3f, empty, 2.f);
    drawStarShape(c, w * 0.8f, h * 0.6f, h * 0.3f, empty, 2.f);
    drawStarShape(c, w * 0.5f, h * 0.42f, h * 0.38f, empty, 2.f);
}

void sunray(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt(), cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    Box b = whole(c);
    for (int i = 0; i < 16; ++i) {
        // Wedges start every 22.5 degrees and are half that wide, so rays and gaps are equal.
        float a0 = i * kPi / 8, a1 = a0 + kPi / 16;
        // The wedges run to 1.1 R while the colour has faded out by R, so their straight outer
        // edges do not show.
        c.fill(polygon({{cx, cy},
                        {cx + std::cos(a0) * R * 1.1f, cy + std::sin(a0) * R * 1.1f},
                        {cx + std::cos(a1) * R * 1.1f, cy + std::sin(a1) * R * 1.1f}}),
               radial(cx, cy, R, hex(0xFFF2A0, 0.75f), hex(0xFFD040, 0.0f)), b);
    }
    c.fill(circle(cx, cy, R * 0.45f), hex(0xFFF6C0, 0.5f), b, R * 0.3f);
}

void loadingRing(Canvas& c) {
    float s = c.widthPt(), cx = s / 2, r = s / 2 - 5;
    Box b = whole(c);
    for (int i = 0; i < 12; ++i) {
        float a = -kPi / 2 + i * kPi / 6;
        // Dividing by 11, not 12, lets the last dot reach full white: 0.15 for i = 0 and 1 for i =
        // 11. The dots brighten clockwise from the top, so the jump from bright to dim falls
        // there.
        float al = 0.15f + 0.85f * (i / 11.f);
        c.fill(circle(cx + std::cos(a) * r, cx + std::sin(a) * r, 4.2f), hex(0xFFFFFF, al), b);
    }
}

void loadingBar(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Box b = whole(c);
    c.fill(roundRect(0, 0, w, h, h / 2), vgrad(0, h, hex(0x9CF27A), hex(0x2FA83A)), b);
    // A stripe leans across one full height, so one starting left of -h could not reach the bar.
    // Each is 0.5 h wide with a step of 1.2 h, which is 27 points for a height of 22.5. Cutting
    // with the bar's shape trims the stripes at the round ends.
    for (float x = -h; x < w; x += h * 1.2f)
        c.fill(intersect(roundRect(0, 0, w, h, h / 2),
                         polygon({{x, h}, {x + h * 0.5f, h}, {x + h, 0}, {x + h * 0.5f, 0}})),
               hex(0xFFFFFF, 0.15f), b);
}

void loadingShine(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    c.fill(roundRect(h * 0.5f, 0, w - h, h, h / 2), vgrad(0, h, hex(0xFFFFFF, 0.55f), hex(0xFFFFFF, 0.05f)), whole(c));
}

void bigBox(Canvas& c) { panel(c, tone(Look::Orange), {hex(0xFFB84A), hex(0xF08A1E), hex(0xA04E08)}, 26, 12); }

void boostMenu(Canvas& c) {
    panel(c, {hex(0x6A8CFF), hex(0x3050C8), hex(0x16246A)}, {hex(0x2C3C88), hex(0x1A2458), hex(0x0A1030)}, 26, 11);
}

void shopPanel(Canvas& c) {
    // The same tones and measures as boostMenu; a change of look belongs in both.
    panel(c, {hex(0x6A8CFF), hex(0x3050C8), hex(0x16246A)}, {hex(0x2C3C88), hex(0x1A2458), hex(0x0A1030)}, 26, 11);
    Box b = whole(c);
    // The game writes the pack sizes at y 128 and 267 (columns centred near x 110, 260, 410) and puts
    // the buy buttons just under them (y 169 and 307): the packs' pictures sit above the sizes.
    const float colX[] = {110, 261, 412};
    const float gemY[] = {92, 238};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            int pack = row * 3 + col;  // 0..4 the five packs, 5 the free offer
            float cx = colX[col], cy = gemY[row];
            // The last place shows the video sign instead of gems and uses y 219 rather than its
            // row's 238. The continue keeps the pile code below from running for it.
            if (pack == 5) {
                c.fill(circle(cx, 219, 22), hex(0xFFFFFF, 0.12f), b, 6);
                drawIcon(c, Icon::Video, cx, 219, 32, hex(0xFFFFFF, 0.95f));
                continue;
            }
            // A pile that grows with the pack: back row first, then the front row.
            int gems = 1 + pack;
            float gs = 30 + pack * 2.f;
            c.fill(circle(cx, cy, 28 + pack * 4.f), hex(0x6FE6FF, 0.2f), b, 10);
            int back = gems / 2, front = gems - back;
            // Subtracting (back - 1) / 2.f centres the row: two gems stand half a step to each
            // side. Integer division would give 0 and push the pair to the right. The step of 0.8
            // gs is less than a gem's width, so neighbours overlap.
            for (int g = 0; g < back; ++g)
                drawGem(c, cx + (g - (back - 1) / 2.f) * gs * 0.8f, cy - gs * 0.32f, gs * 0.9f, gs * 0.74f,
                        tone(Look::Diamond));
            // Drawn second so that it stands before the back row. It is lowered only when there is
            // a back row; a lone gem stays at cy.
            for (int g = 0; g < front; ++g)
                drawGem(c, cx + (g - (front - 1) / 2.f) * gs * 0.8f, cy + (back ? gs * 0.18f : 0.f), gs, gs * 0.82f,
                        tone(Look::Diamond));
        }
    }
}

void oneBall(Canvas& c) {
    float s = c.widthPt();
    c.fill(circle(s / 2, s / 2, s * 0.38f), hex(0xFFFFFF, 0.25f), whole(c), s * 0.08f);
    drawBall(c, s / 2, s / 2, s * 0.36f, Look::Blue);
}

// The three balls overlap, and the upper one is drawn last to stand in front of both lower ones.
void threeBalls(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    c.fill(circle(w / 2, h / 2, h * 0.4f), hex(0xFFFFFF, 0.22f), whole(c), h * 0.08f);
    drawBall(c, w * 0.3f, h * 0.64f, h * 0.25f, Look::Blue);
    drawBall(c, w * 0.7f, h * 0.64f, h * 0.25f, Look::Blue);
    drawBall(c, w * 0.5f, h * 0.33f, h * 0.25f, Look::Blue);
}

void videoPlay(Canvas& c) {
    float s = c.widthPt();
    Box b = whole(c);
    c.fill(roundRect(1, 4, s - 2, s - 8, 6), hex(0xFFFFFF), b);
    c.fill(roundRect(2.5f, 5.5f, s - 5, s - 11, 5), vgrad(0, s, hex(0xFF6A5A), hex(0xD0261A)), b);
    drawIcon(c, Icon::Play, s / 2 + 1, s / 2, s * 0.42f, hex(0xFFFFFF));
}

void facebookSign(Canvas& c) {
    float s = c.widthPt();
    Box b = whole(c);
    c.fill(roundRect(1, 1, s - 2, s - 2, s * 0.18f), hex(0x2A4A9A), b);
    c.fill(roundRect(2.5f, 2.5f, s - 5, s - 5, s * 0.16f), vgrad(0, s, hex(0x5A7ED8), hex(0x3558B0)), b);
    TextStyle st;
    st.sizePt = s * 0.8f;
    st.shadow = hex(0x000000, 0.3f);
    st.shadowDy = 1.2f;
    drawText(c, "f", s * 0.56f, s * 0.56f, st);
}

void nextWorldArrow(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Tone t = tone(Look::Orange);
    // The points go round the outline, and the fourth, at 0.3 of the width, cuts the notch in the
    // back. The margins leave room for the 2 points the rim adds: at 39 wide the tip is at 35.9.
    Sdf a = polygon({{w * 0.12f, h * 0.06f}, {w * 0.92f, h * 0.5f}, {w * 0.12f, h * 0.94f}, {w * 0.3f, h * 0.5f}});
    c.fill(grow(a, 2), t.dark, whole(c));
    c.fill(a, vgrad(0, h, t.light, t.base), whole(c));
}

void closeButton(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Tone t = tone(Look::Red);
    // Five points of height are kept for the shadow below: 60 by 66 gives min(60, 61) / 2 - 1 =
    // 29, with the centre at y 30.
    float r = std::min(w, h - 5) / 2 - 1;
    float cx = w / 2, cy = r + 1;
    Box b = whole(c);
    c.fill(circle(cx, cy + 3, r), hex(0x000000, 0.35f), b, 1.5f);
    // Each smaller disc leaves a ring of the one beneath: 2.5 points of white, then 1.5 of dark
    // red, then the face.
    c.fill(circle(cx, cy, r), hex(0xFFFFFF), b);
    c.fill(circle(cx, cy, r - 2.5f), t.dark, b);
    c.fill(circle(cx, cy, r - 4), vgrad(cy - r, cy + r, t.light, t.base), b);
    c.fill(intersect(circle(cx, cy, r - 4.5f), ellipse(cx, cy - r * 0.5f, r * 0.75f, r * 0.4f)), hex(0xFFFFFF, 0.4f),
           b);
    // The faint black cross, one point lower, acts as a shadow and so comes before the white one.
    drawIcon(c, Icon::Close, cx, cy + 1, r * 1.0f, hex(0x000000, 0.25f));
    drawIcon(c, Icon::Close, cx, cy, r * 1.0f, hex(0xFFFFFF));
}

void backButton(Canvas& c) {
    float w = c.widthPt(), h = c.heightPt();
    Tone t = tone(Look::Orange);
    Style st{t.light, t.base, t.dark, 2.2f, 3.f, 0.4f, 1.5f, 0.35f};
    drawShape(c, roundRect(1.5f, 1, w - 3, h - 5, (h - 5) / 2), Box{1.5f, 1, w - 1.5f, h - 4}, st);
    drawIcon(c, Icon::Back, w / 2, (h - 4) / 2 + 1.5f, h * 0.5f, hex(0x000000, 0.25f));
    drawIcon(c, Icon::Back, w / 2, (h - 4) / 2, h * 0.5f, hex(0xFFFFFF));
}

}  // namespace

void addUiArt(std::vector<ArtItem>& out) {
    // The painters are stored in out and outlive these locals, so the lambdas copy the tones;
    // capturing by reference would leave them dangling.
    Tone green = tone(Look::Green), red = tone(Look::Red), blue = tone(Look::Blue), orange = tone(Look::Orange);
    Tone purple = tone(Look::Purple), yellow = tone(Look::Yellow);
    out.push_back({"greenbtn", 166, 58, [=](Canvas& c) { pillButton(c, green); }});
    out.push_back({"redbtn", 148, 52, [=](Canvas& c) { pillButton(c, red); }});
    out.push_back({"sharbtn", 148, 52, [=](Canvas& c) { pillButton(c, blue); }});
    out.push_back({"next-level", 80, 80, [=](Canvas& c) { roundButton(c, green, Icon::Next); }});
    out.push_back({"pausebtn", 65, 70, [=](Canvas& c) { roundButton(c, orange, Icon::Pause); }});
    out.push_back({"resumebtn", 93, 98, [=](Canvas& c) { roundButton(c, green, Icon::Resume); }});
    out.push_back({"homebtn", 93, 98, [=](Canvas& c) { roundButton(c, blue, Icon::Home); }});
    out.push_back({"restartbtn", 93, 98, [=](Canvas& c) { roundButton(c, orange, Icon::Restart); }});
    out.push_back({"close", 60, 66, closeButton});
    out.push_back({"currency-plus", 43, 43, plusButton});
    out.push_back({"back", 81, 55, backButton});
    out.push_back({"video-ad-play", 39, 39, videoPlay});
    out.push_back({"facebookimg", 60, 60, facebookSign});
    out.push_back({"next-world", 39, 74, nextWorldArrow});

    out.push_back({"play", 119, 84, [=](Canvas& c) { menuPlate(c, green, Icon::Play); }});
    out.push_back({"multiplayer", 140, 81, [=](Canvas& c) { menuPlate(c, blue, Icon::People); }});
    out.push_back({"achievements", 136, 79, [=](Canvas& c) { menuPlate(c, purple, Icon::Trophy); }});
    out.push_back({"highscore", 136, 79, [=](Canvas& c) { menuPlate(c, yellow, Icon::Podium); }});
    out.push_back({"store", 88, 100, [=](Canvas& c) { menuPlate(c, orange, Icon::Gear); }});
    out.push_back({"community", 128, 87, [=](Canvas& c) { menuPlate(c, red, Icon::Share); }});

    out.push_back({"orange-big-box", 479, 367, bigBox});
    out.push_back({"boostmenu", 347, 387, boostMenu});
    out.push_back({"In-app-purchase", 526, 402, shopPanel});
    out.push_back({"dent2", 212, 112, inset});
    out.push_back({"currency", 208, 76, [](Canvas& c) { counterPlate(c, false); }});
    out.push_back({"heart2", 208, 76, [](Canvas& c) { counterPlate(c, true); }});

    out.push_back({"steelballbtn", 77, 81, [=](Canvas& c) { boosterButton(c, blue, Look::Silver); }});
    // Look::Blue asks for the group of four balls here; green is the tile.
    out.push_back({"multiballbtn", 77, 81, [=](Canvas& c) { boosterButton(c, green, Look::Blue); }});
    out.push_back({"fireballbtn", 77, 81, [=](Canvas& c) { boosterButton(c, red, Look::Fire); }});
    out.push_back({"lockboost", 77, 81, lockOverlay});
    out.push_back({"steelballimg", 130, 131, [](Canvas& c) { boosterPicture(c, Look::Silver); }});
    out.push_back({"multiballimg", 130, 113, [](Canvas& c) { boosterPicture(c, Look::Blue); }});
    out.push_back({"fireballimg", 130, 126, [](Canvas& c) { boosterPicture(c, Look::Fire); }});

    out.push_back({"1ball", 95, 95, oneBall});
    out.push_back({"3balls", 126, 115, threeBalls});
    out.push_back({"diamond", 41, 34, diamondIcon});
    out.push_back({"heart", 44, 39, heartIcon});
    out.push_back({"black-stars", 188, 100, blackStars});
    out.push_back({"sunray", 243, 233, sunray});
    out.push_back({"ring", 69, 69, loadingRing});
    // One line across the middle: the result panel's big stars stand over the picture's top.
    out.push_back({"levelcompletetext", 246, 96, [](Canvas& c) {
                       const float w = c.widthPt(), h = c.heightPt();
                       TextStyle st;
                       st.face = Face::SansBold;
                       st.outline = hex(0x7A3A00);
                       st.outlinePt = 2.5f;
                       st.shadow = hex(0x000000, 0.45f);
                       st.shadowDy = 2.f;
                       // At a height of 96 this is about 22 points. The gradient below runs from y
                       // 36.5 to 59.5, roughly the band the letters fill, so they show its whole
                       // range.
                       st.sizePt = h * 0.23f;
                       st.fill = vgrad(h * 0.38f, h * 0.62f, hex(0xFFF6A0), hex(0xFFC21A));
                       drawText(c, "LEVEL COMPLETE!", w / 2, h * 0.5f, st);
                   }});
    out.push_back({"loading-1", 250, 22.5f, loadingBar});
    out.push_back({"loading", 250, 11.5f, loadingShine});
}

}  // namespace assetgen
