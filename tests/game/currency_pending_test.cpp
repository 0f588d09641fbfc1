// A purchase stays pending with its store until the save holding its credit is kept on the
// device; a pending one is delivered again at the next start and credited then, each
// transaction once, on both store families. Also: a credit during a running count shows and is
// kept at once, and the shop over the main menu can be left where no store is.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "services/LocalServices.h"
#include "tests/game/currency_fixture.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/FaultVfs.h"

namespace orv::test {
namespace {

using svc::PlatformFamily;

const char* storeOf(PlatformFamily f) { return f == PlatformFamily::Android ? "googleplay" : "appstore"; }

// What a kill between the store's charge and the game's credit leaves: a purchase in the
// store's book that the game never heard of.
svc::PurchaseRecord paidButNeverHeard(GameHarness& h, PlatformFamily f, int pack) {
    svc::LocalStoreBook& book =
        f == PlatformFamily::Android ? h.services().localGoogleBilling()->book() : h.services().localAppStore()->book();
    auto r = book.buy(storeOf(f), svc::storeProductId(f, pack), 1);
    EXPECT_TRUE(r.has_value());
    return r.value_or(svc::PurchaseRecord{});
}

svc::LocalStoreBook& bookOf(GameHarness& h) {
    if (auto* g = h.services().localGoogleBilling(); g && g->isSupported()) return g->book();
    return h.services().localAppStore()->book();
}

bool pendingInBook(GameHarness& h, const std::string& txn) {
    for (const auto& e : bookOf(h).all())
        if (e.purchase.transactionId == txn) return e.pending;
    ADD_FAILURE() << txn << " is not in the store's book";
    return false;
}

// What a kill between the save and the store's consume (or finish) leaves: the purchase pending again.
void pendingAgain(const std::filesystem::path& dataDir, const std::string& txn) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "services-local.sqlite").c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE purchases SET consumed = 0 WHERE transaction_id = '" + txn + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

std::optional<svc::Json> keptCopy(GameHarness& h) {
    return h.services().localBackend()->cachedRecord(SavedGame::kRecordClass, h.services().backend->currentPlayerId());
}

bool creditedIn(const svc::Json& record, const std::string& txn) {
    for (const auto& e : record.value("creditedpurchases", svc::Json::array()))
        if (e.value("id", "") == txn) return true;
    return false;
}

void loaded(GameHarness& h) {
    ASSERT_TRUE(h.runUntilLoaded());
    h.seconds(1);  // the inventory load and the observer's deliveries have run
}

class PendingPurchase : public ::testing::TestWithParam<PlatformFamily> {
protected:
    // The faulty disk stands before every file the game opens.
    PendingPurchase() : disk(FaultVfs::install()), h(HarnessOptions{.family = GetParam()}) {}
    ~PendingPurchase() override { disk.heal(); }
    static Savegame& rec() { return SavedGame::so(); }
    FaultVfs& disk;
    GameHarness h;
};

std::string familyName(const ::testing::TestParamInfo<PlatformFamily>& p) {
    return p.param == PlatformFamily::Android ? "GooglePlay" : "AppStore";
}

TEST_P(PendingPurchase, APurchaseTheGameNeverHeardOfIsCreditedAtTheNextStartOnce) {
    loaded(h);
    const double balance = rec().globalcurrency(), bought = rec().globalcurrencybought();
    const svc::PurchaseRecord paid = paidButNeverHeard(h, GetParam(), 2);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        h.restart();
        loaded(h);
        EXPECT_EQ(rec().globalcurrency(), balance + 230);
        EXPECT_EQ(rec().globalcurrencybought(), bought + 230);
        ASSERT_TRUE(rec().creditedpurchases().find(paid.transactionId));
        EXPECT_FALSE(pendingInBook(h, paid.transactionId)) << "let go once its credit was kept";
        auto copy = keptCopy(h);
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ((*copy)["globalcurrency"], balance + 230);
    }
    EXPECT_FALSE(h.sent("purchasesuccess")) << "no dialog over a start";
}

