/*
 * Sets up the economy screen, connects it to the router, the save record, the services and the
 * frame loop, and sends button taps on to the methods that handle them. The constructor makes only
 * the balance text and the routes; the rest is built by drawScreen the first time the screen
 * reaches the stage. Taps then arrive in buttons, which compares the event's target with the known
 * buttons. The destructor undoes the subscriptions that hold a pointer to the screen, and uses
 * built_ to tell whether the service callbacks were set.
 */
#include "game/screens/economy/currencyscreens.h"

#include "engine/display/Event.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/Boosters.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Overlay.h"
#include "game/screens/economy/Closing.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/shell/SavedGame.h"
#include "services/Services.h"

// The economy screen's class: its routes, its set-up in drawing order, and the taps on its
// buttons. Each concern has a file of its own: CurrencyHud.cpp (the HUD counters and the
// diamond count), Hearts.cpp, Shop.cpp (the shop and the offer
// wall), Store.cpp (purchases on both stores), Dialogs.cpp and
// LoadingRing.cpp (the loading ring, the big stars and the end of loading).

namespace orv {

using namespace currency;

// ------------------------------------------------------------------ class

currencyscreens::currencyscreens(PlayField& field, CloseButton& close, SavedGame& saver,
                                 std::function<void()> menuFreezeLetGo)
    : field_(field), close_(close), saver_(saver), menuFreezeLetGo_(std::move(menuFreezeLetGo)) {
    setName("currencyscreens");
    // Paired with stopListening in the destructor; the field calls back into this object for as
    // long as it is registered.
    field_.listen(*this);
    // Made here and not in drawScreen, because the balance hook below may write to it before the
    // screen is on the stage.
    currencytext = std::make_unique<eng::TextField>(kCurrencyTextBox.w, kCurrencyTextBox.h, "0", Assets::kFontName,
                                                    kCurrencyFontSize, build::kWhite);
    currencytext->setTouchable(false);
    currencytext->setText(numberText(Savegame::state._globalcurrency));
    // The balance setter of the save record writes here; a running count owns the number.
    Savegame::state.setCurrencyText = [this](const std::string& t) {
        // Without this return, a balance change during a running count would make the number jump
        // to its final value and then back into the count.
        if (countRunning()) return;
        if (currencytext) currencytext->setText(t);
    };
    // Routes answer from construction on, before drawScreen has built the parts. A routed method
    // therefore has to allow for null pointers, as purchasescreen does when it returns without a
    // panel.
    registerMethods();
}

currencyscreens::~currencyscreens() {
    field_.stopListening(*this);
    timer.stop();
    // The service clients may outlive the screen: their answers must not reach it any more.
    if (built_ && hasServices()) {
        // Reached only when drawScreen has run, since that is where the callbacks are set.
        // Emptying them for a screen that was never built could wipe callbacks this object did not
        // set.
        auto& svcs = services();
        if (svcs.adNetwork) {
            svcs.adNetwork->events.offerWallStatus = nullptr;
            svcs.adNetwork->events.currencyReply = nullptr;
        }
        if (svcs.googleBilling) svcs.googleBilling->events = {};
        // The same platform test as in listenToStores, so the App Store callbacks are emptied just
        // where they were set.
        if (svcs.appStore && svcs.family == svc::PlatformFamily::Ios) svcs.appStore->events = {};
    }
    // The hook captured this and sits in the shared save state, so it has to go before the text
    // field does.
    if (Savegame::state.setCurrencyText) Savegame::state.setCurrencyText = nullptr;
    // At shutdown the loop may be gone before the screen, and current() is asked for only while
    // one exists. Both calls work by owner, which covers the StartGame and diamondAnimation
    // handlers and the delayed calls made with this.
    if (eng::Loop::exists()) {
        eng::Loop::current().removeFrameHandlersOf(this);
        eng::killDelayedCallsOf(this);
    }
}

void currencyscreens::levelWon(int /*levelIndex*/) {
    // The level index is not used: the dark stars move to the same place after any level.
    if (auto* b = stars.blackstars.get()) {
        b->setVisible(true);
        eng::tweenTo(b, 0.5, {{eng::Prop::X, 280}, {eng::Prop::Y, 60}, {eng::Prop::Alpha, 1}},
                     {.ease = eng::ease::backInOut});
    }
}

void currencyscreens::resultStarsWon(int won) { stars.growIn(won); }

void currencyscreens::resultStarAwarded(int star) { stars.burst(star); }

void currencyscreens::resultCleared() { stars.blackStarsAway(); }

void currencyscreens::registerMethods() {
    auto& r = router();
    auto reg = [&](const char* name, void (currencyscreens::*fn)()) {
        // fn is captured by value, as the route is called long after reg and its parameters are
        // gone.
        r.registerMethod("currencyscreens", name, [this, fn] { (this->*fn)(); });
    };
    reg("Thanksforrating", &currencyscreens::Thanksforrating);
    reg("currencyplusvisoff", &currencyscreens::currencyplusvisoff);
    reg("gameover", &currencyscreens::gameover);
    reg("Heartusedanimation", &currencyscreens::Heartusedanimation);
    reg("videoerror", &currencyscreens::videoerror);
    reg("loadingdone", &currencyscreens::loadingdone);
    reg("Purchaselife", &currencyscreens::Purchaselife);
    reg("videoavailable", &currencyscreens::videoavailable);
    reg("videoaborted", &currencyscreens::videoaborted);
    reg("videowatched", &currencyscreens::videowatched);
    reg("heartscreen", &currencyscreens::heartscreen);
    reg("gamecomplete", &currencyscreens::gamecomplete);
    reg("plusbuttontouchableoff", &currencyscreens::plusbuttontouchableoff);
    reg("plus1", &currencyscreens::plus1);
    reg("pplus1", &currencyscreens::pplus1);
    reg("plus3", &currencyscreens::plus3);
    // each booster's price, spent ("minus50")
    for (const BoosterRow& b : kBoosters)
        r.registerMethod("currencyscreens", spendMethod(b), [this, price = b.price] { spend(price); });
    reg("gemss", &currencyscreens::gemss);
    reg("purchasescreen", &currencyscreens::purchasescreen);
    reg("animationin", &currencyscreens::animationin);
    reg("animationout", &currencyscreens::animationout);
    reg("animationout1", &currencyscreens::animationout1);
    reg("checkdateandheart", &currencyscreens::checkdateandheart);
}

void currencyscreens::send(const std::string& id) { navigate(this, id); }

void currencyscreens::event(const std::string& category, const std::string& action, const std::string& label) {
    // Without services, or where analytics is not supported, the event is dropped, so callers need
    // no test of their own.
    if (!hasServices()) return;
    auto& a = services().analytics;
    if (a && a->isSupported()) a->event(category, action, label);
}

void currencyscreens::initialize() { setVisible(true); }

void currencyscreens::disposeTemporarily() {
    // Hides the screen only while loadingnum is 0, the value ringOn sets; after ringOff it is 1
    // and the screen stays visible.
    if (loadingnum == 0) setVisible(false);
}

void currencyscreens::onAddedToStage() {
    // The screen can be added to the stage more than once; a second drawScreen would build its
    // parts and register its handlers again.
    if (built_) return;
    built_ = true;
    drawScreen();
}

// ------------------------------------------------------------------ set-up

void currencyscreens::drawScreen() {
    Assets::getFont();
    // Children added later are drawn over earlier ones, so this order matters: the buy buttons and
    // diamonds come after the shop panel they lie on, and the ring comes last to cover everything
    // built here.
    buildBoxOne();
    buildBigStars();
    buildHeartScreen();
    buildShopPanel();
    buildHudCounters();
    buildBuyButtons();
    buildFlyingGems();
    buildShopDiamonds();
    buildConfetti();
    buildHeartClock();
    buildBoxTwo();
    buildRing();

    saver_.currencyison = 1;

    listenToOfferWall();
    timer.setOnTick(this, &currencyscreens::clock);
    // StartGame is polled on each frame and removes itself once the saver's gload is 1.
    eng::Loop::current().addFrameHandler(this, &currencyscreens::StartGame);
    timer.start();
    // Comes after the building, since store answers reach for the ring and the buy buttons.
    listenToStores();

    readDateRecords();
    addEventListener(eng::EventType::Triggered, this, &currencyscreens::buttons);
}

// ------------------------------------------------------------------ taps

void currencyscreens::buttons(eng::Event& e) {
    auto* t = e.target();
    if (!t) return;
    // The null test comes first, so a button that has not been built simply does not match.
    auto is = [t](const std::unique_ptr<eng::Button>& b) { return b && t == b.get(); };
    if (is(continueBtn) || is(laterBtn)) {
        send("menubutton");
        // Both answers are switched off before either is acted on, so a quick second tap cannot
        // answer the box twice.
        continueBtn->setTouchable(false);
        laterBtn->setTouchable(false);
        if (is(continueBtn)) box1Answer();
        else box1Later();
    } else if (is(watchvideoBtn)) {
        watch();
    } else if (is(continueBtn1)) {
        send("menubutton");
        box2Continue();
    } else if (is(currencyplus)) {
        event("Currency", "Click", "CurrencyPlus-Button");
        send("menuout");
        send("plusbutton");
        send("ppurchasescreen");
        send("purchaseclosebtnposition");
        send("particlevisoff");
        show(heartplus.get(), false);
        hudPlusSteps();
    } else if (is(heartplus)) {
        heartplusTap();
    } else if (is(buyheartBtn)) {
        buyheart();
    } else {
        for (int i = 0; i < 6; ++i) {
            if (!is(buyBtn[i])) continue;
            if (i < 5) {
                // Button index to pack number: a tap on buyBtn[2] buys pack 3.
                buyPack(i + 1);
            } else {
                event("Diamonds", "Click", "DiamondFree-Button");
                // Nothing is credited on this tap; earned diamonds come later through the currency
                // reply.
                if (hasServices() && services().adNetwork) services().adNetwork->showOfferWall();
                send("currencybutton");
            }
        }
    }
}

// The steps both HUD plus buttons take for the shared close button.
void currencyscreens::hudPlusSteps() {
    if (auto* c = closeButton()) c->setTouchable(true);
    // Read once, before a branch opens another panel, so the choice rests on what was showing when
    // the plus was tapped. A flow not listed below only makes the close button touchable.
    const PlusFlow p = close_.plusFlow();
    if (p == PlusFlow::Result) {
        field_.onOverlay(&Overlay::hideNextLevelButton);
        if (auto* c = closeButton()) c->setAlpha(1);
        close_.open(ClosePanel::Shop, closing::shop(field_, close_));
    } else if (p == PlusFlow::BoosterPanel) {
        closing::openShopOverBoosterCard(close_);
        send("levelstartandboostfalse");
    } else if (p == PlusFlow::LevelStart) {
        closing::openShopOverLevelStart(close_);
        send("levelstartandboostfalse");
    } else if (p == PlusFlow::Dialog) {
        close_.open(ClosePanel::ShopOverOffer, closing::shopOverOffer(close_));
        // The offer stays underneath the shop, so its two answers must not take taps meanwhile.
        if (continueBtn) continueBtn->setTouchable(false);
        if (laterBtn) laterBtn->setTouchable(false);
    } else if (p == PlusFlow::InPlayBoosters) {
        closing::openShopOverBoosterMenu(close_);
        // Calling an empty std::function throws, and the constructor accepts one, hence the test.
        if (menuFreezeLetGo_) menuFreezeLetGo_();
    }
}

}  // namespace orv
