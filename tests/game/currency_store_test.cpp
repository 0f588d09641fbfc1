// Store purchases on both store families (success, failure, cancel; each transaction credited
// once and saved at once), the shop and the offer wall.

#include <gtest/gtest.h>

#include "services/LocalBilling.h"
#include "services/LocalServices.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

// Changes only the platform family and leaves the other options at their defaults. It is a
// function so that a constructor's initializer list can hand the result straight to CurrencyGame.
HarnessOptions family(svc::PlatformFamily f) {
    HarnessOptions o;
    o.family = f;
    return o;
}

// Fixture for the shop tests, on Google Play unless a derived class passes another family. The
// family must be fixed at construction, because the base is built with these options before the
// test body runs.
class CurrencyStore : public CurrencyGame {
protected:
    explicit CurrencyStore(svc::PlatformFamily f = svc::PlatformFamily::Android) : CurrencyGame(family(f)) {}
    // Picks the store's book by what the device supports, not by the family asked for, so the same
    // test code serves both fixtures. A Google billing object that exists but is not supported
    // falls through to the App Store's book.
    svc::LocalStoreBook& book() {
        if (auto* g = h.services().localGoogleBilling(); g && g->isSupported()) return g->book();
        return h.services().localAppStore()->book();
    }
    // Opens the shop by message and gives it 1.1 s to come in before the test presses anything.
    // ASSERT_TRUE needs a void function, and when it fails it leaves only this helper: the calling
    // test goes on.
    void openShop() {
        h.send("ppurchasescreen");
        h.seconds(1.1);
        ASSERT_TRUE(cs().purchasescreens->visible());
    }
    // A running total since the harness started, so a test compares a count taken before with one
    // taken after.
    std::size_t uploads() const { return h.callCount("backend", "queueUpload"); }
    // Gives the arguments of the latest matching call, or an empty list when none was logged, so
    // comparing against a whole expected list then fails instead of reading a call that is not
    // there.
    std::vector<std::string> lastArgs(const char* service, const char* op) const {
        const auto c = h.services().callLog.calls(service, op);
        return c.empty() ? std::vector<std::string>{} : c.back().args;
    }
};

// The same helpers on an iOS device, where book() finds no supported Google billing and so gives
// the App Store's book.
class CurrencyStoreIos : public CurrencyStore {
protected:
    CurrencyStoreIos() : CurrencyStore(svc::PlatformFamily::Ios) {}
};

TEST_F(CurrencyStore, APackBoughtOnGooglePlayIsCreditedConsumedReportedAndSaved) {
    rec().set_globalcurrency(10);
    const double bought = rec().globalcurrencybought();
    openShop();
    // Buttons count from 0 and products from 1, so buyBtn[4] sells "diamond5".
    press(cs().buyBtn[4].get());
    EXPECT_TRUE(cs().Loading->visible());
    EXPECT_FALSE(cs().buyBtn[0]->touchable());
    // loadingnum is 0 while the store's answer is awaited and 1 once the result has come.
    EXPECT_EQ(cs().loadingnum, 0);
    EXPECT_EQ(lastArgs("googleplay", "purchase"), (std::vector<std::string>{"diamond5"}));
    // Taken after the press, so an upload caused by the press itself cannot pass for the one that
    // saves the credit.
    const std::size_t before = uploads();
    // Stops at the first step that shows a changed balance, so the checks below see the state as
    // the credit lands: 10 + 2050 = 2060. The lambda captures nothing and therefore reads the
    // record through the static SavedGame::so().
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::so().globalcurrency() != 10; }, 60));
    EXPECT_EQ(rec().globalcurrency(), 2060);
    EXPECT_EQ(rec().globalcurrencybought(), bought + 2050);
    EXPECT_EQ(shown(), "2060");  // at once, no count
    EXPECT_EQ(cs().gemsnum, 0);
    EXPECT_GT(uploads(), before);  // saved at once
    EXPECT_FALSE(cs().Loading->visible());
    EXPECT_EQ(cs().loadingnum, 1);
    EXPECT_EQ(cs().videonum, 7);
    EXPECT_EQ(cs().errortitle1->text(), "Purchase Successful!");
    EXPECT_EQ(cs().errormessage1->text(), "You have bought 2050 Diamonds!");
    // The purchase is consumed only after the save with its credit is kept, so the store call is
    // looked for a little later than the credit.
    h.seconds(0.5);
    EXPECT_EQ(h.callCount("googleplay", "consume"), 1u);
    EXPECT_EQ(lastArgs("analytics", "transaction"),
              (std::vector<std::string>{"diamond5", "Google Play Store", "29.99"}));
    EXPECT_EQ(lastArgs("analytics", "item")[1], "2050 diamonds");
    EXPECT_EQ(lastArgs("analytics", "item")[2], "Currency");
    h.seconds(1);
    EXPECT_NEAR(cs().errorscreen1->y(), 104.55, 0.01);
    EXPECT_FALSE(cs().purchasescreens->visible());  // pushed away by the result
}

