// The booster and pack tables drive the whole game: each booster's panel shows its row, a buy is
// routed to a spend of its row's price and lands in its row's stock property; each pack the
// shop offers is the store's product of the same diamonds, at the store's price.

#include <gtest/gtest.h>

#include <string>

#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "game/Boosters.h"
#include "game/DiamondPacks.h"
#include "game/Game.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/SavedGame.h"
#include "services/LocalBilling.h"
#include "services/Services.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

double storedStock(const BoosterRow& row) { return SavedGame::so().toJson()[row.stockKey].get<double>(); }

TEST(BoosterTable, EachPanelShowsItsRowAndABuySpendsItsPriceIntoItsStockProperty) {
    GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    Savegame& so = SavedGame::so();
    so.set_thelevel(9);  // every booster open, no tutorial left
    so.set_tutorialboostcheck(4);
    so.set_tutorialdone(3);
    ASSERT_TRUE(road::toMenu(h));
    ASSERT_TRUE(road::openLevel(h, 8));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 10));
    h.seconds(1.5);
    ingamemenuscreens& o = *ingamemenuscreens::live();
    for (const BoosterRow& row : kBoosters) {
        SCOPED_TRACE(row.name);
        const int k = boosterNumber(row.booster);
        o.tap(overlayParts().panelBoosters()[static_cast<std::size_t>(k - 1)]);
        h.seconds(0.5);
        EXPECT_EQ(overlayParts().boosttext->text(), row.name);
        EXPECT_EQ(overlayParts().tutorialtext1->text(), row.line);
        EXPECT_EQ(o.buyboostBtn()->text().rfind(std::to_string(row.price), 0), 0u) << o.buyboostBtn()->text();

        const double stock = storedStock(row);
        so.set_globalcurrency(row.price + 7);
        const double counting = h.game().screencurrency->gemsnum;
        h.clearMessages();
        o.tap(o.buyboostBtn());
        EXPECT_TRUE(h.sent(spendId(row)));
        // the diamond screen took the spend (its count runs it down) and no more than the price
        EXPECT_EQ(h.game().screencurrency->gemsnum, counting + row.price);
        EXPECT_EQ(so.globalcurrency(), 7);
        EXPECT_EQ(storedStock(row), stock + kBoostersPerBuy);
        EXPECT_EQ(so.boosteron(), k);
        h.seconds(0.5);
    }
}

TEST(PackTable, EveryPackTheShopOffersIsTheStoresProductOfItsDiamondsAtItsPrice) {
    for (const svc::PlatformFamily family : {svc::PlatformFamily::Android, svc::PlatformFamily::Ios}) {
        const bool android = family == svc::PlatformFamily::Android;
        SCOPED_TRACE(android ? "Google Play" : "App Store");
        HarnessOptions options;
        options.family = family;
        options.collect = false;
        GameHarness h(options);
        ASSERT_TRUE(h.runUntilLoaded());
        svc::LocalStoreBook& book =
            android ? h.services().localGoogleBilling()->book() : h.services().localAppStore()->book();
        const currencyscreens& cs = *h.game().screencurrency;
        for (int n = 1; n <= kPackCount; ++n) {
            SCOPED_TRACE(n);
            const DiamondPack& pack = *diamondPack(n);
            const auto product = book.product(android ? pack.productId : currencyscreens::iosProductId(n));
            ASSERT_TRUE(product.has_value());
            EXPECT_EQ(product->title, std::to_string(pack.diamonds) + " Diamonds");
            EXPECT_EQ(cs.buyBtn[n - 1]->text(), product->price);
            EXPECT_EQ(cs.packtexts[static_cast<std::size_t>(n)]->text(), std::to_string(pack.diamonds));
        }
    }
}

}  // namespace
}  // namespace orv::test
