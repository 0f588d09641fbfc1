/*
 * Runs the loading screen, where the bar's width drives the loading. initialize() fades the screen
 * in and, after a wait, growBar() widens the bar step by step. Meanwhile loading() runs each
 * frame, turns the width into a percentage and sends the ids of the stages whose threshold it has
 * passed. loaded(), called through the router, stops this and opens the menu, and emptied() later
 * takes the bar and texts off.
 */
#include "game/screens/shell/gameLogo.h"

#include <cmath>

#include "engine/display/Stage.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"

namespace orv {

gameLogo::gameLogo(std::function<void()> onLoaded) : onLoaded_(std::move(onLoaded)) {
    setName("gameLogo");
    router().registerMethod("gameLogo", "initialize", [this] { initialize(); });
    router().registerMethod("gameLogo", "loaded", [this] { loaded(); });
    router().registerMethod("gameLogo", "disposeTemporarily", [this] { disposeTemporarily(); });
}

// The frame handler and the delayed calls hold this, so they must go before the object does. The
// loop may already be gone at shutdown, hence the check. The bar lives in the shared state and is
// released by hand.
gameLogo::~gameLogo() {
    if (eng::Loop::exists()) eng::Loop::current().removeFrameHandlersOf(this);
    eng::killDelayedCallsOf(this);
    state.loadingbar.reset();
}

void gameLogo::onAddedToStage() { drawScreen(); }

void gameLogo::drawScreen() {
    if (gamelogo_) return;
    const double w = eng::kStageWidth, h = eng::kStageHeight;
    gamelogo_ = std::make_unique<eng::Image>(Assets::atlasTexture("ovlogo"));
    gamelogo_->setPosition((w - gamelogo_->width()) / 2, (h - gamelogo_->height()) / 2);
    addChild(gamelogo_.get());

    loadingbarback_ = std::make_unique<eng::Image>(Assets::atlasTexture("time-bonus"));
    loadingbarback_->setPosition(269.9, kBarTop);
    loadingbarback_->setWidth(254.15);
    loadingbarback_->setHeight(29);
    addChild(loadingbarback_.get());

    state.loadingbar = std::make_unique<eng::Image>(Assets::atlasTexture("loading-1"));
    state.loadingbar->setPosition(272.2, 430);
    state.loadingbar->setHeight(22.4);
    // Starts empty; 250 is the width that counts as 100%.
    state.loadingbar->setWidth(0);
    addChild(state.loadingbar.get());

    loadingbarshine_ = std::make_unique<eng::Image>(Assets::atlasTexture("loading"));
    loadingbarshine_->setPosition(272.2, 430);
    loadingbarshine_->setWidth(250);
    loadingbarshine_->setHeight(11.6);
    addChild(loadingbarshine_.get());

    Assets::getFont();
    loadingtext_ =
        std::make_unique<eng::TextField>(kLoadingTextW, kLoadingTextH, "Loading", Assets::kFontName, 15, 0xFFFFFF);
    loadingtext_->setPosition(kLoadingTextX, kLoadingTextY);
    addChild(loadingtext_.get());

    Assets::getFont();
    // Wider than the bar's middle so "100%" keeps its size in our font; centred where it was.
    loadedpercentage_ = std::make_unique<eng::TextField>(44, 16.3, "0%", Assets::kFontName, 10, 0xFFFFFF);
    // Widening the field from 26.2 to 44 adds 17.8, so it shifts left by half of that, 8.9, to
    // 375.95, and its centre stays at 397.95.
    loadedpercentage_->setPosition(384.85 - (44 - 26.2) / 2, 433.85);
    addChild(loadedpercentage_.get());
}

// The registered frame handler is itself the loading flag, so there is no separate boolean to keep
// in step.
bool gameLogo::isLoading() const {
    return eng::Loop::exists() && eng::Loop::current().hasFrameHandler(const_cast<gameLogo*>(this), &gameLogo::loading);
}

void gameLogo::initialize() {
    drawScreen();
    setVisible(true);
    setAlpha(0);
    eng::Loop::current().addFrameHandler(this, &gameLogo::loading);
    eng::tweenTo(this, kFadeIn, {{eng::Prop::Alpha, 1}}, {.onComplete = [this] {
                     // Passing this as the owner lets the destructor cancel the call if the screen
                     // goes away during the wait.
                     eng::delayedCall(
                         kWaitBeforeBar, [this] { growBar(0); }, this);
                 }});
}

// Each step starts the next from its onComplete, so the steps never overlap. The chain ends when
// step reaches the size of kSteps, and only the last step waits kLastPause first.
void gameLogo::growBar(std::size_t step) {
    if (step >= kSteps.size() || !state.loadingbar) return;
    const bool last = step + 1 == kSteps.size();
    eng::tweenTo(state.loadingbar.get(), kStepSeconds, {{eng::Prop::Width, kSteps[step]}},
                 {.delay = last ? kLastPause : 0.0, .onComplete = [this, step] { growBar(step + 1); }});
}

void gameLogo::loading() {
    if (!state.loadingbar) return;
    const double width = state.loadingbar->width();
    // Rounds to the nearest whole percent: a width of 124 gives 49.6 + 0.5, floored to 50.
    loadingperc = std::floor(width / 2.5 + 0.5);
    if (loadedpercentage_) loadedpercentage_->setText(std::to_string(static_cast<int>(loadingperc)) + "%");
    for (const Stage& s : kStages) {
        // A stage may end loading (or the run) while the ids go out.
        if (!isLoading()) return;
        // An id is sent again on every frame while the width stays past its threshold, so
        // receivers have to cope with repeats.
        if (width > s.threshold) navigate(this, s.id);
    }
}

void gameLogo::loaded() {
    // Removed first, so that isLoading() turns false, a stage loop still running in loading()
    // stops, and no later frame overwrites the "100%" set below.
    eng::Loop::current().removeFrameHandler(this, &gameLogo::loading);
    eng::delayedCall(
        kEmptyAfter, [this] { emptied(); }, this);
    if (gamelogo_) removeChild(gamelogo_.get());
    // The callback runs before "MainMenu2" goes out, so whatever it prepares is in place for that
    // id's receivers.
    if (onLoaded_) onLoaded_();
    navigate(this, "MainMenu2");
    navigate(this, "loadedgame");
    loadingperc = 100;
    if (loadedpercentage_) loadedpercentage_->setText("100%");
}

// Only detaches the parts from the screen; the smart pointers still own them until the destructor.
void gameLogo::emptied() {
    navigate(this, "loadedgame1");
    if (state.loadingbar) {
        state.loadingbar->setWidth(0);
        removeChild(state.loadingbar.get());
    }
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(loadingbarback_.get()),
                                  static_cast<eng::DisplayObject*>(loadingbarshine_.get()),
                                  static_cast<eng::DisplayObject*>(loadingtext_.get()),
                                  static_cast<eng::DisplayObject*>(loadedpercentage_.get())})
        if (o) removeChild(o);
}

void gameLogo::disposeTemporarily() { setVisible(false); }

}  // namespace orv
