/*
 * Turns a configuration name into the XML text of a particle emitter, and a texture name into a
 * small white picture. A configuration request first has to pass known(); emitterFor() then picks
 * a builder and its colours, and particleConfig() writes the resulting Emitter out tag by tag. The
 * builders return plain values, and several start from another builder's result and overwrite a
 * few fields, so a change to trail() or burst() spreads to the recipes built on them. Pictures
 * take a separate path with names of their own, and nothing here checks that a configuration's
 * texture name is one that particlePicture() draws specially.
 */
#include "tools/assetgen/Particles.h"

#include "tools/assetgen/Art.h"

#include <cmath>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

// One emitter's settings. Coordinates are the stage's (y down): angle 90 points down, 270 up,
// a positive gravity y pulls down. Times in seconds, sizes in points, angles in degrees.
struct Emitter {
    // Each Var field is the spread, plus or minus, around the value it is named after. The
    // builders name only the fields they need and the rest keep the defaults given here, so
    // changing a default changes every recipe that leaves that field out.
    float srcVarX = 0, srcVarY = 0;
    float speed = 0, speedVar = 0;
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float gravX = 0, gravY = 0;
    float radialAcc = 0, radialAccVar = 0, tangAcc = 0, tangAccVar = 0;
    // The finish colour defaults to transparent, so a recipe that sets no finish still fades out.
    Rgba start{1, 1, 1, 1}, startVar{}, finish{1, 1, 1, 0}, finishVar{};
    int maxParticles = 50;
    float startSize = 10, startSizeVar = 0, finishSize = 2, finishSizeVar = 0;
    // Negative means the emitter runs until it is stopped; the burst and confetti recipes set a
    // short positive time instead.
    float duration = -1;
    // 0 is the gravity mode of the format, which uses speed, gravity and the accelerations. No
    // recipe changes it, so the radius fields below go out as zeros.
    int emitterType = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotPerSec = 0, rotPerSecVar = 0;
    int blendSrc = 770, blendDst = 1;  // source alpha, one: additive glow
    float rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
};

Rgba col(uint32_t rgb, float a = 1) { return hex(rgb, a); }

// Short-lived particles following the ball in its colour.
Emitter trail(uint32_t rgb, float size = 13.f) {
    // Both ends of life use the same rgb and only the alpha drops, so a particle fades without
    // changing hue. The sizes follow the argument: 13 gives a start of 13 plus or minus 2.6 and a
    // finish of 1.95.
    return {.srcVarX = 1.5f,
            .srcVarY = 1.5f,
            .speed = 8,
            .speedVar = 6,
            .life = 0.35f,
            .lifeVar = 0.12f,
            .angle = 0,
            .angleVar = 360,
            .start = col(rgb, 0.85f),
            .startVar = {0.05f, 0.05f, 0.05f, 0.1f},
            .finish = col(rgb, 0.f),
            .maxParticles = 60,
            .startSize = size,
            .startSizeVar = size * 0.2f,
            .finishSize = size * 0.15f};
}

// A quick fountain in the block's colour.
Emitter burst(uint32_t rgb, int count = 40) {
    // An angle of 270 plus or minus 180 covers the full circle; the fountain shape comes from
    // gravity. A particle sent straight up at 130 stops after 130 / 420, about 0.31 s, and falls
    // for the rest of its 0.55 s. Emission ends after 0.15 s, so the whole effect lasts under a
    // second.
    return {.srcVarX = 18,
            .srcVarY = 7,
            .speed = 130,
            .speedVar = 70,
            .life = 0.55f,
            .lifeVar = 0.2f,
            .angle = 270,
            .angleVar = 180,
            .gravY = 420,
            .start = col(rgb, 1.f),
            .startVar = {0.08f, 0.08f, 0.08f, 0},
            .finish = col(rgb, 0.f),
            .maxParticles = count,
            .startSize = 11,
            .startSizeVar = 4,
            .finishSize = 2,
            .duration = 0.15f};
}

Emitter ballBurst(uint32_t rgb) {
    Emitter e = burst(rgb, 50);
    e.srcVarX = e.srcVarY = 3;
    e.gravY = 0;
    e.angle = 0;
    e.angleVar = 360;
    e.speed = 110;
    e.radialAcc = -60;
    e.life = 0.6f;
    return e;
}

