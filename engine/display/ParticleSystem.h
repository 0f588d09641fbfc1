#pragma once
// Particle emitters built from a Particle Designer configuration (the .pex XML emitter format)
// and a particle texture. Both emitter types: gravity (0) and radial (1). Positions are in the
// system's own space, y down, angles in degrees clockwise from +x; the emitter point starts at
// (0, 0) (the configuration's sourcePosition is not used, its variance is) and moves with
// emitterX / emitterY. A configuration whose destination blend factor is GL_ONE (1) draws
// additively.
//
// Clock: a system advances itself on the loop's frame handlers, 1/30 s per frame, while it has
// work (emitting or particles alive): start() registers its handler, and it takes itself off
// once it is idle. Without a loop (in tests) call advanceTime(seconds) directly.
// Randomness: each system has its own seeded source; the seed of a new system comes from a
// process-wide base (setSeedBase) and the number of systems made before it, so the same run
// gives the same particles.
//
// A broken configuration is logged with its file's name; the system then emits nothing.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Random.h"
#include "engine/display/Texture.h"

namespace eng {

struct ParticleColor {
    double r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    bool ok = false;
    std::string sourceName;
    int emitterType = 0;  // 0 gravity, 1 radial
    double sourceVarianceX = 0, sourceVarianceY = 0;
    double lifespan = 1, lifespanVariance = 0;
    double startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    double emitAngle = 0, emitAngleVariance = 0;                                                    // degrees
    double startRotation = 0, startRotationVariance = 0, endRotation = 0, endRotationVariance = 0;  // degrees
    // gravity type
    double speed = 0, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    // radial type
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees
    ParticleColor startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    int maxParticles = 0;
    double duration = -1;  // the configuration's own; start() takes the duration to emit for
    int blendSource = 770, blendDestination = 771;

    bool additive() const { return blendDestination == 1; }
    // Reads a .pex document; a broken one comes back with ok false (and is logged).
    static ParticleConfig parse(const std::string& xml, const std::string& sourceName);
    static ParticleConfig load(const std::string& path);
};

class ParticleSystem : public DisplayObject {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    static constexpr int kMaxParticles = 8192;

    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture);
    ~ParticleSystem() override;

    // Emits for `duration` seconds (forever by default). Starting a running system only
    // changes how long it goes on.
    void start(double duration = kForever);
    // Stops emitting; the particles alive finish their lives unless cleared.
    void stop(bool clearParticles = false);
    void clear();
    bool running() const { return emissionTime_ > 0; }
    int numParticles() const { return static_cast<int>(particles_.size()); }

    double emitterX() const { return emitterX_; }
    double emitterY() const { return emitterY_; }
    void setEmitterX(double v) { emitterX_ = v; }
    void setEmitterY(double v) { emitterY_ = v; }

    const ParticleConfig& config() const { return config_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Blend blend() const { return config_.additive() ? Blend::Add : Blend::Normal; }

    void advanceTime(double seconds);

    void setSeed(std::uint64_t s) { random_.seed(s); }
    // The base a process starts with; setting it again also starts the count of systems anew,
    // so a second run in one process gives the particles of the first.
    static constexpr std::uint64_t kDefaultSeedBase = 0x0B5E55EDull;
    static void setSeedBase(std::uint64_t base = kDefaultSeedBase);

    // Takes no touches and has no extent of its own (like an empty container).
    DisplayObject* hitTest(Point) override { return nullptr; }
    void render(RenderContext& ctx, const Matrix& toStage, double alpha) const override;

    struct Particle {
        double x = 0, y = 0, startX = 0, startY = 0;
        double velocityX = 0, velocityY = 0;
        double radialAccel = 0, tangentialAccel = 0;
        double emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
        double scale = 1, scaleDelta = 0;
        double rotation = 0, rotationDelta = 0;
        ParticleColor color, colorDelta;
        double currentTime = 0, totalTime = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void frame();
    void updateClock();
    bool initParticle(Particle& p);
    void advanceParticle(Particle& p, double dt) const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    Random random_;
    double emitterX_ = 0, emitterY_ = 0;
    double emissionTime_ = 0, frameTime_ = 0, emissionRate_ = 0;
    int capacity_ = 0;
    const void* clockLoop_ = nullptr;  // the loop whose frame handler advances this system
};

}  // namespace eng
