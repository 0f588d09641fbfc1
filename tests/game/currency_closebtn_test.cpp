// The shared close button: what a tap does over each panel, what a closed shop shows again, and
// the shop the HUD plus buttons open over the panel on show.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/screens/economy/Closing.h"
#include "game/screens/menu/mainMenu.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

// Taps the shared close button over different panels and checks the messages the tap sends and the
// panel left on top. A test puts a panel up through the closer, whose open call takes the panel
// together with the action for its close. tap() notes how many messages exist, presses the button
// and returns the ids sent since. A shop closes a little later than the tap, so the tests let time
// pass before they look underneath. The last test opens the shops from the HUD plus buttons
// instead.
class CurrencyCloseButton : public CurrencyGame {
protected:
    std::vector<std::string> tap() {
        const std::size_t from = h.messages().size();
        press(closeButton());
        return idsFrom(from);
    }
    static bool has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(CurrencyCloseButton, TheButtonIsParkedHiddenUntilInitialized) {
    auto* b = closeButton();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->x(), 493.2);
    EXPECT_DOUBLE_EQ(b->y(), -405.85);
    EXPECT_FALSE(b->visible());
    // Initializing only makes the button visible; it stays parked at the same negative y.
    h.send("closebtnini");
    EXPECT_TRUE(b->visible());
    EXPECT_DOUBLE_EQ(b->y(), -405.85);
}

TEST_F(CurrencyCloseButton, EachPanelsTapSendsItsIds) {
    struct Case {
        const char* panel;
        std::function<void()> opens;
        std::vector<std::string> ids;  // every one must be sent, in this order
        // Ids that the tap must not send at all. The underscore is needed because "not" is a
        // reserved word in C++.
        std::vector<std::string> not_;
    };
    CloseButton& c = closer();
    PlayField& f = test::field();
    const Case table[] = {
        {"booster menu",
         [&] { c.open(ClosePanel::BoosterMenu, closing::boosterMenu(c)); },
         {"closebutton", "closeout", "Resume"},
         {"anstart"}},
        {"shop over the booster menu",
         [&] { closing::openShopOverBoosterMenu(c); },
         {"closebutton", "anend1", "anstart"},
         {"closeout"}},
        {"shop",
         [&] { c.open(ClosePanel::Shop, closing::shop(f, c)); },
         {"closebutton", "anend1", "anstart"},
         {"closeout"}},
        {"shop over the level start",
         [&] { closing::openShopOverLevelStart(c); },
         {"closebutton", "anstart", "animationpurchase", "levelstartandboosttrue"},
         {}},
        {"shop over a booster card",
         [&] { closing::openShopOverBoosterCard(c); },
         {"closebutton", "anstart", "animationpurchase", "levelstartandboosttrue"},
         {}},
        {"booster card",
         [&] { c.open(ClosePanel::BoosterCard, closing::boosterCard(c)); },
         {"closebutton", "animationin1"},
         {"home"}},
        {"no panel", [&] { c.toBase(); }, {"closebutton", "animationout", "home"}, {"animationout01"}},
    };
    for (const Case& k : table) {
        SCOPED_TRACE(k.panel);
        test::run().nxtlvl = 0;
        // Each case starts with no panel up, so one left open by the case before cannot answer the
        // tap.
        c.toBase();
        k.opens();
        const auto ids = tap();
        // Each search starts just behind the last hit, so the ids must come in the listed order
        // while others may lie between them. For the shop, anend1 counts only after closebutton,
        // and anstart only after anend1.
        std::size_t at = 0;
        for (const auto& want : k.ids) {
            auto it = std::find(ids.begin() + static_cast<std::ptrdiff_t>(at), ids.end(), want);
            ASSERT_NE(it, ids.end()) << want;
            at = static_cast<std::size_t>(it - ids.begin()) + 1;
        }
        for (const auto& no : k.not_) EXPECT_FALSE(has(ids, no)) << no;
        // Lets the delayed close of a shop run before the next case clears the panels.
        h.seconds(0.2);
    }
}

TEST_F(CurrencyCloseButton, AClosedShopShowsWhatIsUnderItATenthOfASecondLater) {
    struct Case {
        const char* shop;
        std::function<void()> opens;
        ClosePanel shown;
        std::optional<ClosePanel> under;  // nullopt: no panel
    };
    CloseButton& c = closer();
    const Case table[] = {
        {"over the booster menu", [&] { closing::openShopOverBoosterMenu(c); }, ClosePanel::ShopOverBoosterMenu,
         ClosePanel::BoosterMenu},
        {"over a booster card", [&] { closing::openShopOverBoosterCard(c); }, ClosePanel::ShopOverBoosterCard,
         ClosePanel::BoosterCard},
        {"over the level start", [&] { closing::openShopOverLevelStart(c); }, ClosePanel::ShopOverLevelStart,
         std::nullopt},
    };
    for (const Case& k : table) {
        SCOPED_TRACE(k.shop);
        // From the base, the panel found after the tap can only come from this case's opener and
        // its close action, not from an earlier case.
        c.toBase();
        k.opens();
        tap();
        EXPECT_TRUE(c.onTop(k.shown));  // the shop closes only a tenth of a second later
        h.seconds(0.2);
        if (k.under) EXPECT_TRUE(c.onTop(*k.under));
        else EXPECT_TRUE(c.atBase());
        h.seconds(0.5);
    }
}

