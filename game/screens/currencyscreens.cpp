/*
 * Runs the diamond and heart counters, the heart menu, the diamond shop with its store and
 * offer-wall answers, and the continue and message boxes. drawScreen builds the pieces once,
 * parked out of sight, and connects timer, services and taps; later calls slide the pieces in and
 * out. Box 1 and box 2 share videonum, which says what a tap on Continue means, and ErrorCheck,
 * which keeps a late slide-out from hiding a reopened box. A balance change goes into the save
 * record at once, while the counter catches up in steps a tenth of a second apart.
 */
#include "game/screens/currencyscreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/display/Event.h"
#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Captions.h"
#include "game/screens/InGame.h"
#include "game/screens/SavedGame.h"
#include "game/screens/closebtn.h"
#include "game/screens/gameLogo.h"
#include "game/screens/ingamemenuscreens.h"
#include "game/screens/mainMenu.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace orv {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
// Half a second is also the wait written as 0.5 in the delayed calls that open one dialog after
// another has left, so a change here has to reach those calls too.
constexpr double kSlide = 0.5;
const eng::Ease kBack = eng::ease::backInOut;

// Parked and open places of the dialog boxes.
constexpr double kPanelX = 160.3, kPanelY = 104.55, kPanelParkY = -371;
constexpr double kTitleParkY = -276.2, kMessageParkY = -165.05, kButtonY = 387, kButtonParkY = -56.75;
constexpr double kThreeBallsY = 217.05, kThreeBallsParkY = -128.05, kOneBallY = 227.5, kOneBallParkY = -213;
constexpr double kPlusTextY = 185.4, kPlusTextParkY = -276.2;
// How far a caption keeps in from the rounded ends of its pill button.
constexpr double kCaptionSideIn = 10;

// HUD counters: shown and parked places.
struct HudPlace {
    double inX, inY, outX, outY;
};
// Shown and parked places share their y, so the counters slide straight out to the left.
constexpr HudPlace kCurrency{10, 13.15, -210, 13.15};
constexpr HudPlace kCurrencyPlus{159.25, 28.6, -60.75, 28.6};
constexpr HudPlace kHearttime{81.8, 113.55, -133.45, 113.55};
constexpr HudPlace kHeartback{9, 95, -210, 95};
constexpr HudPlace kHeart{17.25, 111.95, -210.75, 111.95};
constexpr HudPlace kHeartplus{159.25, 111.95, -60.75, 111.95};

// Shop places.
constexpr double kBuyX[6] = {188.75, 341.65, 491.45, 188.75, 341.65, 491.45};
// The shop's captions: prices, and "FREE!" beside its diamond, small enough to clear it.
constexpr double kBuyCaptionSize = 20, kFreeCaptionSize = 17;
// Two rows of three: index 0 to 4 are the packs 1 to 5, index 5 is the free offer.
constexpr double kBuyInY[6] = {239.65, 239.65, 239.65, 376.6, 378.15, 376.7};
constexpr double kDiamondInX[4] = {505.85, 577.55, 517.25, 573.9};
constexpr double kDiamondInY[4] = {302.3, 306.95, 358.5, 347.4};
constexpr double kDiamondOutX[4] = {506, 577, 517, 573.75};
constexpr double kDiamondOutY[4] = {-217, -202, -170, -171};
constexpr double kDiamondRot[4] = {5.5, 7, 4, 2.5};
// How far each shop diamond bobs above and below its open place, in points; diamondAnimation
// multiplies it by a cosine.
constexpr double kDiamondAmp[4] = {1, 1.5, 2, 2.5};
constexpr double kDiamondSize[4] = {30.4, 20.6, 23.95, 20.6};

std::string numberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A null object is skipped, so a slide can name pieces that are not built yet. Visibility and
// touch are left to the caller.
void move(eng::DisplayObject* o, double seconds, double x, double y, eng::TweenVars vars = {}) {
    if (o) eng::tweenTo(o, seconds, {{eng::Prop::X, x}, {eng::Prop::Y, y}}, std::move(vars));
}
// Leaves x alone, for dialog parts whose x is set directly before they slide.
void moveY(eng::DisplayObject* o, double seconds, double y, eng::TweenVars vars = {}) {
    if (o) eng::tweenTo(o, seconds, {{eng::Prop::Y, y}}, std::move(vars));
}
// The two flags go together: a piece shown again also takes taps again, so a caller that wants it
// visible but inert has to switch touch off afterwards.
void show(eng::DisplayObject* o, bool on) {
    if (!o) return;
    o->setVisible(on);
    o->setTouchable(on);
}

std::unique_ptr<eng::Image> picture(const char* name, double w, double h, double x, double y, bool visible = true) {
    auto img = std::make_unique<eng::Image>(Assets::atlasTexture(name));
    img->setWidth(w);
    img->setHeight(h);
    img->setPosition(x, y);
    img->setVisible(visible);
    return img;
}

std::unique_ptr<eng::TextField> text(double w, double h, const std::string& t, double size, double x, double y,
                                     bool visible = true, std::uint32_t color = kWhite) {
    auto tf = std::make_unique<eng::TextField>(w, h, t, Assets::kFontName, size, color);
    tf->setPosition(x, y);
    tf->setVisible(visible);
    // Text takes no touches, so a caption lying over a button does not catch the tap meant for the
    // button.
    tf->setTouchable(false);
    return tf;
}

std::unique_ptr<eng::Button> button(const char* pictureName, const std::string& label, double size, double w, double h,
                                    double x, double y, bool visible = true, bool touchable = true) {
    auto b = std::make_unique<eng::Button>(Assets::atlasTexture(pictureName), label);
    b->setTextFormat(Assets::kFontName, size, kWhite);
    b->setWidth(w);
    b->setHeight(h);
    b->setPosition(x, y);
    b->setVisible(visible);
    b->setTouchable(touchable);
    // Fitted last, once the caption has its font and the button its size.
    if (!label.empty()) captions::keepIn(*b, kCaptionSideIn);
    return b;
}

using captions::onPicture;

// A text on a button's top layer, its box and size given in points of the button as shown.
std::unique_ptr<eng::TextField> textOn(eng::Button& b, eng::Rect shown, const std::string& t, double size) {
    const eng::Rect r = onPicture(b, shown);
    // The button's scale applies to its overlay as well, so the font size is divided by it first:
    // size 30 on a button at scale 0.5 is set as 60 and shows as 30. A scale of 0 divides by 1
    // instead.
    auto tf = text(r.width, r.height, t, size / (b.scaleY() != 0 ? b.scaleY() : 1), r.x, r.y);
    b.overlay().addChild(tf.get());
    return tf;
}

// Null while the shared button is not built, which is why each caller tests the result.
eng::Button* closeButton() { return closebtn::state.closeBtn.get(); }

}  // namespace

// ------------------------------------------------------------------ class

currencyscreens::currencyscreens() {
    setName("currencyscreens");
    auto& s = state;
    // The text lives in the static state, so it can outlast one screen; the next one takes it over
    // instead of making another.
    if (!s.currencytext) {
        s.currencytext = std::make_unique<eng::TextField>(131.95, 68.4, "0", Assets::kFontName, 30, kWhite);
        s.currencytext->setTouchable(false);
    }
    s.currencytext->setText(numberText(s._globalcurrency));
    // The balance setter of the save record writes here; a running count owns the number.
    s.setCurrencyText = [](const std::string& t) {
        // The callback captures no instance and works on the static state alone.
        auto& c = currencyscreens::state;
        if (c.gemsnum != 0 || c.gemsnuminc != 0) return;
        if (c.currencytext) c.currencytext->setText(t);
    };
    registerMethods();
}

currencyscreens::~currencyscreens() {
    // The ticks stop first, so clock does not run on a screen that is being taken apart.
    timer.stop();
    // The service clients may outlive the screen: their answers must not reach it any more.
    if (built_ && hasServices()) {
        // These handlers were set in drawScreen, so a screen that was never built skips this block
        // and leaves the clients' handlers as they are.
        auto& svcs = services();
        if (svcs.adNetwork) {
            svcs.adNetwork->events.offerWallStatus = nullptr;
            svcs.adNetwork->events.currencyReply = nullptr;
        }
        if (svcs.googleBilling) svcs.googleBilling->events = {};
        if (svcs.appStore && svcs.family == svc::PlatformFamily::Ios) svcs.appStore->events = {};
    }
    if (state.setCurrencyText) state.setCurrencyText = nullptr;
    if (eng::Loop::exists()) {
        // Every delayed call of this class names this as its owner, so one call cancels them all,
        // the half-second dialog changes included.
        eng::Loop::current().removeFrameHandlersOf(this);
        eng::killDelayedCallsOf(this);
    }
}

