// Memory, in a window:
//   PeakResidentLevels1to8  the game in a real window (SDL's current video driver: the dummy one
//                           without a display, else the display's) played by the autopilot from
//                           a first launch through the menu and levels 1-8, each opened by the
//                           next-level button; the peak resident memory (VmHWM) of that run.
//                           Goal: under 96 MiB.
// The run is this program started again as its own process (`--play-levels`), so that nothing
// of the benchmark library or an earlier run is counted; the child prints its figure.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/game/mainroad_steps.h"

namespace {

constexpr const char* kChildFlag = "--play-levels";
constexpr int kLastLevel = 8;

// A figure of /proc/self/status in KiB ("VmHWM": the peak resident memory, "VmRSS": now), -1
// when it cannot be read.
long statusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// The child: plays the road and prints "peak_kib <n> menu_kib <n> frames <n> level <last won>"
// (menu: resident at the main menu, before the first level).
int playLevels() {
    if (!std::getenv("ORV_BENCH_LOG")) spdlog::set_level(spdlog::level::warn);
    using namespace orv;
    using namespace orv::test;
    GameHarness h(HarnessOptions{.windowed = true, .windowWidth = 1200, .windowHeight = 720});
    int won = 0;
    const char* failed = nullptr;
    long menuKiB = -1;
    if (road::toMenu(h)) menuKiB = statusKiB("VmRSS");
    if (menuKiB < 0 || !road::openLevel(h, 1)) failed = "the menu or the level select";
    for (int n = 1; n <= kLastLevel && !failed; ++n) {
        Autopilot pilot(h, AutopilotOptions{.seed = static_cast<std::uint32_t>(n)});
        if (!road::playToWin(h, pilot)) failed = "play";
        else if (!road::waitForTally(h)) failed = "the tally";
        else if (won = n; n < kLastLevel && !road::nextLevel(h, n)) failed = "the next-level button";
    }
    if (failed) std::fprintf(stderr, "bench_memory: the road stopped after level %d at %s\n", won, failed);
    std::printf("peak_kib %ld menu_kib %ld frames %lld level %d\n", statusKiB("VmHWM"), menuKiB,
                static_cast<long long>(h.frame()), won);
    std::fflush(stdout);
    return won == kLastLevel ? 0 : 1;
}

struct ChildRun {
    long peakKiB = -1;
    long menuKiB = -1;
    long long frames = 0;
    int level = 0;
    bool ok = false;
};

ChildRun runChild() {
    ChildRun out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) return out;
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        char* const argv[] = {const_cast<char*>("bench_memory"), const_cast<char*>(kChildFlag), nullptr};
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto at = text.rfind("peak_kib ");
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "peak_kib %ld menu_kib %ld frames %lld level %d", &out.peakKiB, &out.menuKiB,
                    &out.frames, &out.level);
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.peakKiB > 0;
    return out;
}

void PeakResidentLevels1to8(benchmark::State& state) {
    ChildRun run;
    for (auto _ : state) run = runChild();
    if (!run.ok) {
        state.SkipWithError(("the run stopped after level " + std::to_string(run.level)).c_str());
        return;
    }
    state.counters["peak_MiB"] = static_cast<double>(run.peakKiB) / 1024.0;
    state.counters["menu_MiB"] = static_cast<double>(run.menuKiB) / 1024.0;
    state.counters["frames"] = static_cast<double>(run.frames);
    state.counters["levels"] = run.level;
}
BENCHMARK(PeakResidentLevels1to8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0) return playLevels();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