TEST_P(PendingPurchase, ADeliveryRepeatedAfterItsSaveIsNeverPaidTwice) {
    loaded(h);
    const double balance = rec().globalcurrency();
    const svc::PurchaseRecord paid = paidButNeverHeard(h, GetParam(), 1);
    h.restart();
    loaded(h);
    ASSERT_EQ(rec().globalcurrency(), balance + 50);
    // A kill after the save and before the store let it go, then the store reporting it twice.
    pendingAgain(h.dataDir(), paid.transactionId);
    h.restart();
    loaded(h);
    if (GetParam() == PlatformFamily::Android)
        h.services().googleBilling->events.purchaseSucceeded(paid.productId, {paid, paid});
    else h.services().appStore->events.purchaseSucceeded(paid);
    h.seconds(1);
    EXPECT_EQ(rec().globalcurrency(), balance + 50);
    EXPECT_FALSE(pendingInBook(h, paid.transactionId)) << "let go, not credited again";
    h.restart();
    loaded(h);
    EXPECT_EQ(rec().globalcurrency(), balance + 50);
}

// A kill between the store letting a purchase go (consumed, finished) and the save that marks
// its entry done: the next start sees the store no longer holds it and marks it, so kills never
// grow the ledger. An entry of the other store, and the balance, stay as they are.
TEST_P(PendingPurchase, AnEntryTheStoreLetGoWhileItsMarkWasLostSettlesAtTheNextStart) {
    loaded(h);
    const svc::PurchaseRecord paid = paidButNeverHeard(h, GetParam(), 2);
    h.restart();
    loaded(h);
    ASSERT_TRUE(rec().creditedpurchases().find(paid.transactionId));
    ASSERT_TRUE(rec().creditedpurchases().find(paid.transactionId)->done);
    ASSERT_FALSE(pendingInBook(h, paid.transactionId));
    // What the kill left: the entry not done in the record kept, and one of the other store's.
    const PlatformFamily other = GetParam() == PlatformFamily::Android ? PlatformFamily::Ios : PlatformFamily::Android;
    nlohmann::json record = rec().toJson();
    for (auto& e : record["creditedpurchases"]) e["done"] = false;
    record["creditedpurchases"].push_back(
        {{"id", "elsewhere.1"}, {"product", svc::storeProductId(other, 1)}, {"diamonds", 50}, {"done", false}});
    rec().fromJson(record);
    h.step();
    const double balance = rec().globalcurrency();
    ASSERT_FALSE(rec().creditedpurchases().find(paid.transactionId)->done);

    h.restart();
    loaded(h);
    EXPECT_TRUE(rec().creditedpurchases().find(paid.transactionId)->done) << "settled";
    EXPECT_FALSE(rec().creditedpurchases().find("elsewhere.1")->done) << "not this store's to settle";
    EXPECT_EQ(rec().globalcurrency(), balance);
    auto copy = keptCopy(h);
    ASSERT_TRUE(copy.has_value());
    for (const auto& e : (*copy)["creditedpurchases"])
        if (e["id"] == paid.transactionId) {
            EXPECT_TRUE(e["done"].get<bool>()) << "and kept so";
        }
}

// The store is told only once the device holds the credit: while no save can be kept (both
// backend files fail as a full disk does) the purchase stays pending; a kill then loses nothing,
// as the next start credits it again.
TEST_P(PendingPurchase, TheStoreLetsAPurchaseGoOnlyOnceItsCreditIsKept) {
    loaded(h);
    const double balance = rec().globalcurrency();
    auto& cs = *h.game().screencurrency;
    h.send("ppurchasescreen");
    h.seconds(1.1);
    disk.fail(DiskFault::Full, "backend-");
    press(cs.buyBtn[1].get());
    ASSERT_TRUE(h.stepUntil([&] { return rec().globalcurrency() == balance + 230; }, 60));
    EXPECT_EQ(cs.errortitle1->text(), "Purchase Successful!");
    h.seconds(2);
    ASSERT_EQ(rec().creditedpurchases().entries().size(), 1u);
    const std::string txn = rec().creditedpurchases().entries()[0].id;
    EXPECT_TRUE(pendingInBook(h, txn));
    EXPECT_EQ(h.callCount(storeOf(GetParam()), GetParam() == PlatformFamily::Android ? "consume" : "finishTransaction"),
              0u);
    disk.heal();
    ASSERT_TRUE(h.stepUntil([&] { return !pendingInBook(h, txn); }, 30 * 8)) << "let go once saving resumed";
    auto copy = keptCopy(h);
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(creditedIn(*copy, txn));
    EXPECT_EQ((*copy)["globalcurrency"], balance + 230);
}

