// The main screens look as they did when their reference pictures were taken (tests/reference/):
// the splash, the loading bar, the main menu, the settings, the hearts, the shop, the world and
// level select, level 1's start panel, level 1 in play, the pause menu, the won level, and the
// game services' leaderboards and achievements on both platforms.
//   scripts/references.sh check    compares, and writes reference | now | difference pictures
//   scripts/references.sh retake   takes every reference anew (when a change of look is meant)
// ORV_REFERENCE_UPDATE=1 writes the references instead of comparing; ORV_REFERENCE_OUT=DIR keeps
// the side-by-side pictures of every stop there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/DeviceClock.h"
#include "engine/tween/Tween.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/gameLogo.h"
#include "tests/game/mainroad_steps.h"
#include "tests/game/reference_pictures.h"
#include "tests/game/screen_stops.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace pictures;

// The planets and the shop's diamonds bob by the device clock: one date, in one time zone, for
// every run.
const bool kUtc = [] {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    return true;
}();

bool updating() {
    const char* u = std::getenv("ORV_REFERENCE_UPDATE");
    return u && *u && std::string(u) != "0";
}

class ReferencePictures : public ScreenStops {
protected:
    void SetUp() override { h.loop().part<eng::DeviceClock>().set(2026, 5, 1, 12, 0); }
    // The stage now against the reference of this name, numbered in the order of the stops
    // (or taken as the new reference).
    void compareWith(const std::string& stop) {
        ++stops;
        const std::string name = (stops < 10 ? "0" : "") + std::to_string(stops) + "-" + stop;
        const Picture live = halvedStage(h);
        ASSERT_FALSE(live.rgb.empty()) << name << ": the stage could not be drawn";
        const fs::path file = fs::path(ORV_REFERENCE_DIR) / (name + ".png");
        if (updating()) {
            EXPECT_TRUE(save(live, file)) << file;
            return;
        }
        const auto reference = load(file);
        if (const char* out = std::getenv("ORV_REFERENCE_OUT"); out && *out)
            save(sideBySide(live, reference.value_or(Picture{})), fs::path(out) / (name + ".png"));
        ASSERT_TRUE(reference) << name << ": no reference picture " << file << " (scripts/references.sh retake)";
        const Difference d = compare(live, *reference);
        EXPECT_TRUE(d.passes()) << name << ": " << d.differing << " pixels (" << 100 * d.share << "%) differ from "
                                << file << "; scripts/references.sh check shows where";
    }
    int stops = 0;
};

TEST_F(ReferencePictures, StartUpAndTheMenus) {
    ASSERT_TRUE(h.stepUntil([&] { return !h.shownOnStage().empty(); }, 30 * 5));
    h.seconds(2);
    compareWith("splash");
    ASSERT_TRUE(
        h.stepUntil([&] { return gameLogo::state.loadingbar && gameLogo::state.loadingbar->width() >= 81; }, 30 * 20));
    compareWith("loading");
    ASSERT_TRUE(road::toMenu(h));
    compareWith("main-menu");
    sidePanelsAndSelects([&](const std::string& name) { compareWith(name); });
}

TEST_F(ReferencePictures, LevelOneAsANewPlayerPlaysIt) {
    stops = 8;  // after the menus' stops
    ASSERT_TRUE(road::toMenu(h));
    ASSERT_TRUE(levelOneAsANewPlayer([&](const std::string& name) {
        if (name == "level-start-panel" || name == "level-1-in-play" || name == "pause") compareWith(name);
    }));
    tap(overlay().pause().resumeBtn.get());
    h.seconds(1);
    ASSERT_TRUE(win());
    compareWith("level-complete");
}

// The game services' views from the main menu, on Google Play Games and on Game Center.
TEST_F(ReferencePictures, TheGameServicesViews) {
    stops = 12;  // after level 1's stops
    for (auto family : {svc::PlatformFamily::Android, svc::PlatformFamily::Ios}) {
        if (family == svc::PlatformFamily::Ios) {
            h.restart({.family = family});
            SetUp();
        }
        const std::string on = family == svc::PlatformFamily::Ios ? "-game-center" : "-play-games";
        ASSERT_TRUE(road::toMenu(h));
        someGameServiceRecords();
        auto& menu = *h.game().screenmainMenu;
        for (eng::Button* b : {menu.leaderboardBtn.get(), menu.achievementsBtn.get()}) {
            tap(b);
            h.seconds(0.5);
            compareWith((b == menu.leaderboardBtn.get() ? "leaderboards" : "achievements") + on);
            h.tap(400, 240);
            h.seconds(0.5);
        }
    }
}

// The comparison lets noise through but not a panel moved by 10 points.
TEST_F(ReferencePictures, NoisePassesAMovedPanelDoesNot) {
    ASSERT_TRUE(levelThreesPanel());
    const Picture still = halvedStage(h);
    EXPECT_TRUE(compare(halvedStage(h), still).passes());

    // noise: every pixel off by up to 12 in each channel, and a few hundred changed outright
    Picture noisy = still;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> jitter(-12, 12), anyX(0, still.width - 1), anyY(0, still.height - 1);
    for (std::uint8_t& c : noisy.rgb) c = static_cast<std::uint8_t>(std::clamp(int(c) + jitter(rng), 0, 255));
    for (int i = 0; i < 300; ++i) {
        std::uint8_t* p = noisy.at(anyX(rng), anyY(rng));
        p[0] = static_cast<std::uint8_t>(255 - p[0]);
    }
    const Difference noise = compare(noisy, still);
    EXPECT_TRUE(noise.passes()) << noise.differing << " pixels differ";

    // the panel, its texts and its buttons 10 points to the right
    const std::vector<eng::DisplayObject*> panel = {
        overlayParts().levelstartscreen.get(),  overlayParts().levelstartscreendent.get(),
        overlayParts().leveltext.get(),         overlayParts().currentlevelscoretext.get(),
        overlayParts().currentlevelscore.get(), overlay().levelstartBtn(),
        overlayParts().boosterBtns[0].get(),    overlayParts().boosterBtns[1].get(),
        overlayParts().boosterBtns[2].get(),    overlayParts().boosterlocks[0].get(),
        overlayParts().boosterlocks[1].get(),   overlayParts().boosterlocks[2].get()};
    for (auto* o : panel) eng::killTweensOf(o), o->setX(o->x() + 10);
    const Difference moved = compare(halvedStage(h), still);
    EXPECT_FALSE(moved.passes()) << "only " << moved.differing << " pixels differ";
}

}  // namespace
}  // namespace orv::test
