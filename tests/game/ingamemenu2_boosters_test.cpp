// The booster detail panel, the purchase for diamonds, Activate, the in-play booster buttons and
// the in-play booster menu.

#include <functional>
#include <optional>

#include "tests/game/ingamemenu_fixture.h"

namespace orv::test {
namespace {

using Boosters = Overlay;

// A panel of level `level` (index level - 1) reached as the highest level, at unlock stage `stage`.
void panelOf(ingamemenuscreens& o, int level, int stage) {
    ingame::so().set_thelevel(level);
    ingame::so().set_tutorialboostcheck(stage);
    // Level is an index from 0 while thelevel counts from 1: panelOf(o, 9, 4) stores 9 and 8.
    test::run().Level = level - 1;
    o.levelobjective1();
}

// k is the booster's number from 1 to 3, level the one whose panel runs its tutorial, and stage
// the tutorialboostcheck value before it. Taking the booster raises that value to k, so a row's
// stage is k - 1.
struct UnlockRow {
    int k, level, stage;
};

TEST_F(Boosters, EachUnlockTutorialGivesItsBoosterFreeIntoTheSlot) {
    for (const UnlockRow r : {UnlockRow{1, 2, 0}, UnlockRow{2, 4, 1}, UnlockRow{3, 6, 2}}) {
        SCOPED_TRACE(r.k);
        // All rows share one overlay, so the messages of the row before are dropped; otherwise the
        // sent() checks would see them.
        ids.clear();
        so().set_globalcurrency(1000);  // a balance that could pay: the tutorial's booster is free all the same
        panelOf(*overlay, r.level, r.stage);
        seconds(1.5);
        // Stock is compared as a difference, so the test does not depend on what the save held
        // before.
        const double before = ingamemenuscreens::stockOf(r.k);
        overlay->boosterSlotTapped(r.k);
        seconds(0.3);
        EXPECT_EQ(overlay->buyboostBtn()->text(), "FREE!");
        EXPECT_TRUE(overlay->buyboostBtn()->touchable());
        EXPECT_FALSE(overlayParts().activateBtn->visible());
        // During the tutorial the card cannot be closed, and the "anstart" that an ordinary card
        // sends stays out.
        EXPECT_FALSE(closeButton()->touchable());
        EXPECT_FALSE(sent("anstart"));
        overlay->buyTapped();
        EXPECT_EQ(ingamemenuscreens::stockOf(r.k), before + 3);
        EXPECT_EQ(so().tutorialboostcheck(), r.k);
        EXPECT_EQ(so().boosteron(), r.k);
        EXPECT_EQ(so().boostertapped(), r.k);
        EXPECT_DOUBLE_EQ(so().globalcurrency(), 1000);
        // The balance alone could hide a spend that was paid back, so the spend messages of all
        // three prices must be absent too.
        EXPECT_FALSE(sent("-50") || sent("-100") || sent("-250"));
        EXPECT_TRUE(sent("boostbought"));
        EXPECT_TRUE(sent("animationin1"));
        eng::Button* inplay[3] = {overlayParts().activateboosterBtns[0].get(),
                                  overlayParts().activateboosterBtns[1].get(),
                                  overlayParts().activateboosterBtns[2].get()};
        // Booster numbers start at 1 and the button array at 0, so booster 2 shows only inplay[1].
        for (int i = 0; i < 3; ++i) EXPECT_EQ(inplay[i]->visible(), i == r.k - 1);
        EXPECT_DOUBLE_EQ(inplay[r.k - 1]->x(), 680);
        EXPECT_DOUBLE_EQ(inplay[r.k - 1]->y(), 3);
        EXPECT_TRUE(overlay->levelstartBtn()->touchable());
        EXPECT_FALSE(closeButton()->touchable());
        // a second "FREE!" tap cannot happen: the stage has moved on and the button is off
        EXPECT_FALSE(overlay->buyboostBtn()->touchable());
        seconds(1);
        EXPECT_DOUBLE_EQ(inplay[r.k - 1]->alpha(), 0.5);
    }
}

// Same level as the first unlock row but one stage further, so the card is the ordinary one: a
// price, a working Activate and a close button that takes touches.
TEST_F(Boosters, AfterItsTutorialTheBoosterHasItsPriceAndActivate) {
    panelOf(*overlay, 2, 1);
    overlay->boosterSlotTapped(1);
    EXPECT_EQ(overlay->buyboostBtn()->text(), "50  ");
    EXPECT_TRUE(overlayParts().activateBtn->visible());
    EXPECT_TRUE(overlayParts().activateBtn->touchable());
    EXPECT_TRUE(closeButton()->touchable());
    EXPECT_TRUE(sent("anstart"));
    EXPECT_TRUE(closer->onTop(ClosePanel::BoosterCard));
    EXPECT_EQ(closer->plusFlow(), orv::PlusFlow::BoosterPanel);
    EXPECT_EQ(overlayParts().boosttext->text(), "Steel Ball");
    EXPECT_EQ(overlayParts().tutorialtext1->text(), "Break any color block!");
}

// spend is the message sent when the price is paid, and label the text on the buy button. The
// label is compared whole, so its trailing spaces count.
struct PriceRow {
    int k;
    double price;
    const char* spend;
    const char* label;
    const char* name;
};

const PriceRow kPrices[] = {
    {1, 50, "-50", "50  ", "Steel Ball"},
    {2, 100, "-100", "100    ", "Multi Ball"},
    {3, 250, "-250", "250    ", "Fire Ball"},
};

// Tests the edge of each price. For booster 2, a balance of 99 opens the shop and leaves balance
// and stock alone, while 100 adds 3 to the stock and leaves 0.
TEST_F(Boosters, ABalanceEqualToThePriceBuysOneLessOpensTheShop) {
    for (const PriceRow& r : kPrices) {
        SCOPED_TRACE(r.k);
        ids.clear();
        // Level 9 at stage 4 is past the three unlock tutorials, so no booster is free.
        panelOf(*overlay, 9, 4);
        overlay->boosterSlotTapped(r.k);
        EXPECT_EQ(overlay->buyboostBtn()->text(), r.label);
        EXPECT_EQ(overlayParts().boosttext->text(), r.name);
        const double stock = ingamemenuscreens::stockOf(r.k);

        so().set_globalcurrency(r.price - 1);
        overlay->buyTapped();
        EXPECT_EQ(ingamemenuscreens::stockOf(r.k), stock);
        EXPECT_DOUBLE_EQ(so().globalcurrency(), r.price - 1);
        EXPECT_TRUE(sent("ppurchasescreen"));
        EXPECT_FALSE(sent(r.spend));
        EXPECT_TRUE(closer->onTop(ClosePanel::ShopOverBoosterCard));
        EXPECT_EQ(closer->plusFlow(), orv::PlusFlow::BoosterPanel);
        // Both buttons on the card are off while the shop lies over it, so a tap cannot buy or
        // activate underneath.
        EXPECT_FALSE(overlay->buyboostBtn()->touchable());
        EXPECT_FALSE(overlayParts().activateBtn->touchable());
        seconds(0.6);
        EXPECT_DOUBLE_EQ(closeButton()->x(), 593.45);
        // the shop closes: the counters come in and the buttons take touches again
        overlay->buyandactivetrue();
        EXPECT_TRUE(overlay->buyboostBtn()->touchable());

        so().set_globalcurrency(r.price);
        overlay->buyTapped();
        EXPECT_EQ(ingamemenuscreens::stockOf(r.k), stock + 3);
        EXPECT_DOUBLE_EQ(so().globalcurrency(), 0);
        // ids is not cleared between the two taps, so a count of 1 also shows that the refused tap
        // sent no spend.
        EXPECT_EQ(count(r.spend), 1);
        // The spend must be announced before the purchase.
        EXPECT_GT(indexOf("boostbought"), indexOf(r.spend));
        EXPECT_EQ(so().boosteron(), r.k);
    }
}

// From 150 the first tap takes 100 and adds 3. The second finds 50, which is short of the price,
// and opens the shop, with no time passing between them.
TEST_F(Boosters, QuickTapsBuyOnlyWhatTheBalancePaysAndNeverGoBelowZero) {
    panelOf(*overlay, 9, 4);
    overlay->boosterSlotTapped(2);
    so().set_globalcurrency(150);
    so().set_booster2activated(0);
    overlay->buyTapped();
    overlay->buyTapped();  // the same frame: the first spend is already off the balance
    EXPECT_EQ(so().booster2activated(), 3);
    EXPECT_DOUBLE_EQ(so().globalcurrency(), 50);
    EXPECT_EQ(count("-100"), 1);
    EXPECT_TRUE(sent("ppurchasescreen"));
}

TEST_F(Boosters, ThreeBuysWithEnoughDiamondsAddNine) {
    panelOf(*overlay, 9, 4);
    // Another booster holds the slot at first, so the buy has to move it: button 1 must vanish as
    // button 2 appears.
    so().set_boosteron(1);
    overlay->boosterSlotTapped(2);
    so().set_globalcurrency(320);
    // Three buys of 100 from 320 leave 20, and three lots of 3 make 9.
    for (int i = 0; i < 3; ++i) overlay->buyTapped(), seconds(0.5);
    EXPECT_EQ(so().booster2activated(), 9);
    EXPECT_EQ(count("-100"), 3);
    EXPECT_EQ(count("boostbought"), 3);
    EXPECT_DOUBLE_EQ(so().globalcurrency(), 20);
    EXPECT_EQ(so().boosteron(), 2);
    EXPECT_TRUE(overlayParts().activateboosterBtns[1]->visible());
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->visible());
    EXPECT_EQ(m().activateboosterquantity[1]->text(), "9");
}

TEST_F(Boosters, ActivateGivesTheSlotWithoutSpending) {
    panelOf(*overlay, 9, 4);
    so().set_globalcurrency(10);
    // Neither stock nor balance would allow a use or a buy: stock is 0 and 10 is far below the
    // price of 250. Activate fills the slot all the same and changes neither.
    so().set_booster3activated(0);
    overlay->boosterSlotTapped(3);
    overlay->activateTapped();
    EXPECT_EQ(so().boosteron(), 3);
    EXPECT_EQ(so().booster3activated(), 0);
    EXPECT_DOUBLE_EQ(so().globalcurrency(), 10);
    EXPECT_TRUE(overlayParts().activateboosterBtns[2]->visible());
    // The button shows which booster is in the slot, but takes no touches on the start panel.
    EXPECT_FALSE(overlayParts().activateboosterBtns[2]->touchable());
    EXPECT_GT(indexOf("boostactivate"), indexOf("menubutton"));
}

// boostertapped 0 matches none of the three boosters, so even a balance of 1000 buys nothing. The
// whole message list is compared, so one extra message fails the test.
TEST_F(Boosters, WithNoBoosterTappedBuyOnlyClicks) {
    so().set_boostertapped(0);
    so().set_globalcurrency(1000);
    overlay->buyTapped();
    EXPECT_EQ(ids, std::vector<std::string>{"menubutton"});
    EXPECT_DOUBLE_EQ(so().globalcurrency(), 1000);
}

TEST_F(Boosters, ShopButtonsComeBackOnlyWhenTheBuyButtonIsFullyShown) {
    panelOf(*overlay, 9, 4);
    overlay->boosterSlotTapped(1);
    seconds(0.3);
    so().set_globalcurrency(0);
    // With an empty balance this tap opens the shop, which turns the card's buttons off; the calls
    // below try to turn them on again.
    overlay->buyTapped();
    // Stands for a button still fading in. buyandactivetrue goes by this alpha and leaves the
    // buttons off until it is full.
    overlay->buyboostBtn()->setAlpha(0.4);
    overlay->buyandactivetrue();
    EXPECT_FALSE(overlay->buyboostBtn()->touchable());
    overlay->buyboostBtn()->setAlpha(1);
    overlay->buyandactivetrue();
    EXPECT_TRUE(overlay->buyboostBtn()->touchable());
    EXPECT_TRUE(overlayParts().activateBtn->touchable());
}

TEST_F(Boosters, StockTextsAreSizedByTheStock) {
    struct Row {
        double stock, size;
    };
    // The rows sit on both sides of each change of digit count: 99 keeps 15, 100 drops to 11, and
    // 1000 drops to 9.
    for (const Row r : {Row{99, 15}, Row{100, 11}, Row{999, 11}, Row{1000, 9}, Row{9999, 9}}) {
        SCOPED_TRACE(r.stock);
        so().set_booster1activated(r.stock);
        ingamemenuscreens::sizeStockTexts();
        EXPECT_DOUBLE_EQ(m().boosterquantity[0]->fontSize(), r.size);
        EXPECT_DOUBLE_EQ(m().activateboosterquantity[0]->fontSize(), r.size);
        EXPECT_DOUBLE_EQ(m().activateboosterquantity[0]->x(), 38.45);
    }
    // The rows above do not produce 12, so finding it afterwards proves that a stock of 10000
    // leaves the size as it was.
    m().activateboosterquantity[0]->setFontSize(12);
    so().set_booster1activated(10000);
    ingamemenuscreens::sizeStockTexts();
    EXPECT_DOUBLE_EQ(m().activateboosterquantity[0]->fontSize(), 12);
}

// The size is worked out before the 3 are added. From 98 the stock becomes 101, yet the text keeps
// the two-digit size 15; the next buy starts from 100 and gets 11.
TEST_F(Boosters, ABuySizesTheTextsForTheStockBeforeIt) {
    panelOf(*overlay, 9, 4);
    overlay->boosterSlotTapped(1);
    so().set_globalcurrency(500);
    so().set_booster1activated(98);
    overlay->buyTapped();
    EXPECT_EQ(so().booster1activated(), 101);
    EXPECT_DOUBLE_EQ(m().boosterquantity[0]->fontSize(), 15);
    so().set_booster1activated(100);
    overlay->buyTapped();
    EXPECT_DOUBLE_EQ(m().boosterquantity[0]->fontSize(), 11);
}

// ---------------------------------------------------------------- in-play

class InPlay : public Overlay {
protected:
    // A run in progress on level 9, with blocks and balls left. The in-play buttons depend on
    // this: without a ball left, the booster menu does not open.
    void SetUp() override {
        Overlay::SetUp();
        so().set_thelevel(9);
        g().Level = 8;
        g().gamerunning = 1;
        g().diamondblocknumber = 5;
        g().livesball = 3;
    }
};

TEST_F(InPlay, AStockOfOneFiresAndLeavesZero) {
    so().set_booster1activated(1);
    overlay->activateboosterTapped(1);
    EXPECT_EQ(count("silverball"), 1);
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->touchable());
    // boosterz holds the number of the booster whose menu is open or about to open. Firing the
    // last one leaves it at 0, so no menu follows.
    EXPECT_EQ(m().boosterz, 0);
}

