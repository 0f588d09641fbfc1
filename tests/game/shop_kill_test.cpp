// Kills at random instants in the shop: a player's process buys diamond packs (the Android and
// the iOS store by turns, one process after another on the same data folder), refills hearts
// and buys boosters for diamonds, and takes offer-wall coins, and is killed outright (SIGKILL)
// at a random frame - in its start-up while the stores deliver what is pending, between a
// store's charge and its credit, in the middle of a save. After every start a ledger holds:
//   - no purchase of the start's own store is left pending once the start has taken it up, and
//     no entry of the ledger stays not done once the store has let its purchase go (so that
//     kills never grow the ledger);
//   - the diamonds bought are exactly those of every purchase in the stores' book that is no
//     longer pending, and of the pending ones the record has credited: none lost, none twice;
//   - the balance is what was earned and bought less what was spent;
//   - nothing committed before a kill is lost, and every action the player saw was kept on
//     the device by the end of its frame;
// and every database passes SQLite's integrity check.
//
// ORV_KILL_SEED=N replays one sequence of instants.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/display/Button.h"
#include "engine/display/Event.h"
#include "game/Game.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/SavedGame.h"
#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "services/LocalServices.h"
#include "tests/game/kill_support.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using svc::PlatformFamily;

constexpr int kKills = 40;
constexpr int kActions = 30;

struct Report {
    enum Kind : std::int32_t { Loaded = 1, Committed = 2, Frame = 3 };
    // What a start found wrong; 0: nothing.
    enum Fault : std::int32_t { None = 0, NotKept = 1, NoCopy = 2, Unsettled = 3 };
    std::int32_t kind = 0;
    std::int32_t fault = None;
    std::int64_t frame = 0;
    double balance = 0, bought = 0, earnt = 0, spent = 0;
    double boosters[3] = {0, 0, 0};
    // Loaded: the ledger as the start found it once it had taken up what was pending.
    std::int32_t pendingOwn = 0;  // purchases of this start's store still pending
    double bookBought = 0;        // diamonds of the book's purchases let go, and of the pending ones credited
    std::int32_t purchases = 0;   // purchases in the book
    std::int32_t unsettled = 0;   // ledger entries not done whose purchase the start's store let go
    std::int32_t entries = 0;     // entries in the ledger
};

template <class J>
Report reportOf(Report::Kind kind, const J& record) {
    Report r;
    r.kind = kind;
    r.balance = record.value("globalcurrency", 0.0);
    r.bought = record.value("globalcurrencybought", 0.0);
    r.earnt = record.value("globalcurrencyearnt", 0.0);
    r.spent = record.value("globalcurrencyspent", 0.0);
    for (int k = 0; k < 3; ++k) r.boosters[k] = record.value("booster" + std::to_string(k + 1) + "activated", 0.0);
    return r;
}

void press(eng::Button* b) {
    if (b) b->dispatchEventWith(eng::EventType::Triggered, true);
}

int diamondsOf(PlatformFamily f, const std::string& product) {
    for (int k = 1; k <= 5; ++k)
        if (svc::storeProductId(f, k) == product) return svc::kDiamondPacks[k - 1].diamonds;
    return 0;
}

// The ledger of the stores' book against the live record.
void ledgerInto(Report& r, GameHarness& h, PlatformFamily family) {
    const std::string own = family == PlatformFamily::Android ? "googleplay" : "appstore";
    svc::LocalStoreBook& book = family == PlatformFamily::Android ? h.services().localGoogleBilling()->book()
                                                                  : h.services().localAppStore()->book();
    const PurchaseLedger& ledger = SavedGame::so().creditedpurchases();
    for (const auto& e : book.all()) {
        ++r.purchases;
        const PlatformFamily of = e.store == "googleplay" ? PlatformFamily::Android : PlatformFamily::Ios;
        if (e.pending && e.store == own) ++r.pendingOwn;
        if (!e.pending || ledger.find(e.purchase.transactionId)) r.bookBought += diamondsOf(of, e.purchase.productId);
        const CreditedPurchase* entry = ledger.find(e.purchase.transactionId);
        if (entry && !entry->done && !e.pending && e.store == own) ++r.unsettled;
    }
    r.entries = static_cast<std::int32_t>(ledger.entries().size());
}

