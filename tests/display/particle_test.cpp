// Particle emitters: the configuration, emission and lifetime, determinism, the frame clock
// and broken configurations.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/ParticleSystem.h"
#include "engine/runtime/Loop.h"
#include "tests/display/Support.h"

using namespace eng;

namespace {

// 20 particles living 1 s each (so 20 a second), thrown upwards at 100 +- 20 points a second
// with a spread of 30 degrees, falling back under gravity.
const char* kTrail = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="particle.png"/>
  <sourcePosition x="300.00" y="300.00"/>
  <sourcePositionVariance x="4.00" y="2.00"/>
  <speed value="100.00"/>
  <speedVariance value="20.00"/>
  <particleLifeSpan value="1.0000"/>
  <particleLifespanVariance value="0.0000"/>
  <angle value="270.00"/>
  <angleVariance value="30.00"/>
  <gravity x="0.00" y="50.00"/>
  <radialAcceleration value="0.00"/>
  <tangentialAcceleration value="0.00"/>
  <startColor red="1.00" green="0.50" blue="0.00" alpha="1.00"/>
  <startColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.00"/>
  <finishColor red="1.00" green="0.50" blue="0.00" alpha="0.00"/>
  <maxParticles value="20"/>
  <startParticleSize value="16.00"/>
  <startParticleSizeVariance value="4.00"/>
  <finishParticleSize value="4.00"/>
  <FinishParticleSizeVariance value="0.00"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

// Each call gives a fresh system that emits nothing until start(). The texture is 8 wide, which is
// why a particle's scale times 8 gives its size in points.
ParticleSystem makeTrail() {
    return ParticleSystem(ParticleConfig::parse(kTrail, "trail.pex"), disptest::texture(8, 8));
}

TEST(ParticleConfigFile, ReadsTheEmitterSettings) {
    const ParticleConfig c = ParticleConfig::parse(kTrail, "trail.pex");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_EQ(c.emitterType, 0);
    EXPECT_EQ(c.emitAngle, 270);
    EXPECT_EQ(c.gravityY, 50);
    EXPECT_EQ(c.sourceVarianceX, 4);
    EXPECT_EQ(c.startSizeVariance, 4);
    EXPECT_EQ(c.endSize, 4);
    // One half is exact in binary, so plain equality works here.
    EXPECT_EQ(c.startColor.g, 0.5);
    EXPECT_EQ(c.endColor.a, 0);
    EXPECT_TRUE(c.additive());
}

TEST(ParticleConfigFile, BrokenConfigurationsAreReportedWithTheFileNameAndEmitNothing) {
    const struct {
        const char* what;
        const char* xml;
    } cases[] = {
        {"not XML", "<particleEmitterConfig><maxParticles value=\"3\""},
        {"wrong root", "<emitter><maxParticles value=\"3\"/></emitter>"},
        {"no particle count", "<particleEmitterConfig><particleLifeSpan value=\"1\"/></particleEmitterConfig>"},
        {"not a number",
         "<particleEmitterConfig><maxParticles value=\"many\"/><particleLifeSpan "
         "value=\"1\"/></particleEmitterConfig>"},
        {"no particles allowed",
         "<particleEmitterConfig><maxParticles value=\"0\"/><particleLifeSpan value=\"1\"/></particleEmitterConfig>"},
    };
    for (const auto& c : cases) {
        // Made anew for each row and before parse() runs, so a message from an earlier row cannot
        // satisfy this one.
        disptest::LogCatcher log;
        ParticleSystem ps(ParticleConfig::parse(c.xml, "broken-trail.pex"), disptest::texture(8, 8));
        EXPECT_FALSE(ps.config().ok) << c.what;
        EXPECT_TRUE(log.contains("broken-trail.pex")) << c.what;
        // A system with a broken configuration can still be built and started; start() just leaves
        // it idle, even over a whole second.
        ps.start();
        ps.advanceTime(1.0);
        EXPECT_EQ(ps.numParticles(), 0) << c.what;
        EXPECT_FALSE(ps.running()) << c.what;
    }
    {
        disptest::LogCatcher log;
        const ParticleConfig huge = ParticleConfig::parse(
            "<particleEmitterConfig><maxParticles value=\"1e9\"/><particleLifeSpan "
            "value=\"1\"/></particleEmitterConfig>",
            "huge.pex");
        // Too large a count is not an error: it is cut to the limit and logged, and the
        // configuration stays usable.
        EXPECT_TRUE(huge.ok);
        EXPECT_EQ(huge.maxParticles, ParticleSystem::kMaxParticles);
        EXPECT_TRUE(log.contains("huge.pex"));
    }
    disptest::LogCatcher log;
    const ParticleConfig missing = ParticleConfig::load("/nonexistent/dir/gone.pex");
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(log.contains("gone.pex"));
}

TEST(Emission, RateLifetimeStopAndClear) {
    ParticleSystem ps = makeTrail();
    EXPECT_FALSE(ps.running());
    ps.start();
    EXPECT_TRUE(ps.running());
    for (int i = 0; i < 15; ++i) ps.advanceTime(kFrameSeconds);  // half a second at 20 a second
    EXPECT_NEAR(ps.numParticles(), 10, 1);
    // Two more seconds outlast the one-second life, so births and deaths balance near 20. One
    // fewer is allowed for a particle that has died before its successor is due.
    for (int i = 0; i < 60; ++i) ps.advanceTime(kFrameSeconds);
    EXPECT_LE(ps.numParticles(), 20);  // never more than the configuration allows
    EXPECT_GE(ps.numParticles(), 19);

    ps.stop();  // the particles alive live out their second
    EXPECT_FALSE(ps.running());
    // The youngest particle is well under half a second old at the stop, so some must survive this
    // step. The next two bring the total past 1.1 s, longer than any life.
    ps.advanceTime(0.5);
    EXPECT_GT(ps.numParticles(), 0);
    ps.advanceTime(0.6);
    ps.advanceTime(kFrameSeconds);
    EXPECT_EQ(ps.numParticles(), 0);

    ps.start();
    ps.advanceTime(0.5);
    ps.stop(true);
    EXPECT_EQ(ps.numParticles(), 0);
    ps.start();
    ps.advanceTime(0.5);
    // Unlike stop(true), clear() drops the particles but lets the emission go on.
    ps.clear();
    EXPECT_EQ(ps.numParticles(), 0);
    EXPECT_TRUE(ps.running());
}

TEST(Emission, AShortBurstEmitsForItsDurationOnly) {
    ParticleSystem ps = makeTrail();
    int completes = 0;
    ps.addEventListener(EventType::Complete, [&](Event&) { ++completes; });
    // 0.05 s at 20 a second is about one particle. Two frames of 1/30 s make 0.067 s, so the
    // emission is over by then.
    ps.start(0.05);  // a burst of a block
    ps.advanceTime(kFrameSeconds);
    ps.advanceTime(kFrameSeconds);
    EXPECT_FALSE(ps.running());
    const int n = ps.numParticles();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2);
    // 40 frames are 1.33 s, enough for the last particle to die. Complete must have come once,
    // however many idle frames follow.
    for (int i = 0; i < 40; ++i) ps.advanceTime(kFrameSeconds);
    EXPECT_EQ(ps.numParticles(), 0);
    EXPECT_EQ(completes, 1);
}