INSTANTIATE_TEST_SUITE_P(Stores, PendingPurchase, ::testing::Values(PlatformFamily::Android, PlatformFamily::Ios),
                         familyName);

class PendingOnGooglePlay : public CurrencyGame {};

// A pack paid for and never consumed is owned: buying it again fails ("Item already owned"),
// and the owned one is then taken up from the inventory, once; the pack sells again after.
TEST_F(PendingOnGooglePlay, AnOwnedPackIsTakenUpWhenThePlayerBuysItAgain) {
    const double balance = rec().globalcurrency();
    const svc::PurchaseRecord owned = paidButNeverHeard(h, PlatformFamily::Android, 1);
    h.send("ppurchasescreen");
    h.seconds(1.1);
    press(cs().buyBtn[0].get());
    ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 7; }, 60));
    EXPECT_EQ(cs().errortitle1->text(), "Purchase Failed!");
    h.seconds(1);
    EXPECT_EQ(rec().globalcurrency(), balance + 50) << "the owned pack is credited";
    EXPECT_FALSE(pendingInBook(h, owned.transactionId));
    press(cs().continueBtn1.get());
    h.seconds(1.2);
    press(cs().buyBtn[0].get());
    ASSERT_TRUE(h.stepUntil([&] { return rec().globalcurrency() == balance + 100; }, 60));
    EXPECT_EQ(cs().errortitle1->text(), "Purchase Successful!");
    h.seconds(1);
    EXPECT_EQ(rec().globalcurrency(), balance + 100);
    for (const auto& e : bookOf(h).all()) EXPECT_FALSE(e.pending) << e.purchase.transactionId;
}

// A pack bought or a booster paid for while a count runs: the counter shows the pack at once,
// and both are in the copy kept on the device at the end of that frame.
TEST_F(PendingOnGooglePlay, ACreditAndASpendDuringACountAreKeptInTheirFrame) {
    rec().set_globalcurrency(300);
    h.step();
    h.send("-250");  // a count down from 300 starts
    h.seconds(0.5);
    ASSERT_NE(cs().gemsnum, 0) << "a count runs";
    const std::string before = shown();
    const svc::PurchaseRecord paid{"diamond2", "GPA.count.1", 1};
    h.services().googleBilling->events.purchaseSucceeded("diamond2", {paid});
    EXPECT_EQ(std::stod(shown()), std::stod(before) + 230) << "the pack shows at once";
    h.step();
    auto copy = keptCopy(h);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ((*copy)["globalcurrency"], 300 - 250 + 230);
    EXPECT_TRUE(creditedIn(*copy, paid.transactionId));

    ingamemenuscreens* overlay = h.game().ingamemenu.get();
    ASSERT_NE(overlay, nullptr);
    rec().set_boostertapped(1);
    const double stock = rec().booster1activated();
    overlay->buyTapped();
    ASSERT_NE(cs().gemsnum, 0) << "the booster's cost counts down";
    h.step();
    copy = keptCopy(h);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ((*copy)["globalcurrency"], 300 - 250 + 230 - 50);
    EXPECT_EQ((*copy)["booster1activated"], stock + 3);
    h.seconds(4);
    EXPECT_EQ(shown(), "230") << "the count ends on the balance";
}

class NoStore : public ::testing::Test {
protected:
    static HarnessOptions noStore() {
        HarnessOptions o;
        svc::Supported s = svc::Supported::forFamily(PlatformFamily::Android);
        s.googleBilling = s.appStore = false;
        o.supported = s;
        return o;
    }
    GameHarness h{noStore()};
};

// With no store on the device a pack's tap gives the menu's back button back: it stays the
// shop's way out.
TEST_F(NoStore, TheShopOverTheMainMenuCanStillBeLeft) {
    ASSERT_TRUE(road::toMenu(h));
    auto& cs = *h.game().screencurrency;
    auto& menu = *h.game().screenmainMenu;
    press(cs.currencyplus.get());
    h.seconds(1.5);
    ASSERT_TRUE(cs.purchasescreens->visible());
    press(cs.buyBtn[0].get());
    h.seconds(0.5);
    EXPECT_TRUE(menu.backBtn->touchable());
    EXPECT_FALSE(cs.Loading->visible());
    ASSERT_TRUE(road::tapOn(h, menu.backBtn.get()));
    h.seconds(1.5);
    EXPECT_FALSE(cs.purchasescreens->visible()) << "the back button closed the shop";
}

}  // namespace
}  // namespace orv::test