TEST_F(InPlay, NoStockOpensTheMenuForThatBooster) {
    so().set_booster2activated(0);
    overlay->activateboosterTapped(2);
    EXPECT_FALSE(sent("multiball"));
    EXPECT_EQ(m().boosterz, 2);
    // The tap only notes the booster; the menu itself opens after a short delay, hence the wait
    // before the checks below.
    EXPECT_FALSE(sent("removetings"));
    seconds(0.2);
    EXPECT_TRUE(sent("removetings"));
    EXPECT_TRUE(sent("anstart"));
    EXPECT_TRUE(closer->onTop(ClosePanel::BoosterMenu));
    EXPECT_EQ(closer->plusFlow(), orv::PlusFlow::InPlayBoosters);
    EXPECT_EQ(g().gamerunning, 0);
    EXPECT_EQ(so().boostertapped(), 2);
    EXPECT_EQ(overlayParts().boosttext->text(), "Multi Ball");
    EXPECT_EQ(overlay->buyboostBtn()->text(), "100    ");
    EXPECT_FALSE(overlayParts().activateBtn->visible());
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
    // The freeze is scheduled when the menu opens and is still waiting here, so whatever leaves
    // the menu early has to cancel it.
    EXPECT_TRUE(overlay->freezePending());
    // a buy with enough diamonds keeps the menu open
    so().set_globalcurrency(100);
    // 100 pays for exactly one buy, so the shop stays shut and boosterz keeps its 2.
    overlay->buyTapped();
    EXPECT_EQ(so().booster2activated(), 3);
    EXPECT_EQ(m().boosterz, 2);
}

