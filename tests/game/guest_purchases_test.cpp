// Diamond packs bought through the shop on a device that never reached the backend (a new device
// or a reinstall out of reach, or logins failing), on both stores: the stores let the purchases
// go once the guest's record holding them is kept on the device, and when the backend answers
// the purchases are on the player's record, each once, whether the backend held a record of the
// player or not.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "services/LocalServices.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using svc::BackendMode;
using svc::PlatformFamily;

struct GuestBuy {
    const char* name;
    PlatformFamily family;
    BackendMode away;   // how the backend was out of reach while the guest bought
    bool backendHolds;  // the backend holds a record of the player, made on another device
    std::vector<int> packs;
};

void PrintTo(const GuestBuy& c, std::ostream* os) { *os << c.name; }

class GuestPurchases : public ::testing::TestWithParam<GuestBuy> {
protected:
    GuestPurchases() : dir(fs::temp_directory_path() / ("orv-guest-buy-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~GuestPurchases() override {
        h.reset();
        fs::remove_all(dir);
    }
    void start(BackendMode mode) {
        h.reset();
        h = std::make_unique<GameHarness>(
            HarnessOptions{.family = GetParam().family, .backendMode = mode, .dataDir = dir, .collect = false});
        ASSERT_TRUE(h->runUntilLoaded());
        h->seconds(1);  // the stores' deliveries at start have run
    }
    svc::LocalStoreBook& book() {
        return GetParam().family == PlatformFamily::Android ? h->services().localGoogleBilling()->book()
                                                            : h->services().localAppStore()->book();
    }
    // Buys each pack through the shop, as a player taps it.
    void buy(const std::vector<int>& packs) {
        auto& cs = *h->game().screencurrency;
        h->send("ppurchasescreen");
        h->seconds(1.1);
        for (int pack : packs) {
            const double before = rec().globalcurrencybought();
            press(cs.buyBtn[pack - 1].get());
            ASSERT_TRUE(h->stepUntil([&] { return rec().globalcurrencybought() > before; }, 90)) << "pack " << pack;
            h->seconds(0.5);
            press(cs.continueBtn1.get());
            h->seconds(1.2);
        }
    }
    static Savegame& rec() { return SavedGame::so(); }
    // Every purchase in the store's book is let go and credited on the live record, once.
    void expectTheBookCredited() {
        double inBook = 0;
        for (const auto& e : book().all()) {
            EXPECT_FALSE(e.pending) << e.purchase.transactionId << " is let go";
            EXPECT_TRUE(rec().creditedpurchases().find(e.purchase.transactionId)) << e.purchase.transactionId;
            for (int k = 1; k <= 5; ++k)
                if (svc::storeProductId(GetParam().family, k) == e.purchase.productId)
                    inBook += svc::kDiamondPacks[k - 1].diamonds;
        }
        EXPECT_EQ(rec().globalcurrencybought(), inBook) << "bought: the store's book, nothing twice";
        EXPECT_EQ(rec().globalcurrency(),
                  rec().globalcurrencyearnt() + rec().globalcurrencybought() + rec().globalcurrencyspent());
    }
    fs::path dir;
    std::unique_ptr<GameHarness> h;
};

TEST_P(GuestPurchases, AreOnThePlayersRecordOnceTheBackendAnswers) {
    const GuestBuy& c = GetParam();
    if (c.backendHolds) {
        start(BackendMode::Reachable);  // the other device: the player's record, a pack of its own
        rec().set_thelevel(12);
        buy({1});
        h.reset();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(dir / (std::string("backend-client.sqlite") + side));
    }
    start(c.away);
    const std::string guest = h->services().localBackend()->guestId();
    ASSERT_EQ(h->services().backend->currentPlayerId(), guest) << "the record in hand is the guest's";
    const double levelBefore = rec().thelevel();
    buy(c.packs);
    h->seconds(1);
    ASSERT_EQ(book().all().size(), c.packs.size() + (c.backendHolds ? 1 : 0));
    for (const auto& e : book().all()) EXPECT_FALSE(e.pending) << "the store lets a purchase go once it is kept";

    for (int run = 0; run < 2; ++run) {  // the backend answers; then one more start
        SCOPED_TRACE("start " + std::to_string(run + 1) + " in reach");
        start(BackendMode::Reachable);
        h->seconds(1);
        ASSERT_NE(h->services().backend->currentPlayerId(), guest);
        expectTheBookCredited();
        EXPECT_EQ(rec().thelevel(), c.backendHolds ? 12 : levelBefore);
        const auto server = h->services().localBackend()->serverRecord(SavedGame::kRecordClass,
                                                                       h->services().backend->currentPlayerId());
        ASSERT_TRUE(server.has_value());
        EXPECT_EQ((*server)["globalcurrencybought"], rec().globalcurrencybought());
        int guestKeptAside = 0;
        for (const auto& k : h->services().localBackend()->keptAside()) guestKeptAside += k.reason == "guest record";
        EXPECT_EQ(guestKeptAside, c.backendHolds ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, GuestPurchases,
    ::testing::Values(
        GuestBuy{"GooglePlayOffline", PlatformFamily::Android, BackendMode::OfflineNoCache, false, {1, 1, 2}},
        GuestBuy{"GooglePlayOfflineWithARecord", PlatformFamily::Android, BackendMode::OfflineNoCache, true, {1, 1, 2}},
        GuestBuy{"AppStoreOffline", PlatformFamily::Ios, BackendMode::OfflineNoCache, false, {5, 4, 3, 2, 1}},
        GuestBuy{"AppStoreOfflineWithARecord", PlatformFamily::Ios, BackendMode::OfflineNoCache, true, {5, 4, 3}},
        GuestBuy{"GooglePlayOfflineCachedWithARecord", PlatformFamily::Android, BackendMode::OfflineCached, true, {2}},
        GuestBuy{"AppStoreOfflineCached", PlatformFamily::Ios, BackendMode::OfflineCached, false, {1, 2}},
        GuestBuy{"GooglePlayLoginFailingWithARecord", PlatformFamily::Android, BackendMode::LoginFailing, true, {1, 2}},
        GuestBuy{"AppStoreLoginFailing", PlatformFamily::Ios, BackendMode::LoginFailing, false, {3}},
        GuestBuy{"AppStoreLoginFailingWithARecord", PlatformFamily::Ios, BackendMode::LoginFailing, true, {1}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv::test
