// One frame of the app loop with 1,000 running tweens and 100 delayed calls.
// Reports the time per frame and the heap allocations per frame (goal: none once running).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/Timer.h"
#include "engine/tween/Tween.h"

using orv::bench::allocations;

namespace {

struct Sprite : eng::Tweenable {
    double v[static_cast<int>(eng::Prop::Count)] = {};
    double tweenGet(eng::Prop p) const override { return v[static_cast<int>(p)]; }
    void tweenSet(eng::Prop p, double value) override { v[static_cast<int>(p)] = value; }
};

// A delayed call that schedules itself again, like a counting animation.
struct Repeater {
    int fired = 0;
    void fire() {
        ++fired;
        eng::delayedCall(
            0.1, [this] { fire(); }, this);
    }
};

void BM_LoopFrame_1000Tweens_100DelayedCalls(benchmark::State& state) {
    eng::Loop loop;
    std::vector<Sprite> sprites(500);
    std::vector<double> fields(500);
    const eng::Ease shake = eng::ease::rough({.strength = 100,
                                              .points = 100,
                                              .clamp = false,
                                              .templateEase = eng::ease::quartInOut,
                                              .taper = eng::Taper::Out,
                                              .randomize = false});
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Endless pulses, as the buttons run them.
        eng::tweenTo(&sprites[i], 0.5, {{eng::Prop::ScaleX, 0.94}, {eng::Prop::ScaleY, 0.95}},
                     {.ease = i % 2 ? eng::ease::backInOut : shake, .repeat = -1, .yoyo = true});
        eng::tweenTo(&fields[i], 0.3 + 0.001 * static_cast<double>(i), 100.0,
                     {.ease = eng::ease::elasticOut, .repeat = -1, .yoyo = true});
    }
    std::vector<Repeater> repeaters(100);
    for (Repeater& r : repeaters) r.fire();
    int frameCount = 0;
    loop.addFrameHandler(eng::HandlerKey::of(&frameCount, 1), [&frameCount] { ++frameCount; });
    eng::Timer timer(1000);
    int ticks = 0;
    timer.setOnTick([&ticks] { ++ticks; });
    timer.start();
    loop.run(120);  // warm up: every container has grown to its steady size

    const std::size_t before = allocations();
    for (auto _ : state) {
        loop.step();
        benchmark::ClobberMemory();
    }
    const std::size_t allocs = allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["live"] = static_cast<double>(eng::tweenCount());
}
BENCHMARK(BM_LoopFrame_1000Tweens_100DelayedCalls)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
