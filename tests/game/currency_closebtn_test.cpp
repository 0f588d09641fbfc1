// The shared close button: what a tap does by the close-button code, and the HUD plus map that
// sets the code from the panel on show.

#include <gtest/gtest.h>

#include "game/screens/menu/mainMenu.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

class CurrencyCloseButton : public CurrencyGame {
protected:
    std::vector<std::string> tap() {
        const std::size_t from = h.messages().size();
        press(closebtn::state.closeBtn.get());
        return idsFrom(from);
    }
    static bool has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(CurrencyCloseButton, TheButtonIsParkedHiddenUntilInitialized) {
    auto* b = closebtn::state.closeBtn.get();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->x(), 493.2);
    EXPECT_DOUBLE_EQ(b->y(), -405.85);
    EXPECT_FALSE(b->visible());
    h.send("closebtnini");
    EXPECT_TRUE(b->visible());
    EXPECT_DOUBLE_EQ(b->y(), -405.85);
}

TEST_F(CurrencyCloseButton, EachCodeSendsItsIds) {
    struct Case {
        double code;
        std::vector<std::string> ids;  // every one must be sent, in this order
        std::vector<std::string> not_;
    };
    const Case table[] = {
        {8, {"closebutton", "closeout", "Resume"}, {"anstart"}},
        {7, {"closebutton", "anend1", "anstart"}, {"closeout"}},
        {6, {"closebutton", "anend1", "anstart"}, {"closeout"}},
        {5, {"closebutton", "levelstartandboosttrue", "anend1"}, {"anstart"}},
        {33, {"closebutton", "anstart", "animationpurchase", "levelstartandboosttrue"}, {}},
        {3, {"closebutton", "anstart", "animationpurchase", "levelstartandboosttrue"}, {}},
        {1, {"closebutton", "animationin1"}, {"home"}},
        {10, {"closebutton", "animationout01", "home"}, {"animationout"}},
        {0, {"closebutton", "animationout", "home"}, {"animationout01"}},
        {99, {"closebutton"}, {"home", "anstart", "closeout"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.code);
        test::run().nxtlvl = 0;
        ingamemenuscreens::state.levelstartnumber = c.code;
        const auto ids = tap();
        std::size_t at = 0;
        for (const auto& want : c.ids) {
            auto it = std::find(ids.begin() + static_cast<std::ptrdiff_t>(at), ids.end(), want);
            ASSERT_NE(it, ids.end()) << want;
            at = static_cast<std::size_t>(it - ids.begin()) + 1;
        }
        for (const auto& no : c.not_) EXPECT_FALSE(has(ids, no)) << no;
        h.seconds(0.2);
    }
}

TEST_F(CurrencyCloseButton, DelayedCodesFollowATenthOfASecondLater) {
    struct Case {
        double code, after;
    };
    for (const Case c : {Case{5, 0}, Case{33, 0}, Case{3, 1}, Case{7, 8}}) {
        SCOPED_TRACE(c.code);
        ingamemenuscreens::state.levelstartnumber = c.code;
        tap();
        h.seconds(0.2);
        EXPECT_EQ(ingamemenuscreens::state.levelstartnumber, c.after);
        h.seconds(0.5);
    }
}

TEST_F(CurrencyCloseButton, TheGameOverCodeReopensTheOfferOnShow) {
    struct Case {
        const char* offer;
        const char* reopened;
    };
    for (const Case c : {Case{"gameover", "gameover"}, Case{"videoavailable", "videoavailable"},
                         Case{"Purchaselife", "Purchaselife"}}) {
        SCOPED_TRACE(c.offer);
        h.send(c.offer);
        h.seconds(0.6);
        ingamemenuscreens::state.levelstartnumber = 44;
        const auto ids = tap();
        ASSERT_GE(ids.size(), 2u);
        EXPECT_EQ(ids[1], c.reopened);
        EXPECT_TRUE(has(ids, "closeout"));
        h.seconds(0.6);
    }
}

TEST_F(CurrencyCloseButton, LeavingTheLevelResetsTheTutorialAndTheWorldMusic) {
    mainMenu::state.wworldnumber = 3;
    ingamemenuscreens::state.tutorialcheck = 4;
    ingamemenuscreens::state.levelstartnumber = 10;
    const auto ids = tap();
    EXPECT_EQ(ingamemenuscreens::state.tutorialcheck, 0);
    const std::vector<std::string> tail(ids.end() - 4, ids.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"startworld1", "stopworld2", "stopworld3", "stopworld4"}));
}

TEST_F(CurrencyCloseButton, TheHudPlusButtonsSetTheCodeFromThePanelOnShow) {
    struct Case {
        double plusnum, code;
        bool boostersOff;
    };
    for (const bool heartPlus : {false, true}) {
        for (const Case c :
             {Case{0, 6, false}, Case{2, 3, true}, Case{3, 33, true}, Case{4, 44, false}, Case{6, 7, false}}) {
            SCOPED_TRACE(std::string(heartPlus ? "heart plus " : "diamond plus ") + std::to_string(c.plusnum));
            test::run().plusnum = static_cast<PlusFlow>(c.plusnum);
            ingamemenuscreens::state.pauseallnum = 1;
            h.send("anstart");
            h.seconds(0.1);
            const std::size_t from = h.messages().size();
            press(heartPlus ? cs().heartplus.get() : cs().currencyplus.get());
            EXPECT_EQ(ingamemenuscreens::state.levelstartnumber, c.code);
            EXPECT_EQ(sentFrom(from, "levelstartandboostfalse"), c.boostersOff);
            EXPECT_TRUE(closebtn::state.closeBtn->touchable());
            if (c.plusnum == 6) {
                EXPECT_EQ(ingamemenuscreens::state.pauseallnum, 0);
            }
            EXPECT_TRUE(sentFrom(from, heartPlus ? "heartcloseposition" : "purchaseclosebtnposition"));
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