// Stars spread over an area of 840 by 520 points around the emitter. Unlike the other recipes the
// alpha rises over a particle's life, from 0 to about 0.9, while its size shrinks. The main
// variant has fewer, larger stars that also turn; the other has more and smaller ones that keep
// their rotation at 0.
Emitter starField(bool main) {
    return {.srcVarX = 420,
            .srcVarY = 260,
            .speed = main ? 6.f : 4.f,
            .speedVar = 4,
            .life = 5,
            .lifeVar = 2.5f,
            .angle = 0,
            .angleVar = 360,
            .start = col(0xFFFFFF, 0.0f),
            .startVar = {0.1f, 0.1f, 0, 0},
            .finish = col(main ? 0xD8E4FF : 0xFFFFFF, 0.9f),
            .finishVar = {0.1f, 0.1f, 0, 0.1f},
            .maxParticles = main ? 90 : 120,
            .startSize = main ? 8.f : 3.f,
            .startSizeVar = main ? 4.f : 1.5f,
            .finishSize = main ? 3.f : 1.f,
            .finishSizeVar = 1,
            .rotPerSec = 0,
            .rotEnd = main ? 180.f : 0.f,
            .rotEndVar = main ? 90.f : 0.f};
}

// The angle is the middle of a cone 160 degrees wide, so the left, middle and right variants
// overlap instead of leaving gaps. Each star turns between half a turn and one and a half turns
// over its life.
Emitter starBurst(float angle) {
    return {.speed = 170,
            .speedVar = 80,
            .life = 0.7f,
            .lifeVar = 0.25f,
            .angle = angle,
            .angleVar = 80,
            .gravY = 250,
            .start = col(0xFFE060, 1),
            .startVar = {0, 0.1f, 0.2f, 0},
            .finish = col(0xFF9A20, 0),
            .maxParticles = 45,
            .startSize = 18,
            .startSizeVar = 6,
            .finishSize = 4,
            .duration = 0.2f,
            .rotEnd = 360,
            .rotEndVar = 180};
}

// The first variant rains from a strip 520 points wide, starting slowly downwards; the second
// shoots up from a narrow source at 140 to 300 and gravity brings it back. The variance of 0.5 on
// each start channel gives paper of many colours from a single emitter. The 771 is one minus
// source alpha, which lets a piece cover what lies behind it.
Emitter confetti(bool first) {
    // ordinary alpha blending: confetti is solid paper
    return {.srcVarX = first ? 260.f : 40.f,
            .srcVarY = 10,
            .speed = first ? 60.f : 220.f,
            .speedVar = first ? 40.f : 80.f,
            .life = 1.8f,
            .lifeVar = 0.5f,
            .angle = first ? 90.f : 270.f,
            .angleVar = first ? 30.f : 40.f,
            .gravY = 300,
            .start = col(0xFF80C0, 1),
            .startVar = {0.5f, 0.5f, 0.5f, 0},
            .finish = col(0xFFFFFF, 0.2f),
            .finishVar = {0.3f, 0.3f, 0.3f, 0},
            .maxParticles = 80,
            .startSize = 12,
            .startSizeVar = 4,
            .finishSize = 8,
            .duration = 0.35f,
            .rotPerSec = 0,
            .blendDst = 771,
            .rotStartVar = 180,
            .rotEnd = 540,
            .rotEndVar = 360};
}

// The source is a thin line: 420 points tall for a side, 800 wide for the bottom. Side flames
// start out to the right and the negative gravity bends them upwards; bottom flames start upwards
// and gain speed.
Emitter fireEdge(bool side) {
    return {.srcVarX = side ? 3.f : 400.f,
            .srcVarY = side ? 210.f : 3.f,
            .speed = 45,
            .speedVar = 20,
            .life = 0.6f,
            .lifeVar = 0.25f,
            .angle = side ? 0.f : 270.f,
            .angleVar = 20,
            .gravY = side ? -40.f : -30.f,
            .start = col(0xFFC040, 0.9f),
            .startVar = {0, 0.1f, 0.1f, 0.1f},
            .finish = col(0xFF2A00, 0),
            .maxParticles = side ? 120 : 160,
            .startSize = 16,
            .startSizeVar = 6,
            .finishSize = 4};
}

