// The busiest play frame through SDL's software renderer in a window of 800 x 480 (SDL's dummy
// video driver, as sdlref's), drawn as the game draws in a window: a
// full field of 144 blocks, Multi Ball running and every emitter on. Reports the median and 99th
// percentile of collect + draw + present, and the draw calls. Goals: under 3 ms median, at most
// 12 draw calls.
// In the same run, before and after, sdlref (a bare SDL loop drawing the frame's counts: a
// full-stage backdrop, 144 blocks, 900 particles) gives the least SDL can do here; its mean
// median and p99 and ours over them are reported. Goals: ours at most 1.0x its median and 1.1x
// its p99.
// The autopilot's own thinking is not counted. ORV_BUSIEST_PNG=file keeps the last frame's picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/child_output.h"
#include "bench/play_session.h"
#include "engine/display/DrawList.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "game/levels/LevelDefinition.h"
#include "game/objects/block.h"

namespace {

using namespace orv;
using namespace orv::bench;
using Clock = std::chrono::steady_clock;

// Every particle system in the tree under o.
void eachEmitter(eng::DisplayObject* o, const std::function<void(eng::ParticleSystem&)>& fn) {
    if (auto* p = dynamic_cast<eng::ParticleSystem*>(o)) fn(*p);
    if (auto* sp = dynamic_cast<eng::Sprite*>(o))
        for (eng::DisplayObject* c : sp->children()) eachEmitter(c, fn);
}

// Fills every free cell of the grid with a grey block from the field's pool, placed and sized
// as a level places a block that has come to rest: 144 on the field.
int fillField() {
    auto& g = orv::test::run();
    if (g.blocks.empty() || !g.pool) return static_cast<int>(g.blocks.size());
    eng::Sprite* parent = g.blocks.front()->parent();
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            const auto at = cellTopLeft({c, r}, kColumn9Wide);
            if (!at) continue;
            const bool taken = std::any_of(g.blocks.begin(), g.blocks.end(), [&](block* b) {
                const eng::Rect p = b->boundsInParent();
                return std::abs(p.x - at->x) < 8 && std::abs(p.y - at->y) < 8;
            });
            if (taken) continue;
            if (g.pool->counter() <= 0) return static_cast<int>(g.blocks.size());  // every block is out
            auto* b = g.pool->getSpriteAs<block>();
            if (!b) return static_cast<int>(g.blocks.size());
            b->setPivot(0, 0);
            b->setPosition(at->x, at->y);
            b->setWidth(kBlockWidth);
            b->setHeight(kBlockHeight);
            b->changeTexture(kindCode(BlockKind::Grey));
            b->setAlpha(1);
            b->setVisible(true);
            if (parent) parent->addChild(b);
            g.blocks.push_back(b);
        }
    return static_cast<int>(g.blocks.size());
}

// Starts Multi Ball as a player does: a tap on its in-play button (a second finger, the
// autopilot may be steering with the first). True once it runs.
bool startMultiBall(Session& s) {
    eng::Button* button = overlayParts().activateboosterBtns[1].get();
    if (!button) return false;
    if (!s.h->stepUntil([&] { return button->visible() && button->touchable() && button->alpha() > 0; }, 30 * 5))
        return false;
    const eng::Rect r = button->boundsInStage();
    s.h->touchBegin(r.x + r.width / 2, r.y + r.height / 2, 1);
    s.h->step();
    s.h->touchEnd(r.x + r.width / 2, r.y + r.height / 2, 1);
    return s.h->stepUntil([] { return orv::test::run().boosterMain[boosterIndex(Booster::Multi)] == 1; }, 30);
}

struct RefRun {
    double median = -1, p99 = -1;
};

// sdlref run once, on SDL's software renderer; negative figures when it is not built or fails.
RefRun runReference() {
    RefRun out;
#ifdef ORV_SDLREF_BINARY
    bool ok = false;
    const std::string text = orv::bench::childOutput(ORV_SDLREF_BINARY, {"sdlref"}, ok, "dummy");
    if (const auto at = text.find("median_ms="); ok && at != std::string::npos)
        std::sscanf(text.c_str() + at, "median_ms=%lf p99_ms=%lf", &out.median, &out.p99);
#endif
    return out;
}

void BM_BusiestPlayFrame(benchmark::State& state) {
    quiet();
    Session s;
    // Level 8 open, one Multi Ball in stock and picked on the level-start panel (its button comes
    // with the level); the level opened from its cell, so the main menu has gone as in the game.
    const bool started = s.start(
        8, 1, false,
        [] {
            ingame::so().set_thelevel(8);
            ingame::so().set_booster2activated(1);
            ingame::so().set_boosteron(2);
        },
        true);
    if (!started) {
        state.SkipWithError("level 8 did not start");
        return;
    }
    for (int f = 0; f < 30 * 3; ++f) s.pilot->step();  // every block has landed
    const int blocks = fillField();
    if (!startMultiBall(s)) {
        state.SkipWithError("Multi Ball did not start");
        return;
    }
    int emitters = 0;
    eachEmitter(&s.h->game(), [&](eng::ParticleSystem& p) {
        p.start();
        ++emitters;
    });
    for (int f = 0; f < 30; ++f) s.pilot->step();  // the emitters fill up
    // The window and its renderer as the game's window host makes them when it draws in software.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("busiest", 0, 0, 800, 480, 0);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdl) {
        state.SkipWithError("no software renderer in a window");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    auto renderer = std::make_unique<eng::SdlRenderer>(sdl, true);
    // As sdlref makes its pictures before it times anything: the first frame uploads every
    // picture, the second makes the copies at their drawn sizes; neither is timed.
    eng::DrawList list;
    for (int f = 0; f < 2; ++f) {
        s.pilot->step();
        s.h->stage().collect(list);
        renderer->beginFrame({0, 0, 0, 255});
        renderer->draw(list);
        renderer->endFrame();
    }
    const RefRun before = runReference();
    std::vector<double> ms;
    int drawCalls = 0;
    std::vector<double> collectMs;
    for (auto _ : state) {
        s.pilot->step();  // the field moves on (not timed)
        const auto t0 = Clock::now();
        s.h->stage().collect(list);
        const auto tc = Clock::now();
        renderer->beginFrame({0, 0, 0, 255});
        renderer->draw(list);
        renderer->endFrame();
        const auto t1 = Clock::now();
        collectMs.push_back(std::chrono::duration<double>(tc - t0).count() * 1e3);
        const double dt = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(dt);
        ms.push_back(dt * 1e3);
        drawCalls = std::max(drawCalls, renderer->drawCalls());
    }
    renderer.reset();
    SDL_DestroyWindow(window);
    if (const char* png = std::getenv("ORV_BUSIEST_PNG")) eng::writeScreenshot(list, png);
    const RefRun after = runReference();
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2], p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        if (before.median > 0 && after.median > 0) {
            const double refMedian = (before.median + after.median) / 2, refP99 = (before.p99 + after.p99) / 2;
            state.counters["sdlref_median_ms"] = refMedian;
            state.counters["sdlref_p99_ms"] = refP99;
            state.counters["median_vs_sdlref"] = median / refMedian;
            state.counters["p99_vs_sdlref"] = p99 / refP99;
        }
        std::sort(collectMs.begin(), collectMs.end());
        state.counters["collect_median_ms"] = collectMs[collectMs.size() / 2];
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["blocks"] = blocks;
    state.counters["emitters"] = emitters;
    state.counters["multiball"] = orv::test::run().boosterMain[boosterIndex(Booster::Multi)];
}
BENCHMARK(BM_BusiestPlayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