void currencyscreens::registerMethods() {
    auto& r = router();
    // Each entry binds a router name to a method of this instance. The names are plain strings
    // that callers have to match, so renaming one means changing whoever uses it.
    auto reg = [&](const char* name, void (currencyscreens::*fn)()) {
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
    reg("minus50", &currencyscreens::minus50);
    reg("minus100", &currencyscreens::minus100);
    reg("minus250", &currencyscreens::minus250);
    reg("gemss", &currencyscreens::gemss);
    reg("purchasescreen", &currencyscreens::purchasescreen);
    reg("animationin", &currencyscreens::animationin);
    reg("animationout", &currencyscreens::animationout);
    reg("animationout1", &currencyscreens::animationout1);
    reg("checkdateandheart", &currencyscreens::checkdateandheart);
}

// Pack 3 gives the app identifier followed by ".diamond3". buyPack asks the store with this string
// and packOf compares the answer against it, so both sides stay in step.
std::string currencyscreens::iosProductId(int pack) {
    return std::string(svc::settings::kAppIdentifier) + ".diamond" + std::to_string(pack);
}

std::string currencyscreens::countdownText(int minutes, int seconds) {
    // The sign goes before the padding: 7 gives "07" and -5 gives "-05", so 4 minutes and 7
    // seconds read "04:07".
    auto two = [](int v) {
        std::string t = std::to_string(v < 0 ? -v : v);
        if (t.size() < 2) t = "0" + t;
        return (v < 0 ? "-" : "") + t;
    };
    return two(minutes) + ":" + two(seconds);
}

void currencyscreens::send(const std::string& id) { navigate(this, id); }

void currencyscreens::event(const std::string& category, const std::string& action, const std::string& label) {
    if (!hasServices()) return;
    auto& a = services().analytics;
    if (a && a->isSupported()) a->event(category, action, label);
}

void currencyscreens::initialize() { setVisible(true); }

void currencyscreens::disposeTemporarily() {
    if (loadingnum == 0) setVisible(false);
}

void currencyscreens::onAddedToStage() {
    // A screen put on the stage a second time must not build again, or it would get a second set
    // of pieces and listeners.
    if (built_) return;
    built_ = true;
    drawScreen();
}

// ------------------------------------------------------------------ set-up

void currencyscreens::drawScreen() {
    // The order of the addChild calls is the stacking order: box 1 lies under the heart menu, the
    // shop and the counters, while box 2 and the loading ring come last and lie over them.
    // addChild is handed raw pointers; the members and the static state own the pieces and have to
    // keep them alive.
    auto& s = state;
    Assets::getFont();

    errorscreen = picture("orange-big-box", 479.25, 366.95, 151.15, kPanelParkY, false);
    errorscreen->setTouchable(false);
    addChild(errorscreen.get());
    threeballs = picture("3balls", 126, 115, 337.15, kThreeBallsParkY, false);
    addChild(threeballs.get());
    oneball = picture("1ball", 95, 95, 352.5, kOneBallParkY, false);
    addChild(oneball.get());
    errortitle = text(250.25, 100.6, "", 40, -133.45, -133.55, false);
    errortitle->setWordWrap(false);  // a title keeps to one line, shrinking when it must
    addChild(errortitle.get());
    plus1or3text = text(31.8, 34.45, "+3", 25, 384.75, kPlusTextParkY, false);
    addChild(plus1or3text.get());
    errormessage = text(422.8, 46.7, "", 25, -133.45, -133.55, false);
    addChild(errormessage.get());
    // The spaces after "Watch!" take up caption width on the right, where the play picture sits on
    // the overlay.
    watchvideoBtn = button("sharbtn", "Watch!      ", 30, 147.6, 51.2, 325.8, kButtonParkY, false, false);
    videoplay = picture("video-ad-play", 38.8, 38.8, 95.5, 5.25);
    watchvideoBtn->overlay().addChild(videoplay.get());
    addChild(watchvideoBtn.get());
    continueBtn = button("greenbtn", "Continue", 34, 147.6, 51.2, 325.8, kButtonParkY, false, false);
    cdiamond0 = picture("diamond", 50.8, 36.8, 85.5, 5.25, false);
    continueBtn->overlay().addChild(cdiamond0.get());
    addChild(continueBtn.get());
    laterBtn = button("redbtn", "Later", 34, 147.6, 51.2, 325.8, kButtonParkY, false, false);
    addChild(laterBtn.get());

    s.blackstars = picture("black-stars", 188.15, 100.45, 301.8, -452.4, false);
    addChild(s.blackstars.get());
    auto burst = [&](std::unique_ptr<eng::ParticleSystem>& ps, const char* config) {
        // A missing configuration leaves the pointer null after the warning, so whoever starts the
        // effect has to test it first.
        ps = AssetsParticles::makeSystem(config);
        if (!ps) {
            eng::log::warn("currencyscreens: particle configuration {} missing", config);
            return;
        }
        ps->setX(-563);
        ps->setTouchable(false);
        addChild(ps.get());
    };
    burst(s.leftstarexplosion, "leftstarexplosionXML");
    burst(s.middlestarexplosion, "middlestarexplosionXML");
    burst(s.rightstarexplosion, "rightstarexplosionXML");
    auto bigStar = [&](std::unique_ptr<eng::Image>& star, double size, double x, double y) {
        // Hidden by both the visible flag and alpha 0, so showing the star takes a change to each.
        star = picture("star1", size, size, x, y, false);
        star->setAlpha(0);
        addChild(star.get());
    };
    bigStar(s.leftstar, 1.8, 335.15, 141.7);
    bigStar(s.middlestar, 1, 395.05, 117.95);
    bigStar(s.rightstar, 1, 455.1, 142.15);

    s.heartmenu = picture("boostmenu", 349.5, 389.85, 217.25, -395.85, false);
    addChild(s.heartmenu.get());
    auto ray = [&](std::unique_ptr<eng::Image>& r) {
        r = picture("sunray", 242.7, 232.8, 387.3, -258.05, false);
        // With the pivot aligned, the position names the middle of the ray, which lets it turn in
        // place behind the heart drawn after it.
        r->alignPivot();
        addChild(r.get());
    };
    ray(s.heartshine);
    ray(s.heartshine1);
    heart1 = button("heart", "", 30, 84, 71, 348.85, -258.05, false, false);
    hearttext1 = textOn(*heart1, {31.95, 11.45, 22.8, 46.7}, "5", 35);
    addChild(heart1.get());
    buyheartBtn = button("greenbtn", "50   ", 36, 156.1, 48, 385.3, -71, false, false);
    // The caption box starts 60 points left of the button's edge, which moves the price left and
    // leaves the right side to the diamond.
    buyheartBtn->setTextBounds({-60, 0, 156.1, 48});
    buyheartdiamond = picture("diamond", 40.8, 33.8, 98.5, 5.25);
    buyheartBtn->overlay().addChild(buyheartdiamond.get());
    buyheartBtn->alignPivot();
    addChild(buyheartBtn.get());
    maxlivestext = text(212.95, 66.45, "Max Hearts!", 30, 273.35, -369.75, false);
    addChild(maxlivestext.get());
    heartlivesnumber = text(176.8, 19.1, "", 15, 299.1, -300.15, false);
    addChild(heartlivesnumber.get());

    purchasescreens = button("In-app-purchase", "", 20, 525.7, 401.4, 131.7, -434.1, false, false);
    {
        auto add = [&](const char* t, double x, double y, double size, std::uint32_t color) {
            auto tf = text(60.2, 40.6, t, size, x, y, true, color);
            purchasescreens->overlay().addChild(tf.get());
            // packtexts owns the fields the overlay shows. When the vector grows it moves the
            // unique_ptrs, not the fields, so the raw pointer given to addChild stays valid.
            packtexts.push_back(std::move(tf));
        };
        add("FREE!", 380.2, 236.5, 25, kWhite);
        // The amounts printed here are fixed text, while creditPack credits from kPacks, so a
        // changed pack has to be changed in both places.
        add("50", 80.2, 128, 23, 0x33FFFF);
        add("230", 230.2, 128, 23, 0x33FFFF);
        add("470", 380.2, 128, 23, 0x33FFFF);
        add("1010", 80.2, 267, 23, 0x33FFFF);
        add("2050", 230.2, 267, 23, 0x33FFFF);
    }
    addChild(purchasescreens.get());

    currency = button("currency", "", 30, 208, 76, kCurrency.outX, kCurrency.outY, true, false);
    // Made in the constructor, so the balance can be written to it before the screen is built;
    // here it only gets its place on the counter.
    if (s.currencytext) {
        s.currencytext->setPosition(45.95, 6.45);
        s.currencytext->setFontSize(30);
        currency->overlay().addChild(s.currencytext.get());
    }
    addChild(currency.get());
    currencyplus = button("currency-plus", "", 20, 43, 43, kCurrencyPlus.outX, kCurrencyPlus.outY);
    addChild(currencyplus.get());
    heartback = button("heart2", "", 20, 208, 76, kHeartback.outX, kHeartback.outY, true, false);
    addChild(heartback.get());
    heartplus = button("currency-plus", "", 20, 43, 43, kHeartplus.outX, kHeartplus.outY);
    addChild(heartplus.get());
    heart = button("heart", "", 30, 57.9, 48.95, -201.75, kHeart.outY, true, false);
    hearttext = textOn(*heart, {18, 2, 22.8, 46.7}, "5", 30);
    addChild(heart.get());

    // Fixed captions: the prices the billing client reports through itemDetails are logged, not
    // shown.
    static const char* captions[6] = {"USD 0.99", "USD 4.99", "USD 10.99", "USD 20.99", "USD 39.99", "FREE!"};
    for (int i = 0; i < 6; ++i) {
        buyBtn[i] = button("greenbtn", "", 20, 105.6, 36.85, kBuyX[i], i < 3 ? -265.45 : -126.95, false, false);
        buyBtn[i]->setText(captions[i]);
        // The caption and its diamond are measured on the button as shown, not on its larger picture.
        buyBtn[i]->setTextBounds(onPicture(*buyBtn[i], {i < 5 ? 6.5 : 20.5, 5.25, 91.5, 28.4}));
        // Divided by the button's scale for the same reason as in textOn. The sixth button takes
        // the smaller size and a caption box that starts 14 points further right (20.5 against
        // 6.5), since its diamond shares the width.
        buyBtn[i]->setFontSize((i < 5 ? kBuyCaptionSize : kFreeCaptionSize) / buyBtn[i]->scaleY());
        const eng::Rect gem = onPicture(*buyBtn[i], {6.5, 5.25, 30.4, 23.4});
        buyBtnDiamond[i] = picture("diamond", gem.width, gem.height, gem.x, gem.y, i == 5);
        buyBtn[i]->overlay().addChild(buyBtnDiamond[i].get());
        addChild(buyBtn[i].get());
    }
    // Icons for plus1, pplus1 and plus3, parked above the stage until flyIcon sends one to the
    // counter.
    for (int i = 0; i < 4; ++i) {
        diamondgem[i] = picture("diamond", 30.4, 30.4, 510, -217);
        addChild(diamondgem[i].get());
    }
    for (int i = 0; i < 4; ++i) {
        diamond[i] = picture("diamond", kDiamondSize[i], kDiamondSize[i], kDiamondOutX[i], kDiamondOutY[i], false);
        diamond[i]->alignPivot();
        addChild(diamond[i].get());
    }
    auto confetti = [&](std::unique_ptr<eng::ParticleSystem>& ps, const char* config, double x, double y) {
        ps = AssetsParticles::makeSystem(config);
        if (!ps) {
            eng::log::warn("currencyscreens: particle configuration {} missing", config);
            return;
        }
        ps->setPosition(x, y);
        addChild(ps.get());
    };
    confetti(particle, "con2XML", 200, 100);
    confetti(particle1, "con1XML", 400, -50);
    hearttime = text(78.25, 40.6, "", 30, kHearttime.outX, kHearttime.outY);
    addChild(hearttime.get());

    errorscreen1 = picture("orange-big-box", 479.25, 366.95, 151.15, kPanelParkY, false);
    errorscreen1->setTouchable(false);
    addChild(errorscreen1.get());
    errortitle1 = text(250.25, 100.6, "", 40, -133.45, -133.55, false);
    addChild(errortitle1.get());
    errormessage1 = text(422.8, 46.7, "", 25, -133.45, -133.55, false);
    addChild(errormessage1.get());
    continueBtn1 = button("greenbtn", "Continue", 34, 147.6, 51.2, 325.8, kButtonParkY, false, false);
    addChild(continueBtn1.get());
    // The pivot is aligned so that the ring turns round its middle at the place it is given.
    Loading = picture("ring", 69, 69, 401, -200, false);
    Loading->alignPivot();
    Loading->setTouchable(false);
    addChild(Loading.get());

    SavedGame::state.currencyison = 1;

    // The ad network's offer wall and virtual-currency answers.
    if (hasServices()) {
        auto& svcs = services();
        if (svcs.adNetwork) {
            svcs.adNetwork->events.offerWallStatus = [this](const std::string& st) { onOfferWallStatus(st); };
            svcs.adNetwork->events.currencyReply = [this](const svc::CurrencyReply& r) { onCurrencyServerReply(r); };
        }
    }

    // clock returns until the game is loaded, so the timer can start here while loading still goes
    // on. StartGame is polled each frame and takes its own handler off once the save is ready.
    timer.setOnTick(this, &currencyscreens::clock);
    eng::Loop::current().addFrameHandler(this, &currencyscreens::StartGame);
    timer.start();

    if (hasServices()) {
        auto& svcs = services();
        if (svcs.googleBilling && svcs.googleBilling->isSupported()) {
            auto& ev = svcs.googleBilling->events;
            ev.ready = [] { eng::log::info("billing: service ready"); };
            ev.unsupported = [](const std::string& why) { eng::log::info("billing: not supported ({})", why); };
            ev.inventoryLoaded = [](const std::vector<svc::PurchaseRecord>& owned) {
                eng::log::info("billing: inventory loaded, {} item(s) owned", owned.size());
            };
            ev.inventoryFailed = [](const std::string& e) { eng::log::info("billing: inventory failed: {}", e); };
            ev.itemDetails = [](const std::vector<svc::StoreProduct>& products) {
                for (const auto& p : products)
                    eng::log::info("billing: product {} \"{}\" {}", p.productId, p.title, p.price);
            };
            ev.detailsFailed = [](const std::string& e) { eng::log::info("billing: details failed: {}", e); };
            ev.purchaseSucceeded = [this](const std::string& id, const std::vector<svc::PurchaseRecord>& p) {
                onPurchaseSuccess(id, p);
            };
            ev.purchaseFailed = [this](const std::string& id, const std::string& e) { onPurchaseFailed(id, e); };
            // A cancelled purchase ends like a failed one: the ring has to go and the player gets
            // the same box.
            ev.purchaseCancelled = [this](const std::string& id) { onPurchaseFailed(id, "cancelled"); };
            ev.itemConsumed = [](const std::string& id) {
                eng::log::info("billing: {} consumed", id);
                // Services are looked up afresh, since the answer may come long after the handler
                // was set.
                if (hasServices() && services().googleBilling) services().googleBilling->loadInventory();
            };
            ev.consumeFailed = [](const std::string& id, const std::string& e) {
                eng::log::info("billing: consuming {} failed: {}", id, e);
            };
            // Owned by this, so the request is dropped if the screen goes within the half second.
            eng::delayedCall(0.5, [this] { loadinventory(); }, this);
        }
        // The destructor clears these handlers under the same family test, so the two conditions
        // have to change together.
        if (svcs.appStore && svcs.family == svc::PlatformFamily::Ios) {
            auto& ev = svcs.appStore->events;
            ev.productsLoaded = [](const std::vector<svc::StoreProduct>& products) {
                eng::log::info("app store: {} product(s) loaded", products.size());
            };
            ev.productsFailed = [](const std::string& e) { eng::log::info("app store: products failed: {}", e); };
            ev.purchaseSucceeded = [this](const svc::PurchaseRecord& p) { onPurchaseSuccessios(p); };
            ev.purchaseCancelled = [this](const std::string& id) { onPurchaseCancelios(id); };
            ev.purchaseFailed = [this](const std::string& id, const std::string& e) { onPurchaseFailedios(id, e); };
            if (!svcs.appStore->isSupported()) eng::log::info("app store: purchases are not available on this device");
        }
    }

    // Read before loading ends, because loaded leads to checkdateandheart, which compares these
    // copies with the clock.
    readDateRecords();
    // One listener serves all the buttons: the children's taps arrive here and buttons sorts them
    // by target.
    addEventListener(eng::EventType::Triggered, this, &currencyscreens::buttons);
}

void currencyscreens::readDateRecords() {
    auto& s = state;
    // A record without a value leaves its copy as it was. A year of 0 or less is what
    // checkdateandheart takes as no stored date.
    auto get = [](const char* record, int& copy) {
        if (auto v = eng::LocalStore::open(record).value()) copy = static_cast<int>(*v);
    };
    get(kRecHourCounter, s.saveddatenumhour);
    get(kRecDay, s.saveddatevarday);
    get(kRecYear, s.saveddatevaryear);
    get(kRecMins, s.saveddatevarmins);
    get(kRecHour, s.saveddatevarhour);
    get(kRecMonth, s.saveddatevarmonth);
}

// ------------------------------------------------------------------ taps

void currencyscreens::buttons(eng::Event& e) {
    auto* t = e.target();
    if (!t) return;
    // A button that is not built never matches, so the chain below can run with any of them null.
    auto is = [t](const std::unique_ptr<eng::Button>& b) { return b && t == b.get(); };
    if (is(continueBtn) || is(laterBtn)) {
        send("menubutton");
        // Both go off before the answer runs, so a second tap during the slide does not count as
        // another answer. openBox1 turns on the ones its next box needs.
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
            // The store packs count from 1, hence i + 1; the sixth button has no pack and opens
            // the offer wall instead.
            if (i < 5) {
                buyPack(i + 1);
            } else {
                event("Diamonds", "Click", "DiamondFree-Button");
                if (hasServices() && services().adNetwork) services().adNetwork->showOfferWall();
                send("currencybutton");
            }
        }
    }
}