// Tries the four colour tables, then the single names. No name occurs in two places, so the order
// of the tests does not matter. A new name has to be added both here and in known(), or
// particleConfig() returns an empty text before this is reached. The blue, green, yellow and
// purple values are repeated in all four tables and must be changed together to keep ball, trail
// and explosion matching.
Emitter emitterFor(const std::string& n) {
    static const std::map<std::string, uint32_t> trails = {{"bluetrailXML", 0x3A9CFF},   {"greentrailXML", 0x46E05A},
                                                           {"yellowtrailXML", 0xFFD42A}, {"purpletrailXML", 0xB060FF},
                                                           {"redtrailXML", 0xFF4040},    {"silvertrailXML", 0xDDE6F0},
                                                           {"diamondtrailXML", 0x8AF4FF}};
    static const std::map<std::string, uint32_t> smallTrails = {{"smallbluetrailXML", 0x3A9CFF},
                                                                {"smallgreentrailXML", 0x46E05A},
                                                                {"smallyellowtrailXML", 0xFFD42A},
                                                                {"smallpurpletrailXML", 0xB060FF}};
    static const std::map<std::string, uint32_t> bursts = {
        {"BlueExplosionXML", 0x3A9CFF},   {"GreenExplosionXML", 0x46E05A}, {"YellowExplosionXML", 0xFFD42A},
        {"PurpleExplosionXML", 0xB060FF}, {"RedExplosionXML", 0xFF4040},   {"DiamondExplosionXML", 0x8AF4FF}};
    static const std::map<std::string, uint32_t> ballBursts = {{"blueballexplosionXML", 0x3A9CFF},
                                                               {"greenballexplosionXML", 0x46E05A},
                                                               {"yellowballexplosionXML", 0xFFD42A},
                                                               {"purpleballexplosionXML", 0xB060FF},
                                                               {"redballexplosionXML", 0xFF4040}};
    if (auto it = trails.find(n); it != trails.end()) return trail(it->second);
    // The same trail at 10 points instead of 13; its size variance and finish size shrink with it,
    // to 2 and 1.5.
    if (auto it = smallTrails.find(n); it != smallTrails.end()) return trail(it->second, 10.f);
    if (auto it = bursts.find(n); it != bursts.end()) return burst(it->second);
    if (auto it = ballBursts.find(n); it != ballBursts.end()) return ballBurst(it->second);
    if (n == "starsXML") return starField(false);
    if (n == "starsmainXML") return starField(true);
    if (n == "ParticleXML") {
        // Only the finish is replaced, so particles start pale blue and drift towards violet as
        // they fade.
        Emitter e = trail(0x9FD0FF, 16);
        e.life = 0.5f;
        e.maxParticles = 80;
        e.finish = col(0xC070FF, 0);
        return e;
    }
    if (n == "con1XML") return confetti(true);
    if (n == "con2XML") return confetti(false);
    // With y pointing down, 225 leans up and to the left, 270 is straight up and 315 leans up and
    // to the right.
    if (n == "leftstarexplosionXML") return starBurst(225);
    if (n == "middlestarexplosionXML") return starBurst(270);
    if (n == "rightstarexplosionXML") return starBurst(315);
    if (n == "bottomparticleXML") return fireEdge(false);
    if (n == "sideparticleXML") return fireEdge(true);
    if (n == "fireballXML") {
        // Negative gravity makes the sparks rise off the ball's path, and the finish shifts them
        // from orange to red.
        Emitter e = trail(0xFF9A20, 16);
        e.finish = col(0xFF2000, 0);
        e.gravY = -60;
        e.life = 0.45f;
        e.maxParticles = 80;
        return e;
    }
    if (n == "deathtrailXML") {
        // Additive blending can only brighten, so colours this dark would hardly show with the
        // default blend; with 771 they darken what is behind them.
        Emitter e = trail(0x401018, 13);
        e.start = col(0x602030, 0.8f);
        e.finish = col(0x100008, 0);
        e.blendDst = 771;  // dark smoke, not a glow
        return e;
    }
    if (n == "GreyHitXML") {
        // A smaller and shorter burst for a hit that does not destroy anything in itself: 14
        // particles emitted over 0.08 s. The size variance of 4 stays from burst(), so sizes run
        // from 3 to 11.
        Emitter e = burst(0xB0B8C0, 14);
        e.duration = 0.08f;
        e.speed = 90;
        e.life = 0.35f;
        e.startSize = 7;
        return e;
    }
    if (n == "BlackExplosionXML") {
        // Keeps the additive blend of burst(), so going from bright red to nearly black also dims
        // the particle out.
        Emitter e = burst(0x501020, 45);
        e.start = col(0xFF3030, 1);
        e.finish = col(0x200008, 0);
        return e;
    }
    if (n == "multiballExplosionXML") {
        // A wide start variance mixes the colours of the puff; all of them still fade towards the
        // same light blue.
        Emitter e = ballBurst(0x80C0FF);
        e.startVar = {0.5f, 0.5f, 0.5f, 0};
        e.maxParticles = 60;
        return e;
    }
    // Each name in known() has a branch above, so this plain white, motionless default appears
    // only if a name is added there without a recipe here.
    return {};
}