TEST_F(InPlay, TheShopFromTheMenuCancelsItsFreeze) {
    so().set_booster3activated(0);
    so().set_globalcurrency(10);
    overlay->activateboosterTapped(3);
    seconds(0.2);
    // Stops the test if no freeze is waiting, since the last check would then pass without a
    // cancel.
    ASSERT_TRUE(overlay->freezePending());
    overlay->buyTapped();
    EXPECT_TRUE(sent("ppurchasescreen"));
    EXPECT_TRUE(closer->onTop(ClosePanel::ShopOverBoosterMenu));
    EXPECT_EQ(closer->plusFlow(), orv::PlusFlow::InPlayBoosters);
    EXPECT_EQ(m().pauseallnum, 0);
    EXPECT_FALSE(overlay->freezePending());
}

TEST_F(InPlay, ClosingTheMenuCancelsItsFreezeSoNoLaterRespawnFreezes) {
    so().set_booster1activated(0);
    overlay->activateboosterTapped(1);
    seconds(0.2);
    overlay->Resume();
    EXPECT_EQ(m().boosterz, 0);
    EXPECT_FALSE(overlay->freezePending());
    // a tween started after the close is not frozen 3 s later
    double probe = 0;
    eng::tweenTo(&probe, 5, 1);
    // Four seconds reach past the moment the freeze would have come. At an even pace a 5 s tween
    // stands at 0.8 by then, while one halted within 3 s would be at 0.6 at most.
    seconds(4);
    EXPECT_GT(probe, 0.7);
}

