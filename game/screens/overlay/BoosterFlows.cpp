// The overlay's booster flows: the booster detail panel of the level-start panel, the purchase
// for diamonds (or the shop), Activate and the HUD slot, the in-play booster buttons and the
// in-play booster menu.

#include <algorithm>
#include <array>

#include "engine/runtime/Log.h"
#include "game/Boosters.h"
#include "game/screens/economy/Closing.h"
#include "game/screens/overlay/OverlayParts.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/closebtn.h"

namespace orv {

using eng::Prop;
using namespace igm;

namespace {

bool validBooster(int k) { return boosterOf(k).has_value(); }

// The overlay has one panel slot, one in-play button and one picture for each booster.
static_assert(std::tuple_size_v<decltype(std::declval<ingamemenuscreens::Parts>().inplayButtons())> == kBoosterCount);
static_assert(std::tuple_size_v<decltype(std::declval<ingamemenuscreens::Parts>().panelBoosters())> == kBoosterCount);
static_assert(std::tuple_size_v<decltype(std::declval<ingamemenuscreens::Parts>().boosterPictures())> == kBoosterCount);

// The diamond inside the buy button stands at its right end (the label's blanks leave it room),
// in the button's own, unscaled units.
void placeBuyDiamond(eng::Image* icon) {
    if (!icon) return;
    auto t = tex("greenbtn");
    const double texW = t && t->width() > 0 ? t->width() : 118.7;
    const double s = texW / 118.7;  // units per point at the grown width
    icon->setX((118.7 - 40.8 - 6) * s);
}

void setStock(int k, double v) {
    if (auto b = boosterOf(k)) so().set_stock(*b, v);
}

}  // namespace

double ingamemenuscreens::priceOf(int k) {
    const BoosterRow* r = boosterRowOf(k);
    return r ? r->price : 0;
}

double ingamemenuscreens::stockOf(int k) {
    auto b = boosterOf(k);
    return b ? so().stock(*b) : 0;
}

bool ingamemenuscreens::unlockTutorialRuns(int k) const {
    const BoosterRow* r = boosterRowOf(k);
    const int tl = so().thelevel(), tbc = so().tutorialboostcheck();
    const int lv = field_.levelIndex();
    return r && tl == r->unlockLevel && lv == r->unlockLevel - 1 && tbc == k - 1;
}

void ingamemenuscreens::sizeStockTexts() {
    for (int k = 1; k <= kBoosterCount; ++k) {
        const double stock = stockOf(k);
        if (stock >= 10000) continue;
        for (std::unique_ptr<eng::TextField>* label : countLabels(k)) {
            eng::TextField* t = label->get();
            if (!t) continue;
            t->setFontSize(boosterCounterFontSize(stock, static_cast<int>(t->fontSize())));
            t->setX(38.45);
        }
    }
}

// In-play button k takes the HUD slot; the others hide on their panel buttons. None takes touches.
void ingamemenuscreens::showInplayInSlot(int k) {
    auto inplay = parts_.inplayButtons();
    auto slots = parts_.panelBoosters();
    for (int i = 0; i < kBoosterCount; ++i) {
        eng::Button* b = inplay[i];
        if (!b) continue;
        b->setTouchable(false);
        if (i == k - 1) {
            b->setVisible(true);
            b->setPosition(680, 3);
        } else {
            b->setVisible(false);
            if (slots[i]) b->setPosition(slots[i]->x(), slots[i]->y());
        }
    }
}

// ---------------------------------------------------------------- back to the level-start panel

void ingamemenuscreens::animationin1() {
    // close button and locks by progress
    const double p = so().thelevel();
    const int l = field_.levelIndex();
    bool closeShown = true;
    double locks[3] = {0, 0, 0};
    if (p == 2) closeShown = false, locks[1] = locks[2] = 1;
    else if (p < 4 || (p == 4 && l < 3)) locks[1] = locks[2] = 1;
    else if (p == 4 && l > 2) closeShown = false, locks[2] = 1;
    else if (p < 6 || (p == 6 && l < 5)) locks[2] = 1;
    else if (p == 6 && l > 4) closeShown = false;
    // the panel's sound and its backdrop; the tutorial texts shrink away and the panel grows in;
    // the close button; the locks, the level's name and best score
    panelOpens(
        locks,
        [this] {
            send("menuin");
            send("animationin3");
        },
        [this] { send("buyboostalphaandwidth0"); },
        [this, closeShown] {
            if (auto* cb = close_.button()) {
                cb->setAlpha(closeShown ? 1 : 0);
                cb->setTouchable(closeShown);
            }
        });
    // (the panel's two empty text slots show nothing: the menus do not make them)
    close_.toBase();
}

void ingamemenuscreens::animationpurchase() {
    // a 0.01 s timer on the panel (it animates nothing), then the booster card is on top again
    auto done = safe(
        this, [](ingamemenuscreens* o) { o->close_.open(ClosePanel::BoosterCard, closing::boosterCard(o->close_)); });
    if (!panelTimer(0.01, done)) eng::tweenTo(this, 0.01, {}, {.onComplete = done});
    if (auto* cb = close_.button())
        eng::tweenTo(cb, 0.5,
                     {{Prop::X, closebtn::kBesidePanel.x}, {Prop::Y, closebtn::kBesidePanel.y}, {Prop::Alpha, 1}},
                     {.ease = eng::ease::backInOut});
}

// ---------------------------------------------------------------- detail panel

void ingamemenuscreens::boosterSlotTapped(int k) { openDetailPanel(k); }

void ingamemenuscreens::openDetailPanel(int k) {
    const BoosterRow* r = boosterRowOf(k);
    if (!r) return;
    const BoosterRow& row = *r;
    const int i = k - 1;
    eng::Button* buy = buyboostBtn_.get();
    // the panel of booster k opens
    close_.plusLeadsTo(PlusFlow::BoosterPanel);
    click("Booster" + std::to_string(k) + "-Button");
    if (unlockTutorialRuns(k)) {
        // "FREE!" is the panel's only control
        if (auto* c = closeButton()) c->setTouchable(false), tw(c, 0.1, {{Prop::Alpha, 0}});
        tw(parts_.panelBoosters()[i], 0.1, {{Prop::Scale, 1}});
        if (parts_.activateBtn) parts_.activateBtn->setVisible(false), parts_.activateBtn->setTouchable(false);
        if (parts_.tutorialtext2) parts_.tutorialtext2->setWidth(0);
        if (buy) {
            eng::killTweensOf(buy);
            buy->setText("FREE!");
            buy->setTouchable(true);
            centre(buy, 390.3, 409.35);
            tw(buy, 0.1, {{Prop::Alpha, 1}, {Prop::Width, 118.7}, {Prop::Height, 41.2}}, {.delay = 0.1});
            tw(buy, row.freePulse, {{Prop::Width, 133.2}, {Prop::Height, 49.7}},
               {.delay = 0.2, .repeat = -1, .yoyo = true});
        }
        if (buydiamond1_) buydiamond1_->setVisible(false);
    } else {
        // a bought booster: its price, its diamond, Activate and the close button
        if (buy) {
            eng::killTweensOf(buy);
            buy->setText(priceLabel(row));
            buy->setTouchable(true);
            buy->setScale(1);
            centre(buy, 316.8, 409.35);
            tw(buy, 0.1, {{Prop::Alpha, 1}, {Prop::Width, 118.7}, {Prop::Height, 41.2}}, {.delay = 0.1});
        }
        if (buydiamond1_) {
            placeBuyDiamond(buydiamond1_.get());
            buydiamond1_->setVisible(true);
            buydiamond1_->setWidth(0);
            tw(buydiamond1_.get(), 0.1, {{Prop::Width, 40.8}}, {.delay = 0.1});
        }
        if (parts_.activateBtn) parts_.activateBtn->setVisible(true), parts_.activateBtn->setTouchable(true);
        if (auto* c = closeButton()) {
            c->setTouchable(true);
            c->setPosition(kCloseOnPanel.x, kCloseOnPanel.y);
            tw(c, 0.1, {{Prop::Alpha, 1}});
        }
        send("anstart");
    }
    // Activate beside the buy button
    if (auto* a = parts_.activateBtn.get()) {
        centre(a, 463.8, 409.35);
        tw(a, 0.1, {{Prop::Alpha, 1}, {Prop::Width, 118.7}}, {.delay = 0.1});
    }
    if (k >= 2) tw(parts_.tutorialtext2.get(), 0.1, {{Prop::Alpha, 0}});
    so().set_boostertapped(k);
    close_.open(ClosePanel::BoosterCard, closing::boosterCard(close_));
    if (auto* t = parts_.tutorialtext1.get()) {
        eng::killTweensOf(t);
        t->setFontSize(20);
        t->setText(row.line);
        t->setPosition(kBoosterLine.x, kBoosterLine.y);
        t->setHeight(kBoosterLine.height);
        tw(t, 0.1, {{Prop::Alpha, 1}, {Prop::Width, kBoosterLine.width}}, {.delay = 0.1});
    }
    if (auto* t = parts_.boosttext.get()) {
        t->setText(row.name);
        t->setPosition(300, 110);
        tw(t, 0.07, {{Prop::Alpha, 1}, {Prop::Width, 184.45}}, {.delay = 0.11});
    }
    if (auto* t = parts_.plus3text.get()) {
        t->setPosition(450, 200);
        tw(t, 0.07, {{Prop::Alpha, 1}, {Prop::Width, 31.8}}, {.delay = 0.1});
    }
    if (auto* bg = parts_.levelstartscreen.get()) {
        tw(bg, 0.1, {{Prop::Width, 0}});
        tw(bg, 0.1, {{Prop::Width, 346.5}}, {.delay = 0.1});
    }
    auto pics = parts_.boosterPictures();
    for (int j = 0; j < kBoosterCount; ++j) {
        if (!pics[j]) continue;
        eng::killTweensOf(pics[j]);
        if (j == i) {
            pics[j]->setPosition(388.95, 279.15);
            tw(pics[j], 0.1, {{Prop::Alpha, 1}, {Prop::Width, row.pictureWidth}}, {.delay = 0.1});
        } else {
            pics[j]->setWidth(0), pics[j]->setAlpha(0);
        }
    }
    // the level-start panel's own items fold away
    if (auto* p = levelstartBtn_.get()) {
        eng::killTweensOf(p);
        tw(p, 0.1, {{Prop::ScaleX, 0}});
        tw(p, 0.1, {{Prop::ScaleY, 0}}, {.delay = 0.1});
        p->setTouchable(false);
    }
    tw(parts_.levelstartscreendent.get(), 0.1, {{Prop::Width, 0}});
    for (auto* b : parts_.panelBoosters())
        if (b) eng::killTweensOf(b), tw(b, 0.05, {{Prop::ScaleX, 0}}), b->setTouchable(false);
    for (auto* l : parts_.locks()) tw(l, 0.05, {{Prop::Width, 0}});
    for (auto* t : {parts_.leveltext.get(), parts_.currentlevelscore.get(), parts_.currentlevelscoretext.get()})
        tw(t, 0.07, {{Prop::Alpha, 0}, {Prop::Width, 0}});
}

// ---------------------------------------------------------------- buying

void ingamemenuscreens::openShop() {
    auto& m = state;
    if (validBooster(static_cast<int>(m.boosterz)) && close_.onTop(ClosePanel::BoosterMenu)) {
        close_.plusLeadsTo(PlusFlow::InPlayBoosters);
        closing::openShopOverBoosterMenu(close_);
        m.pauseallnum = 0;
        cancelPendingFreeze();
    } else {
        closing::openShopOverBoosterCard(close_);
        close_.plusLeadsTo(PlusFlow::BoosterPanel);
    }
    if (auto* c = closeButton()) {
        eng::tweenTo(c, 0.5, {{Prop::X, 593.45}, {Prop::Y, 86.3}, {Prop::Alpha, 1}}, {.ease = eng::ease::backInOut});
        c->setTouchable(true);
    }
    setTouch(buyboostBtn_.get(), false);
    setTouch(parts_.activateBtn.get(), false);
    send("ppurchasescreen");
}

void ingamemenuscreens::buyTapped() {
    send("menubutton");
    const int k = static_cast<int>(so().boostertapped());
    const BoosterRow* row = boosterRowOf(k);
    if (!row) return;
    click("BuyBoost" + std::to_string(k) + "-Button");
    const double price = row->price;
    const double balance = so().globalcurrency();

    if (unlockTutorialRuns(k)) {
        // The tutorial's booster is free, whatever the balance: nothing is spent.
        so().set_tutorialboostcheck(k);
        // the "FREE!" pulse ends here; the panel's return then folds the button away
        if (auto* b = buyboostBtn_.get()) {
            eng::killTweensOf(b);
            b->setTouchable(false);
            tw(b, 0.05, {{Prop::Alpha, 0}, {Prop::Width, 0}});
        }
        if (auto* c = closeButton()) eng::killTweensOf(c), c->setAlpha(0), c->setTouchable(false);
        tw(parts_.square.get(), 0.5, {{Prop::Alpha, 1}}, {.delay = 0.1});
        send("animationin1");
        send("boostbought");
        if (k == 3) sizeStockTexts();
        auto inplay = parts_.inplayButtons();
        tw(inplay[k - 1], 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
        setTouch(levelstartBtn_.get(), true);
        for (auto* l : parts_.locks()) setTouch(l, false);
        auto slots = parts_.panelBoosters();
        for (int i = 0; i < kBoosterCount; ++i) setTouch(slots[i], i == k - 1);
        if (parts_.square1)
            parts_.square1->setPosition(-14, -9), tw(parts_.square1.get(), 0.5, {{Prop::Alpha, 0}}, {.delay = 0.1});
        setStock(k, stockOf(k) + kBoostersPerBuy);
        so().set_boosteron(k);
        // the activation tutorial that follows needs this booster tapped and in the slot
        so().set_boostertapped(k);
        showInplayInSlot(k);
        return;
    }
    if (!(balance >= price)) {
        openShop();
        return;
    }
    // The normal buy. The spend takes the price off the balance at once; the stock follows in the
    // same step, so the record never holds one change without the other, and a second tap tests
    // the balance that is left.
    so().set_boosteron(k);
    sizeStockTexts();
    send(spendId(*row));
    const double expected = balance - price;
    if (so().globalcurrency() > expected) {
        // no currency screen took the spend (it is not in the tree): take it from the record here
        so().set_globalcurrency(expected);
        so().set_globalcurrencyspent(so().globalcurrencyspent() - price);
    }
    setStock(k, stockOf(k) + kBoostersPerBuy);
    send("boostbought");
    showInplayInSlot(k);
}

void ingamemenuscreens::activateTapped() {
    send("menubutton");
    send("boostactivate");
    const int k = static_cast<int>(so().boostertapped());
    if (!validBooster(k)) return;
    click("BoosterSwitched" + std::to_string(k) + "-Button");
    so().set_boosteron(k);
    showInplayInSlot(k);
}

void ingamemenuscreens::buyandactivetrue() {
    if (!buyboostBtn_ || buyboostBtn_->alpha() != 1) return;
    setTouch(buyboostBtn_.get(), true);
    setTouch(parts_.activateBtn.get(), true);
}

void ingamemenuscreens::buyboostalphaandwidth0() { tw(buyboostBtn_.get(), 0.05, {{Prop::Alpha, 0}, {Prop::Width, 0}}); }

void ingamemenuscreens::buyboostwidth0() {
    if (buyboostBtn_) buyboostBtn_->setWidth(0);
}

void ingamemenuscreens::buyboostxy() {
    setTouch(parts_.pauseBtn.get(), true);
    if (buyboostBtn_) centre(buyboostBtn_.get(), 316.8, 409.35);
}

// ---------------------------------------------------------------- in-play buttons and menu

void ingamemenuscreens::activateboosterTapped(int k) {
    const BoosterRow* row = boosterRowOf(k);
    if (!row) return;
    auto& m = state;
    auto inplay = parts_.inplayButtons();
    for (auto* b : inplay) setTouch(b, false);
    // a menu whose opening a booster's end cancelled left its booster behind: no menu is open now
    m.boosterz = 0;
    sizeStockTexts();
    click("BoosterActivated" + std::to_string(k) + "-Button");
    if (so().thelevel() == row->unlockLevel && field_.levelIndex() == row->unlockLevel - 1 &&
        so().tutorialdone() == k - 1) {
        boosterTutorialTap(k);
        return;
    }
    if (stockOf(k) < 1) {
        m.boosterz = k;
        eng::delayedCall(0.1, safe(this, [](ingamemenuscreens* o) { o->Boosterbuymenu(); }), this);
        return;
    }
    send(row->startId);
    tw(inplay[k - 1], 0.5, {{Prop::Scale, 1}});
}

void ingamemenuscreens::Boosterbuymenu() {
    auto& m = state;
    const int k = static_cast<int>(m.boosterz);
    const BoosterRow* r = boosterRowOf(k);
    if (!r || field_.ballsLeft() < 1 || field_.diamondsLeft() < 1) {
        // the run ended before the menu came up: it does not open
        m.boosterz = 0;
        return;
    }
    const BoosterRow& row = *r;
    const int i = k - 1;
    // the close button takes touches; the trails go away, the field stops and the card is the
    // in-play booster menu
    setTouch(closeButton(), true);
    const auto pics = parts_.boosterPictures();
    field_.playHalts(
        Halt::BoosterMenu,
        [this] {
            close_.open(ClosePanel::BoosterMenu, closing::boosterMenu(close_));
            send("stopblockanimation");
        },
        [this, &m, &pics] {
            // the in-play buttons and the pause button dimmed and off
            for (auto* b : parts_.inplayButtons())
                setTouch(b, false), tw(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
            setTouch(parts_.pauseBtn.get(), false);
            // the white dimmer over the field
            if (auto* sq = parts_.square.get()) sq->setPosition(-14, -9), sq->setColor(0xFFFFFF), sq->setAlpha(1);
            // the game is frozen in 3 s
            m.pauseallnum = 1;
            send("removetings");
            send("anstart");
            schedulePauseall(3);
            // the card
            if (auto* bg = parts_.levelstartscreen.get()) {
                eng::killTweensOf(bg);
                topLeft(bg);
                bg->setPosition(kPanelOpen.x, kPanelOpen.y);
                bg->setWidth(346.5);
                tw(bg, 0.1, {{Prop::Alpha, 1}});
            }
            if (auto* t = parts_.plus3text.get())
                t->setPosition(450, 200), tw(t, 0.1, {{Prop::Alpha, 1}, {Prop::Width, 31.8}});
            if (parts_.activateBtn) parts_.activateBtn->setVisible(false), parts_.activateBtn->setTouchable(false);
            if (auto* buy = buyboostBtn_.get()) {
                eng::killTweensOf(buy);
                buy->setScale(1);
                centre(buy, 390.3, 409.35);
                buy->setTouchable(true);
                tw(buy, 0.1, {{Prop::Alpha, 1}, {Prop::Width, 118.7}, {Prop::Height, 41.2}});
            }
            if (buydiamond1_) buydiamond1_->setVisible(true), buydiamond1_->setWidth(40.8);
            if (auto* c = closeButton()) {
                c->setPosition(kCloseOnPanel.x, kCloseOnPanel.y);
                tw(c, 0.1, {{Prop::Alpha, 1}});
            }
            for (auto* p : pics)
                if (p) eng::killTweensOf(p), p->setPosition(388.95, -200), p->setAlpha(0), p->setWidth(0);
        });
    // the booster's name and its lines
    if (auto* t = parts_.boosttext.get()) {
        t->setText(row.name);
        t->setPosition(300, 110);
        tw(t, 0.1, {{Prop::Alpha, 1}, {Prop::Width, 184.45}});
    }
    if (auto* p = pics[i]) tw(p, 0.1, {{Prop::Y, 279.15}, {Prop::Alpha, 1}, {Prop::Width, row.pictureWidth}});
    so().set_boostertapped(k);
    if (buyboostBtn_) buyboostBtn_->setText(priceLabel(row));
    placeBuyDiamond(buydiamond1_.get());
}

}  // namespace orv