void vec(std::ostringstream& o, const char* tag, float x, float y) {
    o << "  <" << tag << " x=\"" << x << "\" y=\"" << y << "\"/>\n";
}
void val(std::ostringstream& o, const char* tag, float v) { o << "  <" << tag << " value=\"" << v << "\"/>\n"; }
void colour(std::ostringstream& o, const char* tag, Rgba c) {
    o << "  <" << tag << " red=\"" << c.r << "\" green=\"" << c.g << "\" blue=\"" << c.b << "\" alpha=\"" << c.a
      << "\"/>\n";
}

// Declared ahead because particleConfig() calls it before its definition. Both unnamed namespaces
// in this source are the same one, so the later definition matches this declaration.
bool known(const std::string& n);

}  // namespace

// The name is checked first because emitterFor() always returns some Emitter and cannot report an
// unknown name itself. The texture name is passed without its extension, which is added here.
std::string particleConfig(const std::string& configName, const std::string& textureName) {
    if (!known(configName)) return {};
    Emitter e = emitterFor(configName);
    std::ostringstream o;
    // Six significant digits hide the float's rounding tail: 0.35f prints as 0.35.
    o.precision(6);
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    o << "<!-- " << configName
      << ": stage coordinates, y down (angle 90 = down, 270 = up; gravity y > 0 pulls down); "
         "seconds, points, degrees. -->\n";
    o << "<particleEmitterConfig>\n";
    o << "  <texture name=\"" << textureName << ".png\"/>\n";
    // Recipes hold no position, only a spread, so the source is written as the origin.
    vec(o, "sourcePosition", 0, 0);
    vec(o, "sourcePositionVariance", e.srcVarX, e.srcVarY);
    val(o, "speed", e.speed);
    val(o, "speedVariance", e.speedVar);
    val(o, "particleLifeSpan", e.life);
    // XML tags are case-sensitive and this one is spelled Lifespan, unlike LifeSpan in the line
    // above; keep both as they are.
    val(o, "particleLifespanVariance", e.lifeVar);
    val(o, "angle", e.angle);
    val(o, "angleVariance", e.angleVar);
    vec(o, "gravity", e.gravX, e.gravY);
    val(o, "radialAcceleration", e.radialAcc);
    val(o, "radialAccelVariance", e.radialAccVar);
    val(o, "tangentialAcceleration", e.tangAcc);
    val(o, "tangentialAccelVariance", e.tangAccVar);
    colour(o, "startColor", e.start);
    colour(o, "startColorVariance", e.startVar);
    colour(o, "finishColor", e.finish);
    colour(o, "finishColorVariance", e.finishVar);
    // The whole-number fields go through the float writer too; at this precision values below a
    // million print without a point or exponent, so 60 stays 60.
    val(o, "maxParticles", static_cast<float>(e.maxParticles));
    val(o, "startParticleSize", e.startSize);
    val(o, "startParticleSizeVariance", e.startSizeVar);
    val(o, "finishParticleSize", e.finishSize);
    val(o, "finishParticleSizeVariance", e.finishSizeVar);
    // The same value again under a capital F, so a reader that looks for either spelling finds it.
    // Keep the two lines equal.
    val(o, "FinishParticleSizeVariance", e.finishSizeVar);
    val(o, "duration", e.duration);
    val(o, "emitterType", static_cast<float>(e.emitterType));
    val(o, "maxRadius", e.maxRadius);
    val(o, "maxRadiusVariance", e.maxRadiusVar);
    val(o, "minRadius", e.minRadius);
    val(o, "minRadiusVariance", 0);
    val(o, "rotatePerSecond", e.rotPerSec);
    val(o, "rotatePerSecondVariance", e.rotPerSecVar);
    val(o, "blendFuncSource", static_cast<float>(e.blendSrc));
    val(o, "blendFuncDestination", static_cast<float>(e.blendDst));
    val(o, "rotationStart", e.rotStart);
    val(o, "rotationStartVariance", e.rotStartVar);
    val(o, "rotationEnd", e.rotEnd);
    val(o, "rotationEndVariance", e.rotEndVar);
    o << "</particleEmitterConfig>\n";
    return o.str();
}