// The steps both HUD plus buttons take for the shared close button.
void currencyscreens::hudPlusSteps() {
    // Turns plusnum, the number left by what is showing, into levelstartnumber: 0 gives 6, 2 gives
    // 3, 3 gives 33, 4 gives 44 and 6 gives 7. Another value leaves levelstartnumber as it was.
    auto& ig = InGame::state;
    auto& m = ingamemenuscreens::state;
    if (auto* c = closeButton()) c->setTouchable(true);
    if (ig.plusnum == 0) {
        if (auto* n = m.nextlevelBtn.get()) {
            n->setVisible(false);
            n->setTouchable(false);
        }
        if (auto* c = closeButton()) c->setAlpha(1);
    }
    const double p = ig.plusnum;
    if (p == 0) {
        m.levelstartnumber = 6;
    } else if (p == 2) {
        m.levelstartnumber = 3;
        send("levelstartandboostfalse");
    } else if (p == 3) {
        m.levelstartnumber = 33;
        send("levelstartandboostfalse");
    } else if (p == 4) {
        // openBox1 sets plusnum to 4, so here box 1 is open underneath and its two buttons must
        // not take taps. 44 is also the number box1Answer sets when it opens the shop itself.
        m.levelstartnumber = 44;
        if (continueBtn) continueBtn->setTouchable(false);
        if (laterBtn) laterBtn->setTouchable(false);
    } else if (p == 6) {
        m.levelstartnumber = 7;
        m.pauseallnum = 0;
    }
}

// ------------------------------------------------------------------ HUD slides

void currencyscreens::heartpush() {
    auto& s = state;
    // Cleared before the slide because heartvisible reads it at the end: if heartscreen opens the
    // menu again within the half second it sets 1, and the finished slide then hides nothing.
    heartvisnum = 0;
    move(s.heartmenu.get(), kSlide, 217.25, -395.85, {.onComplete = [this] { heartvisible(); }});
    move(heart1.get(), kSlide, 348.85, -258.05);
    move(s.heartshine.get(), kSlide, 387.3, -258.05);
    move(s.heartshine1.get(), kSlide, 387.3, -258.05);
    moveY(buyheartBtn.get(), kSlide, -98.6);
    moveY(maxlivestext.get(), kSlide, -369.75);
    move(heartlivesnumber.get(), kSlide, 299.1, -300.15);
}

void currencyscreens::shoppush() {
    if (!purchasescreens) return;
    move(purchasescreens.get(), kSlide, 131.7, -434.1, {.onComplete = [this] { purchasevisible(); }});
    for (int i = 0; i < 6; ++i) move(buyBtn[i].get(), kSlide, kBuyX[i], i < 3 ? -265.45 : -126.95);
    for (int i = 0; i < 4; ++i) move(diamond[i].get(), kSlide, kDiamondOutX[i], kDiamondOutY[i]);
    // The bobbing handler writes the diamonds' y each frame and would pull them back against the
    // slide, so it has to be taken off.
    if (bobbing_) {
        eng::Loop::current().removeFrameHandler(this, &currencyscreens::diamondAnimation);
        bobbing_ = false;
    }
}

// Brings the counters in alone: the heart menu and the shop are sent away in the same call,
// whichever was open.
void currencyscreens::animationin() {
    send("buyandactivetrue");
    initialize();
    const eng::TweenVars in{.ease = eng::ease::elasticOut};
    move(currency.get(), 3, kCurrency.inX, kCurrency.inY, in);
    move(currencyplus.get(), 3, kCurrencyPlus.inX, kCurrencyPlus.inY, in);
    move(hearttime.get(), 3, kHearttime.inX, kHearttime.inY, in);
    move(heartback.get(), 3, kHeartback.inX, kHeartback.inY, in);
    move(heart.get(), 3, kHeart.inX, kHeart.inY, in);
    move(heartplus.get(), 3, kHeartplus.inX, kHeartplus.inY, in);
    // Puts the heart back to its HUD size and full alpha, whatever an earlier fade left.
    if (heart) {
        heart->setWidth(57.9);
        heart->setHeight(48.95);
        heart->setAlpha(1);
    }
    heartpush();
    show(currencyplus.get(), true);
    show(heartplus.get(), true);
    shoppush();
}

namespace {
// The HUD counters slide out; `done` runs once the diamond counter is out.
void slideHudOut(currencyscreens& s, eng::Callback done) {
    // The six slides take the same time, so the callback hangs on the first one only and stands
    // for them all.
    move(s.currency.get(), kSlide, kCurrency.outX, kCurrency.outY, {.onComplete = std::move(done)});
    move(s.currencyplus.get(), kSlide, kCurrencyPlus.outX, kCurrencyPlus.outY);
    move(s.hearttime.get(), kSlide, kHearttime.outX, kHearttime.outY);
    move(s.heartback.get(), kSlide, kHeartback.outX, kHeartback.outY);
    move(s.heart.get(), kSlide, kHeart.outX, kHeart.outY);
    move(s.heartplus.get(), kSlide, kHeartplus.outX, kHeartplus.outY);
}
}  // namespace

void currencyscreens::animationout() {
    slideHudOut(*this, [this] { disposeTemporarily(); });
    heartpush();
}

