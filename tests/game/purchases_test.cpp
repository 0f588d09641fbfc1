// The ledger of credited store purchases: every purchase it ever credited stays known by its
// transaction id (the newest whole, the older ones by id), so that a carry between two copies
// of a record pays each purchase once however far the copies parted, and an entry the store
// has let go while its save was lost settles.

#include "game/Purchases.h"
#include "game/ClassState.h"
#include "game/Savegame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orv::CreditedPurchase;
using orv::PurchaseLedger;
using json = nlohmann::json;

std::string txn(const char* prefix, int n) { return std::string(prefix) + std::to_string(n); }

// A stored record whose ledger credited `shared` purchases, then `own` more of its own, each
// pack of 50 diamonds; the balance and bought total hold them all.
json recordWith(int shared, const char* ownPrefix, int own) {
    PurchaseLedger ledger;
    for (int n = 0; n < shared; ++n) ledger.add({txn("GPA.shared.", n), "diamond1", 50, true});
    for (int n = 0; n < own; ++n) ledger.add({txn(ownPrefix, n), "diamond1", 50, true});
    return json{{"globalcurrency", 50.0 * (shared + own)},
                {"globalcurrencybought", 50.0 * (shared + own)},
                {orv::kCreditedPurchasesKey, ledger.toJson()},
                {orv::kLetGoPurchasesKey, ledger.letGoJson()}};
}

// Two copies parted after `shared` purchases; `into` went on to buy `intoOwn` more (letting go
// of the shared entries once it passed the ledger's length), `from` bought `fromOwn`. Carried:
// exactly `from`'s own, once.
TEST(PurchaseCarry, PaysEachPurchaseOnceHoweverFarTheCopiesParted) {
    struct Case {
        const char* what;
        int shared, intoOwn, fromOwn;
    };
    const Case cases[] = {
        {"parted just now", 5, 0, 3},
        {"into bought a few since", 5, 7, 3},
        {"into let every shared entry go", 5, 120, 3},
        {"into let go of more than a ledger's length", 30, 250, 2},
        {"from has nothing of its own", 40, 150, 0},
        {"nothing shared, nothing let go", 0, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json into = recordWith(c.shared, "GPA.into.", c.intoOwn);
        const json from = recordWith(c.shared, "GPA.from.", c.fromOwn);
        const double balance = into["globalcurrency"].get<double>();

        const orv::CarriedPurchases carried = orv::carryPurchases(into, from);
        EXPECT_EQ(carried.purchases, c.fromOwn);
        EXPECT_EQ(carried.diamonds, 50.0 * c.fromOwn);
        EXPECT_EQ(into["globalcurrency"].get<double>(), balance + 50.0 * c.fromOwn);
        EXPECT_EQ(into["globalcurrencybought"].get<double>(), balance + 50.0 * c.fromOwn);

        // Carried again (a kill before the copy that was carried from is set aside): nothing more.
        const orv::CarriedPurchases again = orv::carryPurchases(into, from);
        EXPECT_EQ(again.purchases, 0);
        EXPECT_EQ(into["globalcurrency"].get<double>(), balance + 50.0 * c.fromOwn);

        // The record carried into knows every purchase of both after a load.
        orv::resetClassState();
        orv::Savegame record;
        record.fromJson(into);
        const PurchaseLedger& ledger = record.creditedpurchases();
        for (int n = 0; n < c.shared; ++n) EXPECT_TRUE(ledger.credited(txn("GPA.shared.", n))) << n;
        for (int n = 0; n < c.intoOwn; ++n) EXPECT_TRUE(ledger.credited(txn("GPA.into.", n))) << n;
        for (int n = 0; n < c.fromOwn; ++n) EXPECT_TRUE(ledger.credited(txn("GPA.from.", n))) << n;
        EXPECT_FALSE(ledger.credited("GPA.never"));
    }
    orv::resetClassState();
}

// The ledger keeps its newest done entries whole and the ids of the older ones; a record of an
// earlier version (all entries, no ids let go) loads with the same knowledge.
TEST(PurchaseLedgerTest, KeepsTheIdsOfWhatItLetGo) {
    PurchaseLedger ledger;
    ledger.add({"GPA.pending", "diamond5", 2050, false});
    for (int n = 0; n < 130; ++n) ledger.add({txn("GPA.", n), "diamond1", 50, true});
    EXPECT_EQ(ledger.doneCount(), PurchaseLedger::kRecentDone);
    ASSERT_EQ(ledger.letGo().size(), 30u);
    EXPECT_EQ(ledger.letGo().front(), "GPA.0") << "the oldest go first";
    EXPECT_TRUE(ledger.find("GPA.pending")) << "a pending entry always stays";
    EXPECT_FALSE(ledger.find("GPA.0"));
    EXPECT_TRUE(ledger.credited("GPA.0"));
    ledger.add({"GPA.0", "diamond1", 50, false});
    EXPECT_FALSE(ledger.find("GPA.0")) << "a purchase let go is never credited again";

    // An earlier version's record: 130 done entries whole, no ids let go.
    json all = json::array();
    for (int n = 0; n < 130; ++n)
        all.push_back({{"id", txn("GPA.", n)}, {"product", "diamond1"}, {"diamonds", 50}, {"done", true}});
    orv::resetClassState();
    orv::Savegame record;
    const auto report = record.fromJson(json{{orv::kCreditedPurchasesKey, all}});
    EXPECT_TRUE(report.repaired.empty());
    EXPECT_EQ(record.creditedpurchases().letGo().size(), 30u);
    EXPECT_TRUE(record.creditedpurchases().credited("GPA.0"));
    // And it is stored: the next load knows it too, also with junk among the ids.
    json stored = json::parse(record.toJson().dump());
    stored[orv::kLetGoPurchasesKey].push_back(42);
    stored[orv::kLetGoPurchasesKey].push_back("");
    orv::resetClassState();
    orv::Savegame again;
    const auto second = again.fromJson(stored);
    ASSERT_EQ(second.repaired.size(), 1u);
    EXPECT_EQ(second.repaired[0].key, orv::kLetGoPurchasesKey);
    EXPECT_EQ(again.creditedpurchases().letGo().size(), 30u);
    EXPECT_TRUE(again.creditedpurchases().credited("GPA.29"));
    orv::resetClassState();
}

// Entries not done whose purchase the store no longer holds pending were let go by the store:
// only the save that marked them was lost. Those of another store, and those still pending,
// stay as they are.
TEST(PurchaseLedgerTest, SettlesWhatTheStoreHasLetGo) {
    struct Entry {
        const char* id;
        const char* product;
        bool done;
        bool stillPending;  // the store lists it
        bool settled;       // done afterwards
    };
    const Entry entries[] = {
        {"GPA.consumed", "diamond1", false, false, true},
        {"GPA.owned", "diamond2", false, true, false},
        {"GPA.done", "diamond3", true, false, true},
        {"1000000042", "com.example.diamond1", false, false, false},  // the other store's
    };
    PurchaseLedger ledger;
    std::vector<std::string> pending;
    for (const Entry& e : entries) {
        ledger.add({e.id, e.product, 50, e.done});
        if (e.stillPending) pending.push_back(e.id);
    }
    const auto googlePlay = [](const CreditedPurchase& p) { return p.product.rfind("diamond", 0) == 0; };
    EXPECT_EQ(ledger.settle(googlePlay, pending), 1u);
    for (const Entry& e : entries) EXPECT_EQ(ledger.find(e.id)->done, e.settled) << e.id;
    EXPECT_EQ(ledger.settle(googlePlay, pending), 0u) << "settled once";
}

}  // namespace
