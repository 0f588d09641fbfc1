// The game itself, headless, on the fixed 30 fps loop:
//   Level8Logic        level 8 played by the autopilot: the time of one logic frame (the loop's
//                      step: input, tweens, the play field's frame, collision) and the heap
//                      allocations per frame once the ball is in play. Goals: 20 us or less
//                      (50,000 frames a second on one core), no allocations.
//   BusiestPlayFrame   the busiest play frame through SDL's software renderer at 800 x 480: a full
//                      field of 144 blocks, Multi Ball running and every emitter on. Reports the
//                      median and 99th percentile of collect + draw, and the draw calls.
//                      Goals: under 3 ms median, at most 12 draw calls.
// The autopilot's own thinking is not counted in either.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/display/DrawList.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "game/levels/LevelDefinition.h"
#include "game/objects/block.h"
#include "game/screens/InGame.h"
#include "game/screens/InGameShared.h"
#include "game/screens/ingamemenuscreens.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"

namespace {
std::atomic<std::size_t> g_allocs{0};
// ORV_ALLOC_TRACE set: the call stacks of the allocations of a few play frames go to stderr
// (addresses; resolve them with addr2line -f -C -e bench_play).
bool g_traceOn = false;
thread_local bool g_inTrace = false;
void traceAlloc() {
    if (!g_traceOn || g_inTrace) return;
    g_inTrace = true;
    void* frames[12];
    const int n = backtrace(frames, 12);
    std::fprintf(stderr, "alloc:");
    for (int i = 1; i < n; ++i) std::fprintf(stderr, " %p", frames[i]);
    std::fprintf(stderr, "\n");
    g_inTrace = false;
}
}  // namespace

// GCC pairs the replaced operators below with malloc/free and then warns about its own inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every heap allocation of this program.
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    traceAlloc();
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

using namespace orv;
using namespace orv::test;
using Clock = std::chrono::steady_clock;

// The save record of a player who has just finished level n - 1 (so level n opens as it
// first does).
void progressBefore(int n) {
    auto& so = ingame::so();
    const int done = std::min(3, (n - 1) / 2);
    so.set_thelevel(n - 1);
    so.set_tutorialboostcheck(done);
    so.set_tutorialdone(done);
    so.set_boostertapped(done);
}

// A fresh game with level n open and its ball in play, the autopilot at the wheel.
struct Session {
    std::unique_ptr<GameHarness> h;
    std::unique_ptr<Autopilot> pilot;

    bool start(int n, std::uint32_t seed, bool collect) {
        pilot.reset();
        h.reset();  // one game at a time
        h = std::make_unique<GameHarness>(HarnessOptions{.collect = collect});
        if (!h->runUntilLoaded()) return false;
        progressBefore(n);
        h->send("level" + std::to_string(n));
        pilot = std::make_unique<Autopilot>(*h, AutopilotOptions{.seed = seed});
        for (int f = 0; f < 30 * 30; ++f) {
            if (playing()) return true;
            pilot->step();
        }
        return false;
    }
    bool playing() const {
        InGame* field = h->game().screenInGame.get();
        return InGame::state.gamerunning == 1 && ingamemenuscreens::state.Gamestopped == 0 && field &&
               !field->levelWon;
    }
};

void quiet() { spdlog::set_level(spdlog::level::warn); }

