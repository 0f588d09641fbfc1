#include <algorithm>

#include "engine/display/Stage.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/Savegame.h"
#include "game/screens/economy/EconomyParts.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"

// The HUD counters (diamonds and hearts) and their slides, rewards and costs, and the count that
// runs the number on the diamond counter towards the balance.

namespace orv {

using namespace currency;

void currencyscreens::buildHudCounters() {
    currency = build::button(
        {.picture = "currency", .fontSize = 30, .at = kCurrency.out, .size = {kCounterSize}, .touchable = false});
    if (currencytext) {
        currencytext->setPosition(kCurrencyTextAt.x, kCurrencyTextAt.y);
        currencytext->setFontSize(kCurrencyFontSize);
        currency->overlay().addChild(currencytext.get());
    }
    addChild(currency.get());
    currencyplus =
        build::button({.picture = "currency-plus", .fontSize = 20, .at = kCurrencyPlus.out, .size = kPlusSize});
    addChild(currencyplus.get());
    heartback = build::button(
        {.picture = "heart2", .fontSize = 20, .at = kHeartback.out, .size = kCounterSize, .touchable = false});
    addChild(heartback.get());
    heartplus = build::button({.picture = "currency-plus", .fontSize = 20, .at = kHeartplus.out, .size = kPlusSize});
    addChild(heartplus.get());
    heart = build::button({.picture = "heart",
                           .fontSize = 30,
                           .at = {kHeartFirstX, kHeart.out.y},
                           .size = kHeartSize,
                           .touchable = false});
    hearttext = textOn(*heart, kHeartTextOnHeart, "5", 30);
    addChild(heart.get());
}

void currencyscreens::buildFlyingGems() {
    for (auto& gem : diamondgem) {
        gem = build::picture({.name = "diamond", .at = kFlyingGemParked, .size = kFlyingGemSize});
        addChild(gem.get());
    }
}

// ------------------------------------------------------------------ slides

namespace {
// Whether a counter's figure (its glyphs; its box while it has none) meets the stage.
bool onStage(const eng::TextField* figure) {
    if (!figure) return false;
    const eng::Rect glyphs = figure->textBounds();
    const eng::Rect local = glyphs.empty() ? eng::Rect{0, 0, figure->boxWidth(), figure->boxHeight()} : glyphs;
    const eng::Rect r = figure->transformationTo(nullptr).applyBounds(local);
    return r.right() > 0 && r.x < eng::kStageWidth && r.bottom() > 0 && r.y < eng::kStageHeight;
}
}  // namespace

// The plus button rides on its plate: placed by the plate's progress between the two places, so
// the two never part whatever the ease, and seen only while the counter's figure is on the stage
// (it stands at the plate's far end, and would else come in first and leave last, alone).
void currencyscreens::slideCounter(eng::Button* plate, eng::Button* plus, const eng::TextField* figure, double seconds,
                                   Point to, Point plusTo, eng::TweenVars vars) {
    if (!plate) return;
    if (plus) {
        const Point from{plate->x(), plate->y()}, plusFrom{plus->x(), plus->y()};
        vars.onUpdate = [plate, plus, figure, from, to, plusFrom, plusTo] {
            const double span = to.x - from.x;
            const double p = span != 0 ? (plate->x() - from.x) / span : 1;
            plus->setPosition(plusFrom.x + (plusTo.x - plusFrom.x) * p, plusFrom.y + (plusTo.y - plusFrom.y) * p);
            plus->setAlpha(onStage(figure) ? 1 : 0);
        };
    }
    move(plate, seconds, to, std::move(vars));
}

void currencyscreens::animationin() {
    send("buyandactivetrue");
    initialize();
    const eng::TweenVars in{.ease = eng::ease::elasticOut};
    slideCounter(currency.get(), currencyplus.get(), currencytext.get(), 3, kCurrency.in, kCurrencyPlus.in, in);
    move(hearttime.get(), 3, kHearttime.in, in);
    slideCounter(heartback.get(), heartplus.get(), hearttime.get(), 3, kHeartback.in, kHeartplus.in, in);
    move(heart.get(), 3, kHeart.in, in);
    if (heart) {
        heart->setWidth(kHeartSize.w);
        heart->setHeight(kHeartSize.h);
        heart->setAlpha(1);
    }
    heartpush();
    show(currencyplus.get(), true);
    show(heartplus.get(), true);
    shoppush();
}

void currencyscreens::slideHudOut(eng::Callback done) {
    slideCounter(currency.get(), currencyplus.get(), currencytext.get(), kSlide, kCurrency.out, kCurrencyPlus.out,
                 {.onComplete = std::move(done)});
    move(hearttime.get(), kSlide, kHearttime.out);
    slideCounter(heartback.get(), heartplus.get(), hearttime.get(), kSlide, kHeartback.out, kHeartplus.out);
    move(heart.get(), kSlide, kHeart.out);
}

void currencyscreens::animationout() {
    slideHudOut([this] { disposeTemporarily(); });
    heartpush();
}

// Like animationout, but the screen stays shown: a video is about to be asked for.
void currencyscreens::animationoutvidversion() {
    slideHudOut({});
    heartpush();
}

// Unlike animationout, nothing slides out: the plus buttons come back and the heart screen goes.
void currencyscreens::animationout1() {
    initialize();
    show(currencyplus.get(), true);
    show(heartplus.get(), true);
    heartpush();
}

void currencyscreens::currencyplusvisoff() { show(currencyplus.get(), false); }

void currencyscreens::plusbuttontouchableoff() {
    if (currencyplus) currencyplus->setTouchable(false);
    if (heartplus) heartplus->setTouchable(false);
}

void currencyscreens::hudheartout() {
    move(hearttime.get(), kSlide, kHearttime.out);
    slideCounter(heartback.get(), heartplus.get(), hearttime.get(), kSlide, kHeartback.out, kHeartplus.out);
    move(heart.get(), kSlide, kHeart.out);
    show(currencyplus.get(), false);
}

// ------------------------------------------------------------------ balance and count

void currencyscreens::showCurrency(double value) {
    if (currencytext) currencytext->setText(numberText(value));
}

// A credit that shows at once (a pack, offer-wall coins): the counter jumps by it; a count that
// runs goes on from the new number.
void currencyscreens::showCreditAtOnce(double diamonds) {
    shownbalance += diamonds;
    showCurrency(gemsnum == 0 && gemsnuminc == 0 ? SavedGame::so().globalcurrency() : shownbalance);
}

void currencyscreens::flyIcon(eng::Image* icon, eng::Point from, double d) {
    if (!icon) return;
    icon->setVisible(true);
    icon->setPosition(from.x, from.y);
    icon->setWidth(0);
    icon->setHeight(0);
    eng::tweenTo(icon, 0.5, {{eng::Prop::Width, kFlyingGemGrown}, {eng::Prop::Height, kFlyingGemGrown}},
                 {.ease = eng::ease::elasticOut});
    eng::tweenTo(icon, 0.4, {{eng::Prop::X, kFlyingGemEnd.x}, {eng::Prop::Y, kFlyingGemEnd.y}}, {.delay = d});
    eng::tweenTo(icon, 0.5, {{eng::Prop::Width, 0}, {eng::Prop::Height, 0}}, {.delay = d + 0.01});
}

// A reward: the balance and the earned statistic rise at once; the count shows it. (Paid by the
// count's end, through the record's pending amount, a reward could be credited twice and a spend
// refunded.)
void currencyscreens::reward(double amount) {
    Savegame& rec = SavedGame::so();
    const bool idle = gemsnum == 0 && gemsnuminc == 0;
    if (idle) shownbalance = rec.globalcurrency();
    // The targets add up, so a reward during a count is counted in full too.
    gemsnuminc += amount;
    rec.set_globalcurrency(rec.globalcurrency() + amount);
    rec.set_globalcurrencyearnt(rec.globalcurrencyearnt() + amount);
    send("Gemss");
}

// A cost: the balance falls at once, never below 0; the count shows it.
void currencyscreens::spend(double amount) {
    Savegame& rec = SavedGame::so();
    const double balance = rec.globalcurrency();
    const double taken = std::max(0.0, std::min(amount, balance));
    if (taken < amount) eng::log::warn("diamonds: a cost of {} on a balance of {}; {} taken", amount, balance, taken);
    if (taken <= 0) return;
    const bool idle = gemsnum == 0 && gemsnuminc == 0;
    if (idle) shownbalance = balance;
    send("Gemss");
    gemsnum += taken;
    rec.set_globalcurrency(balance - taken);
    rec.set_globalcurrencyspent(rec.globalcurrencyspent() - taken);
}

void currencyscreens::plus1() {
    flyIcon(diamondgem[0].get(), kPlusOneFrom, 0.11);
    reward(1);
}
// Like plus1, its diamond flying from another place.
void currencyscreens::pplus1() {
    flyIcon(diamondgem[1].get(), kPlusOneFromB, 0.11);
    reward(1);
}
void currencyscreens::plus3() {
    flyIcon(diamondgem[2].get(), kPlusThreeFrom, 0.11);
    flyIcon(diamondgem[0].get(), kPlusThreeFrom, 0.22);
    flyIcon(diamondgem[3].get(), kPlusThreeFrom, 0.32);
    reward(3);
}
void currencyscreens::minus10() { spend(10); }
void currencyscreens::minus50() { spend(50); }

// The count's steps are tweens without properties (one-shot timers): they are not dropped when
// every delayed call is cancelled, so a count always reaches its end and shows the balance.
void currencyscreens::gemss() {
    eng::tweenTo(this, 0.1, {}, {.onComplete = [this] { Gems(); }});
}

// One look at the count: at its end the counter shows the balance, else the next step follows.
void currencyscreens::Gems() {
    if (gemsnuminc == gemsnum) {
        gemsnuminc = 0;
        gemsnum = 0;
        if (currencytext) eng::tweenTo(currencytext.get(), 0.2, {{eng::Prop::FontSize, kCurrencyFontSize}});
        const double balance = SavedGame::so().globalcurrency();
        shownbalance = balance;
        showCurrency(balance);
        return;
    }
    eng::tweenTo(this, 0.1, {}, {.onComplete = [this] { incrementgems(); }});
}

void currencyscreens::incrementgems() {
    Gems();
    auto stepOf = [](double d) { return d <= 10 ? 1.0 : d <= 20 ? 2.0 : d <= 100 ? 10.0 : d <= 500 ? 100.0 : 200.0; };
    if (gemsnuminc > gemsnum) {
        const double d = gemsnuminc - gemsnum;
        const double step = std::min(stepOf(d), d);
        if (currencytext) eng::tweenTo(currencytext.get(), 0.2, {{eng::Prop::FontSize, 40}});
        gemsnum += step;
        shownbalance += step;
        showCurrency(shownbalance);
    } else if (gemsnum > gemsnuminc) {
        const double left = gemsnum - gemsnuminc;
        const double step = std::min(stepOf(gemsnuminc + gemsnum), left);
        if (currencytext) eng::tweenTo(currencytext.get(), 0.2, {{eng::Prop::FontSize, 25}});
        gemsnum -= step;
        shownbalance -= step;
        showCurrency(shownbalance);
    }
}

}  // namespace orv
