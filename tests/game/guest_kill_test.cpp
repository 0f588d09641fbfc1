// Kills at random instants through the hand-over of a guest's record: on a fresh data folder a
// guest plays and buys packs while the backend is out of reach (offline, offline with no client
// file, logins failing; on a device that never saw the player's record, which the backend holds
// in half of the cycles), sometimes killed while it buys; then starts in reach are killed
// outright (SIGKILL) at random instants of their start-up, where the login, the join of the
// guest's record and the load of the player's run; a last start tells what it found:
//   - the diamonds bought are those of the store's book, none lost, none twice; nothing pending;
//   - the balance is what was earned and bought less what was spent;
//   - the record is the player's: the guest's progress where the backend held none, the
//     backend's where it held one (the guest's kept aside once);
// and every database passes SQLite's integrity check after every kill.
//
// ORV_KILL_SEED=N replays one sequence of instants.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/display/Button.h"
#include "engine/display/Event.h"
#include "game/Game.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"
#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "services/LocalServices.h"
#include "tests/game/kill_support.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using svc::BackendMode;
using svc::PlatformFamily;

constexpr int kCycles = 12;
constexpr int kKillsInReach = 4;  // kills of the starts in reach, each cycle

struct Report {
    enum Kind : std::int32_t { Played = 1, Found = 2, Frame = 3 };
    std::int32_t kind = 0;
    std::int64_t frame = 0;
    // Found: what the last start found once it had taken up what was pending.
    double balance = 0, bought = 0, earnt = 0, spent = 0, bookBought = 0;
    std::int32_t pending = 0;       // purchases still pending with the store
    std::int32_t level = 0;         // thelevel of the record in hand
    std::int32_t guestAside = 0;    // the guest's records kept aside as the backend's won
    std::int32_t onGuest = 0;       // the record in hand is still the guest's
    std::int32_t serverBehind = 0;  // the backend's copy does not hold what the game holds
    std::int32_t purchases = 0;     // purchases in the book
};

struct Cycle {
    PlatformFamily family;
    BackendMode away;
    bool backendHolds;
};

svc::LocalStoreBook& bookOf(GameHarness& h, PlatformFamily f) {
    return f == PlatformFamily::Android ? h.services().localGoogleBilling()->book()
                                        : h.services().localAppStore()->book();
}

GameHarness* boot(std::unique_ptr<GameHarness>& h, const fs::path& dir, PlatformFamily f, BackendMode mode) {
    spdlog::set_level(spdlog::level::err);
    h = std::make_unique<GameHarness>(
        HarnessOptions{.family = f, .backendMode = mode, .dataDir = dir, .collect = false});
    return h.get();
}

// Taps a pack in the shop and waits for its answer.
void buy(GameHarness& h, int pack) {
    auto& cs = *h.game().screencurrency;
    if (!cs.purchasescreens->visible()) {
        h.send("ppurchasescreen");
        h.seconds(1.1);
    }
    const double before = SavedGame::so().globalcurrencybought();
    if (auto* b = cs.buyBtn[pack - 1].get()) b->dispatchEventWith(eng::EventType::Triggered, true);
    h.stepUntil([&] { return SavedGame::so().globalcurrencybought() != before; }, 90);
    if (auto* b = cs.continueBtn1.get()) b->dispatchEventWith(eng::EventType::Triggered, true);
    h.seconds(1.2);
}

// The other device, in reach: the player's record, with a level and a pack of its own.
[[noreturn]] void otherDevice(const fs::path& dir, int, PlatformFamily f) {
    std::unique_ptr<GameHarness> h;
    GameHarness& g = *boot(h, dir, f, BackendMode::Reachable);
    if (!g.runUntilLoaded()) ::_exit(3);
    g.seconds(1);
    SavedGame::so().set_thelevel(12);
    buy(g, 1);
    ::_exit(0);
}