// The player's process: starts, lets the stores deliver what is pending, tells the ledger, then
// plays the shop, telling every copy kept on the device.
[[noreturn]] void shop(const fs::path& dir, int out, PlatformFamily family, std::uint32_t seed) {
    spdlog::set_level(spdlog::level::err);
    GameHarness h(HarnessOptions{.family = family, .dataDir = dir, .collect = false});
    killtest::Heartbeat<Report> heartbeat{&h.loop(), out};
    heartbeat.attach();
    auto* backend = h.services().localBackend();
    auto kept = [&]() {
        return backend->cachedRecord(SavedGame::kRecordClass, h.services().backend->currentPlayerId());
    };
    if (!h.runUntilLoaded()) ::_exit(3);
    // What the start takes up is credited, saved and let go within a second.
    Report loaded;
    const bool settled = h.stepUntil(
        [&] {
            loaded = reportOf(Report::Loaded, SavedGame::so().toJson());
            ledgerInto(loaded, h, family);
            return loaded.pendingOwn == 0 && loaded.unsettled == 0;
        },
        30 * 3);
    loaded.fault = settled ? Report::None : Report::Unsettled;
    killtest::tell(out, loaded);

    std::mt19937 rng(seed);
    auto& cs = *h.game().screencurrency;
    auto& overlay = *h.game().ingamemenu;
    Savegame& rec = SavedGame::so();
    for (int a = 0; a < kActions; ++a) {
        switch (rng() % 4) {
            case 0:
            case 1: {  // a pack, through the shop
                if (!cs.purchasescreens->visible()) {
                    h.send("ppurchasescreen");
                    h.seconds(1.1);
                }
                const double before = rec.globalcurrencybought();
                press(cs.buyBtn[rng() % 5].get());
                h.stepUntil([&] { return rec.globalcurrencybought() != before || cs.videonum == 7; }, 60);
                press(cs.continueBtn1.get());
                break;
            }
            case 2:  // hearts refilled, or a booster, for diamonds
                if (rng() % 2 == 0) {
                    press(cs.buyheartBtn.get());
                } else {
                    const int k = 1 + static_cast<int>(rng() % 3);
                    if (rec.globalcurrency() >= ingamemenuscreens::priceOf(k)) {
                        rec.set_boostertapped(k);
                        overlay.buyTapped();
                    }
                }
                break;
            case 3:  // offer-wall coins, handed over when the shop opens
                h.services().localAdNetwork()->earnCoins(1 + static_cast<int>(rng() % 20));
                h.send("ppurchasescreen");
                h.step(2);
                break;
        }
        h.step();  // the frame's save
        const auto copy = kept();
        if (!copy) {
            Report r;
            r.kind = Report::Committed;
            r.fault = Report::NoCopy;
            killtest::tell(out, r);
            ::_exit(10);
        }
        Report r = reportOf(Report::Committed, *copy);
        const Report live = reportOf(Report::Committed, SavedGame::so().toJson());
        if (r.balance != live.balance || r.bought != live.bought || r.earnt != live.earnt || r.spent != live.spent ||
            r.boosters[0] != live.boosters[0] || r.boosters[1] != live.boosters[1] || r.boosters[2] != live.boosters[2])
            r.fault = Report::NotKept;
        killtest::tell(out, r);
        h.seconds(0.5 + (rng() % 10) / 10.0);
    }
    ::_exit(0);
}

