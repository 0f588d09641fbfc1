/*
 * Two store clients that work without a real store, on top of a purchase book kept in an SQLite
 * file. The book saves a purchase as an unconsumed row and lists it as owned until consume() or
 * finish() sets its flag; rows are not deleted. Each client sees only the rows under its own store
 * name. Requests are logged at once and answered through `events` from callbacks on later_, which
 * check started_ or supported_ at that moment. The game should credit a purchase before consuming
 * or finishing it, since the book then stops listing it.
 */
#include <filesystem>
#include <random>

#include "engine/runtime/Log.h"
#include "services/LocalBilling.h"

namespace svc {

namespace {
// The table is created only if absent, so purchases outlive a restart. AUTOINCREMENT keeps a row
// number from being used twice, and `consumed` starts at 0, meaning still owed to the game.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS purchases (n INTEGER PRIMARY KEY AUTOINCREMENT, store TEXT NOT NULL,
    product TEXT NOT NULL, transaction_id TEXT NOT NULL UNIQUE, quantity INTEGER NOT NULL,
    consumed INTEGER NOT NULL DEFAULT 0, at TEXT DEFAULT CURRENT_TIMESTAMP);
)";
// These names are saved in the `store` column as well as logged; changing one would hide the
// purchases already stored under it.
constexpr const char* kGoogle = "googleplay";
constexpr const char* kApple = "appstore";

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}
}  // namespace

// ---------------------------------------------------------------- book

LocalStoreBook::LocalStoreBook(const std::string& dataDir, PlatformFamily family) : family_(family) {
    db_.open((std::filesystem::path(dataDir) / "services-local.sqlite").string(), kSchema);
    // Eight random hex digits for this run go into the transaction ids. Row numbers start again at
    // 1 if the database file is removed, and the prefix then keeps new ids apart from old ones.
    std::mt19937_64 rng(std::random_device{}());
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) prefix_ += hex[rng() & 15];
}

// Finds the pack by building the family's id for packs 1 to 5 and comparing. Pack numbers start at
// 1 and the table at 0, hence k - 1. An id of the other family, or an unknown one, gives nullopt.
std::optional<StoreProduct> LocalStoreBook::product(const std::string& productId) const {
    for (int k = 1; k <= 5; ++k) {
        if (storeProductId(family_, k) != productId) continue;
        const auto& p = kDiamondPacks[k - 1];
        return StoreProduct{productId, std::to_string(p.diamonds) + " Diamonds",
                            "A pack of " + std::to_string(p.diamonds) + " diamonds", p.price};
    }
    return std::nullopt;
}

// Takes the scripted outcomes in order, one per purchase, then falls back to the fixed `outcome`.
PurchaseOutcome LocalStoreBook::nextOutcome() {
    if (script.empty()) return outcome;
    auto o = script.front();
    script.pop_front();
    return o;
}

// Reads the next number and inserts the row within one transaction, so that the number in the id
// still holds when the row is written. In an empty table MAX(n) is NULL, COALESCE makes it 0 and
// the first id ends in ".1"; after row 41 it ends in ".42".
std::optional<PurchaseRecord> LocalStoreBook::buy(const std::string& store, const std::string& productId,
                                                  int quantity) {
    if (!db_.begin()) return std::nullopt;
    auto rows = db_.query("SELECT COALESCE(MAX(n), 0) + 1 FROM purchases");
    if (!rows || rows->empty()) {
        db_.rollback();
        return std::nullopt;
    }
    PurchaseRecord r{productId,
                     (store == kGoogle ? "GPA.local." : "ios.local.") + prefix_ + "." + asText(rows->front()[0]),
                     quantity};
    // The commit is tried only if the insert worked. Either failure rolls back and returns
    // nullopt, so no caller receives a purchase that was not stored.
    if (!db_.exec("INSERT INTO purchases (store, product, transaction_id, quantity) VALUES (?, ?, ?, ?)",
                  {store, productId, r.transactionId, std::int64_t{quantity}}) ||
        !db_.commit()) {
        db_.rollback();
        return std::nullopt;
    }
    return r;
}

// Oldest first. A failed query gives an empty list, which looks the same as owning nothing.
std::vector<PurchaseRecord> LocalStoreBook::owned(const std::string& store) {
    std::vector<PurchaseRecord> out;
    if (auto rows = db_.query("SELECT product, transaction_id, quantity FROM purchases "
                              "WHERE store = ? AND consumed = 0 ORDER BY n",
                              {store}))
        for (auto& r : *rows) out.push_back({asText(r[0]), asText(r[1]), static_cast<int>(asInt(r[2]))});
    return out;
}