// Whether the run is still on is checked when the delay ends, not only at the tap. The boosterz
// value set by the tap must then go back to 0, or the menu would count as open with nothing shown.
TEST_F(InPlay, TheMenuDoesNotOpenWhenTheRunEndedAndItsStateIsCleared) {
    so().set_booster1activated(0);
    overlay->activateboosterTapped(1);
    g().livesball = 0;  // the last ball was lost inside the 0.1 s
    seconds(0.2);
    EXPECT_EQ(m().boosterz, 0);
    EXPECT_FALSE(sent("removetings"));
    // and any level start clears it
    m().boosterz = 3;
    overlay->levelobjective1();
    EXPECT_EQ(m().boosterz, 0);
}

// ---------------------------------------------------------------- the close button's panels

// The panels that open over the close button, in the order a player opens them, and what each
// tap sends and leaves on top.
struct CloseTap {
    std::vector<std::string> sends;  // in this order, after "closebutton"
    std::optional<ClosePanel> then;  // on top 0.2 s later; nullopt: no panel open
};

// opens brings a new overlay to the state under test; taps are then made one after another, each
// starting from where the last one left the panels.
struct CloseFlow {
    const char* name;
    std::function<void()> opens;
    std::vector<CloseTap> taps;
};

// The table drives the close button alone. For the shop over a booster's card, the first tap sends
// the shop's messages and uncovers the card, and the second sends the card's own "animationin1".
TEST_F(InPlay, EachFlowOfPanelsClosesBackTheWayItOpened) {
    const std::vector<std::string> leave{"animationout", "home"};
    const std::vector<std::string> shopBack{"anstart", "animationpurchase", "levelstartandboosttrue"};
    const CloseFlow flows[] = {
        {"the level-start panel", [this] { panelOf(*overlay, 9, 4); }, {{leave, std::nullopt}}},
        {"a booster's card",
         [this] {
             panelOf(*overlay, 9, 4);
             overlay->boosterSlotTapped(1);
         },
         {{{"animationin1"}, ClosePanel::BoosterCard}}},
        {"the shop from a booster's card",
         [this] {
             panelOf(*overlay, 9, 4);
             overlay->boosterSlotTapped(2);
             // An empty balance makes the buy open the shop instead.
             so().set_globalcurrency(0);
             overlay->buyTapped();
         },
         {{shopBack, ClosePanel::BoosterCard}, {{"animationin1"}, ClosePanel::BoosterCard}}},
        {"the heart screen of a level start without hearts",
         [this] {
             so().set_thelevel(9);
             // No hearts and no ball left: Play brings up the heart screen. The first tap closes
             // it down to the start panel, and the second leaves that panel.
             so().set_heartlives(0);
             g().livesball = 0;
             overlay->playTapped();
         },
         {{{"levelstartandboosttrue", "anend1"}, std::nullopt}, {leave, std::nullopt}}},
        {"the in-play booster menu",
         [this] {
             so().set_booster1activated(0);
             overlay->activateboosterTapped(1);
             // The menu opens after a delay; without this wait the tap would come before it is
             // there.
             seconds(0.2);
         },
         {{{"closeout", "Resume"}, ClosePanel::BoosterMenu}}},
        {"the shop from the in-play booster menu, closed twice",
         [this] {
             so().set_booster3activated(0);
             so().set_globalcurrency(0);
             overlay->activateboosterTapped(3);
             seconds(0.2);
             overlay->buyTapped();
         },
         {{{"anend1", "anstart"}, ClosePanel::BoosterMenu}, {{"closeout", "Resume"}, ClosePanel::BoosterMenu}}},
    };
    // The fixture has already set up the first flow. Later flows rebuild it, and the lambdas reach
    // overlay through this, so they act on the new objects.
    bool first = true;
    for (const CloseFlow& flow : flows) {
        SCOPED_TRACE(flow.name);
        // each flow on a fresh overlay and field
        if (!first) TearDown(), SetUp();
        first = false;
        flow.opens();
        for (std::size_t i = 0; i < flow.taps.size(); ++i) {
            SCOPED_TRACE("tap " + std::to_string(i + 1));
            const CloseTap& t = flow.taps[i];
            // Drops what opening the panels sent, so the comparison starts at the tap.
            ids.clear();
            closer->tap();
            std::vector<std::string> want{"closebutton"};
            want.insert(want.end(), t.sends.begin(), t.sends.end());
            // Only as many messages as expected are compared, so later ones are allowed. The min
            // keeps the range inside ids when fewer arrive; the shorter list then fails the
            // comparison.
            EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + std::min(ids.size(), want.size())), want);
            seconds(0.2);
            if (t.then) EXPECT_TRUE(closer->onTop(*t.then)) << closePanelName(*t.then);
            else EXPECT_TRUE(closer->atBase());
        }
    }
}

}  // namespace
}  // namespace orv::test
