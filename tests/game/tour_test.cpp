// A walk along the main road through real taps, taking a picture at each stop. The pictures are
// for people: set ORV_TOUR_DIR to a folder to keep them (menu, world select, level select, the
// level-start panel, play, pause, the result; the settings, the heart screen, the diamond shop,
// the level selects of worlds 2-4, a won level's panel and the game-over offers). The test itself
// checks that each stop draws a picture that is not blank and that the road leads on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/runtime/Input.h"
#include "game/Savegame.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/game/mainroad_steps.h"
#include "tests/game/screen_stops.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

class Tour : public ScreenStops {
protected:
    // Renders the stage; keeps the picture when asked to; checks it is not one flat colour.
    void stop(const std::string& name) {
        ASSERT_TRUE(h.render());
        std::set<std::uint32_t> colours;
        for (int y = 0; y < 480; y += 16)
            for (int x = 0; x < 800; x += 16) {
                const eng::Color c = h.pixel(x, y);
                colours.insert((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
            }
        EXPECT_GT(colours.size(), 8u) << name << " looks blank";
        if (const char* dir = std::getenv("ORV_TOUR_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(h.screenshot((std::filesystem::path(dir) / (name + ".png")).string()));
        }
    }
};

TEST_F(Tour, FromTheMenuIntoALevelAndThroughItsPanels) {
    ASSERT_TRUE(h.runUntilLoaded());
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("loadedgame1"); }, 30 * 10));
    h.seconds(4.5);
    stop("01-menu");

    auto& menu = *h.game().screenmainMenu;
    Savegame::state._thelevel = 3;            // a player who has played a little
    Savegame::state._tutorialboostcheck = 1;  // and has had the first booster's card
    tap(menu.playBtn.get());
    h.seconds(1.2);
    stop("02-world-select");
    tap(menu.worldBtn[0].get());
    h.seconds(1.2);
    stop("03-level-select");

    h.clearMessages();
    tap(menu.levelBtn[2].get());
    ASSERT_TRUE(h.sent("level3"));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    h.seconds(1);
    stop("04-level-start");

    h.tap(390.3, 423.6);  // Play
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    h.keyDown(eng::key::Left);
    h.seconds(1.5);
    h.keyUp(eng::key::Left);
    stop("05-play");

    tap(overlayParts().pauseBtn.get());
    h.seconds(0.8);
    stop("06-pause");
}

TEST_F(Tour, TheMenusSidePanelsAndTheOtherWorlds) {
    ASSERT_TRUE(road::toMenu(h));
    auto& menu = *h.game().screenmainMenu;
    auto& cs = *h.game().screencurrency;

    tap(menu.settingsBtn.get());
    h.seconds(1.2);
    ASSERT_TRUE(menu.settingsMenu->visible());
    stop("11-settings");
    tap(menu.backBtn.get());
    h.seconds(1.5);
    EXPECT_FALSE(menu.settingsMenu->visible());

    tap(cs.heartplus.get());
    h.seconds(1.5);
    EXPECT_EQ(cs.heartvisnum, 1);
    stop("12-hearts");
    h.tap(42, 452);  // the back arrow
    h.seconds(1.5);
    EXPECT_EQ(cs.heartvisnum, 0);

    tap(cs.currencyplus.get());
    h.seconds(1.5);
    stop("13-shop");
    h.tap(42, 452);
    h.seconds(1.5);
    stop("14-menu-again");

    // a player who has reached the last world
    ingame::so().set_thelevel(61);
    Savegame::state._theworld = 4;
    tap(menu.playBtn.get());
    h.seconds(1.2);
    stop("15-world-select-all-open");
    for (int w = 2; w <= 4; ++w) {
        h.clearMessages();
        tap(menu.worldBtn[w - 1].get());
        h.seconds(1.5);
        EXPECT_TRUE(h.sent("bg" + std::to_string(w)));
        stop("16-level-select-world" + std::to_string(w));
        tap(menu.backBtn.get());
        h.seconds(1.5);
    }
}

TEST_F(Tour, AWonLevelAndTheGameOverOffers) {
    ASSERT_TRUE(road::toMenu(h));
    auto& cs = *h.game().screencurrency;
    ingame::so().set_thelevel(10);
    ingame::so().set_tutorialboostcheck(4);
    ASSERT_TRUE(road::openLevel(h, 9));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    h.seconds(1);
    h.tap(390.3, 423.6);  // Play
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    h.seconds(1);

    // the last diamond block goes
    test::run().diamondblocknumber = 0;
    ASSERT_TRUE(h.stepUntil([&] { return test::run().nxtlvl == 1; }, 30 * 2));
    ASSERT_TRUE(h.stepUntil(
        [&] { return overlayParts().nextlevelBtn->touchable() && overlayParts().nextlevelBtn->alpha() == 1; },
        30 * 60));
    stop("21-level-complete");

    h.clearMessages();
    h.tap(552.6, 193.5);  // next level
    ASSERT_TRUE(h.sent("level10"));
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
    h.seconds(1);
    h.tap(390.3, 423.6);
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
    h.seconds(1);

    loseTheLastBall();
    EXPECT_EQ(cs.videonum, 4);
    stop("22-another-chance");
    h.tap(488, 412);  // Miss out!
    h.seconds(1.5);
    stop("23-last-chance");
    h.tap(488, 412);
    h.seconds(1.5);
    EXPECT_EQ(currencyscreens::state.gameovernum, 1);
    stop("24-fail");
}

}  // namespace
}  // namespace orv::test