// Closes one row per call, the oldest open one of that product, whatever its quantity. Returns
// false when none is open, so a repeated call is not taken for a success.
bool LocalStoreBook::consume(const std::string& store, const std::string& productId) {
    auto rows = db_.query("SELECT n FROM purchases WHERE store = ? AND product = ? AND consumed = 0 ORDER BY n LIMIT 1",
                          {store, productId});
    if (!rows || rows->empty()) return false;
    return db_.exec("UPDATE purchases SET consumed = 1 WHERE n = ?", {rows->front()[0]});
}

// Unlike consume(), picks the exact purchase by its transaction id, which matters when several of
// one product are open. A transaction already finished gives false.
bool LocalStoreBook::finish(const std::string& store, const std::string& transactionId) {
    auto rows = db_.query("SELECT n FROM purchases WHERE store = ? AND transaction_id = ? AND consumed = 0",
                          {store, transactionId});
    if (!rows || rows->empty()) return false;
    return db_.exec("UPDATE purchases SET consumed = 1 WHERE n = ?", {rows->front()[0]});
}

// Lists consumed rows too; the last field of an entry is true while its purchase is still open.
std::vector<LocalStoreBook::Entry> LocalStoreBook::all() {
    std::vector<Entry> out;
    if (auto rows = db_.query("SELECT store, product, transaction_id, quantity, consumed FROM purchases ORDER BY n"))
        for (auto& r : *rows)
            out.push_back(
                {asText(r[0]), {asText(r[1]), asText(r[2]), static_cast<int>(asInt(r[3]))}, asInt(r[4]) == 0});
    return out;
}

// ---------------------------------------------------------------- Google Play

LocalGooglePlayBilling::LocalGooglePlayBilling(bool supported, std::shared_ptr<LocalStoreBook> book, CallLog& log)
    : supported_(supported), book_(std::move(book)), log_(log) {}

void LocalGooglePlayBilling::start(const std::string& publicKey) {
    log_.addSecret(publicKey);
    log_.record(kGoogle, "start", {kWithheld});
    // The check is made now, so the key itself is not carried into the callback. started_ changes
    // only when the callback runs, just before `ready`, so callers should wait for that event.
    later_.next([this, ok = supported_ && !publicKey.empty()] {
        started_ = ok;
        if (ok) {
            if (events.ready) events.ready();
        } else if (events.unsupported) {
            events.unsupported(supported_ ? "No public key" : "Billing not supported");
        }
    });
}

void LocalGooglePlayBilling::loadInventory() {
    log_.record(kGoogle, "loadInventory");
    later_.next([this] {
        if (!started_) {
            if (events.inventoryFailed) events.inventoryFailed("Billing not started");
            return;
        }
        if (events.inventoryLoaded) events.inventoryLoaded(book_->owned(kGoogle));
    });
}

// Unknown ids are skipped without an error, so the list sent back can be shorter than the one
// asked for.
void LocalGooglePlayBilling::loadItemDetails(const std::vector<std::string>& productIds) {
    log_.record(kGoogle, "loadItemDetails", {joined(productIds)});
    later_.next([this, productIds] {
        if (!started_) {
            if (events.detailsFailed) events.detailsFailed("Billing not started");
            return;
        }
        std::vector<StoreProduct> out;
        for (const auto& id : productIds)
            if (auto p = book_->product(id)) out.push_back(*p);
        if (events.itemDetails) events.itemDetails(out);
    });
}

void LocalGooglePlayBilling::purchase(const std::string& productId) {
    log_.record(kGoogle, "purchase", {productId});
    // Drawn at the call and not in the callback, so scripted outcomes follow the order of the
    // requests, and a request that fails a later check still uses one up.
    const PurchaseOutcome outcome = book_->nextOutcome();
    later_.after(book_->purchaseFrames, [this, productId, outcome] {
        std::string error;
        if (!started_) error = "Billing not started";
        else if (!book_->product(productId)) error = "Unknown product";
        else if (outcome == PurchaseOutcome::Fail) error = "Purchase failed";
        else if (outcome == PurchaseOutcome::Succeed) {
            // A product can be held once until it is consumed. The check belongs to the Succeed
            // case, so a scripted cancel is still reported as a cancel for an owned product.
            for (const auto& o : book_->owned(kGoogle))
                if (o.productId == productId) error = kItemAlreadyOwned;
        }
        if (error.empty() && outcome == PurchaseOutcome::Cancel) {
            eng::log::info("[googleplay] purchase of {} cancelled", productId);
            if (events.purchaseCancelled) events.purchaseCancelled(productId);
            return;
        }
        std::optional<PurchaseRecord> rec;
        // buy() runs only when no error was found, so a refused purchase leaves no row. Past the
        // error branch below, rec holds a value.
        if (error.empty() && !(rec = book_->buy(kGoogle, productId, 1))) error = "Store unavailable";
        if (!error.empty()) {
            eng::log::info("[googleplay] purchase of {} failed: {}", productId, error);
            if (events.purchaseFailed) events.purchaseFailed(productId, error);
            return;
        }
        eng::log::info("[googleplay] purchase of {} succeeded: {}", productId, rec->transactionId);
        if (events.purchaseSucceeded) events.purchaseSucceeded(productId, {*rec});
    });
}

