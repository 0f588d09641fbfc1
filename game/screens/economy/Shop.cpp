/*
 * Builds the shop's panel, buttons and diamonds hidden and parked, slides them in and out, and
 * credits diamonds earned through the offer wall. purchasescreen makes the parts visible and calls
 * shopslidein; when the last diamond lands, diamondAni registers the per-frame bobbing. shoppush
 * reverses this and hides the parts once the panel is parked. The bobbing_ flag links the two
 * directions, so the frame handler is not added twice. Offer wall answers arrive by callback; a
 * positive one closes the shop, updates the save record and queues a save.
 */
#include <cmath>
#include <iterator>
#include <type_traits>

#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/AssetsParticles.h"
#include "game/DiamondPacks.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"
#include "services/Services.h"

// The diamond shop: its panel with the five store packs and the free offer wall, its slides,
// the bobbing diamonds, and the diamonds the offer wall's currency server credits.

namespace orv {

using namespace currency;

// The shop shows every pack and the offer wall: one text and one buy button each.
static_assert(std::size(kPackTexts) == kPackCount + 1 && std::size(kBuyX) == kPackCount + 1 &&
              std::extent_v<decltype(currencyscreens::buyBtn)> == kPackCount + 1);

void currencyscreens::buildShopPanel() {
    purchasescreens = build::button({.picture = "In-app-purchase",
                                     .fontSize = 20,
                                     .at = kShopParked,
                                     .size = kShopSize,
                                     .visible = false,
                                     .touchable = false});
    for (int i = 0; i <= kPackCount; ++i) {
        const PackText& p = kPackTexts[i];
        // The free offer comes first among the texts, so that packs 1 to kPackCount match
        // diamondPack's numbering. The buy buttons put it last instead, at index 5.
        const std::string text = i == 0 ? std::string(kFreeText) : std::to_string(diamondPack(i)->diamonds);
        auto tf = build::text({.text = text, .box = kPackTextBox, .fontSize = p.size, .at = p.at, .colour = p.colour});
        purchasescreens->overlay().addChild(tf.get());
        // Moving the pointer leaves the text field where it is, so the child added above stays
        // valid. The move has to come second, since tf is null afterwards.
        packtexts.push_back(std::move(tf));
    }
    addChild(purchasescreens.get());
}

void currencyscreens::buildBuyButtons() {
    for (int i = 0; i < 6; ++i) {
        auto& b = buyBtn[i];
        b = build::button({.picture = "greenbtn",
                           .fontSize = 20,
                           .at = {kBuyX[i], kBuyParkedY(i)},
                           .size = kBuySize,
                           .visible = false,
                           .touchable = false});
        // Buttons count from 0 and packs from 1: button 0 takes its price from kDiamondPacks[0],
        // and a tap on it calls buyPack(1).
        b->setText(i < kPackCount ? kDiamondPacks[static_cast<std::size_t>(i)].shopPrice : kFreeText);
        // The caption and its diamond are measured on the button as shown, not on its larger picture.
        b->setTextBounds(captions::onPicture(*b, i < 5 ? kPriceOnBuy : kFreeOnBuy));
        // Dividing by the button's scale cancels it out: on a button drawn at 0.5, a caption meant
        // to look 20 high is set at 40.
        b->setFontSize((i < 5 ? kBuyCaptionSize : kFreeCaptionSize) / b->scaleY());
        const Rect gem = captions::onPicture(*b, kDiamondOnBuy);
        buyBtnDiamond[i] = build::picture(
            {.name = "diamond", .at = {gem.x, gem.y}, .size = {gem.width, gem.height}, .visible = i == 5});
        b->overlay().addChild(buyBtnDiamond[i].get());
        addChild(b.get());
    }
}

void currencyscreens::buildShopDiamonds() {
    for (int i = 0; i < 4; ++i) {
        diamond[i] = build::picture({.name = "diamond",
                                     .at = {kDiamondOutX[i], kDiamondOutY[i]},
                                     .size = {kDiamondSize[i], kDiamondSize[i]},
                                     .visible = false,
                                     .centred = true});
        addChild(diamond[i].get());
    }
}

void currencyscreens::buildConfetti() {
    auto confetti = [&](std::unique_ptr<eng::ParticleSystem>& ps, const char* config, eng::Point at) {
        ps = AssetsParticles::makeSystem(config);
        // Without its configuration the confetti stays null; purchasescreen tests both pointers
        // before it starts them.
        if (!ps) {
            eng::log::warn("currencyscreens: particle configuration {} missing", config);
            return;
        }
        ps->setPosition(at.x, at.y);
        addChild(ps.get());
    };
    confetti(particle, "con2XML", kConfettiA);
    confetti(particle1, "con1XML", kConfettiB);
}

// The ad network's offer wall and virtual-currency answers.
void currencyscreens::listenToOfferWall() {
    // With no services the shop still opens and slides, but no offer wall answer is ever
    // subscribed to. The destructor empties both callbacks again, as they hold this.
    if (!hasServices()) return;
    auto& svcs = services();
    if (svcs.adNetwork) {
        svcs.adNetwork->events.offerWallStatus = [this](const std::string& st) { onOfferWallStatus(st); };
        svcs.adNetwork->events.currencyReply = [this](const svc::CurrencyReply& r) { onCurrencyServerReply(r); };
    }
}

// ------------------------------------------------------------------ slides

// The shop goes back above the stage (hidden once there) and its diamonds stop bobbing.
void currencyscreens::shoppush() {
    if (!purchasescreens) return;
    // Hiding waits for the end of the panel's slide. The buttons and diamonds move for the same
    // kSlide, so they are not cut off halfway.
    move(purchasescreens.get(), kSlide, kShopParked, {.onComplete = [this] { purchasevisible(); }});
    for (int i = 0; i < 6; ++i) move(buyBtn[i].get(), kSlide, {kBuyX[i], kBuyParkedY(i)});
    for (int i = 0; i < 4; ++i) move(diamond[i].get(), kSlide, {kDiamondOutX[i], kDiamondOutY[i]});
    if (bobbing_) {
        // The handler writes each diamond's Y on every frame, so left running it would fight the
        // slide out and hold the diamonds at their open height.
        eng::Loop::current().removeFrameHandler(this, &currencyscreens::diamondAnimation);
        bobbing_ = false;
    }
}

// The shop goes while a purchase's answer shows; the close button moves out of its way.
void currencyscreens::animationouterrorsuccess() {
    send("backbtnout");
    shoppush();
    if (auto* c = closeButton())
        eng::tweenTo(c, kSlide, {{eng::Prop::X, kCloseAway.x}, {eng::Prop::Y, kCloseAway.y}, {eng::Prop::Alpha, 1}},
                     {.ease = kBack});
}

// As animationouterrorsuccess, then the "Diamonds Earned!" box of the offer wall.
void currencyscreens::animationoutfree() {
    animationouterrorsuccess();
    // The delay lets the shop start leaving before the box comes in. The call is registered under
    // this, so the destructor's killDelayedCallsOf can drop it.
    eng::delayedCall(
        0.51, [this] { Awarduserdiamonds(); }, this);
}

void currencyscreens::shopslidein() {
    const eng::TweenVars in{.ease = eng::ease::elasticOut};
    move(purchasescreens.get(), 1, kShopOpen, in);
    for (int i = 0; i < 6; ++i) move(buyBtn[i].get(), 1, {kBuyX[i], kBuyInY[i]}, in);
    for (int i = 0; i < 4; ++i) {
        eng::TweenVars v = in;
        // All the slides last 1, so the fourth diamond's end stands for the end of them all.
        // Bobbing that began earlier would overwrite the Y values still being tweened.
        if (i == 3) v.onComplete = [this] { diamondAni(); };
        move(diamond[i].get(), 1, {kDiamondInX[i], kDiamondInY[i]}, v);
        diamond[i]->setRotation(kDiamondRot[i]);
    }
}

void currencyscreens::purchasescreen() {
    if (!purchasescreens) return;
    send("blackscreenonp");
    // Asks for diamonds earned earlier. A positive answer goes to onCurrencyServerReply, which
    // slides this shop out again to show the reward.
    if (hasServices() && services().adNetwork) services().adNetwork->requestCurrency();
    // The parts have to be made visible before the slide, because purchasevisible hid them at the
    // end of the last one.
    purchasescreens->setVisible(true);
    for (auto& d : diamond) d->setVisible(true);
    for (auto& b : buyBtn) show(b.get(), true);
    hudheartout();
    shopslidein();
    if (particle) particle->start(1.06);
    if (particle1) particle1->start(1.06);
}

void currencyscreens::diamondAni() {
    // shopslidein can end again while the diamonds already bob; the flag keeps the handler from
    // being registered a second time.
    if (bobbing_) return;
    bobbing_ = true;
    eng::Loop::current().addFrameHandler(this, &currencyscreens::diamondAnimation);
}

void currencyscreens::diamondAnimation() {
    // The height is worked out from the clock and the open position, not added up frame by frame,
    // so it cannot drift. With the factor 0.002 a full swing takes about 3142 clock units, and the
    // diamond stays within its amplitude of kDiamondInY.
    const double t = static_cast<double>(eng::DeviceClock::current().time());
    for (int i = 0; i < 4; ++i)
        if (diamond[i]) diamond[i]->setY(kDiamondInY[i] + kDiamondAmp[i] * std::cos(0.002 * t));
}

void currencyscreens::purchasevisible() {
    if (purchasescreens) purchasescreens->setVisible(false);
    for (auto& d : diamond)
        if (d) d->setVisible(false);
    for (auto& b : buyBtn)
        if (b) b->setVisible(false);
}

void currencyscreens::onOfferWallStatus(const std::string& status) {
    eng::log::debug("offer wall: {}", status);
    // The balance is asked for on every status, whatever its text, so crediting does not depend on
    // how the network words it.
    if (hasServices() && services().adNetwork) services().adNetwork->requestCurrency();
}

void currencyscreens::onCurrencyServerReply(const svc::CurrencyReply& reply) {
    if (!reply.ok) {
        eng::log::info("offer wall: currency server error: {}", reply.error);
        return;
    }
    // Zero means nothing new was earned; returning here leaves the shop open and the record
    // untouched.
    if (reply.newCoins <= 0) return;
    const double n = reply.newCoins;
    // The box opens only after the delay in animationoutfree, so the message set on the next line
    // is in place by then.
    animationoutfree();
    if (errormessage1) errormessage1->setText("You have earned " + numberText(n) + " Diamonds!");
    Savegame& rec = SavedGame::so();
    // Earned diamonds raise both the balance and the earned total: with 40 in the balance, a reply
    // of 10 gives 50 and adds 10 to the total. Purchases in creditPack raise the bought total
    // instead.
    rec.set_globalcurrency(rec.globalcurrency() + n);
    rec.set_globalcurrencyearnt(rec.globalcurrencyearnt() + n);
    showCreditAtOnce(n);
    // Queued last, after both totals have been changed on the record.
    SavedGame::saveQueued();
}

}  // namespace orv
