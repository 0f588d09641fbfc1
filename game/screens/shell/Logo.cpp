/*
 * Builds the two images when the sprite reaches the stage; the routed initialize and
 * disposeTemporarily then change only visibility and alpha, so the same images serve a repeated
 * showing.
 */
#include "game/screens/shell/Logo.h"

#include "engine/display/Stage.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"

namespace orv {

Logo::Logo() {
    setName("Logo");
    router().registerMethod("Logo", "initialize", [this] { initialize(); });
    router().registerMethod("Logo", "disposeTemporarily", [this] { disposeTemporarily(); });
}

Logo::~Logo() = default;

void Logo::onAddedToStage() { drawScreen(); }

void Logo::drawScreen() {
    // Being added to the stage again keeps the images already built.
    if (logo_) return;
    const double w = eng::kStageWidth, h = eng::kStageHeight;
    logo_ = std::make_unique<eng::Image>(Assets::atlasTexture("quelmarsh"));
    logo_->setPosition((w - logo_->width()) / 2, (h - logo_->height()) / 2);
    addChild(logo_.get());
    legal_ = std::make_unique<eng::Image>(Assets::atlasTexture("legal"));
    legal_->setPosition((w - legal_->width()) / 2, h - 4 - legal_->height());
    addChild(legal_.get());
}

void Logo::initialize() {
    setVisible(true);
    // The fade leaves alpha at 0, so without this a repeated showing would stay invisible.
    setAlpha(1);
    eng::tweenTo(this, kFade, {{eng::Prop::Alpha, 0}}, {.delay = kWait, .onComplete = [this] { faded(); }});
}

void Logo::faded() {
    // Nothing resets sent_, so a second fade ends here without navigating again.
    if (sent_) return;
    sent_ = true;
    navigate(this, "MainMenu");
}

void Logo::disposeTemporarily() { setVisible(false); }

}  // namespace orv