TEST_F(CurrencyCloseButton, TheShopOverTheOfferReopensTheOfferOnShow) {
    struct Case {
        const char* offer;
        const char* reopened;
    };
    for (const Case c : {Case{"gameover", "gameover"}, Case{"videoavailable", "videoavailable"},
                         Case{"Purchaselife", "Purchaselife"}}) {
        SCOPED_TRACE(c.offer);
        h.send(c.offer);
        h.seconds(0.6);
        // The shop opens once the offer has had time to come up, and its close action is built at
        // that moment, with the offer already on show.
        closer().open(ClosePanel::ShopOverOffer, closing::shopOverOffer(closer()));
        const auto ids = tap();
        ASSERT_GE(ids.size(), 2u);
        // The offer's id must be the second message of the tap; the place of closeout is left
        // open.
        EXPECT_EQ(ids[1], c.reopened);
        EXPECT_TRUE(has(ids, "closeout"));
        h.seconds(0.6);
    }
}

TEST_F(CurrencyCloseButton, LeavingTheLevelResetsTheTutorialAndTheWorldMusic) {
    mainMenu::state.wworldnumber = 3;
    ingamemenuscreens::state.tutorialcheck = 4;
    closer().open(ClosePanel::LostLevel, [] { closeLeavesLevel(closer(), "animationout01"); });
    const auto ids = tap();
    EXPECT_EQ(ingamemenuscreens::state.tutorialcheck, 0);
    // World 1 starts and the other three stop, although wworldnumber was set to 3. These must be
    // the last four messages of the tap.
    const std::vector<std::string> tail(ids.end() - 4, ids.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"startworld1", "stopworld2", "stopworld3", "stopworld4"}));
}

TEST_F(CurrencyCloseButton, TheHudPlusButtonsOpenTheShopOverThePanelOnShow) {
    struct Case {
        double plusnum;
        ClosePanel shop;
        bool boostersOff;
    };
    for (const bool heartPlus : {false, true}) {
        for (const Case c : {Case{0, ClosePanel::Shop, false}, Case{2, ClosePanel::ShopOverBoosterCard, true},
                             Case{3, ClosePanel::ShopOverLevelStart, true}, Case{4, ClosePanel::ShopOverOffer, false},
                             Case{6, ClosePanel::ShopOverBoosterMenu, false}}) {
            SCOPED_TRACE(std::string(heartPlus ? "heart plus " : "diamond plus ") + std::to_string(c.plusnum));
            closer().plusLeadsTo(static_cast<PlusFlow>(c.plusnum));
            // Set again in each pass, because the flow with number 6 must clear it to 0.
            ingamemenuscreens::state.pauseallnum = 1;
            h.send("anstart");
            h.seconds(0.1);
            // Taken after anstart, so the messages looked for below can only come from the press
            // or later.
            const std::size_t from = h.messages().size();
            press(heartPlus ? cs().heartplus.get() : cs().currencyplus.get());
            EXPECT_TRUE(closer().onTop(c.shop)) << closePanelName(c.shop);
            // Compared both ways: flows 2 and 3 must send it, the other three must not.
            EXPECT_EQ(sentFrom(from, "levelstartandboostfalse"), c.boostersOff);
            EXPECT_TRUE(closeButton()->touchable());
            if (c.plusnum == 6) {
                EXPECT_EQ(ingamemenuscreens::state.pauseallnum, 0);
            }
            EXPECT_TRUE(sentFrom(from, heartPlus ? "heartcloseposition" : "purchaseclosebtnposition"));
            // The heart plus brings up the heart screen, marked by heartvisnum 1, and the diamond
            // plus the purchase screen. Whichever was pressed, the flow alone decides which shop
            // panel is on top.
            if (heartPlus) {
                EXPECT_EQ(st().awardnum, 1);
                EXPECT_EQ(cs().heartvisnum, 1);
            } else {
                EXPECT_TRUE(cs().purchasescreens->visible());
            }
            h.seconds(1.2);
        }
    }
}

}  // namespace
}  // namespace orv::test
