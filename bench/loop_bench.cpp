// One frame of the app loop with 1,000 running tweens and 100 delayed calls.
// Reports the time per frame and the heap allocations per frame (goal: none once running).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/runtime/Loop.h"
#include "engine/runtime/Timer.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<std::size_t> g_allocs{0};
}  // namespace

// GCC pairs the replaced operators below with malloc/free and then warns about its own inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every heap allocation of this program.
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
        eng::delayedCall(0.1, [this] { fire(); }, this);
    }
};

void BM_LoopFrame_1000Tweens_100DelayedCalls(benchmark::State& state) {
    eng::Loop loop;
    std::vector<Sprite> sprites(500);
    std::vector<double> fields(500);
    const eng::Ease shake = eng::ease::rough({.strength = 100, .points = 100, .clamp = false,
                                              .templateEase = eng::ease::quartInOut,
                                              .taper = eng::Taper::Out, .randomize = false});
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

    const std::size_t before = g_allocs.load();
    for (auto _ : state) {
        loop.step();
        benchmark::ClobberMemory();
    }
    const std::size_t allocs = g_allocs.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["live"] = static_cast<double>(eng::tweenCount());
}
BENCHMARK(BM_LoopFrame_1000Tweens_100DelayedCalls)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
