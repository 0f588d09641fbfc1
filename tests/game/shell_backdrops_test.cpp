// The backdrop layer and the menu logo: world backdrops in and out, the shake, the logo's places.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "game/GameContext.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/shell/backgrounds.h"
#include "game/screens/shell/emptyLogo.h"

namespace orv {
namespace {

// The tests run the backdrop layer and the menu logo on a real stage, one frame at a time, and
// check where the pictures stand and which navigation ids are sent. Calls on the layers only start
// an animation; step() moves the loop on, and 30 frames make one second. The ids travel as events
// to the root sprite, whose listener collects them in a list the tests count. Waits usually run a
// frame past the nominal time, so that a move has ended before its exact end values are compared.
constexpr int F = 30;

// The layers on a stage under a root that records the ids they send.
class ShellBackdrops : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Audio::install(eng::Audio::makeSilent());
        resetRouter();
        // Added before the layers exist, so ids sent while they are being added are recorded too.
        // Events of another type, or without parameters, are passed over.
        root.addEventListener(NavigationEvent::CHANGE_SCREEN, [this](eng::Event& e) {
            if (auto* n = dynamic_cast<NavigationEvent*>(&e); n && n->params) sent.push_back(n->params->id);
        });
        stage.addChild(&root);
        bg = std::make_unique<backgrounds>();
        root.addChild(bg.get());
        logo = std::make_unique<emptyLogo>();
        root.addChild(logo.get());
    }
    // The layers go first, so they are gone from the root by the time the router is reset.
    void TearDown() override {
        logo.reset();
        bg.reset();
        resetRouter();
    }
    void step(int frames) { loop.run(frames); }
    int count(const std::string& id) const {
        int n = 0;
        for (const auto& s : sent) n += s == id;
        return n;
    }
    // World n shows: its two layers at (0, 0) and visible, every other world parked and hidden.
    void expectShowing(int world) {
        for (int w = 1; w <= 5; ++w) {
            for (eng::Image* layer : {bg->sky(w), bg->planets(w)}) {
                if (w == world) {
                    EXPECT_TRUE(layer->visible()) << w;
                    EXPECT_DOUBLE_EQ(layer->x(), 0) << w;
                } else {
                    EXPECT_FALSE(layer->visible()) << w;
                    EXPECT_DOUBLE_EQ(layer->x(), backgrounds::kParkX) << w;
                }
                EXPECT_DOUBLE_EQ(layer->y(), 0);
            }
        }
    }

    // Members are destroyed from the last to the first, so the layers go before the root they hang
    // on, the root before the stage, and the loop after them.
    eng::Loop loop;
    eng::Stage stage;
    eng::Sprite root;
    std::unique_ptr<backgrounds> bg;
    std::unique_ptr<emptyLogo> logo;
    std::vector<std::string> sent;
};

TEST_F(ShellBackdrops, TheLayersStandInTheirOrderFullStageAndParked) {
    // One menu picture, five skies, five planet layers and the star field. Asserted so that the
    // indexes below exist.
    ASSERT_EQ(bg->numChildren(), 12);
    // A later child is drawn over an earlier one. The planets of world 5 therefore lie under the
    // star field, and those of the other four worlds above it.
    const eng::DisplayObject* order[] = {bg->menuBackground(), bg->sky(1),     bg->sky(2),     bg->sky(3),
                                         bg->sky(4),           bg->sky(5),     bg->planets(5), bg->starField(),
                                         bg->planets(2),       bg->planets(3), bg->planets(1), bg->planets(4)};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bg->getChildAt(i), order[i]) << i;
    EXPECT_DOUBLE_EQ(bg->menuBackground()->x(), 0);
    for (int w = 1; w <= 5; ++w) {
        EXPECT_DOUBLE_EQ(bg->sky(w)->x(), backgrounds::kParkX);
        EXPECT_NEAR(bg->sky(w)->width(), 800, 1e-9);
        EXPECT_NEAR(bg->planets(w)->height(), 480, 1e-9);
    }
    EXPECT_TRUE(bg->starField()->running());
    EXPECT_FALSE(bg->starField()->touchable());
    // Half of 800 x 480: the star field is placed by the middle of the stage, not by its corner.
    EXPECT_DOUBLE_EQ(bg->starField()->x(), 400);
    EXPECT_DOUBLE_EQ(bg->starField()->y(), 240);
}

TEST_F(ShellBackdrops, AWorldComesInAndSaysSoAndTheSameWorldAgainStays) {
    bg->animationin2();
    // Four frames, just over a tenth of a second, are enough for the world to be in place and
    // "bgoff" to be sent.
    step(F / 10 + 1);
    expectShowing(2);
    EXPECT_EQ(count("bgoff"), 1);
    bg->animationin2();
    step(F / 10 + 1);
    expectShowing(2);
    // Asking for the world already showing moves nothing, but the message is sent again, so a
    // caller waiting for it is answered.
    EXPECT_EQ(count("bgoff"), 2);
}

