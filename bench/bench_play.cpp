// The game itself, headless, on the fixed 30 fps loop:
//   Level8Logic        level 8 played by the autopilot: the time of one logic frame (the loop's
//                      step: input, tweens, the play field's frame, collision) and the heap
//                      allocations per frame once the ball is in play. Goals: 20 us or less
//                      (50,000 frames a second on one core), no allocations. Each game plays
//                      the level twice, the second time from its result panel: allocs_per_frame
//                      counts every play frame (a fresh game's first use of its lists and sounds
//                      among them), steady_allocs_per_frame only the second play's, in a game
//                      that has played the level before (goal 0).
//   SaveOnSlowDisk     the same play as a window runs it (the loop never waits for the storage
//                      writer), once on the disk as it is and once with every sync slowed to
//                      30 ms as a phone's flash can be: slow_disk_step_p99_ratio is the p99 of
//                      the frame step on the slow disk over the p99 on the normal one (goal
//                      1.1 or less: no frame waits on the disk), syncs_per_level the syncs of
//                      every stored file per level won.
// The autopilot's own thinking is not counted. Allocations are the frame thread's. (The
// busiest frame is in bench_busiest.cpp.)
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/play_session.h"
#include "engine/runtime/StorageWriter.h"
#include "tests/support/FaultVfs.h"

namespace {
// ORV_ALLOC_TRACE=N: the call stacks of the allocations of N play frames (5 when N is not a
// number) from the 300th on go to stderr, each address as module+offset (resolve them with
// addr2line -f -C -i -e <module> <offset>); ORV_ALLOC_TRACE=steady: those of every steady frame.
bool g_traceOn = false;
thread_local bool g_inTrace = false;
// The stacks of the frame being traced, printed once it is known whether it counts.
char g_trace[1 << 16];
std::size_t g_traceLength = 0;
thread_local bool g_frameThread = false;
void traceAlloc() {
    if (!g_traceOn || g_inTrace || !g_frameThread) return;
    g_inTrace = true;
    const auto put = [](const char* fmt, auto... args) {
        if (g_traceLength >= sizeof g_trace) return;
        const int n = std::snprintf(g_trace + g_traceLength, sizeof g_trace - g_traceLength, fmt, args...);
        if (n > 0) g_traceLength = std::min(sizeof g_trace, g_traceLength + static_cast<std::size_t>(n));
    };
    void* frames[12];
    const int n = backtrace(frames, 12);
    put("alloc:");
    for (int i = 1; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && info.dli_fname) {
            const char* slash = std::strrchr(info.dli_fname, '/');
            put(" %s+0x%zx", slash ? slash + 1 : info.dli_fname,
                static_cast<std::size_t>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase)));
        } else {
            put(" %p", frames[i]);
        }
    }
    put("\n");
    g_inTrace = false;
}
}  // namespace

