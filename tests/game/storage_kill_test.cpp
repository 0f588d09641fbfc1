// Kills at random instants: a player's process plays levels 1-9 through the menus with the
// autopilot, one process after another on the same data folder, each killed outright (SIGKILL)
// at a random moment - in its start-up, in play, in the middle of a save. The moments are picked
// in game frames (the process tells each frame it reaches), with a few milliseconds of jitter,
// so a slow build or a busy machine kills at the same points of play. After every kill each
// database passes SQLite's integrity check, and the next start loads at least the progress
// that had been committed before the kill (the highest level, each level's stars and best
// score only ever grow).
//
// ORV_KILL_SEED=N replays one sequence of instants.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>

#include "game/screens/shell/SavedGame.h"
#include "services/LocalGameBackend.h"
#include "tests/game/kill_support.h"
#include "tests/game/mainroad_steps.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 25;
constexpr int kLevels = 9;

// What a process tells the test: the progress it loaded, or progress it has committed.
struct Report {
    enum Kind : std::int32_t { Loaded = 1, Committed = 2, Frame = 3 };
    std::int32_t kind = 0;
    std::int32_t thelevel = 0;
    std::int64_t frame = 0;  // Frame: the frame the process has reached
    std::array<double, kLevels> stars{}, scores{};
};

Report reportOf(Report::Kind kind, const svc::Json& record) {
    Report r;
    r.kind = kind;
    r.thelevel = record.value("thelevel", 0);
    for (int n = 1; n <= kLevels; ++n) {
        r.stars[n - 1] = record.value("level" + std::to_string(n) + "starsnum", 0.0);
        r.scores[n - 1] = record.value("level" + std::to_string(n) + "score", 0.0);
    }
    return r;
}

// Where `now` holds less than `before` (empty: nothing is lost).
std::string lost(const Report& before, const Report& now) {
    std::ostringstream out;
    if (now.thelevel < before.thelevel) out << " thelevel " << before.thelevel << " -> " << now.thelevel;
    for (int i = 0; i < kLevels; ++i) {
        if (now.stars[i] < before.stars[i])
            out << " level" << i + 1 << "starsnum " << before.stars[i] << " -> " << now.stars[i];
        if (now.scores[i] < before.scores[i])
            out << " level" << i + 1 << "score " << before.scores[i] << " -> " << now.scores[i];
    }
    return out.str();
}

Report merged(const Report& a, const Report& b) {
    Report m = a;
    m.thelevel = std::max(a.thelevel, b.thelevel);
    for (int i = 0; i < kLevels; ++i) {
        m.stars[i] = std::max(a.stars[i], b.stars[i]);
        m.scores[i] = std::max(a.scores[i], b.scores[i]);
    }
    return m;
}

// The player's process: loads, tells what it loaded, then plays from the highest level reached
// (or, all won, from a level picked by `seed`) on through the next-level button, telling every
// copy that reaches the device.
[[noreturn]] void play(const fs::path& dir, int out, std::uint32_t seed) {
    spdlog::set_level(spdlog::level::err);
    GameHarness h(HarnessOptions{.dataDir = dir, .collect = false});
    killtest::Heartbeat<Report> heartbeat{&h.loop(), out};
    heartbeat.attach();
    auto* backend = h.services().localBackend();
    std::size_t queued = 0;
    auto tell = [&](Report::Kind kind) {
        const auto copy = backend->cachedRecord(SavedGame::kRecordClass, h.services().backend->currentPlayerId());
        if (!copy) return;
        killtest::tell(out, reportOf(kind, *copy));
    };
    // Every save is kept on the device before queueUpload returns.
    auto tellNewCopies = [&] {
        const std::size_t now = h.callCount("backend", "queueUpload");
        if (now != queued) tell(Report::Committed);
        queued = now;
    };
    if (!h.stepUntil([] { return SavedGame::live()->gload != 0; }, 30 * 30)) ::_exit(3);
    killtest::tell(out, reportOf(Report::Loaded, SavedGame::so().toJson()));
    tellNewCopies();

    if (!road::toMenu(h)) ::_exit(4);
    tellNewCopies();
    std::mt19937 rng(seed);
    // The level select opens the levels reached; the next one opens from the result panel.
    int n = std::clamp(SavedGame::so().thelevel(), 1, kLevels);
    if (SavedGame::so().thelevel() >= kLevels) n = 1 + static_cast<int>(rng() % kLevels);
    if (!road::openLevel(h, n)) ::_exit(5);
    for (;; ++n) {
        Autopilot pilot(h, AutopilotOptions{.seed = seed + static_cast<std::uint32_t>(n)});
        InGame* field = h.game().screenInGame.get();
        if (!road::launch(h)) ::_exit(6);
        for (int f = 0; f < 30 * 360 && !field->levelWon; ++f) {
            pilot.step();
            tellNewCopies();
        }
        if (!field->levelWon) ::_exit(7);  // not won: the next process tries again
        if (!road::waitForTally(h)) ::_exit(8);
        h.seconds(1);
        tellNewCopies();
        if (n == kLevels) ::_exit(0);
        if (!road::nextLevel(h, n)) ::_exit(9);
    }
}

TEST(KillLoop, EveryKillLeavesSoundFilesAndAllCommittedProgress) {
    const std::uint32_t seed = killtest::seed();
    SCOPED_TRACE("ORV_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const fs::path dir = killtest::freshFolder("orv-kill-loop");

    Report committed;  // everything committed by the processes so far
    int killsInPlay = 0;
    std::ostringstream ends;  // how each process ended, and how many reports it sent
    for (int kill = 0; kill <= kKills; ++kill) {
        auto c = killtest::start<Report>([&](int out) { play(dir, out, seed + static_cast<std::uint32_t>(kill)); });
        ASSERT_GT(c.pid, 0);
        // The last process is not killed at random: it only shows what a start loads. Of the
        // others, about one in six dies in its start-up, the rest in their first 200 s of game time
        // (a fresh start wins level 1 after about 130 s, each later level takes about a minute).
        killtest::KillAt at;
        if (kill == kKills) at.untilReport = true;
        else if (rng() % 6 == 0) at.jitter = std::chrono::milliseconds(rng() % 60);
        else
            at = killtest::KillAt{.frame = static_cast<std::int64_t>(rng() % (30 * 200)),
                                  .jitter = std::chrono::milliseconds(rng() % 20)};
        killtest::runThenKill(c, at);

        const auto loaded =
            std::find_if(c.reports.begin(), c.reports.end(), [](const Report& r) { return r.kind == Report::Loaded; });
        if (loaded != c.reports.end()) {
            const std::string gone = lost(committed, *loaded);
            EXPECT_TRUE(gone.empty()) << "start " << kill << " lost progress committed before a kill:" << gone;
        } else {
            EXPECT_NE(kill, kKills) << "the last start loaded nothing";
        }
        for (const Report& r : c.reports)
            if (r.kind == Report::Committed) committed = merged(committed, r);
        killsInPlay += !c.exited && c.reports.size() > 1;
        ends << killtest::endOf(c) << "/" << c.reports.size() << " ";
        killtest::expectSoundFiles(dir, kill);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(killsInPlay, 0) << "no kill came after a save";
    EXPECT_GT(committed.thelevel, 0) << "no level was won in the whole loop";
    std::cout << "kill loop: highest level " << committed.thelevel << ", " << killsInPlay
              << " kills after a save, seed " << seed << "\n"
              << ends.str() << "\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv::test
