// The boosters, the video and the app pause in the whole game, booted headless.

#include <gtest/gtest.h>

#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "services/LocalServices.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

class BoosterRoad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.runUntilLoaded()); }
    bool openLevel(int n) {
        h.clearMessages();
        h.send("level" + std::to_string(n));
        return h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12);
    }
    bool play(int n) {
        ingame::so().set_thelevel(n);
        if (!openLevel(n)) return false;
        h.seconds(0.7);
        h.tap(390.3, 423.6);  // Play
        return true;
    }
    GameHarness h;
};

// A booster's panel opened from the level-start panel and closed again gives the panel back as
// it was: its Play and its booster buttons take taps again, and Play starts the level.
TEST_F(BoosterRoad, TheLevelStartPanelPlaysAfterABoostersPanelIsClosed) {
    ingame::so().set_thelevel(10);
    ingame::so().set_tutorialboostcheck(4);
    ASSERT_TRUE(openLevel(9));
    h.seconds(1.5);
    const auto& parts = overlayParts();
    eng::Button* slots[3] = {parts.boosterBtns[0].get(), parts.boosterBtns[1].get(), parts.boosterBtns[2].get()};
    auto tapOn = [&](const eng::DisplayObject* o) {
        const eng::Rect r = o->boundsInStage();
        h.tap(r.x + r.width / 2, r.y + r.height / 2);
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        tapOn(slots[k]);
        h.seconds(0.6);
        EXPECT_EQ(ingame::so().boostertapped(), k + 1);  // its panel opened
        h.clearMessages();
        h.tap(390.3, 423.6);  // where Play stood: folded away, it takes no tap
        h.seconds(0.5);
        EXPECT_FALSE(h.sent("plusbuttontouchableoff"));  // the first thing Play sends
        tapOn(closeButton());
        h.seconds(1);
        EXPECT_TRUE(h.game().ingamemenu->levelstartBtn()->touchable());
        for (eng::Button* b : slots) EXPECT_TRUE(b->touchable());
    }
    h.clearMessages();
    h.tap(390.3, 423.6);  // Play
    EXPECT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 4));
}

// The close button played with taps: the shop opened from a booster's panel closes back to the
// panel, the panel back to the level-start panel, and that one leaves for the menu.
TEST_F(BoosterRoad, TheCloseButtonWalksBackFromTheShopToTheMenu) {
    ingame::so().set_thelevel(10);
    ingame::so().set_tutorialboostcheck(4);
    ASSERT_TRUE(openLevel(9));
    h.seconds(1.5);
    ingame::so().set_globalcurrency(0);
    auto tapOn = [&](const eng::DisplayObject* o) {
        const eng::Rect r = o->boundsInStage();
        h.tap(r.x + r.width / 2, r.y + r.height / 2);
    };
    tapOn(overlayParts().boosterBtns[1].get());
    h.seconds(0.6);
    tapOn(h.game().ingamemenu->buyboostBtn());  // no diamonds: the shop
    h.seconds(1);
    EXPECT_TRUE(closer().onTop(ClosePanel::ShopOverBoosterCard));
    tapOn(closeButton());
    h.seconds(1);
    EXPECT_TRUE(closer().onTop(ClosePanel::BoosterCard));
    tapOn(closeButton());
    h.seconds(1);
    EXPECT_TRUE(closer().atBase());
    EXPECT_TRUE(h.game().ingamemenu->levelstartBtn()->touchable());
    h.clearMessages();
    tapOn(closeButton());
    EXPECT_TRUE(h.stepUntil([&] { return h.sent("home"); }, 30 * 2));
}

TEST_F(BoosterRoad, OneOfferShowsOneVideoAndGivesOneWatched) {
    auto& s = test::run();
    s.livesball = 0;
    s.diamondblocknumber = 4;
    auto* ads = h.services().localAdNetwork();
    ASSERT_NE(ads, nullptr);
    if (!ads->isStarted()) GTEST_SKIP() << "the ad network does not run on this platform";
    ads->videoSeconds = 2;
    h.clearMessages();
    // the watch button asks twice, 0.51 s apart; both answers say a video is there
    h.send("requestvideo");
    h.seconds(0.51);
    h.send("requestvideo");
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("videowatched"); }, 30 * 10));
    h.seconds(3);
    EXPECT_EQ(h.callCount("adnetwork", "requestRewardedVideo"), 2u);
    EXPECT_EQ(h.count("showvideo"), 1);
    EXPECT_EQ(h.callCount("adnetwork", "showRewardedVideo"), 1u);
    EXPECT_EQ(h.count("videowatched"), 1);
    EXPECT_EQ(h.count("loadingdone"), 1);
}

TEST_F(BoosterRoad, TheAppSentAwayDuringTheLaunchPausesWhenPlayStarts) {
    ASSERT_TRUE(play(3));
    h.step(2);
    ASSERT_FALSE(h.sent("myfunction"));
    h.deactivate();
    h.step(2);
    EXPECT_FALSE(h.game().ingamemenu->pause().pauseMenu->visible());
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    h.step(1);
    EXPECT_TRUE(h.game().ingamemenu->pause().pauseMenu->visible());
    EXPECT_EQ(test::run().gamerunning, 0);
    const double bar = orv::test::hud().timebonustimer->x();
    h.seconds(2);
    EXPECT_DOUBLE_EQ(orv::test::hud().timebonustimer->x(), bar);
}

TEST_F(BoosterRoad, HomeLeavesTheLevelForTheMainMenuAfterOneAndAHalfSeconds) {
    ASSERT_TRUE(play(3));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    InGame* field = h.game().screenInGame.get();
    ASSERT_NE(field, nullptr);
    h.clearMessages();
    h.send("home");
    h.seconds(1.3);
    EXPECT_FALSE(h.sent("..home"));
    EXPECT_TRUE(field->visible());
    h.seconds(0.3);
    EXPECT_EQ(h.count("..home"), 1);
    EXPECT_FALSE(field->visible());
    EXPECT_EQ(test::run().livesball, 0);
    EXPECT_TRUE(test::run().blocks.empty());
}

TEST_F(BoosterRoad, SteelBallFromTheButtonRunsItsTimeInPlay) {
    ASSERT_TRUE(play(3));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    ingame::so().set_booster1activated(2);
    auto& s = test::run();
    h.send("silverball");
    EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Steel)], 1);
    EXPECT_EQ(ingame::so().booster1activated(), 1);
    h.seconds(7.9);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Steel)], 1);
    h.seconds(0.2);
    EXPECT_EQ(s.boosterEnd[orv::boosterIndex(orv::Booster::Steel)], orv::BoosterEnd::Blinking);
    h.seconds(2);
    EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Steel)], 0);
    EXPECT_EQ(s.colour, BallColour::Blue);
}

}  // namespace
}  // namespace orv::test
