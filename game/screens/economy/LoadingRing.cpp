/*
 * Builds the hidden stars and star bursts of the result panel and the ring picture, switches the
 * ring on and off, and carries the loading screen over into play. ringOn sets loadingnum to 0 and
 * ringOff sets it to 1, a flag that disposeTemporarily also reads. StartGame runs as a frame
 * handler until the saver's gload is 1, takes itself off the loop and leads to loaded, which
 * announces the end of loading and schedules the date and heart check.
 */
#include "engine/display/Image.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/AssetsParticles.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"
#include "game/screens/shell/gameLogo.h"

// The loading ring over a pending video or purchase, the big stars of the level-complete panel
// with their bursts, and the end of the loading screen.

namespace orv {

using namespace currency;

void currencyscreens::buildBigStars() {
    auto burst = [&](std::unique_ptr<eng::ParticleSystem>& ps, const char* config) {
        // A missing configuration leaves the pointer null and adds no child, so code that starts a
        // burst has to allow for null.
        ps = AssetsParticles::makeSystem(config);
        if (!ps) {
            eng::log::warn("currencyscreens: particle configuration {} missing", config);
            return;
        }
        ps->setX(kBurstParkedX);
        ps->setTouchable(false);
        addChild(ps.get());
    };
    burst(stars.leftstarexplosion, "leftstarexplosionXML");
    burst(stars.middlestarexplosion, "middlestarexplosionXML");
    burst(stars.rightstarexplosion, "rightstarexplosionXML");
    auto bigStar = [&](std::unique_ptr<eng::Image>& star, const BigStar& place) {
        star = build::picture(
            {.name = "star1", .at = place.at, .size = {place.size, place.size}, .alpha = 0, .visible = false});
        addChild(star.get());
    };
    bigStar(stars.leftstar, kLeftStar);
    bigStar(stars.middlestar, kMiddleStar);
    bigStar(stars.rightstar, kRightStar);
}

void currencyscreens::buildRing() {
    Loading = build::picture(
        {.name = "ring", .at = kRingParked, .size = kRingSize, .visible = false, .touchable = false, .centred = true});
    addChild(Loading.get());
}

void currencyscreens::ringOn() {
    // Set before the null test, so the flag follows the request even when no ring has been built.
    loadingnum = 0;
    if (!Loading) return;
    Loading->setPosition(kRingOn.x, kRingOn.y);
    Loading->setVisible(true);
    eng::tweenTo(Loading.get(), 40, {{eng::Prop::Rotation, 150}});
}

void currencyscreens::ringOff() {
    loadingnum = 1;
    if (!Loading) return;
    Loading->setVisible(false);
    Loading->setPosition(kRingParked.x, kRingParked.y);
    // Turning back to 0 lets the next ringOn sweep the full 150; from a leftover 60 it would cover
    // only 90.
    eng::tweenTo(Loading.get(), 0.01, {{eng::Prop::Rotation, 0}});
}

void currencyscreens::loadingvideo() { ringOn(); }

void currencyscreens::loadingdone() { ringOff(); }

void currencyscreens::requestvideo() { send("requestvideo"); }

void currencyscreens::activatelevel() { send("activatelevel"); }

// ------------------------------------------------------------------ end of loading

void currencyscreens::StartGame() {
    if (saver_.gload != 1) return;
    eng::Loop::current().removeFrameHandler(this, &currencyscreens::StartGame);
    eng::Image* bar = gameLogo::state.loadingbar.get();
    if (bar && bar->width() > 240) {
        // The delay of 1 and the tween of 1 reach loaded after 2, the same wait as the branch
        // without the bar.
        eng::tweenTo(bar, 1, {{eng::Prop::Width, 250}}, {.delay = 1, .onComplete = [this] { loaded(); }});
    } else {
        eng::log::info("loading: no loading bar; the loading ends without it");
        eng::delayedCall(
            2, [this] { loaded(); }, this);
    }
    saver_.gload = 2;
    if (hearttime) hearttime->setText("Full");
    if (hearttext) hearttext->setText("5");
    if (hearttext1) hearttext1->setText("5");
}

void currencyscreens::loaded() {
    send("loaded");
    saver_.gameloaded = 1;
    eng::delayedCall(
        0.5, [this] { checkdateandheart(); }, this);
}

}  // namespace orv
