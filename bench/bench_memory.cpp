// Memory, in a window, at two window sizes and on each renderer the machine has:
//   PeakResidentLevels1to8/software  the game in a real window of exactly 800 x 480 and of
//                           1600 x 960 pixels (SDL's current video driver: the dummy one without a
//                           display, else the display's; SDL's software renderer), played by the
//                           autopilot from a first launch through the menu and levels 1-8, each
//                           opened by the next-level button; the peak resident memory (VmHWM) of
//                           each run: peak_MiB_800x480 and peak_MiB_1600x960. Goals: at most
//                           64 MiB at 800 x 480, at most 110 MiB at 1600 x 960.
//   PeakResidentLevels1to8/opengl    the same on SDL's OpenGL renderer, where there is one (under
//                           Xvfb: Mesa's software OpenGL); reported beside them.
// Each figure has its platform part beside it (platform_MiB_*): a bare process that opens the
// same window and renderer and presents a few empty frames, nothing of the game loaded; what the
// game adds is the rest (ours_MiB_*). Each run is this program started again as its own process,
// so that nothing of the benchmark library or an earlier run is counted; the child prints its
// figures.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/child_output.h"
#include "engine/host/Host.h"
#include "game/Assets.h"
#include "tests/game/mainroad_steps.h"

namespace {

constexpr const char* kPlayFlag = "--play-levels";
constexpr const char* kBareFlag = "--bare";
constexpr int kLastLevel = 8;

struct Size {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
constexpr Size kSizes[] = {{800, 480}, {1600, 960}};

// A figure of /proc/self/status in KiB ("VmHWM": the peak resident memory, "VmRSS": now), -1
// when it cannot be read.
long statusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

bool wantsSoftware(const char* renderer) { return std::strcmp(renderer, "software") == 0; }

// The child: plays the road and prints "peak_kib <n> menu_kib <n> frames <n> level <last won>
// renderer <name> scale <art scale>" (menu: resident at the main menu, before the first level).
int playLevels(int w, int h, const char* renderer) {
    if (!std::getenv("ORV_BENCH_LOG")) spdlog::set_level(spdlog::level::warn);
    using namespace orv;
    using namespace orv::test;
    GameHarness game(HarnessOptions{.windowed = true,
                                    .windowWidth = w,
                                    .windowHeight = h,
                                    .exactWindowSize = true,
                                    .softwareRenderer = wantsSoftware(renderer)});
    SDL_RendererInfo info{};
    SDL_Renderer* sdl = SDL_GetRenderer(game.host()->window());
    if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0) info.name = "none";
    int won = 0;
    const char* failed = nullptr;
    long menuKiB = -1;
    if (road::toMenu(game)) menuKiB = statusKiB("VmRSS");
    if (menuKiB < 0 || !road::openLevel(game, 1)) failed = "the menu or the level select";
    for (int n = 1; n <= kLastLevel && !failed; ++n) {
        Autopilot pilot(game, AutopilotOptions{.seed = static_cast<std::uint32_t>(n)});
        if (!road::playToWin(game, pilot)) failed = "play";
        else if (!road::waitForTally(game)) failed = "the tally";
        else if (won = n; n < kLastLevel && !road::nextLevel(game, n)) failed = "the next-level button";
    }
    if (failed) std::fprintf(stderr, "bench_memory: the road stopped after level %d at %s\n", won, failed);
    std::printf("peak_kib %ld menu_kib %ld frames %lld level %d renderer %s scale %d\n", statusKiB("VmHWM"), menuKiB,
                static_cast<long long>(game.frame()), won, info.name, Assets::scale());
    std::fflush(stdout);
    return won == kLastLevel ? 0 : 1;
}

// The child without the game: the window and renderer alone, a few frames presented; prints
// "peak_kib <n> renderer <name>".
int bare(int w, int h, const char* renderer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        window
            ? SDL_CreateRenderer(window, -1, wantsSoftware(renderer) ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
            : nullptr;
    if (!r) return 1;
    for (int f = 0; f < 30; ++f) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(f * 8), 40, 80, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::printf("peak_kib %ld renderer %s\n", statusKiB("VmHWM"), info.name);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct ChildRun {
    long peakKiB = -1;
    long menuKiB = -1;
    long long frames = 0;
    int level = 0;
    int scale = 0;
    char renderer[64] = "";
    bool ok = false;
};

ChildRun runChild(const char* mode, Size size, const char* renderer) {
    ChildRun out;
    const std::string text = orv::bench::childOutput(
        "/proc/self/exe", {"bench_memory", mode, std::to_string(size.w), std::to_string(size.h), renderer}, out.ok);
    const auto at = text.rfind("peak_kib ");
    if (at != std::string::npos) {
        if (std::strcmp(mode, kBareFlag) == 0)
            std::sscanf(text.c_str() + at, "peak_kib %ld renderer %63s", &out.peakKiB, out.renderer);
        else
            std::sscanf(text.c_str() + at, "peak_kib %ld menu_kib %ld frames %lld level %d renderer %63s scale %d",
                        &out.peakKiB, &out.menuKiB, &out.frames, &out.level, out.renderer, &out.scale);
    }
    out.ok = out.ok && out.peakKiB > 0;
    return out;
}

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

void PeakResidentLevels1to8(benchmark::State& state, const char* renderer) {
    // A GPU renderer only where the platform gives one (not SDL's software one in its place).
    if (!wantsSoftware(renderer)) {
        const ChildRun probe = runChild(kBareFlag, kSizes[0], renderer);
        if (!probe.ok || std::strcmp(probe.renderer, "software") == 0) {
            state.SkipWithError("no GPU renderer on this display");
            return;
        }
    }
    for (auto _ : state) {
        for (const Size& size : kSizes) {
            const ChildRun run = runChild(kPlayFlag, size, renderer);
            if (!run.ok) {
                state.SkipWithError(
                    ("at " + size.name() + " the run stopped after level " + std::to_string(run.level)).c_str());
                return;
            }
            const ChildRun platform = runChild(kBareFlag, size, renderer);
            const std::string n = size.name();
            state.counters["peak_MiB_" + n] = mib(run.peakKiB);
            state.counters["menu_MiB_" + n] = mib(run.menuKiB);
            state.counters["art_scale_" + n] = run.scale;
            if (platform.ok) {
                state.counters["platform_MiB_" + n] = mib(platform.peakKiB);
                state.counters["ours_MiB_" + n] = mib(run.peakKiB - platform.peakKiB);
            }
            state.counters["frames"] = static_cast<double>(run.frames);
            state.SetLabel(run.renderer);
        }
    }
}
BENCHMARK_CAPTURE(PeakResidentLevels1to8, software, "software")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(PeakResidentLevels1to8, opengl, "opengl")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], kPlayFlag) == 0)
        return playLevels(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (argc == 5 && std::strcmp(argv[1], kBareFlag) == 0) return bare(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
