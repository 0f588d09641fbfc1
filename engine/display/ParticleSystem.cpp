/*
 * Loads emitter settings from XML, then creates, moves and draws particles with them. parse sets
 * ok only after its checks have passed, and a system whose configuration is not ok refuses to
 * start. start, stop and clear end in updateClock, which keeps the frame handler on the loop while
 * there is work. The handler feeds a fixed step to advanceTime, which moves the old particles,
 * emits new ones and sends Complete when the work runs out.
 */
#include "engine/display/ParticleSystem.h"
#include "engine/runtime/AssetFile.h"

#include <pugixml.hpp>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/display/RenderContext.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"

namespace eng {

namespace {
std::uint64_t g_seedBase = ParticleSystem::kDefaultSeedBase;
std::uint64_t g_systemsMade = 0;

constexpr double kDeg = std::numbers::pi / 180.0;

// Looks a child element up by name, ignoring case (the format's writers differ in case,
// e.g. "FinishParticleSizeVariance", "particleLifespanVariance").
pugi::xml_node childNoCase(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && strcasecmp(c.name(), name) == 0) return c;
    return {};
}

class Reader {
public:
    Reader(const pugi::xml_node& root, const std::string& source) : root_(root), source_(source) {}
    // A number attribute of a child element; missing keeps the default, non-numbers are errors.
    void num(const char* element, const char* attr, double& out) {
        const pugi::xml_node n = childNoCase(root_, element);
        if (!n) return;
        const pugi::xml_attribute a = n.attribute(attr);
        // True only when the attribute is absent; an empty value goes on to strtod and is
        // reported.
        if (a.empty()) return;
        const char* s = a.value();
        char* end = nullptr;
        const double v = std::strtod(s, &end);
        if (end == s || !std::isfinite(v)) {
            log::error("particle configuration {}: <{} {}=\"{}\"> is not a number", source_, element, attr, s);
            // Reading goes on after a bad value so that one pass logs them all; parse rejects the
            // configuration afterwards.
            bad = true;
            return;
        }
        out = v;
    }
    void value(const char* element, double& out) { num(element, "value", out); }
    void color(const char* element, ParticleColor& c) {
        num(element, "red", c.r);
        num(element, "green", c.g);
        num(element, "blue", c.b);
        num(element, "alpha", c.a);
    }
    bool has(const char* element) const { return static_cast<bool>(childNoCase(root_, element)); }
    bool bad = false;

private:
    pugi::xml_node root_;
    const std::string& source_;
};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

ParticleConfig ParticleConfig::parse(const std::string& xml, const std::string& sourceName) {
    ParticleConfig c;
    c.sourceName = sourceName;
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        log::error("particle configuration {}: not readable XML ({} at byte {}); the emitter emits nothing", sourceName,
                   res.description(), static_cast<long long>(res.offset));
        return c;
    }
    const pugi::xml_node root = doc.child("particleEmitterConfig");
    if (!root) {
        log::error("particle configuration {}: no <particleEmitterConfig> root; the emitter emits nothing", sourceName);
        return c;
    }
    Reader r(root, sourceName);
    if (!r.has("maxParticles") || !r.has("particleLifeSpan")) {
        log::error(
            "particle configuration {}: <maxParticles> or <particleLifeSpan> missing; the emitter emits "
            "nothing",
            sourceName);
        return c;
    }
    // Read as doubles because the reader fills doubles; the casts to int come last, so an
    // emitterType of 0.5 is refused and not cut down to 0.
    double type = 0, maxP = 0, bs = 770, bd = 771;
    r.value("emitterType", type);
    r.num("sourcePositionVariance", "x", c.sourceVarianceX);
    r.num("sourcePositionVariance", "y", c.sourceVarianceY);
    r.value("particleLifeSpan", c.lifespan);
    r.value("particleLifespanVariance", c.lifespanVariance);
    r.value("startParticleSize", c.startSize);
    r.value("startParticleSizeVariance", c.startSizeVariance);
    r.value("finishParticleSize", c.endSize);
    r.value("finishParticleSizeVariance", c.endSizeVariance);
    r.value("angle", c.emitAngle);
    r.value("angleVariance", c.emitAngleVariance);
    r.value("rotationStart", c.startRotation);
    r.value("rotationStartVariance", c.startRotationVariance);
    r.value("rotationEnd", c.endRotation);
    r.value("rotationEndVariance", c.endRotationVariance);
    r.value("speed", c.speed);
    r.value("speedVariance", c.speedVariance);
    r.num("gravity", "x", c.gravityX);
    r.num("gravity", "y", c.gravityY);
    r.value("radialAcceleration", c.radialAcceleration);
    r.value("radialAccelVariance", c.radialAccelerationVariance);
    r.value("tangentialAcceleration", c.tangentialAcceleration);
    r.value("tangentialAccelVariance", c.tangentialAccelerationVariance);
    r.value("maxRadius", c.maxRadius);
    r.value("maxRadiusVariance", c.maxRadiusVariance);
    r.value("minRadius", c.minRadius);
    r.value("minRadiusVariance", c.minRadiusVariance);
    r.value("rotatePerSecond", c.rotatePerSecond);
    r.value("rotatePerSecondVariance", c.rotatePerSecondVariance);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    r.color("finishColor", c.endColor);
    r.color("finishColorVariance", c.endColorVariance);
    r.value("maxParticles", maxP);
    r.value("duration", c.duration);
    r.value("blendFuncSource", bs);
    r.value("blendFuncDestination", bd);
    if (r.bad) {
        log::error("particle configuration {}: the emitter emits nothing", sourceName);
        return c;
    }
    if (type != 0 && type != 1) {
        log::error("particle configuration {}: unknown emitterType {}; the emitter emits nothing", sourceName, type);
        return c;
    }
    if (maxP < 1) {
        log::error("particle configuration {}: maxParticles {} allows no particle; the emitter emits nothing",
                   sourceName, maxP);
        return c;
    }
    if (maxP > ParticleSystem::kMaxParticles) {
        log::warn("particle configuration {}: maxParticles {} limited to {}", sourceName, maxP,
                  ParticleSystem::kMaxParticles);
        maxP = ParticleSystem::kMaxParticles;
    }
    c.emitterType = static_cast<int>(type);
    c.maxParticles = static_cast<int>(maxP);
    // The emission rate divides by this value: 100 particles with a lifespan of 0 count as 0.01 s,
    // giving 10000 per second and not infinity.
    c.lifespan = std::max(0.01, c.lifespan);
    c.blendSource = static_cast<int>(bs);
    c.blendDestination = static_cast<int>(bd);
    c.ok = true;
    return c;
}

