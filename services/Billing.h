#pragma once
// The two store clients: Google Play–style billing and App Store–style purchases.
// Events arrive later, on the game loop.
//
// Both keep a purchase pending until the game says it has credited it: on Google Play it stays
// owned until it is consumed (and is listed by every inventory load meanwhile); on the App Store
// its transaction stays unfinished until it is finished, and every unfinished transaction is
// handed to the transaction observer again when one is added (at each start of the game).

#include <functional>
#include <string>
#include <vector>

namespace svc {

struct StoreProduct {
    std::string productId;
    std::string title;
    std::string description;
    std::string price;  // as the store shows it, e.g. "USD 0.99"
};

struct PurchaseRecord {
    std::string productId;
    std::string transactionId;  // unique for every purchase
    int quantity = 1;
};

class GooglePlayBilling {
public:
    struct Events {
        std::function<void()> ready;
        std::function<void(const std::string& reason)> unsupported;
        std::function<void(const std::vector<PurchaseRecord>& owned)> inventoryLoaded;
        std::function<void(const std::string& error)> inventoryFailed;
        std::function<void(const std::vector<StoreProduct>& products)> itemDetails;
        std::function<void(const std::string& error)> detailsFailed;
        std::function<void(const std::string& productId, const std::vector<PurchaseRecord>& purchases)>
            purchaseSucceeded;
        std::function<void(const std::string& productId, const std::string& error)> purchaseFailed;
        std::function<void(const std::string& productId)> purchaseCancelled;
        std::function<void(const std::string& productId)> itemConsumed;
        std::function<void(const std::string& productId, const std::string& error)> consumeFailed;
    };
    virtual ~GooglePlayBilling() = default;
    virtual bool isSupported() const = 0;
    virtual void start(const std::string& publicKey) = 0;
    virtual void loadInventory() = 0;
    virtual void loadItemDetails(const std::vector<std::string>& productIds) = 0;
    virtual void purchase(const std::string& productId) = 0;
    virtual void consume(const std::string& productId) = 0;
    Events events;
};

class AppStore {
public:
    struct Events {
        std::function<void(const std::vector<StoreProduct>& products)> productsLoaded;
        std::function<void(const std::string& error)> productsFailed;
        std::function<void(const PurchaseRecord& purchase)> purchaseSucceeded;
        std::function<void(const std::string& productId)> purchaseCancelled;
        std::function<void(const std::string& productId, const std::string& error)> purchaseFailed;
    };
    virtual ~AppStore() = default;
    virtual bool isSupported() const = 0;
    virtual void loadProducts(const std::vector<std::string>& productIds) = 0;
    virtual void purchase(const std::string& productId, int quantity) = 0;
    // Starts listening for transactions: every unfinished one is delivered (later) through
    // purchaseSucceeded, as a new purchase is.
    virtual void addTransactionObserver() = 0;
    // The transaction has been credited and saved: the store may forget it.
    virtual void finishTransaction(const std::string& transactionId) = 0;
    // The transactions the store holds unfinished now, every one (empty where purchases are not
    // available).
    virtual std::vector<PurchaseRecord> unfinishedTransactions() = 0;
    Events events;
};

// The error of a purchase of a product that is owned and not yet consumed (Google Play).
inline constexpr const char* kItemAlreadyOwned = "Item already owned";

// How the local store answers the next purchase.
enum class PurchaseOutcome { Succeed, Fail, Cancel };

}  // namespace svc