TEST(Emission, ParticlesStartAtTheEmitterAndMoveByTheSettings) {
    ParticleSystem ps = makeTrail();
    ps.setEmitterX(572);
    ps.setEmitterY(-230);
    ps.start();
    // The first particle comes at once instead of after 1/20 s, and a step this short hardly moves
    // it: at most 0.12 points at speed 120. That is why the bounds below are the source variance,
    // 4 and 2, plus a little.
    ps.advanceTime(0.001);
    ASSERT_EQ(ps.numParticles(), 1);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(p.x, 572, 4.5);
    EXPECT_NEAR(p.y, -230, 2.5);
    // startX is the emitter's own position without the variance, hence the tight tolerance.
    EXPECT_NEAR(p.startX, 572, 1e-9);
    // Upwards (y falls) within the spread, at 80..120 points a second.
    EXPECT_LT(p.velocityY, -60);
    EXPECT_NEAR(p.color.r, 1, 1e-9);
    // 16 +- 4 points over a width of 8 is a scale of 1.5 to 2.5.
    EXPECT_NEAR(p.scale * 8, 16, 4.01);
    // Kept as a number, because the next step may change what p refers to.
    const double startY = p.y;
    ps.advanceTime(0.5);
    const auto& later = ps.particles()[0];
    EXPECT_NEAR(later.color.a, 0.5, 0.01);  // fading from 1 to 0 over its second
    // The slowest, most tilted particle climbs at 80 * cos 30, about 69 points a second, so 35 in
    // half a second. Gravity takes back 6 to 12.5, depending on how a step applies it, which still
    // leaves over 20.
    EXPECT_LT(later.y, startY - 20);
}