ParticleConfig ParticleConfig::load(const std::string& path) {
    std::string text, error;
    if (!readAssetFile(path, text, error)) {
        log::error("particle configuration {}: {}; the emitter emits nothing", path, error);
        ParticleConfig c;
        c.sourceName = path;
        return c;
    }
    return parse(text, path);
}

void ParticleSystem::setSeedBase(std::uint64_t base) {
    g_seedBase = base;
    g_systemsMade = 0;
}

// The seed is the base plus the running count, passed once through the generator: with base 100,
// the third system since setSeedBase starts from 102. Unless the configuration is ok, capacity and
// rate stay 0.
ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture)
    : config_(std::move(config)),
      texture_(texture ? std::move(texture) : Texture::placeholder()),
      random_(Random(g_seedBase + g_systemsMade++).next()) {
    if (config_.ok) {
        capacity_ = config_.maxParticles;
        emissionRate_ = config_.maxParticles / config_.lifespan;
        particles_.reserve(static_cast<std::size_t>(std::min(capacity_, 1024)));
    }
}

ParticleSystem::~ParticleSystem() {
    // clockLoop_ is only compared as an address, since the loop it points to may be gone. The
    // handler is removed only from that same loop.
    if (clockLoop_ != nullptr && Loop::exists() && &Loop::current() == clockLoop_)
        Loop::current().removeFrameHandler(this, &ParticleSystem::frame);
}

void ParticleSystem::start(double duration) {
    if (!config_.ok) return;
    // Written this way round so that NaN is refused along with zero and negative durations.
    if (!(duration > 0)) return;
    // A fresh start drops the emission time left from the last run; a restart while running keeps
    // it, so the spacing of the particles is not disturbed.
    if (!running()) frameTime_ = 0;
    emissionTime_ = duration;
    updateClock();
}

