/*
 * Builds the stacked backdrop images once, then slides world backdrops in and out by moving their
 * x. Calls arrive by name through the router, and the public methods that touch the images call
 * drawScreen() first, so they also work before the layer has joined the stage. sky() and planets()
 * turn a world number into its pair of images, which lets the slides run as loops over 1 to 5. The
 * end of a slide is reported with a navigation id, "bgoff" after a world comes in and "bgon" after
 * the worlds leave. The shake and the fade act on the whole sprite, so they don't disturb the
 * images' own positions.
 */
#include "game/screens/shell/backgrounds.h"

#include "engine/display/Stage.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"

namespace orv {

namespace {
// Stretches the picture to the stage size whatever its texture measures. A parked image starts at
// x = kParkX, where animationin() picks it up; an unparked one covers the stage from the start.
std::unique_ptr<eng::Image> fullStage(const char* picture, bool parked) {
    auto img = std::make_unique<eng::Image>(Assets::getTexture(picture));
    img->setWidth(eng::kStageWidth);
    img->setHeight(eng::kStageHeight);
    img->setPosition(parked ? backgrounds::kParkX : 0, 0);
    return img;
}
}  // namespace

backgrounds::backgrounds() {
    setName("backgrounds");
    // The lambdas hold a bare this, so the layer has to outlive any call the router makes by these
    // names.
    auto& r = router();
    r.registerMethod("backgrounds", "initializefade", [this] { initializefade(); });
    r.registerMethod("backgrounds", "initialize", [this] { initialize(); });
    r.registerMethod("backgrounds", "disposeTemporarily", [this] { disposeTemporarily(); });
    r.registerMethod("backgrounds", "animationin1", [this] { animationin1(); });
    r.registerMethod("backgrounds", "animationin2", [this] { animationin2(); });
    r.registerMethod("backgrounds", "animationin3", [this] { animationin3(); });
    r.registerMethod("backgrounds", "animationin4", [this] { animationin4(); });
    r.registerMethod("backgrounds", "animationin5", [this] { animationin5(); });
    r.registerMethod("backgrounds", "animationout", [this] { animationout(); });
    r.registerMethod("backgrounds", "Shake", [this] { Shake(); });
    r.registerMethod("backgrounds", "blockanimationadd", [this] { blockanimationadd(); });
    r.registerMethod("backgrounds", "blockanimationremove", [this] { blockanimationremove(); });
}

backgrounds::~backgrounds() = default;

void backgrounds::onAddedToStage() { drawScreen(); }

void backgrounds::drawScreen() {
    // bg_ doubles as the "already built" mark. Without this return a second call would replace the
    // images and start another star system.
    if (bg_) return;
    // Children are drawn in the order they are added, so this order is the depth. The menu
    // background lies at the bottom and is never parked.
    bg_ = fullStage("mainmenubackground", false);
    addChild(bg_.get());
    bg1_ = fullStage("firstbackground", true);
    addChild(bg1_.get());
    bg2_ = fullStage("greenskybackground", true);
    addChild(bg2_.get());
    bg3_ = fullStage("orangeskybackground", true);
    addChild(bg3_.get());
    bg4_ = fullStage("PurplePlanet1", true);
    addChild(bg4_.get());
    bg5_ = fullStage("world5", true);
    addChild(bg5_.get());
    // World 5's planets go in before the stars and so lie behind them, while the planets of worlds
    // 1 to 4 are added after the stars and pass in front.
    bg5planets_ = fullStage("world5planets", true);
    addChild(bg5planets_.get());
    stars_ = AssetsParticles::makeSystem("starsXML");
    stars_->setPosition(eng::kStageWidth / 2, eng::kStageHeight / 2);
    // Keeps the star field from taking touches.
    stars_->setTouchable(false);
    addChild(stars_.get());
    stars_->start();
    greenbackgroundplanet_ = fullStage("greenplanet", true);
    addChild(greenbackgroundplanet_.get());
    orangebackgroundplanets_ = fullStage("orangebackgroundplanets", true);
    addChild(orangebackgroundplanets_.get());
    bg1planets_ = fullStage("firstbackgroundplanets", true);
    addChild(bg1planets_.get());
    bg4planets_ = fullStage("PurplePlanet2", true);
    addChild(bg4planets_.get());
}

// Gives null for a number outside 1 to 5, and also for a valid one before drawScreen() has run.
// The loops below use the result unchecked, so they must stay within 1 to 5 and follow
// drawScreen().
eng::Image* backgrounds::sky(int world) const {
    switch (world) {
        case 1: return bg1_.get();
        case 2: return bg2_.get();
        case 3: return bg3_.get();
        case 4: return bg4_.get();
        case 5: return bg5_.get();
        default: return nullptr;
    }
}

eng::Image* backgrounds::planets(int world) const {
    switch (world) {
        case 1: return bg1planets_.get();
        case 2: return greenbackgroundplanet_.get();
        case 3: return orangebackgroundplanets_.get();
        case 4: return bg4planets_.get();
        case 5: return bg5planets_.get();
        default: return nullptr;
    }
}

void backgrounds::initializefade() {
    drawScreen();
    setVisible(true);
    setAlpha(0);
    eng::tweenTo(this, kFadeSeconds, {{eng::Prop::Alpha, 1}});
}

void backgrounds::initialize() { setVisible(true); }

void backgrounds::disposeTemporarily() { setVisible(false); }

// Swaps visibility at once, then slides. With world 3, pair 3 is shown and heads for x = 0, while
// pairs 1, 2, 4 and 5 vanish immediately and travel to kParkX unseen, ready to enter from there
// later.
void backgrounds::animationin(int world) {
    drawScreen();
    for (int w = 1; w <= 5; ++w) {
        sky(w)->setVisible(w == world);
        planets(w)->setVisible(w == world);
    }
    for (int w = 1; w <= 5; ++w) {
        const double x = w == world ? 0 : kParkX;
        eng::TweenVars skyVars;
        // Only the arriving sky carries the callback, so one call sends "bgoff" once, not once for
        // each of the ten tweens.
        if (w == world) skyVars.onComplete = [this] { backgroundvisibleon(); };
        eng::tweenTo(sky(w), kInSeconds, {{eng::Prop::X, x}, {eng::Prop::Y, 0}}, skyVars);
        eng::tweenTo(planets(w), kInSeconds, {{eng::Prop::X, x}, {eng::Prop::Y, 0}});
    }
}

void backgrounds::backgroundvisibleon() { navigate(this, "bgoff"); }

void backgrounds::animationout() {
    drawScreen();
    for (int w = 1; w <= 5; ++w) {
        eng::TweenVars skyVars;
        // The ten tweens share one duration, so the end of world 1's sky stands for the end of
        // them all, whichever world was showing.
        if (w == 1) skyVars.onComplete = [this] { backgroundvisibleoff(); };
        eng::tweenTo(sky(w), kOutSeconds, {{eng::Prop::X, kParkX}, {eng::Prop::Y, 0}}, skyVars);
        eng::tweenTo(planets(w), kOutSeconds, {{eng::Prop::X, kParkX}, {eng::Prop::Y, 0}});
    }
}

// Runs after the slide out, since hiding the images earlier would cut the movement short. "bgon"
// goes out before they are hidden.
void backgrounds::backgroundvisibleoff() {
    navigate(this, "bgon");
    for (int w = 1; w <= 5; ++w) {
        sky(w)->setVisible(false);
        planets(w)->setVisible(false);
    }
}

// The tween itself travels only half a unit in y; the jolt comes from the rough ease, whose
// strength with clamp off throws the value far past that range. The ease is static, so it is built
// on the first shake and reused.
void backgrounds::Shake() {
    static const eng::Ease shake = eng::ease::rough({.strength = 100,
                                                     .points = 100,
                                                     .clamp = false,
                                                     .templateEase = eng::ease::quartInOut,
                                                     .taper = eng::Taper::Out,
                                                     .randomize = false});
    eng::tweenTo(this, kShakeSeconds, {{eng::Prop::Y, 0.5}}, {.ease = shake, .onComplete = [this] { endShake(); }});
}

// Shake() leaves the layer at y = 0.5. This zero-length tween puts it back to 0, which also gives
// the next shake a distance to scale again.
void backgrounds::endShake() { eng::tweenTo(this, 0, {{eng::Prop::X, 0}, {eng::Prop::Y, 0}}); }

}  // namespace orv