// Unlike animationout it gives no completion, so the screen is not hidden at the end: the loading
// ring is a child of it and is about to show.
void currencyscreens::animationoutvidversion() {
    slideHudOut(*this, {});
    heartpush();
}

// Sends only the heart menu away; the counters keep their places and their plus buttons come back.
void currencyscreens::animationout1() {
    initialize();
    show(currencyplus.get(), true);
    show(heartplus.get(), true);
    heartpush();
}

// Clears the view for a result box: the shop slides up and the shared close button goes with it.
void currencyscreens::animationouterrorsuccess() {
    send("backbtnout");
    shoppush();
    if (auto* c = closeButton())
        eng::tweenTo(c, kSlide, {{eng::Prop::X, 493.2}, {eng::Prop::Y, -405.85}, {eng::Prop::Alpha, 1}},
                     {.ease = kBack});
}

void currencyscreens::animationoutfree() {
    animationouterrorsuccess();
    // Just longer than the 0.5 s slide, so the box comes when the shop has gone.
    // onCurrencyServerReply writes its message in the meantime.
    eng::delayedCall(0.51, [this] { Awarduserdiamonds(); }, this);
}

void currencyscreens::currencyplusvisoff() { show(currencyplus.get(), false); }

void currencyscreens::plusbuttontouchableoff() {
    if (currencyplus) currencyplus->setTouchable(false);
    if (heartplus) heartplus->setTouchable(false);
}

// The heart counter leaves but the diamond balance stays in view for the shop; only its plus
// button is hidden.
void currencyscreens::hudheartout() {
    move(hearttime.get(), kSlide, kHearttime.outX, kHearttime.outY);
    move(heartback.get(), kSlide, kHeartback.outX, kHeartback.outY);
    move(heart.get(), kSlide, kHeart.outX, kHeart.outY);
    move(heartplus.get(), kSlide, kHeartplus.outX, kHeartplus.outY);
    show(currencyplus.get(), false);
}

// ------------------------------------------------------------------ dialog boxes

void currencyscreens::openBox1(const Box1& b) {
    // Before drawScreen there is no box, and the call does nothing.
    if (!errorscreen) return;
    auto& s = state;
    initialize();
    // The code is the box's identity: box1Answer and box1Later choose their step by it, so a new
    // box needs a code there as well.
    videonum = b.code;
    if (b.code == 4) laternum = 1;
    if (b.code == 1) laternum = 2;
    ErrorCheck = 1;
    // The end-of-game box (8) is no continue offer and leaves the three offer flags alone; each
    // other box sets them afresh, so at most one of them is 1.
    if (b.code != 8) {
        s.gameovernum = b.code == 6 ? 1 : 0;
        s.purchaselifenum = b.code == 4 ? 1 : 0;
        s.watchvidnum = b.code == 1 ? 1 : 0;
    }
    // Marks box 1 as what lies under the plus buttons; hudPlusSteps reads it when one is tapped.
    InGame::state.plusnum = 4;
    if (b.code == 6) send("failsound");
    send("menuin");

    threeballs->setVisible(b.balls == 3);
    oneball->setVisible(b.balls == 1);
    plus1or3text->setVisible(b.balls != 0);
    plus1or3text->setText(b.balls == 1 ? "+1" : "+3");
    cdiamond0->setVisible(b.mainDiamond);
    show(watchvideoBtn.get(), b.watch);
    show(laterBtn.get(), b.later);
    // A null main caption means the box has no Continue button. The video offer uses this, and its
    // Watch button takes the left place instead.
    show(continueBtn.get(), b.main != nullptr);
    errorscreen->setVisible(true);
    errortitle->setVisible(true);
    errormessage->setVisible(true);

    const bool wide = b.code == 6 || b.code == 4 || b.code == 1 || b.code == 22 || b.code == 2;
    if (b.code == 3 || b.code == 5 || b.code == 8) errortitle->setFontSize(30);
    errortitle->setText(b.title);
    errortitle->setWidth(wide ? 350.25 : 250.25);
    errormessage->setText(b.message);
    errormessage->setFontSize(b.code == 8 ? 20 : 25);
    if (b.main) continueBtn->setText(b.main);
    if (b.later) laterBtn->setText("Miss out!");
    // The title's x follows its width so that it stays near the panel's middle at about 400:
    // 250.25 wide at 270.9 has its middle at 396, and 350.25 wide at 225.9 or 230.9 at 401 or 406.
    const double titleX = (b.code == 6 || b.code == 1) ? 225.9 : (b.code == 4 || b.code == 22 || b.code == 2) ? 230.9 : 270.9;
    errortitle->setX(titleX);
    errormessage->setX(b.code == 6 ? 190.3 : 180.3);

    const eng::TweenVars v{.ease = kBack};
    move(errorscreen.get(), kSlide, kPanelX, kPanelY, v);
    moveY(errortitle.get(), kSlide, b.code == 6 ? 125 : 115, v);
    // With balls to show, the message goes lower (328.95) and leaves the middle of the panel to
    // the ball picture and its "+1" or "+3"; otherwise it sits at 258.95.
    moveY(errormessage.get(), kSlide, b.balls ? 328.95 : 258.95, v);
    // With a Later button the pair stands at 220.8 and 415.8. Alone, the 147.6-wide Continue goes
    // to 325.8, which puts its middle at 399.6.
    const bool two = b.later;
    if (b.main) move(continueBtn.get(), kSlide, two ? 220.8 : 325.8, kButtonY, v);
    if (b.watch) move(watchvideoBtn.get(), kSlide, 220.8, kButtonY, v);
    if (b.later) move(laterBtn.get(), kSlide, 415.8, kButtonY, v);
    if (b.balls == 3) moveY(threeballs.get(), kSlide, kThreeBallsY, v);
    if (b.balls == 1) moveY(oneball.get(), kSlide, kOneBallY, v);
    if (b.balls) move(plus1or3text.get(), kSlide, b.balls == 1 ? 380.75 : 384.75, kPlusTextY, v);
    // The stars are not part of the slide in errorscreenout; retry sends them back up.
    if (b.blackstars && s.blackstars) {
        s.blackstars->setVisible(true);
        eng::tweenTo(s.blackstars.get(), kSlide, {{eng::Prop::X, 301.8}, {eng::Prop::Y, 52.35}, {eng::Prop::Alpha, 1}}, v);
    }
}

void currencyscreens::gameover() {
    openBox1({6, "FAIL", "You'll do it next time!", 0, true, "Retry!", false, false, false});
}
// The price of 10 stands in three places that have to agree: this message, the balance test in
// box1Answer and minus10.
void currencyscreens::Purchaselife() {
    openBox1({4, "Another Chance!", "Use 10 Diamonds and get THREE lives!", 3, false, "Use       ", true, false, true});
}
void currencyscreens::videoavailable() {
    openBox1({1, "Last Chance!", "Watch a short video and get an extra life!", 1, false, nullptr, true, true, false});
}
void currencyscreens::lifebought() {
    openBox1({22, "Lives Gained!", "You got THREE lives now continue!", 3, false, "Continue!", false, false, false});
}
void currencyscreens::videowatched() {
    openBox1({2, "Life Gained!", "You got an extra life now continue!", 1, false, "Continue!", false, false, false});
}
// Continue on this box, as on the one for an aborted video, leads back to the video offer.
void currencyscreens::videoerror() {
    openBox1({3, "Error!", "Video unavailable. Please try again later", 0, false, "Continue", false, false, false});
}
void currencyscreens::videoaborted() {
    openBox1({5, "Error!", "Video aborted. Please try again later", 0, false, "Continue", false, false, false});
}
void currencyscreens::gamecomplete() {
    openBox1({8, "Complete", "More levels coming soon!", 0, false, "Continue", false, false, false});
}

namespace {
// A dialog box leaves: its panel slides up (hidden with its parts once there) and each part
// to its parked height.
void slideBoxOut(currencyscreens& screen, eng::DisplayObject* panel, void (currencyscreens::*hideParts)(),
                 std::initializer_list<std::pair<eng::DisplayObject*, double>> parts) {
    // ErrorCheck goes to 0 before the slide, because hideParts runs at its end and hides nothing
    // if a box has set it to 1 meanwhile. Code 100 means no open question: a tap that still gets
    // through only closes the box.
    navigate(&screen, "menuout");
    screen.ErrorCheck = 0;
    screen.videonum = 100;
    moveY(panel, kSlide, kPanelParkY,
          {.ease = kBack, .onComplete = [s = &screen, hideParts] { (s->*hideParts)(); }});
    const eng::TweenVars v{.ease = kBack};
    for (const auto& [o, y] : parts) moveY(o, kSlide, y, v);
}
}  // namespace

void currencyscreens::errorscreenout() {
    if (!errorscreen) return;
    slideBoxOut(*this, errorscreen.get(), &currencyscreens::errorvisible,
                {{errortitle.get(), kTitleParkY}, {errormessage.get(), kMessageParkY},
                 {continueBtn.get(), kButtonParkY}, {laterBtn.get(), kButtonParkY},
                 {watchvideoBtn.get(), kButtonParkY}, {threeballs.get(), kThreeBallsParkY},
                 {oneball.get(), kOneBallParkY}, {plus1or3text.get(), kPlusTextParkY}});
}

void currencyscreens::errorvisible() {
    // A box opened during the slide-out has set ErrorCheck to 1 and is using these same parts, so
    // they must stay visible.
    if (ErrorCheck != 0) return;
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             errorscreen.get(), errortitle.get(), errormessage.get(), continueBtn.get(), laterBtn.get(),
             watchvideoBtn.get(), cdiamond0.get(), threeballs.get(), oneball.get(), plus1or3text.get(),
             state.blackstars.get()})
        if (o) o->setVisible(false);
}

// Puts box 1 away at once, without a slide, for a message box about to open in the same place.
// Visibility is left as it is.
void currencyscreens::parkBox1() {
    if (!errorscreen) return;
    errorscreen->setY(kPanelParkY);
    errortitle->setY(kTitleParkY);
    errormessage->setY(kMessageParkY);
    continueBtn->setY(kButtonParkY);
    laterBtn->setY(kButtonParkY);
    watchvideoBtn->setY(kButtonParkY);
    threeballs->setY(kThreeBallsParkY);
    oneball->setY(kOneBallParkY);
    plus1or3text->setY(kPlusTextParkY);
}

