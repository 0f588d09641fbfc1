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
//   QuitOnSlowDisk       the game binary in a window (SDL's dummy driver) for a player with no
//                        hearts left, so that the quit stores the heart clock, both notifications
//                        and a save; once it has played a few seconds every sync is slowed to
//                        1.5 s (the test disk, loaded before the game), then SIGTERM:
//                        quit_ms_slow_disk is the time from the signal to the end of the process.
//                        Goal: 2,500 ms or less, whatever a sync costs.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/Assets.h"
#include "game/levels/LevelScript.h"
#include "game/objects/block.h"
#include "game/screens/shell/SavedGame.h"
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

// A data folder whose player has no hearts left (the save kept), made by a game in this process.
bool playerWithoutHearts(const std::filesystem::path& dir) {
    orv::test::GameHarness h(orv::test::HarnessOptions{.dataDir = dir, .collect = false});
    if (!h.runUntilLoaded()) return false;
    orv::SavedGame::so().set_heartlives(0);
    h.deactivate();  // queues the save
    h.step(2);
    h.activate();
    h.step(2);
    return true;
}

// The milliseconds from SIGTERM to the end of the game binary on `dir`, its syncs slowed to
// `syncMs` from just before the signal; -1 when it did not come to that.
double quitOnSlowDisk(const std::filesystem::path& dir, int syncMs) {
    int out[2], slow[2], ack[2];
    if (pipe(out) != 0 || pipe(slow) != 0 || pipe(ack) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, slow[1]);
    posix_spawn_file_actions_addclose(&fa, ack[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string bin = ORV_GAME_BINARY;
    std::vector<std::string> args = {bin, "--window", "800x480", "--report-first-frame", "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back(std::string("LD_PRELOAD=") + ORV_FAULT_VFS_PRELOAD);
    env.push_back("ORV_FAULT_SYNC_MS=" + std::to_string(syncMs));
    env.push_back("ORV_FAULT_SYNC_FD=" + std::to_string(slow[0]));
    env.push_back("ORV_FAULT_SYNC_ACK_FD=" + std::to_string(ack[1]));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    close(slow[0]);
    close(ack[1]);
    double ms = -1;
    if (rc == 0) {
        FILE* f = fdopen(out[0], "r");
        char line[4096];
        bool drawn = false;
        while (f && !drawn && std::fgets(line, sizeof line, f))
            drawn = std::string(line).find("first frame presented") != std::string::npos;
        if (drawn) {
            std::this_thread::sleep_for(std::chrono::seconds(4));  // loaded, in the menu's music
            char c = 1;
            if (write(slow[1], &c, 1) == 1 && read(ack[0], &c, 1) == 1) {
                const auto t0 = Clock::now();
                kill(pid, SIGTERM);
                int status = 0;
                waitpid(pid, &status, 0);
                ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                pid = -1;
            }
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (f) std::fclose(f);
    } else {
        close(out[0]);
    }
    close(slow[1]);
    close(ack[0]);
    return ms;
}

void BM_QuitOnSlowDisk(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto dir = std::filesystem::temp_directory_path() / ("orv-bench-quit-" + std::to_string(getpid()));
    double ms = -1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        if (!playerWithoutHearts(dir)) {
            state.SkipWithError("the player's folder could not be made");
            break;
        }
        ms = quitOnSlowDisk(dir, 1500);
        if (ms < 0) {
            state.SkipWithError("the game binary did not come to its quit");
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
    std::filesystem::remove_all(dir);
    if (ms >= 0) state.counters["quit_ms_slow_disk"] = ms;
}
BENCHMARK(BM_QuitOnSlowDisk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