// A pack bought while the counter counts a spend down: the count leaves the pending diamonds
// alone, but the pack's credit is saved at once all the same, and once that save is kept the store
// is told: Google Play consumes the purchase in this run, so the same pack can be bought again.
TEST_F(CurrencyStore, APackBoughtWhileADiamondCountRunsIsLetGoInThatRun) {
    // The balance itself drops as each message is handled, 3000 - 8 * 250 = 1000, while the
    // counter still runs behind it. The wait below relies on this: it ends at the first balance
    // other than 1000, which must be the pack's 1000 + 50 = 1050.
    rec().set_globalcurrency(3000);
    openShop();
    for (int i = 0; i < 8; ++i) h.send("-250");  // 2000 counted down, 200 a step
    press(cs().buyBtn[0].get());
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::so().globalcurrency() != 1000; }, 60));
    // Guards the point of the test: a credit that lands after the count has ended would prove
    // nothing about the two overlapping. Either number being nonzero means that a count runs.
    ASSERT_TRUE(cs().gemsnum != 0 || cs().gemsnuminc != 0) << "the count ended before the credit";
    EXPECT_EQ(rec().globalcurrency(), 1050);
    h.seconds(0.5);
    EXPECT_EQ(h.callCount("googleplay", "consume"), 1u);
    EXPECT_EQ(lastArgs("googleplay", "consume"), (std::vector<std::string>{"diamond1"}));
    // Lets the count run out, then checks that its end does not consume the same purchase a second
    // time.
    ASSERT_TRUE(h.stepUntil([this] { return cs().gemsnum == 0 && cs().gemsnuminc == 0; }, 30 * 5));
    EXPECT_EQ(h.callCount("googleplay", "consume"), 1u);
    press(cs().continueBtn1.get());
    h.seconds(1.2);
    // Buys the same pack again. Had the first one not been consumed, the store would still count
    // it as owned, the purchase would fail and the balance would stay at 1050.
    press(cs().buyBtn[0].get());
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::so().globalcurrency() != 1050; }, 60));
    EXPECT_EQ(rec().globalcurrency(), 1100);
    h.seconds(0.5);
    EXPECT_EQ(h.callCount("googleplay", "consume"), 2u);
}

