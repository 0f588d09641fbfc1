// Start-up, headless:
//   ProcessToFirstFrame  the game binary started as its own process (`--headless --frames 1
//                        --report-first-frame`, a fresh data folder): from just before the spawn
//                        to the line that tells the first frame was drawn. Loading the program
//                        and its libraries, the services, the first assets and the first frame all
//                        count. Goal: under 150 ms.
//   BootToFirstFrame     the same inside this process: the game booted with nothing read yet
//                        (pictures, font, level files: as in a new process) and its first frame
//                        collected.
//   WorstLoadingStep     the longest single frame from the splash to the end of loading (every
//                        loading step runs inside one frame), nothing read yet on every boot;
//                        the median of the boots. Goal: under 8 ms. ORV_BENCH_SLOW_FRAMES=1 lists
//                        every frame over 2 ms on stderr.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Assets.h"
#include "game/levels/LevelScript.h"
#include "game/objects/block.h"
#include "tests/support/GameHarness.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What a new process starts without: the pictures, the font and the level files read, and the
// last boot's pictures (the block's red eye outlives a run and would free the last sheet inside
// a measured frame).
void forgetWhatWasRead() {
    orv::Assets::clear();
    orv::setLevelFolder(orv::levelFolder());
    orv::block::redEyeTexture.reset();
}

// Runs the game binary until it says its first frame is drawn; the seconds from the spawn to
// that line, or -1 when it never came.
double spawnToFirstFrame(const std::string& dataDir) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string bin = ORV_GAME_BINARY;
    std::vector<std::string> args = {bin, "--headless", "--frames", "1", "--report-first-frame", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    double seconds = -1;
    if (rc == 0) {
        FILE* f = fdopen(out[0], "r");
        char line[4096];
        while (f && std::fgets(line, sizeof line, f))
            if (std::string(line).find("first frame presented") != std::string::npos) {
                seconds = std::chrono::duration<double>(Clock::now() - t0).count();
                break;
            }
        if (f) std::fclose(f);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(out[0]);
    }
    return seconds;
}

void BM_ProcessToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("orv-bench-startup-" + std::to_string(getpid()));
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const double s = spawnToFirstFrame(dir.string());
        if (s < 0) {
            state.SkipWithError("the game binary did not report its first frame");
            break;
        }
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    std::filesystem::remove_all(dir);
    if (n > 0) state.counters["process_to_first_frame_ms"] = total / n * 1e3;
}
BENCHMARK(BM_ProcessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BootToFirstFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        forgetWhatWasRead();
        const auto t0 = Clock::now();
        orv::test::GameHarness h;
        h.step();  // the first frame, collected into a draw list
        const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dt);
        total += dt;
        ++n;
    }
    state.counters["boot_to_first_frame_ms"] = total / n * 1e3;
}
BENCHMARK(BM_BootToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Each boot's worst frame; the median over the boots is reported (a machine shared with other
// work stalls now and then), and the worst of all beside it.
void BM_WorstLoadingStep(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    struct Worst {
        double ms = 0;
        std::int64_t frame = -1;
    };
    std::vector<Worst> boots;
    int frames = 0;
    const bool tell = std::getenv("ORV_BENCH_SLOW_FRAMES") != nullptr;
    for (auto _ : state) {
        forgetWhatWasRead();
        orv::test::GameHarness h;
        double total = 0;
        Worst w;
        frames = 0;
        while (!h.sent("loadedgame") && frames < 30 * 120) {
            const auto t0 = Clock::now();
            h.step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            total += ms / 1e3;
            ++frames;
            if (ms > w.ms) w = {ms, h.frame()};
            if (tell && ms > 2) std::fprintf(stderr, "frame %lld: %.2f ms\n", static_cast<long long>(h.frame()), ms);
        }
        boots.push_back(w);
        state.SetIterationTime(total);
    }
    std::sort(boots.begin(), boots.end(), [](const Worst& a, const Worst& b) { return a.ms < b.ms; });
    const Worst& median = boots[boots.size() / 2];
    state.counters["worst_step_ms"] = median.ms;
    state.counters["worst_step_frame"] = static_cast<double>(median.frame);
    state.counters["worst_step_of_all_ms"] = boots.back().ms;
    state.counters["loading_frames"] = frames;
}
BENCHMARK(BM_WorstLoadingStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
