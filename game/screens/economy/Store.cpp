#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/DiamondPacks.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"
#include "services/Services.h"
#include "services/Settings.h"

// Purchases of the diamond packs on both stores: asking, the answers, crediting each
// transaction once, and the inventory.
//
// A purchase stays pending with its store until the save that holds its credit is kept on this
// device; only then is it consumed (Google Play) or finished (App Store). The stores deliver a
// pending purchase again at the next start (the inventory's owned items, the unfinished
// transactions handed to the observer), and the save record's ledger of credited transaction
// ids makes every delivery after the first change nothing but the store's pending mark.

namespace orv {

using namespace currency;

namespace {
// The ledger's entries of one store that are not done and that the store no longer holds
// pending (`pending` is its whole list): a kill came between the store letting the purchase go
// and the save that marked it. They settle, on the record in hand.
void settleLedger(bool android, const std::vector<svc::PurchaseRecord>& pending) {
    std::vector<std::string> ids;
    for (const auto& p : pending) ids.push_back(p.transactionId);
    SavedGame::whenRecordInHand([android, ids = std::move(ids)] {
        const auto ofThisStore = [android](const CreditedPurchase& p) {
            for (int k = 1; k <= kPackCount; ++k)
                if (p.product == (android ? std::string(diamondPack(k)->productId) : currencyscreens::iosProductId(k)))
                    return true;
            return false;
        };
        if (const auto n = SavedGame::so().creditedpurchases().settle(ofThisStore, ids); n > 0)
            eng::log::info("store: {} credited purchase(s) that the store had let go are marked so", n);
    });
}
}  // namespace

std::string currencyscreens::iosProductId(int pack) {
    const DiamondPack* p = diamondPack(pack);
    return p ? std::string(svc::settings::kAppIdentifier) + "." + p->productId : std::string{};
}

void currencyscreens::listenToStores() {
    if (!hasServices()) return;
    auto& svcs = services();
    if (svcs.googleBilling && svcs.googleBilling->isSupported()) {
        auto& ev = svcs.googleBilling->events;
        ev.ready = [] { eng::log::info("billing: service ready"); };
        ev.unsupported = [](const std::string& why) { eng::log::info("billing: not supported ({})", why); };
        ev.inventoryLoaded = [this](const std::vector<svc::PurchaseRecord>& owned) { onInventoryLoaded(owned); };
        ev.inventoryFailed = [](const std::string& e) { eng::log::info("billing: inventory failed: {}", e); };
        ev.itemDetails = [](const std::vector<svc::StoreProduct>& products) {
            for (const auto& p : products)
                eng::log::info("billing: product {} \"{}\" {}", p.productId, p.title, p.price);
        };
        ev.detailsFailed = [](const std::string& e) { eng::log::info("billing: details failed: {}", e); };
        ev.purchaseSucceeded = [this](const std::string& id, const std::vector<svc::PurchaseRecord>& p) {
            onPurchaseSuccess(id, p);
        };
        ev.purchaseFailed = [this](const std::string& id, const std::string& e) { onPurchaseFailed(id, e); };
        ev.purchaseCancelled = [this](const std::string& id) { onPurchaseFailed(id, "cancelled"); };
        ev.itemConsumed = [](const std::string& id) {
            eng::log::info("billing: {} consumed", id);
            if (hasServices() && services().googleBilling) services().googleBilling->loadInventory();
        };
        ev.consumeFailed = [](const std::string& id, const std::string& e) {
            eng::log::info("billing: consuming {} failed: {}; it stays owned and is taken up at the next start", id, e);
        };
        eng::delayedCall(
            0.5, [this] { loadinventory(); }, this);
    }
    if (svcs.appStore && svcs.family == svc::PlatformFamily::Ios) {
        auto& ev = svcs.appStore->events;
        ev.productsLoaded = [](const std::vector<svc::StoreProduct>& products) {
            eng::log::info("app store: {} product(s) loaded", products.size());
        };
        ev.productsFailed = [](const std::string& e) { eng::log::info("app store: products failed: {}", e); };
        ev.purchaseSucceeded = [this](const svc::PurchaseRecord& p) { onPurchaseSuccessios(p); };
        ev.purchaseCancelled = [this](const std::string& id) { onPurchaseCancelios(id); };
        ev.purchaseFailed = [this](const std::string& id, const std::string& e) { onPurchaseFailedios(id, e); };
        if (svcs.appStore->isSupported()) {
            svcs.appStore->addTransactionObserver();
            settleLedger(false, svcs.appStore->unfinishedTransactions());
        } else {
            eng::log::info("app store: purchases are not available on this device");
        }
    }
}

void currencyscreens::buyPack(int pack) {
    const DiamondPack* p = diamondPack(pack);
    if (!p || !hasServices()) return;
    auto& svcs = services();
    const bool google = svcs.googleBilling && svcs.googleBilling->isSupported();
    const bool apple = svcs.appStore && svcs.appStore->isSupported();
    send("backBtntouchablefalse");
    event("Diamonds", "Click", "Diamond" + std::to_string(pack) + "-Button");
    if (pack != 3) loadingpurchase();
    if (google) {
        requested_ = p->productId;
        svcs.googleBilling->purchase(p->productId);
        send("currencybutton");
    }
    if (apple) {
        requested_ = iosProductId(pack);
        svcs.appStore->purchase(iosProductId(pack), 1);
        if (pack == 3) loadingpurchase();
        send("currencybutton");
    }
    if (!google && !apple) {
        // No store on this device: nothing would answer, so the ring, the buy buttons and the
        // menu's back button (the shop's way out) are given back.
        eng::log::info("store: no store client on this device; pack {} not bought", pack);
        loadingdone();
        for (auto& b : buyBtn)
            if (b) b->setTouchable(true);
        send("backBtntouchabletrue");
    }
}

// The ring turns while the store answers; the buy buttons take no taps meanwhile.
void currencyscreens::loadingpurchase() {
    ringOn();
    for (auto& b : buyBtn)
        if (b) b->setTouchable(false);
}

void currencyscreens::loadinventory() {
    if (!hasServices() || !services().googleBilling) return;
    auto& b = *services().googleBilling;
    b.loadInventory();
    std::vector<std::string> products;
    for (const DiamondPack& p : kDiamondPacks) products.emplace_back(p.productId);
    b.loadItemDetails(products);
}

int currencyscreens::packOf(const std::string& productId, bool android) const {
    for (int k = 1; k <= kPackCount; ++k)
        if (productId == (android ? std::string(diamondPack(k)->productId) : iosProductId(k))) return k;
    return 0;
}

// Every owned item is a purchase paid for and not yet consumed: one the game may not have
// credited (a kill came between the store's answer and the save).
void currencyscreens::onInventoryLoaded(const std::vector<svc::PurchaseRecord>& owned) {
    eng::log::info("billing: inventory loaded, {} item(s) owned", owned.size());
    for (const auto& rec : owned) {
        const int pack = packOf(rec.productId, true);
        if (pack == 0) {
            eng::log::info("billing: owned item {} is no pack of this game; left as it is", rec.productId);
            continue;
        }
        deliverPurchase(pack, rec, true);
    }
    settleLedger(true, owned);
}

void currencyscreens::deliverPurchase(int pack, const svc::PurchaseRecord& purchase, bool android) {
    if (!SavedGame::hasRecord()) {
        // Credited onto the player's record once it is in hand, never onto the stand-in.
        std::weak_ptr<int> alive = alive_;
        SavedGame::whenRecordInHand([this, alive, pack, purchase, android] {
            if (!alive.expired()) deliverPurchase(pack, purchase, android);
        });
        return;
    }
    const std::string& txn = purchase.transactionId;
    const bool asked = !requested_.empty() && requested_ == purchase.productId;
    if (asked) requested_.clear();
    PurchaseLedger& ledger = SavedGame::so().creditedpurchases();
    if (txn.empty()) {
        eng::log::error("store: a purchase of {} came without a transaction id; not credited", purchase.productId);
        if (asked) onPurchaseFailed(purchase.productId, "no transaction id");
        return;
    }
    if (ledger.credited(txn)) {
        if (awaitingSave_.contains(txn)) {
            eng::log::info("store: transaction {} is credited; its save is on its way", txn);
        } else {
            // Its credit is in the record this game loaded: the store only missed being told.
            eng::log::info("store: transaction {} was credited already; not credited again", txn);
            purchaseSaved(purchase.productId, txn, android);
        }
        if (asked) loadingdone();
        return;
    }
    creditPack(pack, txn, android, asked);
}

void currencyscreens::creditPack(int pack, const std::string& transactionId, bool android, bool asked) {
    auto& s = state;
    const DiamondPack* found = diamondPack(pack);
    if (!found) {
        eng::log::error("store: pack {} is no pack of this game; {} not credited", pack, transactionId);
        return;
    }
    const DiamondPack& p = *found;
    Savegame& rec = SavedGame::so();
    const std::string productId = android ? std::string(p.productId) : iosProductId(pack);
    rec.creditedpurchases().add({transactionId, productId, static_cast<double>(p.diamonds), false});
    rec.set_globalcurrency(rec.globalcurrency() + p.diamonds);
    rec.set_globalcurrencybought(rec.globalcurrencybought() + p.diamonds);
    showCreditAtOnce(p.diamonds);
    if (asked) {
        s.purchasenum = p.diamonds;
        purchasesuccess();
        loadingdone();
    } else {
        eng::log::info("store: {} diamonds of a purchase paid for earlier ({}) credited", p.diamonds, transactionId);
    }
    // The store keeps the purchase pending until this save is kept on the device.
    awaitingSave_.insert(transactionId);
    std::weak_ptr<int> alive = alive_;
    SavedGame::saveThen([this, alive, productId, transactionId, android] {
        if (alive.expired()) return;
        awaitingSave_.erase(transactionId);
        purchaseSaved(productId, transactionId, android);
    });
    auto& svcs = services();
    if (svcs.analytics && svcs.analytics->isSupported()) {
        const double price = android ? p.priceAndroid : p.priceIos;
        svcs.analytics->transaction(p.productId, android ? "Google Play Store" : "App Store", price);
        svcs.analytics->item(p.productId, packItemName(p), "Currency", price);
    }
}

// The credit is kept on this device: the store may let the purchase go.
void currencyscreens::purchaseSaved(const std::string& productId, const std::string& transactionId, bool android) {
    if (!hasServices()) return;
    auto& svcs = services();
    if (android && svcs.googleBilling) svcs.googleBilling->consume(productId);
    else if (!android && svcs.appStore) svcs.appStore->finishTransaction(transactionId);
    SavedGame::so().creditedpurchases().markDone(transactionId);
}

void currencyscreens::onPurchaseSuccess(const std::string& productId,
                                        const std::vector<svc::PurchaseRecord>& purchases) {
    const int pack = packOf(productId, true);
    if (pack == 0) {
        eng::log::info("billing: purchase of unknown product {} ignored", productId);
        return;
    }
    for (const auto& rec : purchases) deliverPurchase(pack, svc::PurchaseRecord{productId, rec.transactionId, 1}, true);
}

void currencyscreens::onPurchaseFailed(const std::string& productId, const std::string& error) {
    eng::log::info("billing: purchase of {} failed: {}", productId, error);
    requested_.clear();
    purchaseerror();
    loadingdone();
    // Paid for earlier and never consumed: the inventory hands it over to be credited.
    if (error == svc::kItemAlreadyOwned) loadinventory();
}

void currencyscreens::onPurchaseSuccessios(const svc::PurchaseRecord& purchase) {
    const int pack = packOf(purchase.productId, false);
    if (pack == 0) {
        eng::log::info("app store: purchase of unknown product {} ignored", purchase.productId);
        return;
    }
    deliverPurchase(pack, purchase, false);
}

void currencyscreens::onPurchaseCancelios(const std::string& productId) {
    eng::log::info("app store: purchase of {} cancelled", productId);
    requested_.clear();
    purchaseerror();
    loadingdone();
}

void currencyscreens::onPurchaseFailedios(const std::string& productId, const std::string& error) {
    eng::log::info("app store: purchase of {} failed: {}", productId, error);
    requested_.clear();
    purchaseerror();
    loadingdone();
}

}  // namespace orv