namespace {

using namespace orv;
using namespace orv::test;
using Clock = std::chrono::steady_clock;
using namespace orv::bench;

void BM_Level8Logic(benchmark::State& state) {
    g_frameThread = true;
    orv::bench::g_onAlloc = traceAlloc;
    quiet();
    Session s;
    std::uint32_t seed = 1;
    if (!s.start(8, seed, false)) {
        state.SkipWithError("level 8 did not start");
        return;
    }
    double seconds = 0;
    std::size_t playFrames = 0, allocs = 0, restarts = 0, steadyFrames = 0, steadyAllocs = 0, replays = 0;
    bool warm = false;  // the game playing has played the level before
    for (auto _ : state) {
        if (!s.playing()) {
            // won, lost or behind a card: the next frames come from the level played again in
            // the same game, or (after that) from a fresh game
            if (InGame* f = s.h->game().screenInGame.get(); f && f->levelWon) {
                ++restarts;
                warm = !warm && s.replay(8, ++seed);
                if (warm) {
                    ++replays;
                } else if (!s.start(8, ++seed, false)) {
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
        static const char* traceWhat = std::getenv("ORV_ALLOC_TRACE");
        static const bool traceSteady = traceWhat && std::strcmp(traceWhat, "steady") == 0;
        static const std::size_t traceFrames = [] {
            if (!traceWhat || traceSteady) return std::size_t{0};
            const long n = std::strtol(traceWhat, nullptr, 10);
            return n > 0 ? static_cast<std::size_t>(n) : std::size_t{5};
        }();
        g_traceOn = (traceSteady && warm && s.playing()) || (playFrames >= 300 && playFrames < 300 + traceFrames);
        const std::size_t a0 = orv::bench::allocations();
        const auto t0 = Clock::now();
        s.h->step();
        const auto t1 = Clock::now();
        const std::size_t a1 = orv::bench::allocations();
        const bool traced = g_traceOn;
        g_traceOn = false;
        const double dt = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(dt);
        if (a1 != a0 && traced && (!traceSteady || s.playing())) {
            std::fwrite(g_trace, 1, g_traceLength, stderr);
            std::fprintf(stderr, "frame: %s\n", s.playing() ? "counted" : "not counted");
        }
        g_traceLength = 0;
        if (s.playing()) {
            seconds += dt;
            allocs += a1 - a0;
            ++playFrames;
            if (warm) {
                steadyAllocs += a1 - a0;
                ++steadyFrames;
            }
        }
    }
    if (playFrames > 0) {
        state.counters["us_per_frame"] = seconds / static_cast<double>(playFrames) * 1e6;
        state.counters["frames_per_s"] = static_cast<double>(playFrames) / seconds;
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(playFrames);
    }
    if (steadyFrames > 0)
        state.counters["steady_allocs_per_frame"] =
            static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["replays"] = static_cast<double>(replays);
    state.counters["play_frames"] = static_cast<double>(playFrames);
    state.counters["wins"] = static_cast<double>(restarts);
}
BENCHMARK(BM_Level8Logic)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Level 8 played by the autopilot (new games as it is won) for `frames` play frames, the disk's
// syncs slowed to 30 ms in every other stretch of 300 frames, so that both disks see the same
// play and the same load on the machine: the step times on each, the wins and the syncs of the
// normal stretches.
struct PlayTimes {
    std::vector<double> normal, slow;
    std::size_t wins = 0, syncs = 0;
};

PlayTimes playLevel8(std::size_t frames, FaultVfs& disk) {
    constexpr std::size_t kStretch = 300;
    PlayTimes out;
    std::uint32_t seed = 1;
    Session s;
    s.waitForWriter = false;  // as a window runs
    if (!s.start(8, seed, false)) return out;
    out.normal.reserve(frames);
    out.slow.reserve(frames);
    std::size_t played = 0;
    bool slow = false;
    disk.takeSyncs();
    while (played < frames) {
        if (!s.playing()) {
            if (InGame* f = s.h->game().screenInGame.get(); f && f->levelWon) {
                if (!slow) ++out.wins;
                for (int i = 0; i < 60; ++i) s.h->step();  // the win's saves
                if (!s.start(8, ++seed, false)) break;
            } else {
                s.pilot->step();
            }
            continue;
        }
        if (played % kStretch == 0 && (played / kStretch) % 2 != (slow ? 1u : 0u)) {
            eng::StorageWriter::instance().drain();
            const std::size_t syncs = disk.takeSyncs().size();
            if (!slow) out.syncs += syncs;
            slow = !slow;
            disk.delaySyncs(std::chrono::milliseconds(slow ? 30 : 0));
        }
        s.pilot->decide();
        const auto t0 = Clock::now();
        s.h->step();
        (slow ? out.slow : out.normal).push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        ++played;
    }
    disk.delaySyncs(std::chrono::milliseconds(0));
    eng::StorageWriter::instance().drain();
    if (!slow) out.syncs += disk.takeSyncs().size();
    return out;
}

double p99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))];
}

void BM_SaveOnSlowDisk(benchmark::State& state) {
    quiet();
    auto& disk = FaultVfs::install();
    double ratio = 0, syncsPerLevel = 0, normalP99 = 0, slowP99 = 0;
    for (auto _ : state) {
        const PlayTimes t = playLevel8(24000, disk);
        normalP99 = p99(t.normal);
        slowP99 = p99(t.slow);
        ratio = normalP99 > 0 ? slowP99 / normalP99 : 0;
        // the normal stretches are half the play: their wins are about half the levels won
        syncsPerLevel = t.wins > 0 ? static_cast<double>(t.syncs) / static_cast<double>(t.wins) : 0;
        state.SetIterationTime(1);
    }
    state.counters["slow_disk_step_p99_ratio"] = ratio;
    state.counters["step_p99_us"] = normalP99 * 1e6;
    state.counters["slow_disk_step_p99_us"] = slowP99 * 1e6;
    state.counters["syncs_per_level"] = syncsPerLevel;
}
BENCHMARK(BM_SaveOnSlowDisk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The test disk stands before every file the games open (it only passes calls through until
    // a benchmark slows it).
    orv::test::FaultVfs::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