// Both outcomes run in one harness, so each pass has to leave the shop as it found it: Continue
// closes the result, and 1.2 s lets the shop return.
TEST_F(CurrencyStore, AFailedOrCancelledPurchaseCreditsNothing) {
    for (const svc::PurchaseOutcome outcome : {svc::PurchaseOutcome::Fail, svc::PurchaseOutcome::Cancel}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        rec().set_globalcurrency(10);
        book().outcome = outcome;
        openShop();
        press(cs().buyBtn[0].get());
        // videonum becomes 7 for a failed purchase as well as a successful one, so the title has
        // to tell them apart.
        ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 7; }, 60));
        EXPECT_EQ(cs().errortitle1->text(), "Purchase Failed!");
        EXPECT_EQ(cs().errormessage1->text(), "No money was taken from your account.");
        EXPECT_FALSE(cs().Loading->visible());
        // Leaves time for a late credit or consume to show up before checking that there was none.
        h.seconds(1);
        EXPECT_EQ(rec().globalcurrency(), 10);
        EXPECT_EQ(h.callCount("googleplay", "consume"), 0u);
        press(cs().continueBtn1.get());
        h.seconds(1.2);
    }
}

// Raises the store's events directly, without a purchase in the book. The credit is made inside
// the call, so no step is needed before reading the balance. The transaction id decides: T-1 comes
// three times, alone and then twice in one list, and pays 50 once; T-2 is the same product under a
// new id and brings 100; an unknown product pays nothing.
TEST_F(CurrencyStore, ATransactionIsCreditedOnceHoweverOftenItIsReported) {
    rec().set_globalcurrency(0);
    const svc::PurchaseRecord r{"diamond1", "T-1", 1};
    auto& ev = h.services().googleBilling->events;
    ev.purchaseSucceeded("diamond1", {r});
    ev.purchaseSucceeded("diamond1", {r, r});
    EXPECT_EQ(rec().globalcurrency(), 50);
    ev.purchaseSucceeded("diamond1", {svc::PurchaseRecord{"diamond1", "T-2", 1}});
    EXPECT_EQ(rec().globalcurrency(), 100);
    ev.purchaseSucceeded("no-such-pack", {svc::PurchaseRecord{"no-such-pack", "T-3", 1}});
    EXPECT_EQ(rec().globalcurrency(), 100);
}

// Pack 3 is the exception on Google Play: no ring appears and the buttons stay touchable while the
// store answers. The purchase itself completes like the others.
TEST_F(CurrencyStore, PackThreeOnGooglePlayShowsNoRing) {
    openShop();
    press(cs().buyBtn[2].get());
    EXPECT_FALSE(cs().Loading->visible());
    EXPECT_TRUE(cs().buyBtn[0]->touchable());
    ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 7; }, 60));
    EXPECT_EQ(cs().errormessage1->text(), "You have bought 470 Diamonds!");
}

TEST_F(CurrencyStore, TheResultsContinueBringsTheShopBack) {
    for (const double award : {0.0, 1.0}) {
        SCOPED_TRACE(award);
        st().awardnum = award;
        openShop();
        press(cs().buyBtn[0].get());
        ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 7; }, 60));
        h.seconds(1);
        // Marks where the log stands now, so sentFrom() sees only what this Continue sends.
        // Without it the second pass could find the messages of the first.
        const std::size_t from = h.messages().size();
        press(cs().continueBtn1.get());
        EXPECT_EQ(st().purchasenum, 0);
        EXPECT_TRUE(sentFrom(from, "backbtnin"));
        EXPECT_TRUE(sentFrom(from, "backBtntouchabletrue"));
        // Sent only when awardnum is 1, which is why the loop runs with both values.
        EXPECT_EQ(sentFrom(from, "purchaseclosebtnposition1"), award == 1);
        // Continue moves videonum off 7 at once; otherwise the next pass's wait for 7 would end
        // before its purchase had a result.
        EXPECT_EQ(cs().videonum, 100);
        h.seconds(1.2);
        EXPECT_TRUE(cs().purchasescreens->visible());
        EXPECT_TRUE(cs().buyBtn[0]->touchable());
        EXPECT_NEAR(cs().purchasescreens->y(), 72.6, 0.5);
        EXPECT_FALSE(cs().errorscreen1->visible());
    }
}