// The second box carries messages over the shop, so it has its own panel, texts and button. It
// still shares videonum with box 1, so opening it replaces box 1's code.
void currencyscreens::openBox2(int code, const std::string& title, const std::string& message, double messageSize,
                               double delay, double messageX) {
    if (!errorscreen1) return;
    initialize();
    videonum = code;
    ErrorCheck = 1;
    // Box 1's extras are hidden, since they belong to an offer and would show beside a plain
    // message.
    threeballs->setVisible(false);
    oneball->setVisible(false);
    plus1or3text->setVisible(false);
    cdiamond0->setVisible(false);
    show(watchvideoBtn.get(), false);
    show(laterBtn.get(), false);
    errortitle1->setFontSize(30);
    errortitle1->setText(title);
    errortitle1->setX(270.9);
    errormessage1->setText(message);
    errormessage1->setFontSize(messageSize);
    errormessage1->setX(messageX);
    continueBtn1->setText("Continue");
    continueBtn1->setX(325.8);
    errorscreen1->setVisible(true);
    errortitle1->setVisible(true);
    errormessage1->setVisible(true);
    show(continueBtn1.get(), true);
    // The delay lets what is leaving get away first: the purchase boxes wait 0.45 s while the shop
    // takes 0.5 s to slide up.
    const eng::TweenVars v{.delay = delay, .ease = kBack};
    move(errorscreen1.get(), kSlide, kPanelX, kPanelY, v);
    moveY(errortitle1.get(), kSlide, 115, v);
    moveY(errormessage1.get(), kSlide, 258.95, v);
    moveY(continueBtn1.get(), kSlide, kButtonY, v);
}

// The text is built from purchasenum, so creditPack has to set it before this call.
void currencyscreens::purchasesuccess() {
    animationouterrorsuccess();
    openBox2(7, "Purchase Successful!", "You have bought " + numberText(state.purchasenum) + " Diamonds!", 25, 0.45, 180.3);
}

// Serves failed and cancelled purchases alike, on both stores.
void currencyscreens::purchaseerror() {
    animationouterrorsuccess();
    openBox2(7, "Purchase Failed!", "No money was taken from your account.", 25, 0.45, 180.3);
}

void currencyscreens::Awarduserdiamonds() {
    send("blackscreenonp");
    hudheartout();
    send("backbtnout");
    parkBox1();
    // The earned amount was already written into the text field by onCurrencyServerReply; it is
    // copied out because openBox2 sets the field again.
    const std::string message = errormessage1 ? errormessage1->text() : std::string{};
    openBox2(0, "Diamonds Earned!", message, 20, 0, 180.3);
}

void currencyscreens::Thanksforrating() {
    // The rating reward is paid once on this device, however often the prompt reports a rating.
    auto paid = eng::LocalStore::open(kRecRatingReward);
    if (state.ratingrewarded || paid.value().value_or(0) == 1) {
        eng::log::info("diamonds: the rating reward was paid already; not paid again");
        return;
    }
    // The flag is set before the record is written, so a second call in the same run stops at it
    // without depending on the record.
    state.ratingrewarded = true;
    paid.write(1);
    parkBox1();
    // Code 100 makes box2Continue simply close the box, without bringing the shop in.
    openBox2(100, "Diamonds Earned!", "Thanks for rating Orvellion you have earnt 10 Diamonds!", 18, 0, 178.3);
    reward(10);
}

void currencyscreens::errorscreenout1() {
    if (!errorscreen1) return;
    slideBoxOut(*this, errorscreen1.get(), &currencyscreens::errorvisible1,
                {{errortitle1.get(), kTitleParkY}, {errormessage1.get(), kMessageParkY}, {continueBtn1.get(), kButtonParkY}});
}

// The same ErrorCheck test as in errorvisible, and it covers either box: one opened during this
// slide keeps these parts shown until its own way out.
void currencyscreens::errorvisible1() {
    if (ErrorCheck != 0) return;
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             errorscreen1.get(), errortitle1.get(), errormessage1.get(), continueBtn1.get()})
        if (o) o->setVisible(false);
    if (continueBtn1) continueBtn1->setTouchable(false);
}

void currencyscreens::closeButtonToShop() {
    if (auto* c = closeButton())
        eng::tweenTo(c, kSlide, {{eng::Prop::X, 593.45}, {eng::Prop::Y, 86.3}, {eng::Prop::Alpha, 1}}, {.ease = kBack});
}

void currencyscreens::box1Answer() {
    // Copied first, because errorscreenout sets videonum to 100 while the answer is still running.
    const int code = static_cast<int>(videonum);
    switch (code) {
        case 6:
            retry();
            break;
        case 4:
            // Ten diamonds are enough. They are taken before the box leaves, and the "Lives
            // Gained!" box follows when the slide is over; the lives themselves are sent only when
            // that box is answered (22).
            if (SavedGame::so().globalcurrency() > 9) {
                minus10();
                errorscreenout();
                eng::delayedCall(0.5, [this] { lifebought(); }, this);
            } else {
                // With too few diamonds box 1 stays where it is and the shop opens over it.
                ingamemenuscreens::state.levelstartnumber = 44;
                send("purchaseclosebtnposition1");
                purchasescreen();
            }
            break;
        case 22:
            send("Rewardedthree");
            errorscreenout();
            break;
        case 2:
            send("Rewardedone");
            errorscreenout();
            break;
        case 3:
        case 5:
            errorscreenout();
            // A video that failed or was aborted does not use up the offer: it is made again once
            // this box has gone.
            eng::delayedCall(0.5, [this] { videoavailable(); }, this);
            break;
        case 8:
            // The level is set past the 60 playable ones before "home" is sent.
            SavedGame::so().set_thelevel(61);
            send("home");
            errorscreenout();
            break;
        case 100:
            errorscreenout();
            break;
        default:
            break;
    }
}

// Turning an offer down leads to the next smaller one: from three lives for diamonds to the video,
// from the video to the end of the game.
void currencyscreens::box1Later() {
    const int code = static_cast<int>(videonum);
    if (code == 4) {
        errorscreenout();
        eng::delayedCall(0.5, [this] {
            // Tested when the delay has run out. A last chance already used skips the video offer
            // and goes straight to the end.
            if (InGame::state.lastchance == 0) videoavailable();
            else gameover();
        }, this);
    } else if (code == 1) {
        errorscreenout();
        eng::delayedCall(0.5, [this] { gameover(); }, this);
    }
}

void currencyscreens::box2Continue() {
    const int code = static_cast<int>(videonum);
    if (code == 7 || code == 0) {
        // Both codes return to the shop. Only after a purchase is purchasenum cleared and the
        // close button given its taps back, which buyPack took away.
        if (code == 7) {
            state.purchasenum = 0;
            send("backbtnin");
            send("backBtntouchabletrue");
        } else {
            send("backbtnin");
        }
        errorscreenout1();
        // awardnum is 1 once the heart plus button has been tapped.
        if (state.awardnum == 1) send("purchaseclosebtnposition1");
        // The shop comes back (its dimmer, offer-wall request and confetti are not repeated).
        if (purchasescreens) {
            purchasescreens->setVisible(true);
            for (auto& d : diamond) d->setVisible(true);
            for (auto& b : buyBtn) show(b.get(), true);
            shopslidein();
        }
    } else if (code == 100) {
        errorscreenout1();
    } else {
        // Another dialog took the code meanwhile: the box only closes.
        errorscreenout1();
    }
}

// ------------------------------------------------------------------ continue offers

void currencyscreens::watch() {
    send("menubutton");
    send("requestvideo");
    if (continueBtn) continueBtn->setTouchable(false);
    if (laterBtn) laterBtn->setTouchable(false);
    if (watchvideoBtn) watchvideoBtn->setTouchable(false);
    // The video way out is used here because the screen has to stay visible for the ring.
    animationoutvidversion();
    errorscreenout();
    // The ring appears after 0.31 s, while the box is still leaving, and the request goes out 0.2
    // s after the ring.
    eng::delayedCall(0.31, [this] {
        loadingvideo();
        eng::delayedCall(0.2, [this] { requestvideo(); }, this);
    }, this);
}

void currencyscreens::loadingvideo() {
    loadingnum = 0;
    if (!Loading) return;
    Loading->setPosition(400, 275);
    Loading->setVisible(true);
    // One long tween keeps the ring turning; loadingdone hides it when the wait is over.
    eng::tweenTo(Loading.get(), 40, {{eng::Prop::Rotation, 150}});
}

void currencyscreens::requestvideo() { send("requestvideo"); }

void currencyscreens::loadingdone() {
    loadingnum = 1;
    if (!Loading) return;
    Loading->setVisible(false);
    Loading->setPosition(401, -200);
    // A near-instant tween takes the rotation back to 0, so the next wait starts from there.
    eng::tweenTo(Loading.get(), 0.01, {{eng::Prop::Rotation, 0}});
}

void currencyscreens::activatelevel() { send("activatelevel"); }

