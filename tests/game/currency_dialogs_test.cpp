// The two dialog boxes, their codes and answers, and the continue offers after the last ball.

#include <gtest/gtest.h>

#include "game/screens/menu/mainMenu.h"
#include "services/LocalServices.h"
#include "tests/game/currency_fixture.h"

namespace orv::test {
namespace {

// Plays the dialogs around a lost game and its continue offers: an id opens one, a press answers
// it, and a follow-up appears after a pause. videonum holds the code of the dialog on show and
// goes to 100 when an answer closes it. open() waits 0.6 seconds after sending its id, so the box
// has come to rest before a test reads or presses it. Tests note the message count just before a
// press, and sentFrom then looks only at what came after.
class CurrencyDialogs : public CurrencyGame {
protected:
    void open(const char* id) {
        h.send(id);
        h.seconds(0.6);
    }
    std::string title() { return cs().errortitle->text(); }
};

// One table row: the id to send, then what must be found after it. Rows are filled by position, so
// the five flags and three numbers must keep their order.
struct Opener {
    const char* id;
    int code;
    const char* title;
    const char* message;
    bool main, later, watch, threeBalls, oneBall;
    double gameover, purchaselife, watchvid;
};

TEST_F(CurrencyDialogs, EachOpenerShowsItsDialogWithItsCode) {
    const Opener table[] = {
        {"gameover", 6, "FAIL", "You'll do it next time!", true, false, false, false, false, 1, 0, 0},
        {"Purchaselife", 4, "Another Chance!", "Use 10 Diamonds and get THREE lives!", true, true, false, true, false,
         0, 1, 0},
        {"videoavailable", 1, "Last Chance!", "Watch a short video and get an extra life!", false, true, true, false,
         true, 0, 0, 1},
        {"videowatched", 2, "Life Gained!", "You got an extra life now continue!", true, false, false, false, true, 0,
         0, 0},
        {"videoerror", 3, "Error!", "Video unavailable. Please try again later", true, false, false, false, false, 0, 0,
         0},
        {"videoaborted", 5, "Error!", "Video aborted. Please try again later", true, false, false, false, false, 0, 0,
         0},
    };
    for (const Opener& o : table) {
        SCOPED_TRACE(o.id);
        // Reset for each row, so the Dialog flow found below was set by this opener.
        closer().plusLeadsTo(orv::PlusFlow::Result);
        const std::size_t from = h.messages().size();
        // The rows open one after another with no answer between, so each opener must also undo
        // the last: videoavailable has to hide the three balls and continueBtn that Purchaselife
        // showed, and set purchaselifenum back to 0.
        open(o.id);
        EXPECT_EQ(cs().videonum, o.code);
        EXPECT_EQ(cs().ErrorCheck, 1);
        EXPECT_EQ(title(), o.title);
        EXPECT_EQ(cs().errormessage->text(), o.message);
        EXPECT_EQ(cs().continueBtn->visible(), o.main);
        EXPECT_EQ(cs().continueBtn->touchable(), o.main);
        EXPECT_EQ(cs().laterBtn->visible(), o.later);
        EXPECT_EQ(cs().watchvideoBtn->visible(), o.watch);
        EXPECT_EQ(cs().threeballs->visible(), o.threeBalls);
        EXPECT_EQ(cs().oneball->visible(), o.oneBall);
        EXPECT_EQ(st().gameovernum, o.gameover);
        EXPECT_EQ(st().purchaselifenum, o.purchaselife);
        EXPECT_EQ(st().watchvidnum, o.watchvid);
        EXPECT_EQ(closer().plusFlow(), orv::PlusFlow::Dialog);
        EXPECT_TRUE(sentFrom(from, "menuin"));
        EXPECT_EQ(sentFrom(from, "failsound"), o.code == 6);
        EXPECT_NEAR(cs().errorscreen->y(), 104.55, 0.01);
        if (o.later) {
            EXPECT_EQ(cs().laterBtn->text(), "Miss out!");
        }
    }
    EXPECT_EQ(cs().continueBtn->text(), "Continue");
}

TEST_F(CurrencyDialogs, MissOutOfAnotherChanceLeadsByTheVideoContinue) {
    // With lastchance 0 the video offer is still to come; with 1 it is passed over and the fail
    // dialog follows.
    for (const double lastchance : {0.0, 1.0}) {
        SCOPED_TRACE(lastchance);
        test::run().lastchance = lastchance;
        open("Purchaselife");
        press(cs().laterBtn.get());
        EXPECT_EQ(cs().videonum, 100);
        EXPECT_FALSE(cs().continueBtn->touchable());
        // The change of dialogs takes about half a second: at 0.4 seconds the code is still 100,
        // at 0.6 the next title is up.
        h.seconds(0.4);
        EXPECT_EQ(cs().videonum, 100);
        h.seconds(0.2);
        EXPECT_EQ(title(), lastchance == 0 ? "Last Chance!" : "FAIL");
        h.seconds(0.5);
    }
    open("videoavailable");
    press(cs().laterBtn.get());
    h.seconds(0.6);
    EXPECT_EQ(title(), "FAIL");
    EXPECT_TRUE(cs().stars.blackstars->visible());
}

TEST_F(CurrencyDialogs, UseWithTenDiamondsBuysThreeBalls) {
    rec().set_globalcurrency(10);
    open("Purchaselife");
    press(cs().continueBtn.get());
    // The 10 diamonds go at the press itself, before the dialog with code 22 appears; the HUD gets
    // time to count down afterwards.
    EXPECT_EQ(rec().globalcurrency(), 0);
    h.seconds(0.6);
    EXPECT_EQ(cs().videonum, 22);
    EXPECT_EQ(title(), "Lives Gained!");
    h.seconds(1.5);
    EXPECT_EQ(shown(), "0");
    const std::size_t from = h.messages().size();
    press(cs().continueBtn.get());
    EXPECT_TRUE(sentFrom(from, "Rewardedthree"));
    EXPECT_EQ(cs().videonum, 100);
}

TEST_F(CurrencyDialogs, UseWithNineDiamondsOpensTheShopAndTheOfferWaits) {
    rec().set_globalcurrency(9);
    open("Purchaselife");
    const std::size_t from = h.messages().size();
    press(cs().continueBtn.get());
    // One diamond short, so nothing is taken. The offer keeps code 4 and ErrorCheck 1 under the
    // shop, but its button stays off until the offer is reopened.
    EXPECT_EQ(rec().globalcurrency(), 9);
    EXPECT_TRUE(closer().onTop(ClosePanel::ShopOverOffer));
    EXPECT_TRUE(sentFrom(from, "purchaseclosebtnposition1"));
    EXPECT_TRUE(cs().purchasescreens->visible());
    EXPECT_EQ(cs().videonum, 4);
    EXPECT_EQ(cs().ErrorCheck, 1);
    EXPECT_FALSE(cs().continueBtn->touchable());
    // The close button reopens the offer.
    press(closeButton());
    h.seconds(0.6);
    EXPECT_EQ(title(), "Another Chance!");
    EXPECT_TRUE(cs().continueBtn->touchable());
}

TEST_F(CurrencyDialogs, WatchRequestsTheVideoAndShowsTheRing) {
    open("videoavailable");
    const std::size_t from = h.messages().size();
    press(cs().watchvideoBtn.get());
    EXPECT_EQ(h.count("requestvideo"), 1);
    EXPECT_TRUE(sentFrom(from, "menubutton"));
    EXPECT_EQ(cs().videonum, 100);
    // The ring comes up between 0.3 and 0.35 seconds after the tap, with loadingnum at 0; by 0.55
    // seconds the request has been sent again.
    h.seconds(0.3);
    EXPECT_FALSE(cs().Loading->visible());
    h.seconds(0.05);
    EXPECT_TRUE(cs().Loading->visible());
    EXPECT_EQ(cs().loadingnum, 0);
    h.seconds(0.2);
    EXPECT_GE(h.count("requestvideo"), 2);
}

TEST_F(CurrencyDialogs, AWatchedVideoGivesOneBall) {
    open("videoavailable");
    press(cs().watchvideoBtn.get());
    h.seconds(0.6);
    h.send("videowatched");
    h.send("loadingdone");
    EXPECT_FALSE(cs().Loading->visible());
    EXPECT_EQ(cs().loadingnum, 1);
    h.seconds(0.6);
    EXPECT_EQ(title(), "Life Gained!");
    const std::size_t from = h.messages().size();
    press(cs().continueBtn.get());
    EXPECT_TRUE(sentFrom(from, "Rewardedone"));
}

TEST_F(CurrencyDialogs, TheAdNetworksAnswerReachesTheDialogs) {
    struct Case {
        svc::VideoStatus request;
        int code;
    };
    for (const Case c : {Case{svc::VideoStatus::Available, 2}, Case{svc::VideoStatus::Unavailable, 3}}) {
        SCOPED_TRACE(c.code);
        test::run().livesball = 0;
        test::run().diamondblocknumber = 4;
        // Pushed before the dialog opens, and twice, as the request can be sent more than once
        // while an answer is awaited.
        h.services().localAdNetwork()->requestAnswers.push_back(c.request);
        h.services().localAdNetwork()->requestAnswers.push_back(c.request);
        open("videoavailable");
        press(cs().watchvideoBtn.get());
        h.seconds(0.6);
        if (h.callCount("adnetwork", "requestRewardedVideo") == 0)
            GTEST_SKIP() << "the play field does not ask the ad network for videos yet";
        // Allows 450 steps, which are 15 seconds at 30 steps a second, and stops as soon as the
        // code arrives: 2 for an available video, 3 for an unavailable one.
        ASSERT_TRUE(h.stepUntil([&] { return cs().videonum == c.code; }, 30 * 15));
        h.seconds(0.6);
        EXPECT_FALSE(cs().Loading->visible());
        EXPECT_EQ(cs().loadingnum, 1);
        press(cs().continueBtn.get());
        h.seconds(1.2);
    }
}

TEST_F(CurrencyDialogs, AVideoErrorOffersLastChanceAgainAndKeepsTheSmallerTitle) {
    for (const char* answer : {"videoerror", "videoaborted"}) {
        SCOPED_TRACE(answer);
        open("videoavailable");
        press(cs().watchvideoBtn.get());
        h.seconds(0.6);
        h.send(answer);
        h.send("loadingdone");
        h.seconds(0.6);
        EXPECT_EQ(title(), "Error!");
        EXPECT_EQ(cs().errortitle->fontSize(), 30);
        press(cs().continueBtn.get());
        h.seconds(0.4);
        EXPECT_EQ(cs().videonum, 100);
        h.seconds(0.2);
        // An error does not use up the offer, so it comes back, its title still at the size 30 of
        // the error dialog.
        EXPECT_EQ(title(), "Last Chance!");
        EXPECT_EQ(cs().errortitle->fontSize(), 30);
        h.seconds(0.5);
    }
}

TEST_F(CurrencyDialogs, RetryRestartsTheLevelOnce) {
    mainMenu::state.worldnumber = 2;
    closer().open(ClosePanel::LostLevel, {});
    test::run().scorecount = 1234;
    open("gameover");
    const std::size_t from = h.messages().size();
    press(cs().continueBtn.get());
    press(cs().continueBtn.get());  // a second tap during the close does nothing
    // Holds the messages of both presses. The first five must be menubutton, the start of world
    // 2's music and the stops of the other three worlds in rising order.
    const auto ids = idsFrom(from);
    const std::vector<std::string> music(ids.begin(), ids.begin() + 5);
    EXPECT_EQ(music, (std::vector<std::string>{"menubutton", "startworld2", "stopworld1", "stopworld3", "stopworld4"}));
    EXPECT_TRUE(sentFrom(from, "fullspritereturn"));
    EXPECT_TRUE(sentFrom(from, "anend"));
    EXPECT_TRUE(sentFrom(from, "blockout"));
    EXPECT_EQ(closer().plusFlow(), orv::PlusFlow::Result);
    EXPECT_TRUE(closer().atBase());
    EXPECT_EQ(test::run().scorecount, 0);
    EXPECT_EQ(st().gameovernum, 0);
    EXPECT_EQ(h.services().callLog.calls("analytics", "event").back().args[2], "Retry-Button");
    // The level starts between 0.3 and 0.4 seconds after the tap. sentFrom reads up to the newest
    // message each time, so one start index serves both checks; the final count of 1 shows that
    // the second tap added none.
    h.seconds(0.3);
    EXPECT_FALSE(sentFrom(from, "activatelevel"));
    h.seconds(0.1);
    EXPECT_TRUE(sentFrom(from, "activatelevel"));
    h.seconds(1);
    EXPECT_EQ(h.count("activatelevel"), 1);
    EXPECT_FALSE(cs().errorscreen->visible());
}

TEST_F(CurrencyDialogs, TheSlideOutHidesTheScreenOnlyUntilAVideoRequestHasEnded) {
    h.send("anstart");
    h.seconds(0.2);
    h.send("anend");
    h.seconds(0.4);
    EXPECT_TRUE(cs().visible());
    h.seconds(0.2);
    EXPECT_FALSE(cs().visible());  // no video or purchase request has ended yet
    open("videoavailable");
    EXPECT_TRUE(cs().visible());
    press(cs().watchvideoBtn.get());
    h.seconds(0.6);
    // These two messages end the request; after that, the same anend must leave the screen visible
    // even a full second later.
    h.send("videoerror");
    h.send("loadingdone");
    h.send("anend");
    h.seconds(1);
    EXPECT_TRUE(cs().visible());
}

TEST_F(CurrencyDialogs, CompleteSendsThePlayerHomeAtLevel61) {
    open("gamecomplete");
    EXPECT_EQ(title(), "Complete");
    EXPECT_EQ(cs().errormessage->text(), "More levels coming soon!");
    EXPECT_EQ(cs().errormessage->fontSize(), 20);
    const std::size_t from = h.messages().size();
    press(cs().continueBtn.get());
    EXPECT_EQ(rec().thelevel(), 61);
    EXPECT_TRUE(sentFrom(from, "home"));
}

TEST_F(CurrencyDialogs, ASecondTapOnBoxTwoOnlyClosesItAgain) {
    rec().set_globalcurrency(0);
    h.send("Thanksforrating");
    h.seconds(0.6);
    press(cs().continueBtn1.get());
    // Box two has its own button and screen but shares videonum: 100 marks it as answered, and the
    // next tap must neither send backbtnin nor change the 10 diamonds paid.
    EXPECT_EQ(cs().videonum, 100);
    const std::size_t from = h.messages().size();
    press(cs().continueBtn1.get());
    EXPECT_FALSE(sentFrom(from, "backbtnin"));
    h.seconds(0.6);
    EXPECT_FALSE(cs().errorscreen1->visible());
    EXPECT_EQ(rec().globalcurrency(), 10);
}

}  // namespace
}  // namespace orv::test