TEST_F(ShellBackdrops, BgoutSlidesTheWorldOutThenSaysBgonAndHidesEveryWorld) {
    bg->animationin4();
    step(5);
    bg->animationout();
    // Half a second into the slide: the sky is between its place and the parking place, and "bgon"
    // has to wait for the end.
    step(F / 2);
    EXPECT_GT(bg->sky(4)->x(), 0);
    EXPECT_LT(bg->sky(4)->x(), backgrounds::kParkX);
    EXPECT_EQ(count("bgon"), 0);
    step(F / 2 + 1);
    EXPECT_EQ(count("bgon"), 1);
    for (int w = 1; w <= 5; ++w) {
        EXPECT_FALSE(bg->sky(w)->visible());
        EXPECT_FALSE(bg->planets(w)->visible());
        EXPECT_DOUBLE_EQ(bg->sky(w)->x(), backgrounds::kParkX);
    }
}

TEST_F(ShellBackdrops, AWorldChosenDuringBgoutStaysAndNoBgonFollows) {
    bg->animationin1();
    step(5);
    bg->animationout();
    step(F / 2);
    bg->animationin2();
    // Two seconds, well past the moment when the interrupted slide would have sent "bgon", so a
    // zero count means it was cancelled and not just late.
    step(2 * F);
    expectShowing(2);
    EXPECT_EQ(count("bgon"), 0);
}

TEST_F(ShellBackdrops, BgoutRightAfterAWorldDropsItsBgoff) {
    // Drops ids recorded while the fixture was set up, so the counts belong to this test.
    sent.clear();
    bg->animationin3();
    step(1);  // 0.033 s in
    bg->animationout();
    // Long enough for both messages to have come, which shows that the pending "bgoff" was dropped
    // and not delayed.
    step(2 * F);
    EXPECT_EQ(count("bgoff"), 0);
    EXPECT_EQ(count("bgon"), 1);
    EXPECT_DOUBLE_EQ(bg->sky(3)->x(), backgrounds::kParkX);
}

TEST_F(ShellBackdrops, ASecondShakeTakesOverAndTheLayerRestsHalfASecondAfterIt) {
    bg->Shake();
    step(3);
    // The largest offset over three frames is kept, because a single frame of a shake may happen
    // to lie near zero.
    double moved = 0;
    for (int i = 0; i < 3; ++i) {
        step(1);
        moved = std::max(moved, std::abs(bg->y()));
    }
    EXPECT_GT(moved, 0.5);  // a jolt, not a glide to 0.5
    bg->Shake();            // 0.2 s after the first
    // Twelve frames after the second shake and 18 after the first, so 0.6 s: the first one's half
    // second is over, and movement now can only be the second's.
    step(F / 2 - 3);        // just before the second one's end: still moving
    EXPECT_NE(bg->y(), 0);
    // Brings the second shake to 17 frames, just past its half second, when the layer must rest at
    // exactly zero.
    step(5);
    EXPECT_DOUBLE_EQ(bg->x(), 0);
    EXPECT_DOUBLE_EQ(bg->y(), 0);
}

TEST_F(ShellBackdrops, TheFadeShowsTheLayerFromNothingInOneSecond) {
    bg->disposeTemporarily();
    EXPECT_FALSE(bg->visible());
    bg->initializefade();
    EXPECT_TRUE(bg->visible());
    EXPECT_DOUBLE_EQ(bg->alpha(), 0);
    step(F + 1);
    EXPECT_DOUBLE_EQ(bg->alpha(), 1);
}

TEST_F(ShellBackdrops, TheMenuLogoMovesAmongItsPlaces) {
    const eng::Image& img = *logo->gamelogo();
    EXPECT_FALSE(img.touchable());
    EXPECT_NEAR(img.x() + img.width() / 2, 400, 1e-6);
    EXPECT_NEAR(img.y() + img.height() / 2, 240, 1e-6);

    logo->animation2();
    // 91 frames, just over the three seconds a move may take.
    step(3 * F + 1);
    EXPECT_NEAR(img.x(), 15.8, 1e-6);
    EXPECT_NEAR(img.y(), 0, 1e-6);
    EXPECT_NEAR(img.width(), 87.5, 1e-6);
    EXPECT_NEAR(img.height(), 79.5, 1e-6);
    // Up and away at the small size.
    logo->animation4();
    step(3 * F + 1);
    EXPECT_NEAR(img.y(), -400, 1e-6);
    EXPECT_NEAR(img.x(), 15.8, 1e-6);
    EXPECT_NEAR(img.width(), 87.5, 1e-6);
    // Back over the menu at full size.
    logo->animation1();
    step(3 * F + 1);
    EXPECT_NEAR(img.x(), 274.75, 1e-6);
    EXPECT_NEAR(img.y(), -6.05, 1e-6);
    EXPECT_NEAR(img.width(), 253, 1e-6);
    EXPECT_NEAR(img.height(), 229.85, 1e-6);
    logo->animation3();
    step(3 * F + 1);
    EXPECT_NEAR(img.x(), 256.35, 1e-6);
    EXPECT_NEAR(img.y(), -237.15, 1e-6);
}

TEST_F(ShellBackdrops, ALaterPlaceTakesOverOnlyWhatItNames) {
    const eng::Image& img = *logo->gamelogo();
    logo->animation2();  // x, y, width, height to the corner
    step(F);
    // Called one second in, while the first move is still within its three seconds.
    logo->animation4();  // only y
    step(3 * F + 1);
    // x and size went on to the corner place; y went to -400.
    EXPECT_NEAR(img.x(), 15.8, 1e-6);
    EXPECT_NEAR(img.width(), 87.5, 1e-6);
    EXPECT_NEAR(img.y(), -400, 1e-6);
}

}  // namespace
}  // namespace orv