TEST_F(CurrencyStore, OfferWallCoinsAreCreditedAtOnceAndAnnounced) {
    rec().set_globalcurrency(7);
    // The coins are earned before the shop opens, as it is the opening that asks the network for
    // them. Here 7 + 15 = 22.
    h.services().localAdNetwork()->earnCoins(15);
    const std::size_t requests = h.callCount("adnetwork", "requestCurrency");
    h.send("ppurchasescreen");
    EXPECT_EQ(h.callCount("adnetwork", "requestCurrency"), requests + 1);
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::so().globalcurrency() != 7; }, 60));
    EXPECT_EQ(rec().globalcurrency(), 22);
    EXPECT_EQ(rec().globalcurrencyback(), 0);
    EXPECT_EQ(shown(), "22");
    // An offer's result is recognised by videonum 0 together with ErrorCheck 1, where a purchase's
    // result sets videonum to 7.
    ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 0 && cs().ErrorCheck == 1; }, 60));
    EXPECT_EQ(cs().errortitle1->text(), "Diamonds Earned!");
    EXPECT_EQ(cs().errormessage1->text(), "You have earned 15 Diamonds!");
    EXPECT_EQ(cs().errormessage1->fontSize(), 20);
    h.seconds(1);
    press(cs().continueBtn1.get());
    h.seconds(1.2);
    EXPECT_TRUE(cs().purchasescreens->visible());
    // Nothing more earned: the next opening changes nothing.
    h.send("anstart");
    h.seconds(1);
    // Opening the shop asks the network again. A balance still at 22 shows that the first request
    // used up the 15 coins.
    openShop();
    h.seconds(1);
    EXPECT_EQ(rec().globalcurrency(), 22);
}

// The shop's "FREE!" opens the ad network's offer wall with its offers and what each pays; an
// offer tapped is completed, and closing the wall brings its diamonds through the currency
// server as the shop expects: the balance rises at once and "Diamonds Earned!" says by how much.
// The offer is not offered again.
TEST_F(CurrencyStore, AnOfferFinishedOnTheWallIsPaidWhenTheWallCloses) {
    rec().set_globalcurrency(7);
    openShop();
    h.tap(541, 395);  // "FREE!"
    h.step(2);
    const svc::OverlayView& wall = h.services().overlay.current();
    ASSERT_EQ(wall.kind, svc::OverlayKind::OfferWall);
    ASSERT_FALSE(wall.rows.empty());
    // Copied as a string because the wall's rows change once the offer is done, and the title is
    // needed again at the end.
    const std::string first = wall.rows[0].title;
    EXPECT_EQ(wall.rows[0].value, "30 Diamonds");
    h.tap(400, 118);  // the first offer's row
    h.step(2);
    // Completing an offer leaves the wall open with its row marked, and the balance does not move
    // until the wall closes: 7 + 30 = 37.
    ASSERT_TRUE(h.services().overlay.showing());
    EXPECT_EQ(h.services().overlay.current().rows[0].value, "Completed");
    EXPECT_EQ(rec().globalcurrency(), 7);  // paid when the wall closes
    h.tap(400, 450);                       // off the offers: the wall closes
    ASSERT_TRUE(h.stepUntil([] { return SavedGame::so().globalcurrency() != 7; }, 60));
    EXPECT_FALSE(h.services().overlay.showing());
    EXPECT_EQ(rec().globalcurrency(), 37);
    EXPECT_EQ(rec().globalcurrencyearnt(), 30);
    EXPECT_EQ(shown(), "37");
    ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 0 && cs().ErrorCheck == 1; }, 60));
    EXPECT_EQ(cs().errortitle1->text(), "Diamonds Earned!");
    EXPECT_EQ(cs().errormessage1->text(), "You have earned 30 Diamonds!");
    h.seconds(1);
    press(cs().continueBtn1.get());
    h.seconds(1.2);
    ASSERT_TRUE(cs().purchasescreens->visible());
    // Buttons 0 to 4 sell packs; button 5 opens the offer wall, here for the second time.
    press(cs().buyBtn[5].get());
    h.step(2);
    ASSERT_TRUE(h.services().overlay.showing());
    for (const svc::OverlayRow& r : h.services().overlay.current().rows) EXPECT_NE(r.title, first);
}