void currencyscreens::retry() {
    auto& s = state;
    auto& ig = InGame::state;
    auto& m = ingamemenuscreens::state;
    const double w = mainMenu::state.worldnumber;
    // Only a whole world number from 1 to 4 is used. World 2, for example, sends startworld2 and
    // then stopworld1, stopworld3 and stopworld4; any other number sends neither.
    if (w >= 1 && w <= 4 && w == std::floor(w)) {
        const int world = static_cast<int>(w);
        send("startworld" + std::to_string(world));
        for (int o = 1; o <= 4; ++o)
            if (o != world) send("stopworld" + std::to_string(o));
    }
    // The offer flags and the two numbers for the plus buttons go back to 0, since openBox1 left
    // them set for the box now being answered.
    s.gameovernum = s.watchvidnum = s.purchaselifenum = 0;
    ig.plusnum = 0;
    m.levelstartnumber = 0;
    send("fullspritereturn");
    send("anend");
    event("InGame", "Click", "Retry-Button");
    if (s.blackstars)
        eng::tweenTo(s.blackstars.get(), kSlide, {{eng::Prop::X, 301.8}, {eng::Prop::Y, -452.4}, {eng::Prop::Alpha, 0}},
                     {.ease = kBack});
    send("menuout");
    send("menubutton");

    // The level state.
    m.tutorialcheck = 0;
    m.leftside = 0;
    m.rightside = 0;
    if (m.keyimage) m.keyimage->setY(-91.65);
    // The counters and the texts below are two separate records of the score, so both are put to
    // 0.
    ig.levelscorecount = 0;
    ig.levelscorecountinc = 0;
    ig.totalscorenumcount = 0;
    ig.timebonusnumberinc = 0;
    ig.totalscorenumcountinc = 0;
    ig.scorecount = 0;
    for (eng::TextField* t : {ig.scorenumber.get(), m.levelscorenum.get(), m.bonusscorenum.get(), m.totalscorenum.get()})
        if (t) t->setText("0");
    if (m.square) m.square->setAlpha(0);
    move(ig.timebonustimer.get(), 0.5, 337.35, 50.85);
    const double starX[3] = {418.35, 371.1, 340.75};
    eng::Image* stars[3] = {ig.firststar.get(), ig.secondstar.get(), ig.thirdstar.get()};
    for (int i = 0; i < 3; ++i)
        if (stars[i])
            eng::tweenTo(stars[i], 0.3, {{eng::Prop::X, starX[i]}, {eng::Prop::Y, 45}, {eng::Prop::Width, 22},
                                         {eng::Prop::Height, 22.2}, {eng::Prop::Alpha, 1}});
    send("blockout");
    if (m.ball_mc) m.ball_mc->setCurrentFrame(0);
    for (eng::MovieClip* life : {ig.life1.get(), ig.life2.get(), ig.life3.get()})
        if (life) life->setCurrentFrame(0);
    // The ball's frame, the life balls' frames and these two numbers have to agree: frame 0 goes
    // with colour 1, blue.
    ig.colour = 1;
    ig.bcolour = 1;
    for (eng::ParticleSystem* p : {m.Fireball.get(), m.Bluetrail.get(), m.Greentrail.get(), m.Yellowtrail.get(),
                                   m.Purpletrail.get(), m.Redtrail.get(), m.Silvertrail.get(), m.Diamondtrail.get(),
                                   m.bottomparticle.get(), ig.topparticle.get(), m.leftparticle.get(),
                                   m.rightparticle.get()})
        if (p) p->stop(true);
    moveY(ig.life3.get(), 0.3, -78.15);
    moveY(ig.life2.get(), 0.3, -78.15);
    moveY(ig.life1.get(), 0.3, -78.15);
    for (int look = 0; look < InGame::kLooks; ++look) {
        const auto b = InGame::bordersOf(static_cast<InGame::Look>(look));
        // Only the blue borders end at full alpha. The other looks fade to 0, so whichever colour
        // the lost run ended with is cleared.
        const double a = look == static_cast<int>(InGame::Look::Blue) ? 1 : 0;
        for (eng::Image* bar : {b.left, b.bottom, b.right, b.top})
            if (bar) eng::tweenTo(bar, 0.3, {{eng::Prop::Alpha, a}});
    }
    if (m.switchimage) m.switchimage->setVisible(false);
    // The skull balls are cleared in full: count, picture, trail and the directions below, so that
    // none moves on into the new try.
    ig.deathball1num = ig.deathball2num = ig.deathball3num = 0;
    for (eng::Image* d : {m.deathball.get(), m.deathball1.get(), m.deathball2.get()})
        if (d) {
            d->setVisible(false);
            d->setPosition(-500, -500);
        }
    for (eng::ParticleSystem* t : {m.Deathtrail.get(), m.Deathtrail1.get(), m.Deathtrail2.get()})
        if (t) {
            t->stop(true);
            t->setVisible(false);
        }
    ig.dxDirection = ig.dyDirection = ig.dxDirection1 = ig.dyDirection1 = ig.dxDirection2 = ig.dyDirection2 = 0;

    // After 0.36 s the 0.3 s tweens of the stars, life balls and borders have ended, so the level
    // starts with them in place.
    eng::delayedCall(0.36, [this] { activatelevel(); }, this);
    errorscreenout();
}

// ------------------------------------------------------------------ balance and count

void currencyscreens::showCurrency(double value) {
    if (state.currencytext) state.currencytext->setText(numberText(value));
}

// Lets an icon pop up at (x, y) and fly to the diamond counter. `d` is the wait before it leaves,
// which staggers several icons: plus3 uses 0.11, 0.22 and 0.32, and the last one arrives after
// 0.32 + 0.4 = 0.72 s.
void currencyscreens::flyIcon(eng::Image* icon, double x, double y, double d) {
    if (!icon) return;
    icon->setVisible(true);
    icon->setPosition(x, y);
    icon->setWidth(0);
    icon->setHeight(0);
    eng::tweenTo(icon, 0.5, {{eng::Prop::Width, 60.4}, {eng::Prop::Height, 60.4}}, {.ease = eng::ease::elasticOut});
    eng::tweenTo(icon, 0.4, {{eng::Prop::X, 50.4}, {eng::Prop::Y, 50.4}}, {.delay = d});
    eng::tweenTo(icon, 0.5, {{eng::Prop::Width, 0}, {eng::Prop::Height, 0}}, {.delay = d + 0.01});
}

// A reward: the balance and the earned statistic rise at once; the count shows it.
void currencyscreens::reward(double amount) {
    auto& s = state;
    Savegame& rec = SavedGame::so();
    // Both numbers at 0 mean that no count runs. Only then is shownbalance taken from the record;
    // during a count it is partway and must go on from where it is.
    const bool idle = s.gemsnum == 0 && s.gemsnuminc == 0;
    if (idle) s.shownbalance = rec.globalcurrency();
    // The targets add up, so a reward during a count is counted in full too.
    s.gemsnuminc += amount;
    // The target is raised before the balance on purpose: setting the balance writes the counter
    // through setCurrencyText, which holds back only while gemsnum or gemsnuminc is not 0. The
    // other way round, the number would jump to its end before counting.
    rec.set_globalcurrency(rec.globalcurrency() + amount);
    rec.set_globalcurrencyearnt(rec.globalcurrencyearnt() + amount);
    send("Gemss");
}

// A cost: the balance falls at once, never below 0; the count shows it.
void currencyscreens::spend(double amount) {
    auto& s = state;
    Savegame& rec = SavedGame::so();
    const double balance = rec.globalcurrency();
    // Limits the cost to what is there: 10 asked on a balance of 6 takes 6 and logs a warning, and
    // on an empty balance nothing is taken and no count starts.
    const double taken = std::max(0.0, std::min(amount, balance));
    if (taken < amount) eng::log::warn("diamonds: a cost of {} on a balance of {}; {} taken", amount, balance, taken);
    if (taken <= 0) return;
    const bool idle = s.gemsnum == 0 && s.gemsnuminc == 0;
    if (idle) s.shownbalance = balance;
    send("Gemss");
    // A cost is counted as gemsnum above gemsnuminc, a reward the other way round, and that
    // difference tells incrementgems which way to go. It is raised before the balance is set, as
    // in reward.
    s.gemsnum += taken;
    rec.set_globalcurrency(balance - taken);
    rec.set_globalcurrencyspent(rec.globalcurrencyspent() - taken);
}

void currencyscreens::plus1() {
    flyIcon(diamondgem[0].get(), 286.3, 76.6, 0.11);
    reward(1);
}
void currencyscreens::pplus1() {
    flyIcon(diamondgem[1].get(), 335.95, 66.6, 0.11);
    reward(1);
}
// Three icons for three diamonds, one leaving after another; the reward itself is given in one
// piece.
void currencyscreens::plus3() {
    flyIcon(diamondgem[2].get(), 414.35, 76.6, 0.11);
    flyIcon(diamondgem[0].get(), 414.35, 76.6, 0.22);
    flyIcon(diamondgem[3].get(), 414.35, 76.6, 0.32);
    reward(3);
}
void currencyscreens::minus10() { spend(10); }
void currencyscreens::minus50() { spend(50); }
void currencyscreens::minus100() { spend(100); }
void currencyscreens::minus250() { spend(250); }

// The count's steps are tweens without properties (one-shot timers): they are not dropped when
// every delayed call is cancelled, so a count always reaches its end and shows the balance.
void currencyscreens::gemss() { eng::tweenTo(this, 0.1, {}, {.onComplete = [this] { Gems(); }}); }

void currencyscreens::Gems() {
    auto& s = state;
    // Equal numbers end the count. Rewards and costs that cancel out, such as 10 and 10 at once,
    // also end here without counting.
    if (s.gemsnuminc == s.gemsnum) {
        s.gemsnuminc = 0;
        s.gemsnum = 0;
        if (s.currencytext) eng::tweenTo(s.currencytext.get(), 0.2, {{eng::Prop::FontSize, 30}});
        // The last number shown comes from the record, so anything added to the balance outside
        // the count appears now.
        const double balance = SavedGame::so().globalcurrency();
        s.shownbalance = balance;
        showCurrency(balance);
        return;
    }
    eng::tweenTo(this, 0.1, {}, {.onComplete = [this] { incrementgems(); }});
}

void currencyscreens::incrementgems() {
    // Gems comes first because it books the next step, or ends the count when the last step has
    // closed the gap. After an end both numbers are 0 and neither branch below runs.
    Gems();
    auto& s = state;
    // Large gaps are counted in large steps that shrink towards the end. A reward of 230 takes
    // 100, 100, 10, five steps of 2 and ten of 1: 18 steps, a tenth of a second apart.
    auto stepOf = [](double d) { return d <= 10 ? 1.0 : d <= 20 ? 2.0 : d <= 100 ? 10.0 : d <= 500 ? 100.0 : 200.0; };
    if (s.gemsnuminc > s.gemsnum) {
        const double d = s.gemsnuminc - s.gemsnum;
        const double step = std::min(stepOf(d), d);
        // The number swells to 40 while it rises and shrinks to 25 while it falls; Gems brings it
        // back to 30.
        if (s.currencytext) eng::tweenTo(s.currencytext.get(), 0.2, {{eng::Prop::FontSize, 40}});
        s.gemsnum += step;
        s.shownbalance += step;
        showCurrency(s.shownbalance);
    } else if (s.gemsnum > s.gemsnuminc) {
        const double left = s.gemsnum - s.gemsnuminc;
        // The step is chosen from the sum of both numbers but limited to the gap, so it cannot
        // overshoot: 60 against 50 would give a step of 100, and only 10 is taken. For 50 spent
        // from 120 the counter falls to 110, 100 and 90, then by 2 to 80 and by 1 to 70.
        const double step = std::min(stepOf(s.gemsnuminc + s.gemsnum), left);
        if (s.currencytext) eng::tweenTo(s.currencytext.get(), 0.2, {{eng::Prop::FontSize, 25}});
        s.gemsnum -= step;
        s.shownbalance -= step;
        showCurrency(s.shownbalance);
    }
}

// ------------------------------------------------------------------ shop and offer wall

void currencyscreens::shopslidein() {
    const eng::TweenVars in{.ease = eng::ease::elasticOut};
    move(purchasescreens.get(), 1, 130.8, 72.6, in);
    for (int i = 0; i < 6; ++i) move(buyBtn[i].get(), 1, kBuyX[i], kBuyInY[i], in);
    for (int i = 0; i < 4; ++i) {
        eng::TweenVars v = in;
        // Bobbing starts when the last diamond lands, since before that it would fight the slide
        // for y.
        if (i == 3) v.onComplete = [this] { diamondAni(); };
        move(diamond[i].get(), 1, kDiamondInX[i], kDiamondInY[i], v);
        diamond[i]->setRotation(kDiamondRot[i]);
    }
}