// Particles left alive count as work, so the clock stays on until they are gone. With clearing,
// the handler comes off here and no Complete is sent.
void ParticleSystem::stop(bool clearParticles) {
    emissionTime_ = 0;
    if (clearParticles) particles_.clear();
    updateClock();
}

void ParticleSystem::clear() {
    particles_.clear();
    updateClock();
}

void ParticleSystem::frame() { advanceTime(kFrameSeconds); }

void ParticleSystem::updateClock() {
    const bool work = running() || !particles_.empty();
    if (!Loop::exists()) return;
    Loop& loop = Loop::current();
    if (work) {
        if (clockLoop_ != &loop || !loop.hasFrameHandler(this, &ParticleSystem::frame)) {
            loop.addFrameHandler(this, &ParticleSystem::frame);
            clockLoop_ = &loop;
        }
    } else if (clockLoop_ == &loop) {
        loop.removeFrameHandler(this, &ParticleSystem::frame);
        clockLoop_ = nullptr;
    }
}

// Fills p from the configuration, or returns false when the varied lifespan is not above 0:
// lifespan 1 with variance 2 and a draw of -0.75 gives -0.5. The draws come in a fixed order, the
// same for both emitter types; adding, moving or skipping one changes the particles that follow
// for the same seed.
bool ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = config_;
    Random& r = random_;
    const double life = c.lifespan + c.lifespanVariance * r.signedUnit();
    if (!(life > 0)) return false;
    p = Particle{};
    p.totalTime = life;
    p.x = emitterX_ + c.sourceVarianceX * r.signedUnit();
    p.y = emitterY_ + c.sourceVarianceY * r.signedUnit();
    // The emitter point and not the varied birth position: gravity particles measure their outward
    // direction from here.
    p.startX = emitterX_;
    p.startY = emitterY_;
    const double angle = (c.emitAngle + c.emitAngleVariance * r.signedUnit()) * kDeg;
    const double speed = c.speed + c.speedVariance * r.signedUnit();
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    const double startRadius = c.maxRadius + c.maxRadiusVariance * r.signedUnit();
    const double endRadius = c.minRadius + c.minRadiusVariance * r.signedUnit();
    p.emitRadius = startRadius;
    p.emitRadiusDelta = (endRadius - startRadius) / life;
    p.emitRotation = angle;
    p.emitRotationDelta = (c.rotatePerSecond + c.rotatePerSecondVariance * r.signedUnit()) * kDeg;
    p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * r.signedUnit();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * r.signedUnit();
    const double startSize = std::max(0.1, c.startSize + c.startSizeVariance * r.signedUnit());
    const double endSize = std::max(0.1, c.endSize + c.endSizeVariance * r.signedUnit());
    double texW = texture_->width();
    if (!(texW > 0)) texW = 1;
    // Sizes are widths in points, scale is relative to the texture: on a texture 32 wide, sizes 16
    // to 8 over 2 s give scale 0.5 and a delta of -0.125 per second.
    p.scale = startSize / texW;
    p.scaleDelta = (endSize - startSize) / life / texW;
    // Results may leave 0..1 and are kept so; clamping waits until drawing, so the change over the
    // life stays linear.
    auto vary = [&r](const ParticleColor& base, const ParticleColor& var) {
        ParticleColor o;
        o.r = base.r + var.r * r.signedUnit();
        o.g = base.g + var.g * r.signedUnit();
        o.b = base.b + var.b * r.signedUnit();
        o.a = base.a + var.a * r.signedUnit();
        return o;
    };
    const ParticleColor c0 = vary(c.startColor, c.startColorVariance);
    const ParticleColor c1 = vary(c.endColor, c.endColorVariance);
    p.color = c0;
    p.colorDelta = {(c1.r - c0.r) / life, (c1.g - c0.g) / life, (c1.b - c0.b) / life, (c1.a - c0.a) / life};
    const double rot0 = (c.startRotation + c.startRotationVariance * r.signedUnit()) * kDeg;
    const double rot1 = (c.endRotation + c.endRotationVariance * r.signedUnit()) * kDeg;
    p.rotation = rot0;
    p.rotationDelta = (rot1 - rot0) / life;
    return true;
}

