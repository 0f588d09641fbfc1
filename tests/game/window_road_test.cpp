// The game in a real window: the window host on SDL's current video driver (the dummy one
// without a display), the mouse and the arrow keys pushed as SDL events through its event pump.
// A click at a window pixel reaches the stage point the stretched picture shows there, however
// the window is resized; and the main road is played in the window to level 2 won.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/host/Host.h"
#include "engine/render/SdlRenderer.h"
#include "tests/game/mainroad_steps.h"

namespace orv::test {
namespace {

class WindowRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GameHarness::windowAvailable()) GTEST_SKIP() << "no video driver can open a window here";
        h.emplace(HarnessOptions{.windowed = true, .windowWidth = 800, .windowHeight = 480});
    }

    // A mouse click at a window pixel, as the player makes it.
    void clickPixel(int px, int py) {
        h->mouseAt(eng::PointerPhase::Began, px, py);
        h->step();
        h->mouseAt(eng::PointerPhase::Ended, px, py);
        h->step();
    }

    // Whether the window's last picture can be read back: SDL's software renderer keeps it after
    // presenting (a GPU one need not).
    bool pictureReadable() const {
        auto* r = dynamic_cast<const eng::SdlRenderer*>(h->host()->renderer());
        SDL_RendererInfo info;
        return r && SDL_GetRendererInfo(r->sdl(), &info) == 0 && std::string(info.name) == "software";
    }
    // The window's last picture at a pixel.
    eng::Color windowPixel(int px, int py) const {
        auto* r = dynamic_cast<const eng::SdlRenderer*>(h->host()->renderer());
        Uint8 rgba[4] = {0, 0, 0, 0};
        const SDL_Rect one{px, py, 1, 1};
        if (!r || SDL_RenderReadPixels(r->sdl(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return {0, 0, 0, 0};
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    std::optional<GameHarness> h;
};

TEST_F(WindowRoad, AClickLandsOnTheStagePointTheStretchedPictureShowsThere) {
    ASSERT_TRUE(road::toMenu(*h));
    std::vector<eng::Point> began;
    h->stage().addEventListener(eng::EventType::Touch, [&](eng::Event& e) {
        auto* t = dynamic_cast<eng::TouchEvent*>(&e);
        if (!t) return;
        for (const eng::Touch& touch : t->touches())
            if (touch.phase == eng::TouchPhase::Began) began.push_back({touch.globalX, touch.globalY});
    });

    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1200, 720}, {1000, 400}, {500, 700}, {800, 480}, {333, 777}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        h->resizeWindow(s.w, s.h);
        h->step(2);
        ASSERT_EQ(h->windowWidth(), s.w);
        ASSERT_EQ(h->windowHeight(), s.h);
        EXPECT_EQ(h->host()->windowWidth(), s.w);
        EXPECT_EQ(h->host()->windowHeight(), s.h);
        EXPECT_EQ(h->stage().windowWidth(), s.w);
        EXPECT_EQ(h->stage().windowHeight(), s.h);
        const eng::OutputSize out = h->host()->renderer()->outputSize();
        EXPECT_EQ(out.width, s.w);
        EXPECT_EQ(out.height, s.h);

        // window pixels to stage points: the corners, the middle, a point off the diagonal
        const int px[][2] = {{0, 0}, {s.w - 1, s.h - 1}, {s.w / 2, s.h / 2}, {s.w / 5, (4 * s.h) / 5}};
        for (const auto& p : px) {
            began.clear();
            clickPixel(p[0], p[1]);
            ASSERT_EQ(began.size(), 1u) << "pixel " << p[0] << "," << p[1];
            EXPECT_NEAR(began[0].x, p[0] * 800.0 / s.w, 1e-9);
            EXPECT_NEAR(began[0].y, p[1] * 480.0 / s.h, 1e-9);
        }

        // the window shows the whole stage stretched over it: its pixels match the stage's
        // picture at the same place
        if (!pictureReadable()) continue;
        h->step();
        ASSERT_TRUE(h->render());
        int far = 0, samples = 0;
        for (int y = 8; y < 480; y += 32)
            for (int x = 8; x < 800; x += 32) {
                const eng::Color a = h->pixel(x, y);
                const eng::Color b = windowPixel(static_cast<int>(x * s.w / 800.0), static_cast<int>(y * s.h / 480.0));
                const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                far += d > 90;
                ++samples;
            }
        EXPECT_LT(far, samples / 10) << far << " of " << samples << " samples differ";
    }

    // the settings button, clicked at the window pixel over it, opens the settings
    auto& menu = *h->game().screenmainMenu;
    const eng::Rect r = menu.settingsBtn->boundsInStage();
    const int w = h->windowWidth(), ht = h->windowHeight();
    clickPixel(static_cast<int>((r.x + r.width / 2) * w / 800), static_cast<int>((r.y + r.height / 2) * ht / 480));
    h->seconds(1.2);
    EXPECT_TRUE(road::shown(menu.settingsMenu.get()));
}

TEST_F(WindowRoad, TheRoadToLevelTwoWithTheMouseAndTheArrowKeys) {
    ASSERT_TRUE(road::toMenu(*h));
    h->resizeWindow(1000, 400);
    h->step(2);
    ASSERT_TRUE(road::openLevel(*h, 1));
    {
        // level 1 steered by the mouse held on a side, level 2 by the arrow keys
        Autopilot pilot(*h, AutopilotOptions{.seed = 1, .steering = Steering::Touch});
        ASSERT_TRUE(road::playToWin(*h, pilot)) << "level 1 not won";
    }
    EXPECT_TRUE(h->sent("removeleftsidetut") && h->sent("removerightsidetut"));
    h->resizeWindow(700, 560);
    ASSERT_TRUE(road::waitForTally(*h));
    const int stars = h->game().screenInGame->wonStars;
    EXPECT_EQ(road::starsShown(), stars);
    EXPECT_EQ(Savegame().levelstarsnum(1), stars);

    ASSERT_TRUE(road::nextLevel(*h, 1));
    {
        Autopilot pilot(*h, AutopilotOptions{.seed = 2, .steering = Steering::Keys});
        ASSERT_TRUE(road::playToWin(*h, pilot)) << "level 2 not won";
    }
    ASSERT_TRUE(road::waitForTally(*h));
    EXPECT_GE(Savegame().levelstarsnum(2), 1);
    EXPECT_GT(Savegame().levelscore(2), 0);
}

}  // namespace
}  // namespace orv::test