TEST(Determinism, TheSameSeedGivesTheSameParticles) {
    auto run = [](std::uint64_t seed) {
        ParticleSystem ps = makeTrail();
        // Set before start(), so that the very first particle already draws from this sequence.
        ps.setSeed(seed);
        ps.start();
        for (int i = 0; i < 45; ++i) ps.advanceTime(kFrameSeconds);
        std::vector<double> out;
        for (const auto& p : ps.particles()) out.insert(out.end(), {p.x, p.y, p.scale, p.color.a});
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    // Systems made after the same seed base get the same sequences.
    auto fresh = [] {
        // Setting the base again restarts the seeds handed to new systems, so a and b must be made
        // in the same order each time. Index 3 is there because half a second emits about ten
        // particles.
        ParticleSystem::setSeedBase(1234);
        ParticleSystem a = makeTrail(), b = makeTrail();
        a.start();
        b.start();
        a.advanceTime(0.5);
        b.advanceTime(0.5);
        return std::pair{a.particles()[3].x, b.particles()[3].x};
    };
    const auto first = fresh(), second = fresh();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.first, first.second);  // two systems do not share one sequence
}

TEST(FrameClock, ASystemAdvancesOnTheLoopOnlyWhileItHasWork) {
    // Declared before the systems, so it outlives them.
    Loop loop;
    ParticleSystem ps = makeTrail();
    loop.run(3);
    EXPECT_EQ(ps.numParticles(), 0);
    ps.start(0.2);
    loop.run(3);
    EXPECT_GT(ps.numParticles(), 0);
    // 60 frames are 2 s, more than the 0.2 s burst and the 1 s life together.
    loop.run(60);  // the burst and its particles are over
    EXPECT_EQ(ps.numParticles(), 0);
    ps.start(0.2);  // idle systems start again
    loop.run(2);
    EXPECT_GT(ps.numParticles(), 0);
    // A system destroyed while it runs leaves no handler behind.
    {
        ParticleSystem gone = makeTrail();
        gone.start();
        loop.run(2);
    }
    // A handler left by the destroyed system would be called here, on a dead object.
    loop.run(2);
}

TEST(Radial, ParticlesCircleTheEmitter) {
    // Equal radii keep the particle 50 points out for its whole life while the angle turns, so
    // only the distance to the emitter is checked.
    const std::string pex = R"(<particleEmitterConfig>
        <emitterType value="1"/><maxParticles value="1"/><particleLifeSpan value="2"/>
        <maxRadius value="50"/><minRadius value="50"/><rotatePerSecond value="90"/><angle value="0"/>
      </particleEmitterConfig>)";
    ParticleSystem ps(ParticleConfig::parse(pex, "ring.pex"), disptest::texture(4, 4));
    ps.setEmitterX(100);
    ps.setEmitterY(100);
    ps.start();
    ps.advanceTime(0.001);
    // The short step before this one creates the particle; this one turns it. At 1.001 s it is
    // still within its 2 s life.
    ps.advanceTime(1.0);
    ASSERT_EQ(ps.numParticles(), 1);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 50, 1e-6);
}

}  // namespace
