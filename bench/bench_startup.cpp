// Start-up, headless:
//   ProcessToFirstFrame  from the process's start (as the system recorded it) to the first frame
//                        collected by a freshly booted game, and from the boot alone to that frame.
//                        Goal: under 150 ms.
//   WorstLoadingStep     the longest single frame from the splash to the end of loading (every
//                        loading step runs inside one frame). Goal: under 8 ms.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the process started, from /proc (-1 when it cannot be read).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // the fields after the command name, which is in parentheses and may hold spaces
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    if (!(up >> uptime)) return -1;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Measured once, by the first boot of the process (before anything else warmed up).
double g_processToFirstFrame = -1;

void BM_ProcessToFirstFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        orv::test::GameHarness h;
        h.step();  // the first frame, collected into a draw list
        const auto t1 = Clock::now();
        if (g_processToFirstFrame < 0) g_processToFirstFrame = secondsSinceProcessStart();
        const double dt = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(dt);
        total += dt;
        ++n;
    }
    state.counters["boot_to_first_frame_ms"] = total / n * 1e3;
    state.counters["process_to_first_frame_ms"] = g_processToFirstFrame * 1e3;
}
BENCHMARK(BM_ProcessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WorstLoadingStep(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    double worst = 0;
    std::int64_t worstFrame = -1;
    int frames = 0;
    for (auto _ : state) {
        orv::test::GameHarness h;
        double total = 0;
        frames = 0;
        while (!h.sent("loadedgame") && frames < 30 * 120) {
            const auto t0 = Clock::now();
            h.step();
            const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            total += dt;
            ++frames;
            if (dt > worst) worst = dt, worstFrame = h.frame();
        }
        state.SetIterationTime(total);
    }
    state.counters["worst_step_ms"] = worst * 1e3;
    state.counters["worst_step_frame"] = static_cast<double>(worstFrame);
    state.counters["loading_frames"] = frames;
}
BENCHMARK(BM_WorstLoadingStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