void currencyscreens::purchasescreen() {
    if (!purchasescreens) return;
    send("blackscreenonp");
    // Asked on each opening, so diamonds earned on the offer wall since the last visit are
    // credited now.
    if (hasServices() && services().adNetwork) services().adNetwork->requestCurrency();
    purchasescreens->setVisible(true);
    for (auto& d : diamond) d->setVisible(true);
    for (auto& b : buyBtn) show(b.get(), true);
    hudheartout();
    shopslidein();
    if (particle) particle->start(1.06);
    if (particle1) particle1->start(1.06);
}

void currencyscreens::diamondAni() {
    // The shop can slide in twice without leaving between; the flag keeps the handler from being
    // added again and tells shoppush whether there is one to remove.
    if (bobbing_) return;
    bobbing_ = true;
    eng::Loop::current().addFrameHandler(this, &currencyscreens::diamondAnimation);
}

void currencyscreens::diamondAnimation() {
    // Each place is worked out from the clock and the open y, not from the last frame, so the
    // diamonds do not drift. The third one, for example, swings between 356.5 and 360.5.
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
    // Asks for the balance on every status the wall reports, whatever its text says.
    if (hasServices() && services().adNetwork) services().adNetwork->requestCurrency();
}

void currencyscreens::onCurrencyServerReply(const svc::CurrencyReply& reply) {
    if (!reply.ok) {
        eng::log::info("offer wall: currency server error: {}", reply.error);
        return;
    }
    // With nothing newly earned the view stays as it is and no box opens.
    if (reply.newCoins <= 0) return;
    const double n = reply.newCoins;
    // The slide-out starts first; the box opens 0.51 s later and picks up the message written
    // next.
    animationoutfree();
    if (errormessage1) errormessage1->setText("You have earned " + numberText(n) + " Diamonds!");
    Savegame& rec = SavedGame::so();
    rec.set_globalcurrency(rec.globalcurrency() + n);
    rec.set_globalcurrencyearnt(rec.globalcurrencyearnt() + n);
    // These diamonds do not go through reward, so the counter is written here. A running count is
    // left alone and shows the full balance when it ends.
    if (state.gemsnum == 0 && state.gemsnuminc == 0) showCurrency(rec.globalcurrency());
    SavedGame::saveQueued();
}

// ------------------------------------------------------------------ store purchases

void currencyscreens::buyPack(int pack) {
    if (pack < 1 || pack > 5 || !hasServices()) return;
    auto& svcs = services();
    // Either client may be absent or unsupported. With neither, the last block below undoes the
    // waiting state.
    const bool google = svcs.googleBilling && svcs.googleBilling->isSupported();
    const bool apple = svcs.appStore && svcs.appStore->isSupported();
    send("backBtntouchablefalse");
    event("Diamonds", "Click", "Diamond" + std::to_string(pack) + "-Button");
    if (pack != 3) loadingpurchase();
    if (google) {
        // Packs are numbered from 1 and the table from 0.
        svcs.googleBilling->purchase(kPacks[pack - 1].androidId);
        send("currencybutton");
    }
    if (apple) {
        svcs.appStore->purchase(iosProductId(pack), 1);
        if (pack == 3) loadingpurchase();
        send("currencybutton");
    }
    if (!google && !apple) {
        // No store on this device: nothing would answer, so the ring is taken away again.
        eng::log::info("store: no store client on this device; pack {} not bought", pack);
        loadingpurchasedone();
        for (auto& b : buyBtn) if (b) b->setTouchable(true);
    }
}

void currencyscreens::loadingpurchase() {
    loadingnum = 0;
    if (Loading) {
        Loading->setPosition(400, 275);
        Loading->setVisible(true);
        eng::tweenTo(Loading.get(), 40, {{eng::Prop::Rotation, 150}});
    }
    // Taps stay off while the store is asked. loadingpurchasedone does not turn them on again:
    // box2Continue does when the shop comes back, and buyPack itself when there is no store.
    for (auto& b : buyBtn)
        if (b) b->setTouchable(false);
}

void currencyscreens::loadingpurchasedone() {
    loadingnum = 1;
    if (!Loading) return;
    Loading->setVisible(false);
    Loading->setPosition(401, -200);
    eng::tweenTo(Loading.get(), 0.01, {{eng::Prop::Rotation, 0}});
}

void currencyscreens::loadinventory() {
    if (!hasServices() || !services().googleBilling) return;
    auto& b = *services().googleBilling;
    b.loadInventory();
    b.loadItemDetails({"diamond1", "diamond2", "diamond3", "diamond4", "diamond5"});
}

// Gives 0 for an unknown product. Both callers stop on it, as they must, because creditPack reads
// the table at pack - 1.
int currencyscreens::packOf(const std::string& productId, bool android) const {
    for (int k = 1; k <= 5; ++k)
        if (productId == (android ? std::string(kPacks[k - 1].androidId) : iosProductId(k))) return k;
    return 0;
}

void currencyscreens::creditPack(int pack, const std::string& transactionId, bool android) {
    auto& s = state;
    // insert tells whether the id was new, so testing and remembering are one step, and a store
    // that reports the same purchase twice is credited once. An empty id is neither tested nor
    // remembered.
    if (!transactionId.empty() && !s.creditedTransactions.insert(transactionId).second) {
        eng::log::info("store: transaction {} was credited already; not credited again", transactionId);
        return;
    }
    const Pack& p = kPacks[pack - 1];
    // Set ahead of purchasesuccess, which prints this number in its box.
    s.purchasenum = p.diamonds;
    purchasesuccess();
    loadingpurchasedone();
    Savegame& rec = SavedGame::so();
    rec.set_globalcurrency(rec.globalcurrency() + p.diamonds);
    rec.set_globalcurrencybought(rec.globalcurrencybought() + p.diamonds);
    if (s.gemsnum == 0 && s.gemsnuminc == 0) showCurrency(rec.globalcurrency());
    // A bought pack is saved at once.
    SavedGame::saveQueued();
    auto& svcs = services();
    // Consumed only after the diamonds are credited and the save is queued. Google Play lets a
    // consumable be bought again only once it has been consumed.
    if (android && svcs.googleBilling) svcs.googleBilling->consume(p.androidId);
    if (svcs.analytics && svcs.analytics->isSupported()) {
        const double price = android ? p.priceAndroid : p.priceIos;
        svcs.analytics->transaction(p.androidId, android ? "Google Play Store" : "App Store", price);
        svcs.analytics->item(p.androidId, p.itemName, "Currency", price);
    }
}

void currencyscreens::onPurchaseSuccess(const std::string& productId, const std::vector<svc::PurchaseRecord>& purchases) {
    const int pack = packOf(productId, true);
    if (pack == 0) {
        eng::log::info("billing: purchase of unknown product {} ignored", productId);
        return;
    }
    // One credit for each record in the answer; creditPack sorts out those already seen.
    for (const auto& rec : purchases) creditPack(pack, rec.transactionId, true);
}

void currencyscreens::onPurchaseFailed(const std::string& productId, const std::string& error) {
    eng::log::info("billing: purchase of {} failed: {}", productId, error);
    purchaseerror();
    loadingpurchasedone();
}

void currencyscreens::onPurchaseSuccessios(const svc::PurchaseRecord& purchase) {
    const int pack = packOf(purchase.productId, false);
    if (pack == 0) {
        eng::log::info("app store: purchase of unknown product {} ignored", purchase.productId);
        return;
    }
    creditPack(pack, purchase.transactionId, false);
}

void currencyscreens::onPurchaseCancelios(const std::string& productId) {
    eng::log::info("app store: purchase of {} cancelled", productId);
    purchaseerror();
    loadingpurchasedone();
}

void currencyscreens::onPurchaseFailedios(const std::string& productId, const std::string& error) {
    eng::log::info("app store: purchase of {} failed: {}", productId, error);
    purchaseerror();
    loadingpurchasedone();
}

// ------------------------------------------------------------------ hearts

void currencyscreens::showHearts() {
    // The same number goes to the HUD heart and to the one in the heart menu.
    const std::string n = numberText(SavedGame::so().heartlives());
    if (hearttext) hearttext->setText(n);
    if (hearttext1) hearttext1->setText(n);
}

void currencyscreens::fullHearts() {
    Savegame& rec = SavedGame::so();
    if (hearttime) hearttime->setText("Full");
    if (hearttext) hearttext->setText("5");
    if (hearttext1) hearttext1->setText("5");
    // The countdown is put back to 29:59 while nothing is missing, so the next lost heart starts
    // with the whole wait.
    rec.set_saveddatenummins(29);
    state.saveddatenumsecs = 59;
}

void currencyscreens::Heartusedanimation() {
    if (!heart) return;
    // The count drops while the heart is faded out, and the second tween brings it back after the
    // same 0.2 s with the new number on it.
    eng::tweenTo(heart.get(), 0.2, {{eng::Prop::Alpha, 0}}, {.onComplete = [this] { Heartminus(); }});
    eng::tweenTo(heart.get(), 0.2, {{eng::Prop::Alpha, 1}}, {.delay = 0.2});
}

void currencyscreens::Heartminus() {
    Savegame& rec = SavedGame::so();
    // Only the first heart lost from five starts the countdown. Further losses leave it running,
    // so the wait already served is kept.
    if (rec.heartlives() == 5) {
        rec.set_saveddatenummins(29);
        state.saveddatenumsecs = 59;
        if (hearttime) hearttime->setText(countdownText(29, 59));
    }
    rec.set_heartlives(std::max(0.0, rec.heartlives() - 1));
    showHearts();
}

void currencyscreens::clock() {
    // Before loading ends the record may not hold the player's values, so nothing is counted.
    if (SavedGame::state.gameloaded != 1) return;
    auto& s = state;
    Savegame& rec = SavedGame::so();
    // Stored minutes outside 0 to 29 are brought back by giving a heart: addheart turns -1 into 28
    // and cuts 40 to 29.
    if (rec.heartlives() < 5 && (rec.saveddatenummins() < 0 || rec.saveddatenummins() > 29)) addheart();
    showHearts();
    if (rec.heartlives() > 5) rec.set_heartlives(5);
    if (rec.heartlives() < 5) {
        // The limit of 59 pulls in a stored value that is too high.
        s.saveddatenumsecs = std::min(59, s.saveddatenumsecs - 1);
        // The minute changes as soon as the seconds reach 0, so 05:01 is followed by 04:59. Only
        // in the last minute does the text reach 00:00.
        if (s.saveddatenumsecs < 1 && rec.saveddatenummins() > 0) {
            s.saveddatenumsecs = 59;
            rec.set_saveddatenummins(rec.saveddatenummins() - 1);
        }
        const std::string t = countdownText(rec.saveddatenummins(), s.saveddatenumsecs);
        if (hearttime) hearttime->setText(t);
        if (heartlivesnumber) {
            // The line is built in a member, so its storage is reused from tick to tick.
            nextLifeLine_.assign("Time to next life: ").append(t);
            heartlivesnumber->setText(nextLifeLine_);
        }
        // At 00:00 a heart comes back. addheart sets the minutes to 29 again if hearts are still
        // missing; with five reached, the next tick resets the countdown through fullHearts.
        if (s.saveddatenumsecs < 1 && rec.saveddatenummins() < 1) {
            s.saveddatenumsecs = 59;
            addheart();
        }
    } else {
        fullHearts();
    }
}