// The guest: out of reach, plays (thelevel 3, told once kept on the device) and buys packs.
[[noreturn]] void guestPlays(const fs::path& dir, int out, const Cycle& c, std::uint32_t seed) {
    std::unique_ptr<GameHarness> h;
    GameHarness& g = *boot(h, dir, c.family, c.away);
    killtest::Heartbeat<Report> heartbeat{&g.loop(), out};
    heartbeat.attach();
    if (!g.runUntilLoaded()) ::_exit(3);
    g.seconds(1);
    if (g.services().backend->currentPlayerId() != g.services().localBackend()->guestId()) ::_exit(6);
    SavedGame::so().set_thelevel(3);
    SavedGame::so().set_levelstarsnum(1, 3);
    g.step();  // the frame's save, kept on the device
    Report played;
    played.kind = Report::Played;
    killtest::tell(out, played);
    std::mt19937 rng(seed);
    for (int n = 0; n < 3; ++n) buy(g, 1 + static_cast<int>(rng() % 5));
    g.seconds(1);
    ::_exit(0);
}

// A start in reach; the last one tells what it found once the stores' deliveries have run.
[[noreturn]] void inReach(const fs::path& dir, int out, const Cycle& c) {
    std::unique_ptr<GameHarness> h;
    GameHarness& g = *boot(h, dir, c.family, BackendMode::Reachable);
    killtest::Heartbeat<Report> heartbeat{&g.loop(), out};
    heartbeat.attach();
    if (!g.runUntilLoaded()) ::_exit(3);
    g.seconds(3);
    auto* backend = g.services().localBackend();
    const Savegame& rec = SavedGame::so();
    Report r;
    r.kind = Report::Found;
    r.balance = rec.globalcurrency();
    r.bought = rec.globalcurrencybought();
    r.earnt = rec.globalcurrencyearnt();
    r.spent = rec.globalcurrencyspent();
    r.level = rec.thelevel();
    for (const auto& e : bookOf(g, c.family).all()) {
        ++r.purchases;
        r.pending += e.pending;
        for (int k = 1; k <= 5; ++k)
            if (svc::storeProductId(c.family, k) == e.purchase.productId && !e.pending)
                r.bookBought += svc::kDiamondPacks[k - 1].diamonds;
    }
    for (const auto& k : backend->keptAside()) r.guestAside += k.reason == "guest record";
    const std::string id = g.services().backend->currentPlayerId();
    r.onGuest = id == backend->guestId();
    const auto server = backend->serverRecord(SavedGame::kRecordClass, id);
    r.serverBehind = !server || server->value("globalcurrencybought", -1.0) != r.bought;
    killtest::tell(out, r);
    ::_exit(0);
}

// What a kill left of the hand-over: the player's record joined on the server while the device
// still holds the guest's copy.
struct HandOver {
    bool halfDone = false;
};