void ParticleSystem::advanceParticle(Particle& p, double dt) const {
    const double rest = p.totalTime - p.currentTime;
    // Cuts the last step to the life that is left, so size, colour and rotation do not overshoot
    // their end values: with 0.01 s left, a 1/30 s step moves the particle by 0.01 s.
    dt = std::min(dt, rest);
    p.currentTime += dt;
    if (config_.emitterType == 1) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Uses the emitter's present position, so moving the emitter carries radial particles
        // along. The minus signs put rotation 0 on the left: radius 50 gives x = emitterX_ - 50.
        p.x = emitterX_ - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        const double dx = p.x - p.startX, dy = p.y - p.startY;
        // A particle sitting on its start point has no direction; the lower limit avoids 0/0 and
        // leaves ux and uy at 0.
        const double dist = std::max(0.01, std::sqrt(dx * dx + dy * dy));
        const double ux = dx / dist, uy = dy / dist;
        // The radial part pushes along (ux, uy), the tangential part along (-uy, ux), a quarter
        // turn from it. For an offset of (3, 4) the direction is (0.6, 0.8), so radial 10 adds (6,
        // 8) and tangential 10 adds (-8, 6).
        const double ax = config_.gravityX + ux * p.radialAccel - uy * p.tangentialAccel;
        const double ay = config_.gravityY + uy * p.radialAccel + ux * p.tangentialAccel;
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.scale += p.scaleDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (!(seconds > 0)) return;
    const bool hadWork = running() || !particles_.empty();
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        // A particle is removed in the step after its life runs out, so its final state can still
        // be drawn.
        if (p.currentTime < p.totalTime) {
            advanceParticle(p, seconds);
            ++i;
        } else {
            // The last particle fills the gap and i stays put, so the moved one is still handled
            // in this pass. The order of the vector, and so of drawing, changes.
            p = particles_.back();
            particles_.pop_back();
        }
    }
    if (running()) {
        const double between = 1.0 / emissionRate_;
        frameTime_ += seconds;
        // frameTime_ is the age a new particle has by the end of this step. With 50 per second and
        // a step of 0.0333 s, one is born aged 0.0333 and one aged 0.0133; the rest, -0.0067,
        // carries over to the next step.
        while (frameTime_ > 0) {
            // When the system is full or initParticle refuses, the slot passes unused, so no burst
            // follows once there is room.
            if (static_cast<int>(particles_.size()) < capacity_) {
                Particle p;
                if (initParticle(p)) {
                    advanceParticle(p, frameTime_);
                    particles_.push_back(p);
                }
            }
            frameTime_ -= between;
        }
        if (emissionTime_ != kForever) emissionTime_ = std::max(0.0, emissionTime_ - seconds);
    }
    const bool idle = !running() && particles_.empty();
    // Complete goes out only in the step that ends the work. The handler comes off first, so a
    // listener that calls start() registers it anew. The listener may also destroy this system,
    // hence the weak reference, checked before a member is used again.
    if (hadWork && idle) {
        auto self = weakRef();
        updateClock();
        dispatchEventWith(EventType::Complete);
        if (!self) return;
    }
    updateClock();
}

void ParticleSystem::render(RenderContext& ctx, const Matrix& toStage, double alpha) const {
    if (particles_.empty()) return;
    const Texture& tex = *texture_;
    const double tw = tex.width(), th = tex.height();
    const Blend b = blend();
    for (const Particle& p : particles_) {
        const double a = clamp01(p.color.a) * alpha;
        if (a <= 0 || p.scale <= 0) continue;
        const double w = tw * p.scale, h = th * p.scale;
        const double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        // Centred on the particle, turned by its rotation.
        Matrix m{cs, sn, -sn, cs, 0, 0};
        // Shifts the texture's centre, not its corner, onto the particle. For 20 by 20 at rotation
        // 0 the offset is (-10, -10); at 90 degrees it is (10, -10), which again maps (10, 10)
        // onto the particle.
        m.tx = p.x - (w / 2) * cs + (h / 2) * sn;
        m.ty = p.y - (w / 2) * sn - (h / 2) * cs;
        const auto ch = [](double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0)); };
        const std::uint32_t rgb = (ch(p.color.r) << 16) | (ch(p.color.g) << 8) | ch(p.color.b);
        ctx.addTexture(tex, b, m.then(toStage), w, h, rgb, a);
    }
}

}  // namespace eng