void LocalGooglePlayBilling::consume(const std::string& productId) {
    log_.record(kGoogle, "consume", {productId});
    later_.next([this, productId] {
        // Consuming frees the product to be bought again. The "Item not owned" text also covers a
        // database failure, since the book returns false for both.
        if (started_ && book_->consume(kGoogle, productId)) {
            if (events.itemConsumed) events.itemConsumed(productId);
        } else if (events.consumeFailed) {
            events.consumeFailed(productId, started_ ? "Item not owned" : "Billing not started");
        }
    });
}

// ---------------------------------------------------------------- App Store

LocalAppStore::LocalAppStore(bool supported, std::shared_ptr<LocalStoreBook> book, CallLog& log)
    : supported_(supported), book_(std::move(book)), log_(log) {}

void LocalAppStore::loadProducts(const std::vector<std::string>& productIds) {
    log_.record(kApple, "loadProducts", {joined(productIds)});
    later_.next([this, productIds] {
        if (!supported_) {
            if (events.productsFailed) events.productsFailed("In-app purchases not supported");
            return;
        }
        std::vector<StoreProduct> out;
        for (const auto& id : productIds)
            if (auto p = book_->product(id)) out.push_back(*p);
        if (events.productsLoaded) events.productsLoaded(out);
    });
}

// Follows the same path as the Google Play purchase but has no ownership check: buying one product
// twice leaves two unfinished transactions, each with its own id and quantity.
void LocalAppStore::purchase(const std::string& productId, int quantity) {
    log_.record(kApple, "purchase", {productId, std::to_string(quantity)});
    const PurchaseOutcome outcome = book_->nextOutcome();
    later_.after(book_->purchaseFrames, [this, productId, quantity, outcome] {
        std::string error;
        if (!supported_) error = "In-app purchases not supported";
        else if (quantity < 1) error = "Invalid quantity";
        else if (!book_->product(productId)) error = "Unknown product";
        else if (outcome == PurchaseOutcome::Fail) error = "Purchase failed";
        if (error.empty() && outcome == PurchaseOutcome::Cancel) {
            eng::log::info("[appstore] purchase of {} cancelled", productId);
            if (events.purchaseCancelled) events.purchaseCancelled(productId);
            return;
        }
        std::optional<PurchaseRecord> rec;
        if (error.empty() && !(rec = book_->buy(kApple, productId, quantity))) error = "Store unavailable";
        if (!error.empty()) {
            eng::log::info("[appstore] purchase of {} failed: {}", productId, error);
            if (events.purchaseFailed) events.purchaseFailed(productId, error);
            return;
        }
        // The transaction stays unfinished until the game finishes it.
        eng::log::info("[appstore] purchase of {} succeeded: {}", productId, rec->transactionId);
        if (events.purchaseSucceeded) events.purchaseSucceeded(*rec);
    });
}

void LocalAppStore::addTransactionObserver() {
    log_.record(kApple, "addTransactionObserver");
    if (!supported_ || observing_) return;
    // Set before the callback is queued, so a second call in the meantime does not deliver the
    // same transactions again.
    observing_ = true;
    later_.next([this] {
        // A copy of the list, so a handler may finish a transaction without disturbing the loop.
        const auto pending = book_->owned(kApple);
        if (!pending.empty())
            eng::log::info("[appstore] {} unfinished transaction(s) handed to the observer", pending.size());
        for (const auto& p : pending)
            if (events.purchaseSucceeded) events.purchaseSucceeded(p);
    });
}

// Answers directly instead of through an event, and leaves the transactions open.
std::vector<PurchaseRecord> LocalAppStore::unfinishedTransactions() {
    if (!supported_) return {};
    return book_->owned(kApple);
}

// No event reports the result; an unknown or already finished id is only logged, so repeating the
// call does no harm.
void LocalAppStore::finishTransaction(const std::string& transactionId) {
    log_.record(kApple, "finishTransaction", {transactionId});
    later_.next([this, transactionId] {
        if (book_->finish(kApple, transactionId)) eng::log::info("[appstore] transaction {} finished", transactionId);
        else eng::log::info("[appstore] transaction {} is not pending; nothing to finish", transactionId);
    });
}

}  // namespace svc