std::int64_t countIn(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::int64_t n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

HandOver handOverLeft(const fs::path& dir) {
    const std::int64_t joined = countIn(dir / "backend-server.sqlite",
                                        "SELECT (SELECT COUNT(*) FROM records WHERE upload_id LIKE '%:join:%') + "
                                        "(SELECT COUNT(*) FROM kept_aside WHERE reason = 'guest record')");
    const std::int64_t guestCopies =
        countIn(dir / "backend-client.sqlite",
                "SELECT COUNT(*) FROM cache WHERE id = (SELECT v FROM meta WHERE k = 'guest_id')");
    return {joined > 0 && guestCopies > 0};
}

TEST(GuestKillLoop, TheHandOverOfAGuestsRecordLosesNothingAndPaysNothingTwiceWhateverTheKills) {
    const std::uint32_t seed = killtest::seed();
    SCOPED_TRACE("ORV_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto began = std::chrono::steady_clock::now();
    const BackendMode aways[] = {BackendMode::OfflineNoCache, BackendMode::OfflineCached, BackendMode::LoginFailing};
    std::ostringstream ends;
    int killedInReach = 0, guestsKilled = 0, halfDone = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const Cycle c{cycle % 2 == 0 ? PlatformFamily::Android : PlatformFamily::Ios, aways[cycle % 3],
                      (cycle / 2) % 2 == 1};
        const fs::path dir = killtest::freshFolder("orv-guest-kill-loop-" + std::to_string(cycle));
        if (c.backendHolds) {
            auto other = killtest::start<Report>([&](int out) { otherDevice(dir, out, c.family); });
            killtest::runThenKill(other, killtest::KillAt{.untilReport = true});
            ASSERT_EQ(killtest::endOf(other), "exit 0");
            for (const char* side : {"", "-wal", "-shm"})
                fs::remove(dir / (std::string("backend-client.sqlite") + side));  // this device never saw it
        }

        // The guest, killed in the middle of its purchases in half of the cycles.
        auto guest = killtest::start<Report>([&](int out) { guestPlays(dir, out, c, seed + cycle); });
        killtest::KillAt guestKill{.untilReport = true};
        if (rng() % 2 == 0)
            guestKill = killtest::KillAt{.frame = 560 + static_cast<std::int64_t>(rng() % 200),
                                         .jitter = std::chrono::milliseconds(rng() % 10)};
        else guestKill = killtest::KillAt{.frame = 100000};  // ends by itself
        killtest::runThenKill(guest, guestKill);
        ends << "guest " << killtest::endOf(guest) << ", ";
        guestsKilled += !guest.exited;
        ASSERT_TRUE(!guest.exited || killtest::endOf(guest) == "exit 0") << killtest::endOf(guest);
        const bool guestPlayed = !guest.reports.empty();
        killtest::expectSoundFiles(dir, cycle);

        // The starts in reach: the first few killed in their start-up, the last tells.
        for (int start = 0; start <= kKillsInReach; ++start) {
            auto child = killtest::start<Report>([&](int out) { inReach(dir, out, c); });
            killtest::KillAt at{.untilReport = true};
            // The login, the join and the load answer in the first two frames: most kills come
            // in the start-up or around those frames, a few later.
            if (start < kKillsInReach) {
                const auto pick = rng() % 5;
                if (pick < 1) at = killtest::KillAt{.jitter = std::chrono::microseconds(rng() % 40000)};
                else if (pick < 4)
                    at = killtest::KillAt{.frame = static_cast<std::int64_t>(rng() % 3),
                                          .jitter = std::chrono::microseconds(rng() % 1500)};
                else
                    at = killtest::KillAt{.frame = 3 + static_cast<std::int64_t>(rng() % 60),
                                          .jitter = std::chrono::microseconds(rng() % 2000)};
            }
            killtest::runThenKill(child, at);
            killedInReach += !child.exited;
            killtest::expectSoundFiles(dir, cycle);
            if (start < kKillsInReach) {
                const HandOver left = handOverLeft(dir);
                ends << killtest::endOf(child) << "@" << child.frame << (left.halfDone ? "(half)" : "") << " ";
                halfDone += left.halfDone;
                continue;
            }
            ends << killtest::endOf(child) << "\n";
            ASSERT_EQ(child.reports.size(), 1u) << "the last start told nothing: " << killtest::endOf(child);
            const Report& r = child.reports.front();
            EXPECT_EQ(r.pending, 0) << "every purchase is let go";
            EXPECT_EQ(r.bought, r.bookBought) << "bought: the store's book, once";
            EXPECT_EQ(r.balance, r.earnt + r.bought + r.spent);
            EXPECT_EQ(r.onGuest, 0) << "the record is the player's";
            EXPECT_EQ(r.serverBehind, 0) << "and the backend holds it";
            if (c.backendHolds) {
                EXPECT_EQ(r.level, 12) << "the backend's record wins";
                EXPECT_LE(r.guestAside, 1) << "the guest's record kept aside once";
                if (guestPlayed) {
                    EXPECT_EQ(r.guestAside, 1) << "the guest's record kept aside";
                }
            } else {
                if (guestPlayed) {
                    EXPECT_EQ(r.level, 3) << "the guest's record is the player's, whole";
                }
                EXPECT_EQ(r.guestAside, 0);
            }
        }
        if (::testing::Test::HasFailure()) break;
        fs::remove_all(dir);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GT(killedInReach, kCycles) << "too few kills came in the hand-over";
    std::cout << "guest kill loop: " << kCycles << " cycles, " << killedInReach << " starts in reach killed ("
              << halfDone << " between the backend's side of the hand-over and the device's), " << guestsKilled
              << " guests killed, " << seconds << " s, seed " << seed << "\n"
              << ends.str();
}

}  // namespace
}  // namespace orv::test
