/*
 * Carries a diamond purchase from the tap to the saved balance. buyPack hands the request to
 * whichever store client is supported, and the answer comes back later through the handlers set in
 * listenToStores, so these must be in place before the first tap. Both success paths turn the
 * product id into a pack number and meet in creditPack, which checks the transaction, raises the
 * balance, saves, and then reports to the store and analytics. Failures and cancellations change
 * no balance: they show the error box and take the ring away.
 */
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/screens/SavedGame.h"
#include "game/screens/currencyscreens.h"
#include "game/screens/currencyscreensParts.h"
#include "services/Services.h"
#include "services/Settings.h"

// Purchases of the diamond packs on both stores: asking, the answers, crediting each
// transaction once, and the inventory.

namespace orv {

using namespace currency;

// Pack 3 gives the app identifier followed by ".diamond3". packOf compares against the same
// string, so buying and crediting must both build it here.
std::string currencyscreens::iosProductId(int pack) {
    return std::string(svc::settings::kAppIdentifier) + ".diamond" + std::to_string(pack);
}

// The purchase handlers capture `this`, so the screen has to stay alive for as long as the store
// clients may call them.
void currencyscreens::listenToStores() {
    if (!hasServices()) return;
    auto& svcs = services();
    if (svcs.googleBilling && svcs.googleBilling->isSupported()) {
        auto& ev = svcs.googleBilling->events;
        ev.ready = [] { eng::log::info("billing: service ready"); };
        ev.unsupported = [](const std::string& why) { eng::log::info("billing: not supported ({})", why); };
        ev.inventoryLoaded = [](const std::vector<svc::PurchaseRecord>& owned) {
            eng::log::info("billing: inventory loaded, {} item(s) owned", owned.size());
        };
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
        // A cancellation takes the failure path with a fixed reason, so the player sees the same
        // box in both cases.
        ev.purchaseCancelled = [this](const std::string& id) { onPurchaseFailed(id, "cancelled"); };
        ev.itemConsumed = [](const std::string& id) {
            eng::log::info("billing: {} consumed", id);
            // The owned items changed with the consumption, so the inventory is read again. The
            // services are looked up afresh because this runs long after listenToStores has
            // returned.
            if (hasServices() && services().googleBilling) services().googleBilling->loadInventory();
        };
        ev.consumeFailed = [](const std::string& id, const std::string& e) {
            eng::log::info("billing: consuming {} failed: {}", id, e);
        };
        eng::delayedCall(
            0.5, [this] { loadinventory(); }, this);
    }
    // The handlers are set even where purchases are unavailable; that case is only logged, and
    // buyPack tests isSupported again at the tap.
    if (svcs.appStore && svcs.family == svc::PlatformFamily::Ios) {
        auto& ev = svcs.appStore->events;
        ev.productsLoaded = [](const std::vector<svc::StoreProduct>& products) {
            eng::log::info("app store: {} product(s) loaded", products.size());
        };
        ev.productsFailed = [](const std::string& e) { eng::log::info("app store: products failed: {}", e); };
        ev.purchaseSucceeded = [this](const svc::PurchaseRecord& p) { onPurchaseSuccessios(p); };
        ev.purchaseCancelled = [this](const std::string& id) { onPurchaseCancelios(id); };
        ev.purchaseFailed = [this](const std::string& id, const std::string& e) { onPurchaseFailedios(id, e); };
        if (!svcs.appStore->isSupported()) eng::log::info("app store: purchases are not available on this device");
    }
}

void currencyscreens::buyPack(int pack) {
    // Packs count from 1 while kPacks counts from 0, so this range check also protects the `pack -
    // 1` index below.
    if (pack < 1 || pack > 5 || !hasServices()) return;
    auto& svcs = services();
    const bool google = svcs.googleBilling && svcs.googleBilling->isSupported();
    const bool apple = svcs.appStore && svcs.appStore->isSupported();
    // The back button stops taking taps while a purchase is open; box2Continue turns it on again
    // when the player closes the purchase answer.
    send("backBtntouchablefalse");
    event("Diamonds", "Click", "Diamond" + std::to_string(pack) + "-Button");
    if (pack != 3) loadingpurchase();
    if (google) {
        svcs.googleBilling->purchase(kPacks[pack - 1].androidId);
        send("currencybutton");
    }
    if (apple) {
        svcs.appStore->purchase(iosProductId(pack), 1);
        if (pack == 3) loadingpurchase();
        send("currencybutton");
    }
    if (!google && !apple) {
        // No store on this device: nothing would answer, so the ring is taken away again.
        eng::log::info("store: no store client on this device; pack {} not bought", pack);
        // Undoes loadingpurchase by hand, since no store handler will run to do it.
        loadingdone();
        for (auto& b : buyBtn)
            if (b) b->setTouchable(true);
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
    // The answers arrive through inventoryLoaded and itemDetails, or their failure handlers, so
    // listenToStores has to set those first.
    b.loadInventory();
    b.loadItemDetails({"diamond1", "diamond2", "diamond3", "diamond4", "diamond5"});
}

// Finds the pack by comparing the id with each of the five known ones. On iOS an id ending in
// ".diamond3" after the app identifier returns 3; an id that matches none returns 0, which callers
// must test before they index kPacks.
int currencyscreens::packOf(const std::string& productId, bool android) const {
    for (int k = 1; k <= 5; ++k)
        if (productId == (android ? std::string(kPacks[k - 1].androidId) : iosProductId(k))) return k;
    return 0;
}

// Expects a pack from 1 to 5, which both callers ensure by dropping 0 first.
void currencyscreens::creditPack(int pack, const std::string& transactionId, bool android) {
    auto& s = state;
    // insert reports false when the id is already in the set, so a store that repeats an answer
    // neither raises the balance nor opens the box a second time.
    if (!transactionId.empty() && !s.creditedTransactions.insert(transactionId).second) {
        eng::log::info("store: transaction {} was credited already; not credited again", transactionId);
        return;
    }
    const Pack& p = kPacks[pack - 1];
    // Must be set before purchasesuccess, which reads it for the number in its message.
    s.purchasenum = p.diamonds;
    purchasesuccess();
    loadingdone();
    Savegame& rec = SavedGame::so();
    // Balance and bought total rise by the same amount. With 40 diamonds and a pack of 100, the
    // balance becomes 140.
    rec.set_globalcurrency(rec.globalcurrency() + p.diamonds);
    rec.set_globalcurrencybought(rec.globalcurrencybought() + p.diamonds);
    // While a count runs, the counter is left to it: writing here would make the number jump, and
    // Gems shows the recorded balance at the end anyway.
    if (s.gemsnum == 0 && s.gemsnuminc == 0) showCurrency(rec.globalcurrency());
    // A bought pack is saved at once: a killed app must not lose what the player paid for.
    SavedGame::saveQueued();
    auto& svcs = services();
    // Google Play does not sell a consumable again until the owned one is consumed. This comes
    // after the save, so the store's record is not given up before the diamonds are kept.
    if (android && svcs.googleBilling) svcs.googleBilling->consume(p.androidId);
    if (svcs.analytics && svcs.analytics->isSupported()) {
        const double price = android ? p.priceAndroid : p.priceIos;
        // Both stores report under the Android id, so one pack has one name in analytics; only the
        // store name and price differ.
        svcs.analytics->transaction(p.androidId, android ? "Google Play Store" : "App Store", price);
        svcs.analytics->item(p.androidId, p.itemName, "Currency", price);
    }
}

void currencyscreens::onPurchaseSuccess(const std::string& productId,
                                        const std::vector<svc::PurchaseRecord>& purchases) {
    const int pack = packOf(productId, true);
    if (pack == 0) {
        eng::log::info("billing: purchase of unknown product {} ignored", productId);
        return;
    }
    // One answer can hold several records. creditPack judges each by its own transaction id, so
    // those credited before are skipped, and an empty list credits nothing.
    for (const auto& rec : purchases) creditPack(pack, rec.transactionId, true);
}

void currencyscreens::onPurchaseFailed(const std::string& productId, const std::string& error) {
    eng::log::info("billing: purchase of {} failed: {}", productId, error);
    purchaseerror();
    loadingdone();
}

void currencyscreens::onPurchaseSuccessios(const svc::PurchaseRecord& purchase) {
    const int pack = packOf(purchase.productId, false);
    if (pack == 0) {
        eng::log::info("app store: purchase of unknown product {} ignored", purchase.productId);
        return;
    }
    creditPack(pack, purchase.transactionId, false);
}

void currencyscreens::onPurchaseCancelios(const std::string& productId) {
    eng::log::info("app store: purchase of {} cancelled", productId);
    purchaseerror();
    loadingdone();
}

void currencyscreens::onPurchaseFailedios(const std::string& productId, const std::string& error) {
    eng::log::info("app store: purchase of {} failed: {}", productId, error);
    purchaseerror();
    loadingdone();
}

}  // namespace orv