namespace {
// An exact, case-sensitive match: BlueExplosionXML is listed with a capital, blueballexplosionXML
// without.
bool known(const std::string& n) {
    static const char* all[] = {"starsXML",
                                "starsmainXML",
                                "ParticleXML",
                                "con1XML",
                                "con2XML",
                                "leftstarexplosionXML",
                                "middlestarexplosionXML",
                                "rightstarexplosionXML",
                                "bottomparticleXML",
                                "sideparticleXML",
                                "bluetrailXML",
                                "greentrailXML",
                                "yellowtrailXML",
                                "purpletrailXML",
                                "redtrailXML",
                                "silvertrailXML",
                                "fireballXML",
                                "diamondtrailXML",
                                "smallbluetrailXML",
                                "smallgreentrailXML",
                                "smallyellowtrailXML",
                                "smallpurpletrailXML",
                                "deathtrailXML",
                                "GreyHitXML",
                                "BlueExplosionXML",
                                "GreenExplosionXML",
                                "YellowExplosionXML",
                                "PurpleExplosionXML",
                                "RedExplosionXML",
                                "DiamondExplosionXML",
                                "BlackExplosionXML",
                                "multiballExplosionXML",
                                "blueballexplosionXML",
                                "greenballexplosionXML",
                                "yellowballexplosionXML",
                                "purpleballexplosionXML",
                                "redballexplosionXML"};
    for (const char* a : all)
        if (n == a) return true;
    return false;
}
}  // namespace

// Shapes are given in points and the canvas carries the scale, so the coordinates below serve
// every scale. Unlike particleConfig(), an unknown name is not refused here but gets the soft glow
// of the last branch.
Canvas particlePicture(const std::string& n, int scale) {
    Canvas c(32, 32, static_cast<float>(scale));  // 32 points a side
    Box b{0, 0, 32, 32};
    Rgba white = hex(0xFFFFFF);
    if (n == "starsTexture") {
        // The halo goes first so the core lands on top. Its gradient reaches alpha 0 at the
        // circle's own radius, which leaves no visible rim.
        c.fill(circle(16, 16, 15), radial(16, 16, 15, hex(0xFFFFFF, 0.9f), hex(0xFFFFFF, 0)), b);
        c.fill(circle(16, 16, 4), white, b, 1.5f);
    } else if (n == "starsmainTexture" || n == "DiamondTexture") {
        c.fill(circle(16, 16, 12), radial(16, 16, 12, hex(0xFFFFFF, 0.55f), hex(0xFFFFFF, 0)), b);
        drawSparkle(c, 16, 16, 15, white);
        // A solid rhombus 14 points wide and 18 tall over the sparkle, centred on (16, 16).
        if (n == "DiamondTexture") c.fill(polygon({{16, 7}, {23, 16}, {16, 25}, {9, 16}}), white, b);
    } else if (n == "con1Texture") {
        // The strip spans 6 to 26 across and 12 to 20 down, so its middle is the picture's middle
        // and it spins in place.
        c.fill(roundRect(6, 12, 20, 8, 1.5f), white, b);
    } else if (n == "con2Texture") {
        c.fill(star(16, 16.5f, 13, 6), white, b);
    } else if (n == "leftstarexplosionTexture" || n == "middlestarexplosionTexture" ||
               n == "rightstarexplosionTexture") {
        // All three names give the same picture; the bursts differ only in the direction set by
        // their configurations.
        c.fill(circle(16, 16, 15), radial(16, 16, 15, hex(0xFFFFFF, 0.45f), hex(0xFFFFFF, 0)), b);
        c.fill(star(16, 16.8f, 12, 5.5f), white, b);
    } else {
        // ParticleTexture and ParticleTexture2: a soft round glow with a bright core.
        c.fill(circle(16, 16, 16), radial(16, 16, 16, hex(0xFFFFFF, 1.f), hex(0xFFFFFF, 0)), b);
        c.fill(circle(16, 16, 6), hex(0xFFFFFF, 0.8f), b, 3);
    }
    return c;
}

}  // namespace assetgen
