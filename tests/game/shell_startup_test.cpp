// The start-up timeline, end to end: the splash, the loading screen and its bar, the seven
// stages and what they create, the hand-over to the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/Assets.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/Routes.h"
#include "game/levels/Level.h"
#include "game/levels/LevelScript.h"
#include "game/objects/deathblock.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/play/touch.h"
#include "game/screens/shell/Logo.h"
#include "game/screens/shell/SavedGame.h"
#include "game/screens/shell/backgrounds.h"
#include "game/screens/shell/closebtn.h"
#include "game/screens/shell/emptyLogo.h"
#include "game/screens/shell/gameLogo.h"
#include "services/Services.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LogCapture.h"

namespace orv {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int F = 30;  // frames per second

double barWidth() { return gameLogo::state.loadingbar ? gameLogo::state.loadingbar->width() : -1; }

// One boot, stepped frame by frame through the whole loading, with what each frame showed.
struct Timeline {
    std::vector<double> width;  // after frame f (index f)
    std::vector<std::string> percent;
    std::vector<bool> secondListening;
    std::vector<bool> menuExists, currencyExists;
    std::int64_t loadedFrame = -1;
};

Timeline runLoading(GameHarness& h, int extraFrames = 0) {
    Timeline t;
    auto record = [&] {
        const auto& g = h.game();
        t.width.push_back(barWidth());
        t.percent.push_back(g.gamelogo->loadedpercentage() ? g.gamelogo->loadedpercentage()->text() : "");
        t.secondListening.push_back(g.secondSwitchListening());
        t.menuExists.push_back(g.screenmainMenu != nullptr);
        t.currencyExists.push_back(g.screencurrency != nullptr);
    };
    record();  // frame 0: before the first step
    while (!h.sent("loadedgame") && h.frame() < 120 * F) {
        h.step();
        record();
    }
    t.loadedFrame = h.firstFrame("loaded");
    for (int i = 0; i < extraFrames; ++i) {
        h.step();
        record();
    }
    return t;
}

std::int64_t firstAbove(const Timeline& t, double threshold) {
    for (std::size_t f = 0; f < t.width.size(); ++f)
        if (t.width[f] > threshold) return static_cast<std::int64_t>(f);
    return -1;
}

class ShellStartup : public ::testing::Test {
protected:
    GameHarness h;
};

TEST_F(ShellStartup, TheSplashWaitsFiveSecondsFadesInOneAndSendsMainMenuOnce) {
    const Logo& logo = *h.game().screenlogo;
    h.step(5 * F - 2);
    EXPECT_TRUE(logo.visible());
    EXPECT_DOUBLE_EQ(logo.alpha(), 1.0);
    EXPECT_FALSE(h.sent("MainMenu"));
    h.step(F / 2 + 2);  // 5.5 s: half way through the fade (default ease: quadratic out)
    EXPECT_GT(logo.alpha(), 0.1);
    EXPECT_LT(logo.alpha(), 0.5);
    h.stepUntil([&] { return h.sent("MainMenu"); }, 2 * F);
    EXPECT_NEAR(static_cast<double>(h.firstFrame("MainMenu")), 6.0 * F, 1.0);
    EXPECT_FALSE(logo.visible());  // hidden by Game on "MainMenu"
    EXPECT_TRUE(h.game().backgroundselect->visible());
    EXPECT_TRUE(h.game().gamelogo->visible());
    h.runUntilLoaded();
    h.seconds(10);
    EXPECT_EQ(h.count("MainMenu"), 1);
    EXPECT_EQ(Game::state.mainmenunum, 1);
}

TEST_F(ShellStartup, BackdropAndLoadingScreenFadeInAfterTheSplash) {
    h.stepUntil([&] { return h.sent("MainMenu"); }, 10 * F);
    const std::int64_t m = h.frame();
    EXPECT_LT(h.game().backgroundselect->alpha(), 0.1);
    EXPECT_LT(h.game().gamelogo->alpha(), 0.1);
    h.step(F + 1);  // the backdrop's 1 s fade is over
    EXPECT_DOUBLE_EQ(h.game().backgroundselect->alpha(), 1.0);
    EXPECT_LT(h.game().gamelogo->alpha(), 1.0);
    h.step(F);  // the loading screen's 2 s fade is over
    EXPECT_DOUBLE_EQ(h.game().gamelogo->alpha(), 1.0);
    EXPECT_EQ(barWidth(), 0.0);  // the bar waits 0.5 s more
    EXPECT_EQ(h.game().gamelogo->loadedpercentage()->text(), "0%");
    (void)m;
}

TEST_F(ShellStartup, TheBarGrowsInOneSecondStepsWithItsPercentages) {
    const Timeline t = runLoading(h);
    // The bar starts at 8.5 s; step k ends at 8.5 + k s (step 7 after a 1 s pause), and the frame
    // of the end shows it.
    const double ends[] = {9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 16.5};
    const char* percents[] = {"4%", "16%", "32%", "44%", "68%", "88%", "100%"};
    EXPECT_EQ(t.width[static_cast<std::size_t>(8.5 * F - 2)], 0.0);
    for (int k = 0; k < 7; ++k) {
        const auto f = static_cast<std::size_t>(ends[k] * F + 0.5);
        ASSERT_LT(f, t.width.size());
        EXPECT_NEAR(t.width[f], gameLogo::kSteps[static_cast<std::size_t>(k)], 1e-6) << "step " << k + 1;
        EXPECT_EQ(t.percent[f], percents[k]) << "step " << k + 1;
    }
    // The pause before the last step: still 221 at 15.4 s.
    EXPECT_NEAR(t.width[static_cast<std::size_t>(15.4 * F)], 221, 1e-6);
    // The bar never shrinks while loading.
    for (std::size_t f = 1; f < t.width.size(); ++f) EXPECT_GE(t.width[f] + 1e-9, t.width[f - 1]) << f;
}

TEST_F(ShellStartup, StageIdsGoOutLowestFirstOnEveryFrameTheBarIsAboveTheirThreshold) {
    const Timeline t = runLoading(h, 10 * F);
    ASSERT_GT(t.loadedFrame, 0);
    for (const auto& s : gameLogo::kStages) {
        const std::int64_t above = firstAbove(t, s.threshold);
        ASSERT_GT(above, 0) << s.id;
        EXPECT_EQ(h.firstFrame(s.id), above) << s.id << ": first sent on the first frame above " << s.threshold;
        // Every frame from then on until loading ended, and never after.
        for (std::int64_t f = above; f < t.loadedFrame; ++f) {
            const auto ids = h.idsAt(f);
            EXPECT_NE(std::find(ids.begin(), ids.end(), s.id), ids.end()) << s.id << " missing on frame " << f;
        }
        EXPECT_LE(h.lastFrame(s.id), t.loadedFrame) << s.id;
    }
    // Lowest first within a frame: on a frame where all seven go out they come in table order.
    const auto ids = h.idsAt(t.loadedFrame - 1);
    std::vector<std::string> stages;
    for (const auto& id : ids)
        for (const auto& s : gameLogo::kStages)
            if (id == s.id) stages.push_back(id);
    ASSERT_EQ(stages.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(stages[i], gameLogo::kStages[i].id);
}

TEST_F(ShellStartup, EachStageActsOnceAndTheScreensStandInDrawingOrder) {
    const Timeline t = runLoading(h);
    Game& g = h.game();
    // The main menu comes by the 3 s delayed call, not by the bar.
    EXPECT_FALSE(t.menuExists[3 * F - 2]);
    EXPECT_TRUE(t.menuExists[3 * F + 2]);

    // Pointers now; later arrivals of the stage ids must leave them as they are.
    const void* before[] = {g.screenmainMenu.get(), g.screenInGame.get(), g.level(1),        g.level(61),
                            g.control.get(),        g.ingamemenu.get(),   g.emptylogo.get(), g.screencurrency.get(),
                            g.screenclosebtn};
    for (const void* p : before) EXPECT_NE(p, nullptr);
    for (const auto& s : gameLogo::kStages) h.send(s.id);
    h.seconds(1);
    const void* after[] = {g.screenmainMenu.get(), g.screenInGame.get(), g.level(1),        g.level(61),
                           g.control.get(),        g.ingamemenu.get(),   g.emptylogo.get(), g.screencurrency.get(),
                           g.screenclosebtn};
    for (std::size_t i = 0; i < std::size(before); ++i) EXPECT_EQ(before[i], after[i]);

    // Every arrival counts, the stage acted on the first.
    EXPECT_EQ(Game::state.addothersnum1, 1);
    EXPECT_EQ(Game::state.addothersnum2, h.count("addothers1"));
    EXPECT_EQ(Game::state.addothersnum3, h.count("addothers3"));
    EXPECT_EQ(Game::state.addothersgnum, h.count("addothersg"));
    EXPECT_EQ(Game::state.addothersnum4, h.count("addothers4"));
    EXPECT_EQ(Game::state.addothersnum5, h.count("addothers5"));
    EXPECT_EQ(Game::state.addothersnum6, h.count("addothers6"));
    EXPECT_EQ(Game::state.addothersnum7, h.count("addothers7"));

    std::vector<std::string> want = {"SavedGame", "backgrounds", "Logo", "gameLogo", "mainMenu", "InGame"};
    for (int n = 1; n <= 61; ++n) want.push_back(levelClassName(n));
    for (const char* s : {"touch", "ingamemenuscreens", "emptyLogo", "currencyscreens", "closebtn"}) want.push_back(s);
    EXPECT_EQ(h.drawingOrder(), want);

    // Hidden at creation: the play field, the touch layer, the in-level menus (the menu logo
    // shows itself on "MainMenu2").
    EXPECT_FALSE(g.screenInGame->visible());
    EXPECT_FALSE(g.control->visible());
    EXPECT_FALSE(g.ingamemenu->visible());
    // The skull block made at start-up is never in the tree.
    ASSERT_NE(g.dd, nullptr);
    EXPECT_EQ(g.dd->parent(), nullptr);
    EXPECT_EQ(g.dd->stage(), nullptr);
}

TEST_F(ShellStartup, TheSecondSwitchAndTheCurrencyScreensComeWithTheBarPassing240) {
    const Timeline t = runLoading(h);
    const std::int64_t pass = firstAbove(t, 240);
    ASSERT_GT(pass, 0);
    EXPECT_FALSE(t.secondListening[static_cast<std::size_t>(pass - 1)]);
    EXPECT_FALSE(t.currencyExists[static_cast<std::size_t>(pass - 1)]);
    EXPECT_TRUE(t.secondListening[static_cast<std::size_t>(pass)]);
    EXPECT_TRUE(t.currencyExists[static_cast<std::size_t>(pass)]);
}

TEST_F(ShellStartup, LoadingEndsTwoSecondsAfterTheBarPasses240AndHandsOverToTheMainMenu) {
    const Timeline t = runLoading(h, 8 * F);
    const std::int64_t pass = firstAbove(t, 240);
    ASSERT_GT(t.loadedFrame, 0);
    EXPECT_NEAR(static_cast<double>(t.loadedFrame - pass), 2.0 * F, 2.0);
    EXPECT_NEAR(t.width[static_cast<std::size_t>(t.loadedFrame)], 250, 1e-6);

    // "MainMenu2" then "loadedgame", in the frame of "loaded"; "loadedgame1" 7 s later.
    const auto ids = h.idsAt(t.loadedFrame);
    const auto m2 = std::find(ids.begin(), ids.end(), "MainMenu2");
    const auto lg = std::find(ids.begin(), ids.end(), "loadedgame");
    ASSERT_NE(m2, ids.end());
    ASSERT_NE(lg, ids.end());
    EXPECT_LT(m2 - ids.begin(), lg - ids.begin());
    EXPECT_EQ(h.count("MainMenu2"), 1);
    EXPECT_EQ(h.count("loaded"), 1);
    EXPECT_NEAR(static_cast<double>(h.firstFrame("loadedgame1") - t.loadedFrame), 7.0 * F, 1.0);
    EXPECT_EQ(h.count("loadedgame1"), 1);

    const Game& g = h.game();
    EXPECT_EQ(mainMenu::state.levelinitialize, 0);
    EXPECT_TRUE(g.emptylogo->visible());
    EXPECT_EQ(g.gamelogo->loadedpercentage()->text(), "100%");
    // Emptied 7 s after the end: nothing left in the loading screen, which itself stays.
    EXPECT_EQ(g.gamelogo->numChildren(), 0);
    EXPECT_TRUE(g.gamelogo->visible());
    EXPECT_EQ(barWidth(), 0.0);
}

TEST(ShellLoading, TheBackdropsAndTheLevelFilesAreReadBehindTheSplash) {
    // As a new process starts: nothing read yet.
    Assets::clear();
    setLevelFolder(levelFolder());
    GameHarness h;
    const char* backdrops[] = {
        "mainmenubackground",  "firstbackground",         "firstbackgroundplanets", "greenskybackground", "greenplanet",
        "orangeskybackground", "orangebackgroundplanets", "PurplePlanet1",          "PurplePlanet2",      "world5",
        "world5planets"};
    // The first frame carries none of them; the splash hides their reading.
    for (const char* b : backdrops) EXPECT_FALSE(Assets::getTexture(b)->loaded()) << b;
    h.step(5 * F);
    EXPECT_FALSE(h.sent("MainMenu"));
    for (const char* b : backdrops) {
        const auto tex = Assets::getTexture(b);
        EXPECT_TRUE(tex->loaded()) << b;
        EXPECT_FALSE(tex->isPlaceholder()) << b;
    }
    EXPECT_TRUE(readLevelsAhead(0));
    EXPECT_EQ(levels().levels.size(), 61u);
    ASSERT_TRUE(h.runUntilLoaded());
    EXPECT_EQ(h.drawingOrder().size(), 6u + 61u + 5u);
}

TEST(ShellLoading, LoadingIsHeldUntilASaveRecordIsInHand) {
    HarnessOptions o;
    o.backendMode = svc::BackendMode::Slow;
    o.slowFrames = 12 * F;  // sign-in and the load answer late: the record comes after 24 s
    GameHarness h(o);
    std::int64_t recordFrame = -1;
    while (h.frame() < 90 * F && !h.sent("loadedgame")) {
        h.step();
        if (recordFrame < 0 && SavedGame::live()->gload >= 1) recordFrame = h.frame();
    }
    ASSERT_GT(recordFrame, 20 * F) << "the slow backend must hold the record past the bar";
    const std::int64_t loaded = h.firstFrame("loaded");
    ASSERT_GT(loaded, 0);
    // The bar has been full since 16.5 s, showing 100 per cent, and the stage ids kept going out.
    for (std::int64_t f = 17 * F; f < recordFrame; f += F) EXPECT_EQ(h.idsAt(f).size(), 7u) << f;
    EXPECT_NEAR(static_cast<double>(loaded - recordFrame), 2.0 * F, 2.0);
}

TEST(ShellLoading, ADeviceWithoutPushOrMobileCoreStillCreatesEveryScreen) {
    HarnessOptions o;
    svc::Supported sup = svc::Supported::forFamily(svc::PlatformFamily::Android);
    sup.push = false;
    sup.mobileCore = false;
    o.supported = sup;
    GameHarness h(o);
    ASSERT_TRUE(h.runUntilLoaded());
    EXPECT_EQ(h.drawingOrder().size(), 6u + 61u + 5u);
    EXPECT_EQ(h.callCount("push", "setup"), 0u);
    EXPECT_EQ(h.callCount("mobilecore", "cancelNotification"), 0u);
    EXPECT_EQ(h.callCount("mobilecore", "registerForNotifications"), 0u);
    EXPECT_EQ(h.callCount("adnetwork", "start"), 0u);
}

// The screens made after the play field are handed it: a stage that would make them before it
// is a fault, logged, and makes them when it comes again in order.
TEST(ShellLoading, AStageBeforeThePlayFieldIsLoggedAndWaits) {
    GameHarness h;
    test::LogCapture log;
    router().call("Game", "addothers5");
    router().call("Game", "addothers7");
    EXPECT_TRUE(log.has("addothers5: the play field is not made yet"));
    EXPECT_TRUE(log.has("addothers7: the play field is not made yet"));
    EXPECT_FALSE(h.game().control);
    EXPECT_FALSE(h.game().ingamemenu);
    EXPECT_FALSE(h.game().screencurrency);
    EXPECT_FALSE(h.game().screenclosebtn);
    EXPECT_EQ(Game::state.addothersnum5, 0);
    EXPECT_EQ(Game::state.addothersnum7, 0);
    ASSERT_TRUE(h.runUntilLoaded());
    EXPECT_EQ(h.drawingOrder().size(), 6u + 61u + 5u);
}

TEST(ShellEntry, EveryClientThePlatformOffersIsSetUpOnce) {
    struct Case {
        svc::PlatformFamily family;
        bool social;
    };
    for (const Case c : {Case{svc::PlatformFamily::Android, true}, Case{svc::PlatformFamily::Ios, true},
                         Case{svc::PlatformFamily::Android, false}}) {
        HarnessOptions o;
        o.family = c.family;
        auto sup = svc::Supported::forFamily(c.family);
        sup.social = c.social;
        o.supported = sup;
        GameHarness h(o);
        const bool android = c.family == svc::PlatformFamily::Android;
        EXPECT_EQ(h.callCount("analytics", "screenView"), 1u);
        ASSERT_FALSE(h.services().callLog.calls("analytics", "screenView").empty());
        EXPECT_EQ(h.services().callLog.calls("analytics", "screenView")[0].args.at(0), "App-Opened");
        EXPECT_EQ(h.callCount("mobilecore", "registerForNotifications"), 1u);
        EXPECT_EQ(h.callCount("adnetwork", "start"), 1u);
        EXPECT_EQ(h.callCount("backend", "setup"), 1u);
        EXPECT_EQ(h.callCount("googleplay", "start"), android ? 1u : 0u);
        EXPECT_EQ(h.callCount("social", "facebookInit"), c.social ? 1u : 0u);
        // Game's start-up: push set up, notification 100 cancelled under both numbers.
        EXPECT_EQ(h.callCount("push", "setup"), 1u);
        const auto cancels = h.services().callLog.calls("mobilecore", "cancelNotification");
        ASSERT_EQ(cancels.size(), 2u);
        for (const auto& call : cancels) EXPECT_EQ(call.args.at(0), "100");
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

bool isPlaceholderPink(eng::Color c) { return c.r > 200 && c.g < 60 && c.b > 200; }

// Saves the picture for a look by eye when ORV_SHELL_SHOT_DIR names a folder.
void keep(test::GameHarness& h, const std::string& name) {
    if (const char* dir = std::getenv("ORV_SHELL_SHOT_DIR")) h.screenshot(std::string(dir) + "/" + name + ".png");
}

TEST(ShellPicture, SplashLoadingScreenAndBackdropsAreDrawnFromTheGamesArt) {
    test::GameHarness h;
    h.seconds(2);
    ASSERT_TRUE(h.render());
    keep(h, "splash");
    // The splash: a black stage with the maker's logo in the middle.
    EXPECT_EQ(h.pixel(20, 20).r + h.pixel(20, 20).g + h.pixel(20, 20).b, 0);
    const eng::Image& logo = *h.game().screenlogo->logo();
    EXPECT_FALSE(logo.texture()->isPlaceholder());
    EXPECT_FALSE(h.game().screenlogo->legal()->texture()->isPlaceholder());

    h.seconds(10);  // 12 s: the loading screen, its bar about 40 per cent full
    ASSERT_TRUE(h.render());
    keep(h, "loading");
    const eng::Color filled = h.pixel(280, 441), empty = h.pixel(515, 441);
    EXPECT_NE(filled.g, empty.g);  // the bar's filled part differs from its empty frame
    for (int x = 0; x < 800; x += 40)
        for (int y = 0; y < 480; y += 40) EXPECT_FALSE(isPlaceholderPink(h.pixel(x, y))) << x << "," << y;

    ASSERT_TRUE(h.runUntilLoaded());
    // Each world's backdrop looks its own.
    std::vector<eng::Color> seen;
    for (int w = 1; w <= 5; ++w) {
        h.send("bg" + std::to_string(w));
        h.seconds(0.3);
        ASSERT_TRUE(h.render());
        keep(h, "world" + std::to_string(w));
        seen.push_back(h.pixel(790, 470));
        for (int x = 0; x < 800; x += 40)
            for (int y = 0; y < 480; y += 40)
                EXPECT_FALSE(isPlaceholderPink(h.pixel(x, y))) << w << ": " << x << "," << y;
    }
    for (std::size_t a = 0; a < seen.size(); ++a)
        for (std::size_t b = a + 1; b < seen.size(); ++b)
            EXPECT_FALSE(seen[a].r == seen[b].r && seen[a].g == seen[b].g && seen[a].b == seen[b].b)
                << "worlds " << a + 1 << " and " << b + 1 << " look the same";
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(ShellRegistration, TheShellsScreensRegisterEveryMethodTheTableCalls) {
    test::GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    std::vector<std::string> screens = {"Game", "Logo", "gameLogo", "backgrounds", "emptyLogo", "touch"};
    for (int n = 1; n <= 61; ++n) screens.push_back(levelClassName(n));
    for (const auto& screen : screens)
        for (const auto& method : routedMethodsOf(screen))
            EXPECT_TRUE(router().hasMethod(screen, method)) << screen << "." << method;
    // The other screens' gaps, for the record (their own issues fill them in).
    for (const auto& screen : routedScreens()) {
        if (std::find(screens.begin(), screens.end(), screen) != screens.end()) continue;
        for (const auto& method : routedMethodsOf(screen))
            if (!router().hasMethod(screen, method))
                std::printf("not registered yet: %s.%s\n", screen.c_str(), method.c_str());
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(ShellDispatch, ListenersAddedOrRemovedWhileAMessageIsDeliveredAreSafe) {
    test::GameHarness h;
    h.seconds(1);
    Game& g = h.game();
    int lateRuns = 0, removedRuns = 0;
    eng::ListenerId removed = g.addEventListener(NavigationEvent::CHANGE_SCREEN, [&](eng::Event&) { ++removedRuns; });
    // A routed method that, in the middle of the delivery, adds a listener, removes another and
    // sends a message of its own.
    router().route(Router::Switch::First, "probe", {{"probe", "run"}});
    router().registerMethod("probe", "run", [&] {
        g.addEventListener(NavigationEvent::CHANGE_SCREEN, [&](eng::Event&) { ++lateRuns; });
        g.removeEventListener(NavigationEvent::CHANGE_SCREEN, removed);
        navigate(&g, "swap");
    });
    h.send("probe");
    EXPECT_EQ(removedRuns, 0);  // removed before its turn came: it never runs again
    EXPECT_EQ(lateRuns, 1);     // added during "probe": runs for the nested "swap", not for "probe"
    h.send("swap");
    EXPECT_EQ(lateRuns, 2);
    EXPECT_EQ(removedRuns, 0);
    EXPECT_TRUE(h.runUntilLoaded());
}

}  // namespace
}  // namespace orv
