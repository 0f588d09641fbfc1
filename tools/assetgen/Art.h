#pragma once
// The game's pictures: one table entry per picture (name, size in points, how to draw it), the
// palette they share and the small motifs (gems, skulls, keys, icons) several pictures reuse.
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct ArtItem {
    std::string name;
    float w, h;  // points; drawn at 2 pixels per point
    std::function<void(Canvas&)> draw;
};

// ---- Sizes of the field's borders, chosen to fit the block grid -------------------------------
// Grid: 12 columns of 65.7 from x 6 (to 794.4), 12 rows of 31.6 from y 95.3 (to 474.5).
// Left bar stands at x 0, the right bar is mirrored with its right edge at x 801, the top bar at
// y 43.3 drawn 23 points taller than its picture, the bottom bar from y 474.05.
inline constexpr float kSideBarW = 6.f;    // left wall inner edge x 6, right wall inner edge 801 - 6 = 795
inline constexpr float kSideBarH = 420.f;  // from y 63 to below the stage's bottom
inline constexpr float kTopBarW = 800.f;
inline constexpr float kTopBarH = 29.f;  // shown 29 + 23 = 52 tall: bottom edge at 43.3 + 52 = 95.3
inline constexpr float kBlockW = 66.f;   // one cell is 65.7 x 31.6
inline constexpr float kBlockH = 32.f;
inline constexpr float kBallSize = 20.f;  // shown at 18.7 (ball), 15.7 (multi balls), 13.7 (lives)
inline constexpr float kStageW = 800.f;
inline constexpr float kStageH = 480.f;

// ---- Palette -----------------------------------------------------------------------------------
struct Tone {
    Rgba light, base, dark;
};
enum class Look { Blue, Green, Purple, Red, Silver, Yellow, Fire, Diamond, Orange, Grey, Night };
Tone tone(Look l);

// ---- Motifs ------------------------------------------------------------------------------------
void drawBall(Canvas& c, float cx, float cy, float r, Look look);
void drawGem(Canvas& c, float cx, float cy, float w, float h, Tone t);
void drawSkull(Canvas& c, float cx, float cy, float size, Rgba bone, Rgba eyes);
void drawKey(Canvas& c, float cx, float cy, float len, Tone t, float angle = 0);
void drawPadlock(Canvas& c, float cx, float cy, float size, Tone body, Tone shackle);
void drawStarShape(Canvas& c, float cx, float cy, float r, Tone t, float outlineW);
void drawHeart(Canvas& c, float cx, float cy, float size, Tone t);
void drawPlanet(Canvas& c, float cx, float cy, float r, Tone t, int seed, bool ringed = false);
void drawSparkle(Canvas& c, float cx, float cy, float r, Rgba col);

// Icons drawn in a colour, centred, sized by s (about the icon's height).
enum class Icon {
    Play,
    Pause,
    Home,
    Restart,
    Resume,
    Next,
    Close,
    Share,
    Back,
    Plus,
    Trophy,
    Podium,
    People,
    Gear,
    Video
};
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float s, Rgba col);

// A round glossy button filling the canvas width (with room for its shadow) and an icon on it.
void roundButton(Canvas& c, Tone t, Icon icon);
// A pill button filling the canvas.
void pillButton(Canvas& c, Tone t);
// A rounded panel with a frame filling the canvas.
void panel(Canvas& c, Tone frame, Tone body, float radius, float frameW);

// Tables of pictures.
void addFieldArt(std::vector<ArtItem>& out);
void addUiArt(std::vector<ArtItem>& out);
void addMenuArt(std::vector<ArtItem>& out);
void addBackdrops(std::vector<ArtItem>& out);  // the full-stage pictures, saved one file each

// A deterministic random source (same numbers on every machine).
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float uniform() { return (next() >> 8) * (1.f / 16777216.f); }
    float range(float a, float b) { return a + (b - a) * uniform(); }

private:
    uint32_t s_;
};

}  // namespace assetgen