void BM_Level8Logic(benchmark::State& state) {
    quiet();
    Session s;
    std::uint32_t seed = 1;
    if (!s.start(8, seed, false)) {
        state.SkipWithError("level 8 did not start");
        return;
    }
    double seconds = 0;
    std::size_t playFrames = 0, allocs = 0, restarts = 0;
    for (auto _ : state) {
        if (!s.playing()) {
            // won, lost or behind a card: the next frames come from a fresh play
            if (InGame* f = s.h->game().screenInGame.get(); f && f->levelWon) {
                ++restarts;
                if (!s.start(8, ++seed, false)) {
                    state.SkipWithError("level 8 did not start again");
                    return;
                }
            } else {
                s.pilot->step();
                state.SetIterationTime(0);
                continue;
            }
        }
        s.pilot->decide();
        static const bool traceWanted = std::getenv("ORV_ALLOC_TRACE") != nullptr;
        g_traceOn = traceWanted && playFrames >= 300 && playFrames < 305;
        const std::size_t a0 = g_allocs.load(std::memory_order_relaxed);
        const auto t0 = Clock::now();
        s.h->step();
        const auto t1 = Clock::now();
        const std::size_t a1 = g_allocs.load(std::memory_order_relaxed);
        g_traceOn = false;
        const double dt = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(dt);
        if (s.playing()) {
            seconds += dt;
            allocs += a1 - a0;
            ++playFrames;
        }
    }
    if (playFrames > 0) {
        state.counters["us_per_frame"] = seconds / static_cast<double>(playFrames) * 1e6;
        state.counters["frames_per_s"] = static_cast<double>(playFrames) / seconds;
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(playFrames);
    }
    state.counters["play_frames"] = static_cast<double>(playFrames);
    state.counters["wins"] = static_cast<double>(restarts);
}
BENCHMARK(BM_Level8Logic)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every particle system in the tree under o.
void eachEmitter(eng::DisplayObject* o, const std::function<void(eng::ParticleSystem&)>& fn) {
    if (auto* p = dynamic_cast<eng::ParticleSystem*>(o)) fn(*p);
    if (auto* sp = dynamic_cast<eng::Sprite*>(o))
        for (eng::DisplayObject* c : sp->children()) eachEmitter(c, fn);
}

// Fills every free cell of the grid with a grey block from the field's pool: 144 on the field.
int fillField() {
    auto& g = InGame::state;
    if (g.blocks.empty() || !g.pool) return static_cast<int>(g.blocks.size());
    eng::Sprite* parent = g.blocks.front()->parent();
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            const auto at = cellTopLeft({c, r}, kColumn9Wide);
            if (!at) continue;
            const bool taken = std::any_of(g.blocks.begin(), g.blocks.end(), [&](block* b) {
                return std::abs(b->x() - at->x) < 8 && std::abs(b->y() - at->y) < 8;
            });
            if (taken) continue;
            auto* b = g.pool->getSpriteAs<block>();
            if (!b) return static_cast<int>(g.blocks.size());
            b->changeTexture(kindCode(BlockKind::Grey));
            b->setPosition(at->x, at->y);
            b->setAlpha(1);
            b->setVisible(true);
            if (parent) parent->addChild(b);
            g.blocks.push_back(b);
        }
    return static_cast<int>(g.blocks.size());
}

void BM_BusiestPlayFrame(benchmark::State& state) {
    quiet();
    Session s;
    if (!s.start(8, 1, false)) {
        state.SkipWithError("level 8 did not start");
        return;
    }
    for (int f = 0; f < 30 * 3; ++f) s.pilot->step();  // every block has landed
    const int blocks = fillField();
    s.h->send("multiball");
    int emitters = 0;
    eachEmitter(&s.h->game(), [&](eng::ParticleSystem& p) {
        p.start();
        ++emitters;
    });
    for (int f = 0; f < 30; ++f) s.pilot->step();  // the emitters fill up
    eng::SoftwareCanvas canvas;
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    eng::DrawList list;
    std::vector<double> ms;
    int drawCalls = 0;
    for (auto _ : state) {
        s.pilot->step();  // the field moves on (not timed)
        const auto t0 = Clock::now();
        s.h->stage().collect(list);
        canvas.render(list);
        const auto t1 = Clock::now();
        const double dt = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(dt);
        ms.push_back(dt * 1e3);
        drawCalls = std::max(drawCalls, canvas.renderer()->drawCalls());
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["blocks"] = blocks;
    state.counters["emitters"] = emitters;
    state.counters["multiball"] = InGame::state.multiballact;
}
BENCHMARK(BM_BusiestPlayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
