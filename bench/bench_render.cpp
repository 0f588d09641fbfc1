// One busy frame through SDL's software renderer at 800 x 480: a full-screen backdrop, 144
// blocks from one sheet, about 20 lines of text, and 8 emitters' worth of additive particles.
// Reports the time per frame (see the median) and the draw calls per frame. Goal: under 3 ms and
// at most 12 draw calls.
//   /0: pictures at their own size, particles scaled but upright (the usual frame)
//   /1: blocks scaled from larger cells and every particle turned (SDL's slowest paths)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace {

using eng::Blend;
using eng::DrawList;
using eng::TextureSource;

// A sheet with soft-edged shapes so that blending does real work.
std::shared_ptr<TextureSource> makeSheet(const char* name, int w, int h, std::uint32_t seed) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = (static_cast<std::uint32_t>(x * 7 + y * 13) ^ seed) & 0xff;
            const std::uint32_t a = ((x % 32) < 2 || (y % 32) < 2) ? 0 : 255;
            px[static_cast<std::size_t>(y) * w + x] = v | (255 - v) << 8 | (v / 2) << 16 | a << 24;
        }
    return std::make_shared<TextureSource>(name, w, h, std::move(px));
}

struct Scene {
    std::shared_ptr<TextureSource> backdrop = makeSheet("backdrop", 800, 480, 0x35);
    std::shared_ptr<TextureSource> sheet = makeSheet("sheet", 1024, 1024, 0x9a);
    std::shared_ptr<TextureSource> font = makeSheet("font", 256, 256, 0x12);
    std::shared_ptr<TextureSource> particle = makeSheet("particle", 32, 32, 0x77);
    DrawList list;

    void batch(const TextureSource* src, Blend blend) {
        eng::DrawBatch b;
        b.source = src;
        b.blend = blend;
        b.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        list.batches.push_back(b);
    }
    // A quad centred at (cx, cy), turned by angle, from the uv rectangle given.
    void quad(float cx, float cy, float w, float h, float angle, float u0, float v0, float u1, float v1,
              std::uint8_t alpha = 255) {
        const int base = static_cast<int>(list.vertices.size());
        const float c = std::cos(angle), s = std::sin(angle);
        const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i)
            list.vertices.push_back(
                {cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c, 255, 255, 255, alpha, us[i], vs[i]});
        for (int i : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + i);
        list.batches.back().indexCount += 6;
    }

    explicit Scene(bool hard) {
        const float cellW = hard ? 64 : 40, cellH = hard ? 48 : 30;
        batch(backdrop.get(), Blend::Normal);
        quad(400, 240, 800, 480, 0, 0, 0, 1, 1);
        // 12 x 12 blocks of 40 x 30 points, each a cell of the sheet.
        batch(sheet.get(), Blend::Normal);
        for (int i = 0; i < 144; ++i) {
            const int col = i % 12, row = i / 12;
            const float u = static_cast<float>(i % 16) * 64 / 1024, v = static_cast<float>(i / 16) * 48 / 1024;
            quad(150 + col * 42.0f, 40 + row * 32.0f, 40, 30, 0, u, v, u + cellW / 1024, v + cellH / 1024);
        }
        // 20 strings of 12 glyphs, 11 x 16 points.
        batch(font.get(), Blend::Normal);
        for (int s = 0; s < 20; ++s)
            for (int g = 0; g < 12; ++g) {
                const float u = static_cast<float>((s * 12 + g) % 16) / 16, v = static_cast<float>((s + g) % 16) / 16;
                quad(20 + (s % 4) * 200 + g * 12.0f, 20 + (s / 4) * 90.0f, 11, 16, 0, u, v, u + 11.0f / 256,
                     v + 16.0f / 256);
            }
        // 8 emitters of 50 particles, turned and fading, added onto the picture.
        for (int e = 0; e < 8; ++e) {
            batch(particle.get(), Blend::Add);
            for (int p = 0; p < 50; ++p) {
                const float a = static_cast<float>(p) * 0.7f + static_cast<float>(e);
                quad(100 + e * 85.0f + std::cos(a) * p, 300 + std::sin(a) * p, 14, 14, hard ? a : 0, 0, 0, 1, 1,
                     static_cast<std::uint8_t>(255 - p * 4));
            }
        }
    }
};

void BM_SoftwareFrame(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    eng::SoftwareCanvas canvas(800, 480);
    if (!canvas.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas.render(scene.list);  // pictures uploaded once, as in the game
    for (auto _ : state) {
        canvas.render(scene.list);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = canvas.renderer()->drawCalls();
    state.counters["quads"] = static_cast<double>(scene.list.vertices.size() / 4);
}
BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessFrame(benchmark::State& state) {
    Scene scene(false);
    eng::HeadlessRenderer r;
    for (auto _ : state) {
        r.beginFrame({});
        r.draw(scene.list);
        r.endFrame();
    }
    state.counters["draw_calls"] = r.drawCalls();
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace

BENCHMARK_MAIN();