TEST_F(CurrencyStoreIos, APackBoughtOnTheAppStoreIsReportedAndNotConsumed) {
    rec().set_globalcurrency(0);
    openShop();
    press(cs().buyBtn[0].get());
    // The store is asked for its own product id, while analytics below is given the pack's common
    // name, "diamond1".
    EXPECT_EQ(lastArgs("appstore", "purchase"), (std::vector<std::string>{currencyscreens::iosProductId(1), "1"}));
    ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 7; }, 60));
    EXPECT_EQ(rec().globalcurrency(), 50);
    h.seconds(0.5);
    EXPECT_EQ(lastArgs("analytics", "transaction"), (std::vector<std::string>{"diamond1", "App Store", "0.79"}));
    EXPECT_EQ(h.callCount("googleplay", "consume"), 0u);
}

TEST_F(CurrencyStoreIos, AFailedOrCancelledAppStorePurchaseCreditsNothing) {
    for (const svc::PurchaseOutcome outcome : {svc::PurchaseOutcome::Fail, svc::PurchaseOutcome::Cancel}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        rec().set_globalcurrency(3);
        book().outcome = outcome;
        openShop();
        // Pack 3 is pressed on purpose, since the ring is left out for it on Google Play.
        press(cs().buyBtn[2].get());
        EXPECT_TRUE(cs().Loading->visible());  // pack 3 shows the ring on iOS
        ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == 7; }, 60));
        EXPECT_EQ(cs().errortitle1->text(), "Purchase Failed!");
        EXPECT_FALSE(cs().Loading->visible());
        EXPECT_EQ(rec().globalcurrency(), 3);
        press(cs().continueBtn1.get());
        h.seconds(1.2);
    }
}

// The price on each pack button is centred on the button as shown and drawn at its size there,
// and the offer wall's diamond keeps its size too.
TEST_F(CurrencyStore, TheShopsPricesAreCentredAndReadableOnTheirButtons) {
    openShop();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        eng::Button* b = cs().buyBtn[i].get();
        ASSERT_NE(b->label(), nullptr);
        const eng::TextField& t = *b->label();
        const eng::Rect r = t.textBounds();
        // Two opposite corners of the text go through localToGlobal, so any scaling of the label,
        // the button or the shop around them counts in the size measured.
        const eng::Point a = t.localToGlobal({r.x, r.y}), c = t.localToGlobal({r.right(), r.bottom()});
        // the button's picture as shown
        const eng::Point p0 = b->localToGlobal({0, 0});
        const eng::Point p1 = b->localToGlobal({b->upState()->width(), b->upState()->height()});
        const eng::Rect button{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        // The later checks are in stage units and hold only for a button shown at this width, so a
        // wrong width ends the test here.
        ASSERT_NEAR(button.width, 105.6, 0.5);
        EXPECT_GT(c.y - a.y, 13) << "glyphs shown this tall";
        EXPECT_GE(a.x, button.x);
        EXPECT_LE(c.x, button.right());
        // Packs carry only a price, whose middle may lie at most 2 units from the button's. Button
        // 5 shares its width with a diamond, so its caption is off centre and the picture's size
        // and place are checked instead.
        if (i < 5) {
            EXPECT_NEAR((a.x + c.x) / 2, button.x + button.width / 2, 2);
        } else {
            const eng::Rect gem = cs().buyBtnDiamond[i]->boundsInStage();
            EXPECT_NEAR(gem.width, 30.4, 0.5);
            EXPECT_NEAR(gem.height, 23.4, 0.5);
            EXPECT_LE(gem.x, a.x) << "the diamond stands before the caption";
        }
    }
}

}  // namespace
}  // namespace orv::test
