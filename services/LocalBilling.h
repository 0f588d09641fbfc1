#pragma once
// The local stores: they sell the five diamond packs, give every purchase a unique transaction
// id, keep purchases in services-local.sqlite, and answer as scripted (succeed by default).
// A purchase is paid for once it is in the book; it stays pending there (not consumed, not
// finished) until the game consumes or finishes it, as on the real stores.

#include <deque>
#include <memory>
#include <string>

#include "services/Billing.h"
#include "services/CallLog.h"
#include "services/Ids.h"
#include "services/Later.h"
#include "services/Sqlite.h"

namespace svc {

// Pack 1..5: its diamonds and the price text the store shows.
struct DiamondPack {
    int diamonds;
    const char* price;
};
inline constexpr DiamondPack kDiamondPacks[5] = {
    {50, "USD 0.99"}, {230, "USD 4.99"}, {470, "USD 10.99"}, {1010, "USD 20.99"}, {2050, "USD 39.99"}};

class LocalStoreBook {
public:
    LocalStoreBook(const std::string& dataDir, PlatformFamily family);
    std::optional<StoreProduct> product(const std::string& productId) const;
    // Records a purchase and returns it with its new transaction id; nullopt if it cannot be kept.
    std::optional<PurchaseRecord> buy(const std::string& store, const std::string& productId, int quantity);
    // The pending purchases of a store (owned and not consumed, or unfinished), oldest first.
    std::vector<PurchaseRecord> owned(const std::string& store);
    // Consumes the pending purchase of a product (Google Play holds at most one of each).
    bool consume(const std::string& store, const std::string& productId);
    // Finishes one transaction; false when no pending one has that id.
    bool finish(const std::string& store, const std::string& transactionId);
    // Every purchase ever paid for, pending or not, oldest first (tests and people).
    struct Entry {
        std::string store;
        PurchaseRecord purchase;
        bool pending = true;
    };
    std::vector<Entry> all();

    // How the next purchases end; when the script is empty, `outcome` holds.
    std::deque<PurchaseOutcome> script;
    PurchaseOutcome outcome = PurchaseOutcome::Succeed;
    PurchaseOutcome nextOutcome();
    // Frames a purchase takes to answer (the store's own screens).
    int purchaseFrames = 15;

private:
    Sqlite db_;
    PlatformFamily family_;
    std::string prefix_;
};

class LocalGooglePlayBilling : public GooglePlayBilling {
public:
    LocalGooglePlayBilling(bool supported, std::shared_ptr<LocalStoreBook> book, CallLog& log);
    bool isSupported() const override { return supported_; }
    void start(const std::string& publicKey) override;
    void loadInventory() override;
    void loadItemDetails(const std::vector<std::string>& productIds) override;
    void purchase(const std::string& productId) override;
    void consume(const std::string& productId) override;
    LocalStoreBook& book() { return *book_; }

private:
    bool supported_;
    bool started_ = false;
    std::shared_ptr<LocalStoreBook> book_;
    CallLog& log_;
    Later later_;
};

class LocalAppStore : public AppStore {
public:
    LocalAppStore(bool supported, std::shared_ptr<LocalStoreBook> book, CallLog& log);
    bool isSupported() const override { return supported_; }
    void loadProducts(const std::vector<std::string>& productIds) override;
    void purchase(const std::string& productId, int quantity) override;
    void addTransactionObserver() override;
    void finishTransaction(const std::string& transactionId) override;
    std::vector<PurchaseRecord> unfinishedTransactions() override;
    LocalStoreBook& book() { return *book_; }

private:
    bool supported_;
    bool observing_ = false;
    std::shared_ptr<LocalStoreBook> book_;
    CallLog& log_;
    Later later_;
};

}  // namespace svc