// Where `now` holds less than `before` (empty: nothing is lost).
std::string lost(const Report& before, const Report& now) {
    std::ostringstream out;
    if (now.bought < before.bought) out << " bought " << before.bought << " -> " << now.bought;
    if (now.earnt < before.earnt) out << " earnt " << before.earnt << " -> " << now.earnt;
    if (now.spent > before.spent) out << " spent " << before.spent << " -> " << now.spent;
    for (int k = 0; k < 3; ++k)
        if (now.boosters[k] < before.boosters[k])
            out << " booster" << k + 1 << " " << before.boosters[k] << " -> " << now.boosters[k];
    return out.str();
}

TEST(ShopKillLoop, EveryPurchaseIsCreditedExactlyOnceWhateverTheKills) {
    const std::uint32_t seed = killtest::seed();
    SCOPED_TRACE("ORV_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const fs::path dir = killtest::freshFolder("orv-shop-kill-loop");
    const auto began = std::chrono::steady_clock::now();

    Report committed;  // the most committed so far, field by field
    int killsAfterASave = 0, lastPurchases = 0, lastEntries = 0;
    std::ostringstream ends;
    // The last two starts, one of each store, are not killed at random: they take up what is
    // pending and tell the ledger.
    for (int kill = 0; kill < kKills + 2; ++kill) {
        const PlatformFamily family = kill % 2 == 0 ? PlatformFamily::Android : PlatformFamily::Ios;
        auto c =
            killtest::start<Report>([&](int out) { shop(dir, out, family, seed + static_cast<std::uint32_t>(kill)); });
        ASSERT_GT(c.pid, 0);
        // Loading ends at about frame 470; the start's deliveries and the actions follow.
        killtest::KillAt at;
        if (kill >= kKills) at.untilReport = true;
        else
            at = killtest::KillAt{.frame = 350 + static_cast<std::int64_t>(rng() % 1500),
                                  .jitter = std::chrono::milliseconds(rng() % 10)};
        killtest::runThenKill(c, at);
        ends << killtest::endOf(c) << "/" << c.reports.size() << " ";

        for (const Report& r : c.reports) {
            if (r.kind == Report::Loaded) {
                SCOPED_TRACE("start " + std::to_string(kill));
                EXPECT_EQ(r.fault, Report::None) << "what was pending was not taken up within 3 s";
                EXPECT_EQ(r.pendingOwn, 0);
                EXPECT_EQ(r.unsettled, 0) << "entries the store let go stay not done";
                EXPECT_EQ(r.bought, r.bookBought) << "the diamonds bought are not the purchases of the book";
                EXPECT_EQ(r.balance, r.earnt + r.bought + r.spent);
                const std::string gone = lost(committed, r);
                EXPECT_TRUE(gone.empty()) << "lost what was committed before a kill:" << gone;
                lastPurchases = r.purchases;
                lastEntries = r.entries;
            } else {
                EXPECT_EQ(r.fault, Report::None) << "start " << kill << ": what the player saw was not kept";
                committed.bought = std::max(committed.bought, r.bought);
                committed.earnt = std::max(committed.earnt, r.earnt);
                committed.spent = std::min(committed.spent, r.spent);
                for (int k = 0; k < 3; ++k) committed.boosters[k] = std::max(committed.boosters[k], r.boosters[k]);
                killsAfterASave += !c.exited && &r == &c.reports.back();
            }
        }
        if (kill >= kKills) {
            EXPECT_FALSE(c.reports.empty()) << "start " << kill << " told nothing";
        }
        killtest::expectSoundFiles(dir, kill);
        if (::testing::Test::HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GT(lastPurchases, 10) << "too few purchases were made to tell anything";
    EXPECT_GT(killsAfterASave, 5) << "too few kills came in the shop";
    std::cout << "shop kill loop: " << lastPurchases << " purchases (" << lastEntries << " in the ledger), "
              << committed.bought << " diamonds bought, " << killsAfterASave << " kills after a save, " << seconds
              << " s, seed " << seed << "\n"
              << ends.str() << "\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv::test
