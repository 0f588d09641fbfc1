/*
 * Shows the logo and glides it between fixed places. The router calls animation1 to animation4,
 * each of which hands an index into kPlaces to moveTo(), and that starts a tween for each value
 * the place names. The image is built once, on joining the stage or on the first move, whichever
 * comes first.
 */
#include "game/screens/shell/emptyLogo.h"

#include <vector>

#include "engine/display/Stage.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Router.h"

namespace orv {

// The order matters, since animation1 uses index 0 and animation4 index 3. The third place hides
// the logo fully: -237.15 + 229.85 puts its bottom edge at -7.3.
const std::array<emptyLogo::Place, 4> emptyLogo::kPlaces = {{
    {274.75, -6.05, 253, 229.85},                      // over the main menu, top centre
    {15.8, 0, 87.5, 79.5},                             // small, top-left corner
    {256.35, -237.15, 253, 229.85},                    // above the stage
    {std::nullopt, -400, std::nullopt, std::nullopt},  // above the stage, keeping its size
}};

emptyLogo::emptyLogo() {
    setName("emptyLogo");
    auto& r = router();
    r.registerMethod("emptyLogo", "initialize", [this] { initialize(); });
    r.registerMethod("emptyLogo", "disposeTemporarily", [this] { disposeTemporarily(); });
    r.registerMethod("emptyLogo", "animation1", [this] { animation1(); });
    r.registerMethod("emptyLogo", "animation2", [this] { animation2(); });
    r.registerMethod("emptyLogo", "animation3", [this] { animation3(); });
    r.registerMethod("emptyLogo", "animation4", [this] { animation4(); });
}

emptyLogo::~emptyLogo() = default;

void emptyLogo::onAddedToStage() { drawScreen(); }

void emptyLogo::drawScreen() {
    if (gamelogo_) return;
    gamelogo_ = std::make_unique<eng::Image>(Assets::atlasTexture("ovlogo"));
    // Centred at the texture's own size; the first move then replaces these values.
    gamelogo_->setPosition((eng::kStageWidth - gamelogo_->width()) / 2, (eng::kStageHeight - gamelogo_->height()) / 2);
    gamelogo_->setTouchable(false);
    addChild(gamelogo_.get());
}

void emptyLogo::initialize() { setVisible(true); }

void emptyLogo::disposeTemporarily() { setVisible(false); }

// The index isn't checked, so it must be 0 to 3. Calling animation4 during animation2 redirects
// only y to -400, while x and the size carry on to 15.8 and 87.5 by 79.5.
void emptyLogo::moveTo(int place) {
    drawScreen();
    const Place& p = kPlaces[static_cast<std::size_t>(place)];
    // One tween per property, so a later place takes over only the properties it names.
    const std::pair<eng::Prop, std::optional<double>> props[] = {
        {eng::Prop::X, p.x}, {eng::Prop::Y, p.y}, {eng::Prop::Width, p.width}, {eng::Prop::Height, p.height}};
    for (const auto& [prop, value] : props)
        if (value) eng::tweenTo(gamelogo_.get(), kMoveSeconds, {{prop, *value}}, {.ease = eng::ease::elasticOut});
}

}  // namespace orv