void currencyscreens::addheart() {
    send("heartgained");
    Savegame& rec = SavedGame::so();
    rec.set_heartlives(rec.heartlives() + 1);
    if (hearttext) hearttext->setText(numberText(rec.heartlives()));
    // Tested after the heart is added, so a fifth heart leaves the minutes alone.
    if (rec.saveddatenummins() < 1 && rec.heartlives() < 5) rec.set_saveddatenummins(rec.saveddatenummins() + 29);
    if (rec.saveddatenummins() > 29 && rec.heartlives() < 5) rec.set_saveddatenummins(29);
}

void currencyscreens::heartscreen() {
    auto& s = state;
    if (!s.heartmenu) return;
    send("blackscreenonp");
    show(heartplus.get(), false);
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(s.heartmenu.get()), static_cast<eng::DisplayObject*>(heart1.get()),
                                  static_cast<eng::DisplayObject*>(s.heartshine.get()), static_cast<eng::DisplayObject*>(s.heartshine1.get()),
                                  static_cast<eng::DisplayObject*>(buyheartBtn.get())})
        o->setVisible(true);
    // The pieces are made visible before these tweens, since heartvisible hid them when the menu
    // last left.
    const eng::TweenVars in{.ease = eng::ease::elasticOut};
    auto to = [&](eng::DisplayObject* o, double x, double y) {
        eng::tweenTo(o, 1, {{eng::Prop::X, x}, {eng::Prop::Y, y}, {eng::Prop::Alpha, 1}}, in);
    };
    to(s.heartmenu.get(), 217.25, 94.4);
    to(heart1.get(), 348.85, 232.1);
    to(s.heartshine.get(), 387.3, 264.3);
    to(s.heartshine1.get(), 387.3, 264.3);
    eng::tweenTo(buyheartBtn.get(), 1, {{eng::Prop::Y, 423}, {eng::Prop::Alpha, 1}}, in);
    eng::tweenTo(maxlivestext.get(), 1, {{eng::Prop::Y, 115.7}, {eng::Prop::Alpha, 1}}, in);
    to(heartlivesnumber.get(), 299.1, 187.7);
    // The second ray starts at a different angle and turns the other way, so the two do not cover
    // each other; 720 s makes the turn slow and long enough to outlast a visit.
    s.heartshine1->setRotation(20);
    eng::tweenTo(s.heartshine.get(), 720, {{eng::Prop::Rotation, 150}});
    eng::tweenTo(s.heartshine1.get(), 720, {{eng::Prop::Rotation, -100}});
    // Keeps a heartpush still under way from hiding the menu when its slide ends.
    heartvisnum = 1;

    const double hearts = SavedGame::so().heartlives();
    maxlivestext->setVisible(true);
    maxlivestext->setWidth(232.95);
    maxlivestext->setHeight(66.45);
    // Three looks: full hearts show neither countdown nor offer, one to four show the countdown,
    // and only with none left can hearts be bought.
    if (hearts >= 5) {
        maxlivestext->setText("Max Hearts!");
        maxlivestext->setX(273.35);
        heartlivesnumber->setVisible(false);
        show(buyheartBtn.get(), false);
    } else if (hearts >= 1) {
        maxlivestext->setText("Hearts");
        maxlivestext->setX(270.35);
        heartlivesnumber->setVisible(true);
        show(buyheartBtn.get(), false);
    } else {
        maxlivestext->setText("Get more Hearts!");
        maxlivestext->setX(273.35);
        heartlivesnumber->setVisible(true);
        show(buyheartBtn.get(), true);
    }
}

void currencyscreens::heartplusTap() {
    event("Heart", "Click", "HeartPlus-Button");
    send("plusbutton");
    send("heartcloseposition");
    send("menuout");
    // Remembered for box2Continue, which then also sends the close button's place.
    state.awardnum = 1;
    hudPlusSteps();
    send("particlevisoff");
    heartscreen();
    show(currencyplus.get(), false);
}

void currencyscreens::buyheart() {
    event("Heart", "Click", "BuyHeart-Button");
    send("menubutton");
    Savegame& rec = SavedGame::so();
    // Fifty diamonds are enough and buy all five hearts, however many were missing. The countdown
    // is reset by the next tick, which finds the hearts full.
    if (rec.globalcurrency() > 49) {
        minus50();
        send("heartgained");
        rec.set_heartlives(5);
        if (hearttext) hearttext->setText("5");
        if (hearttext1) hearttext1->setText("5");
        maxlivestext->setText("Max Hearts!");
        maxlivestext->setX(273.35);
        maxlivestext->setVisible(true);
        heartlivesnumber->setVisible(false);
        show(buyheartBtn.get(), false);
        show(currencyplus.get(), false);
    } else {
        closeButtonToShop();
        send("ppurchasescreen");
        // With too few diamonds the shop opens instead; 33 is the number hudPlusSteps gives for
        // plusnum 3.
        ingamemenuscreens::state.levelstartnumber = 33;
    }
}

void currencyscreens::heartvisible() {
    // The menu was opened again during its slide-out, so its pieces stay.
    if (heartvisnum != 0) return;
    auto& s = state;
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(s.heartmenu.get()), static_cast<eng::DisplayObject*>(heart1.get()),
                                  static_cast<eng::DisplayObject*>(s.heartshine.get()), static_cast<eng::DisplayObject*>(s.heartshine1.get()),
                                  static_cast<eng::DisplayObject*>(buyheartBtn.get())})
        if (o) o->setVisible(false);
}

// The hearts missed while the app was away: the real time between the stored date and time and
// the device clock, across hours, days, months and years. A clock that reads earlier than the
// stored time gives no heart and restarts the countdown.
void currencyscreens::checkdateandheart() {
    auto& s = state;
    Savegame& rec = SavedGame::so();
    // The same repair of stored minutes as in clock, done before they are used in the sum below.
    if (rec.heartlives() < 5 && (rec.saveddatenummins() < 0 || rec.saveddatenummins() > 29)) addheart();
    if (rec.heartlives() < 5) {
        const eng::LocalDateTime now = eng::DeviceClock::current().now();
        s.newDeviceDateday = now.date;
        s.newDeviceDatemonth = now.month;
        s.newDeviceDateyear = now.fullYear;
        s.newDeviceDatehour = now.hours;
        s.newDeviceDatemins = now.minutes;
        s.differencehour = now.hours - s.saveddatevarhour;
        s.differencemins = now.minutes - s.saveddatevarmins;
        // Both times are built with 0 seconds, so the difference is in whole clock minutes: from
        // 10:05:50 to 10:06:10 counts as one.
        const std::int64_t nowMs =
            eng::DeviceClock::localMsFromParts(now.fullYear, now.month, now.date, now.hours, now.minutes, 0);
        std::int64_t awayMinutes = 0;
        if (s.saveddatevaryear <= 0) {
            // 151 minutes refill even the longest wait: from 29 minutes and no hearts the
            // countdown stands at -122, and five steps of 29 bring it to 23.
            awayMinutes = 30 * 5 + 1;  // no stored date: every heart is back
        } else {
            const std::int64_t thenMs = eng::DeviceClock::localMsFromParts(
                s.saveddatevaryear, s.saveddatevarmonth, s.saveddatevarday, s.saveddatevarhour, s.saveddatevarmins, 0);
            awayMinutes = (nowMs - thenMs) / 60000;
        }
        if (awayMinutes < 0) {
            eng::log::info("hearts: the clock reads earlier than the stored time; no hearts, countdown restarted");
            rec.set_saveddatenummins(29);
        } else if (awayMinutes > 0) {
            // The countdown runs on for the time away; each time it passes 0 a heart comes back
            // and the countdown carries on from 29 minutes.
            std::int64_t minutes = rec.saveddatenummins() - awayMinutes;
            // Two hearts, 10 minutes on the countdown and 45 minutes away give -35. One heart
            // makes it -6, a second 23, so the player comes back to four hearts and 23 minutes.
            int gained = 0;
            // The second test stops at five hearts, however long the time away was.
            while (minutes < 0 && rec.heartlives() + gained < 5) {
                ++gained;
                minutes += 29;
            }
            if (gained > 0) {
                send("heartgained");
                rec.set_heartlives(std::min(5.0, rec.heartlives() + gained));
            }
            if (rec.heartlives() < 5) {
                // Runs only while hearts are still missing; with five, fullHearts below resets the
                // countdown instead.
                rec.set_saveddatenummins(static_cast<int>(std::max<std::int64_t>(0, minutes)));
                const std::string t = countdownText(rec.saveddatenummins(), s.saveddatenumsecs);
                if (hearttime) hearttime->setText(t);
                if (heartlivesnumber) {
            nextLifeLine_.assign("Time to next life: ").append(t);
            heartlivesnumber->setText(nextLifeLine_);
        }
                if (hearttext) hearttext->setText(numberText(rec.heartlives()));
            }
        }
    }
    if (rec.heartlives() >= 5) fullHearts();
    else showHearts();
}

// ------------------------------------------------------------------ end of loading

void currencyscreens::StartGame() {
    if (SavedGame::state.gload != 1) return;
    // Taken off on the first frame that finds the save ready, or the ending of the loading would
    // start again each frame.
    eng::Loop::current().removeFrameHandler(this, &currencyscreens::StartGame);
    eng::Image* bar = gameLogo::state.loadingbar.get();
    // Both ways reach loaded after 2 s: a wait and a fill of 1 s each for a bar wider than 240,
    // otherwise a plain delayed call.
    if (bar && bar->width() > 240) {
        eng::tweenTo(bar, 1, {{eng::Prop::Width, 250}}, {.delay = 1, .onComplete = [this] { loaded(); }});
    } else {
        eng::log::info("loading: no loading bar; the loading ends without it");
        eng::delayedCall(2, [this] { loaded(); }, this);
    }
    SavedGame::state.gload = 2;
    // The counters read full until checkdateandheart has worked out the real number.
    if (hearttime) hearttime->setText("Full");
    if (hearttext) hearttext->setText("5");
    if (hearttext1) hearttext1->setText("5");
}

void currencyscreens::loaded() {
    send("loaded");
    // From here on clock counts; the hearts for the time away are added half a second later.
    SavedGame::state.gameloaded = 1;
    eng::delayedCall(0.5, [this] { checkdateandheart(); }, this);
}

}  // namespace orv
