/*
 * Draws the shared close button and turns each tap into navigation ids. What a tap does depends on
 * a number in ingamemenuscreens::state.levelstartnumber: buttons() reads it and picks a branch,
 * and some branches set the number for the next tap through a short timer. The button and the
 * timer's text are built when the sprite joins the stage, and until then moves and timers are
 * dropped. moveCloseButton() lets other code slide the button into place.
 */
#include "game/screens/shell/closebtn.h"
#include "game/screens/Overlay.h"
#include "game/screens/ScreenSupport.h"

#include "engine/display/Event.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"

namespace orv {

closebtn::closebtn(PlayField& field) : field_(field) {
    setName("closebtn");
    router().registerMethod("closebtn", "initialize", [this] { initialize(); });
}

closebtn::~closebtn() = default;

void closebtn::onAddedToStage() {
    // Joining the stage again must not make a second button or add the listener twice.
    if (built_) return;
    built_ = true;
    auto b = std::make_unique<eng::Button>(Assets::atlasTexture("close"));
    b->setWidth(59.85);
    b->setHeight(65.6);
    b->setPosition(kParkX, kParkY);
    b->setVisible(false);
    // initialize() restores visibility and place but not alpha. The button becomes opaque only
    // through a slide, which tweens alpha to 1.
    b->setAlpha(0);
    b->addEventListener(eng::EventType::Triggered, this, &closebtn::buttons);
    state.closeBtn = std::move(b);
    addChild(state.closeBtn.get());
    timerText_ = std::make_unique<eng::TextField>(1, 1, "", Assets::kFontName, 1, 0xFFFFFF);
    timerText_->setVisible(false);
    timerText_->setTouchable(false);
    addChild(timerText_.get());
}

void closebtn::initialize() {
    setVisible(true);
    if (auto* b = state.closeBtn.get()) {
        b->setVisible(true);
        b->setPosition(kParkX, kParkY);
    }
}

void closebtn::send(const std::string& id) { navigate(this, id); }

// The tween has no properties, so nothing moves and only its onComplete matters. Before the text
// exists the request is ignored and fn never runs.
void closebtn::after(double seconds, void (closebtn::*fn)()) {
    if (!timerText_) return;
    eng::tweenTo(timerText_.get(), seconds, {}, {.onComplete = [this, fn] { (this->*fn)(); }});
}

// Unlike one() and eight(), this also shows the button again.
void closebtn::zero() {
    ingamemenuscreens::state.levelstartnumber = 0;
    if (auto* b = state.closeBtn.get()) b->setVisible(true);
}

void closebtn::one() { ingamemenuscreens::state.levelstartnumber = 1; }

void closebtn::eight() { ingamemenuscreens::state.levelstartnumber = 8; }

// World 3, for example, sends "startworld1" and then stops 2, 3 and 4. World 1 sends only the
// stops, and a number below 1 sends nothing.
void closebtn::worldMusic() {
    const double w = mainMenu::state.wworldnumber;
    if (w == 1) {
        send("stopworld2");
        send("stopworld3");
        send("stopworld4");
    } else if (w > 1) {
        send("startworld1");
        send("stopworld2");
        send("stopworld3");
        send("stopworld4");
    }
}

void closebtn::buttons() {
    auto& m = ingamemenuscreens::state;
    auto& c = currencyscreens::state;
    send("closebutton");
    // Read after "closebutton" has gone out and copied once, so a change of the number during the
    // sends below can't switch branches midway. A number with no branch does nothing more.
    const double code = m.levelstartnumber;
    if (code == 8) {
        send("closeout");
        send("Resume");
    } else if (code == 7) {
        // The number turns from 7 to 8 a tenth of a second later, so the next tap takes the branch
        // above and sends "Resume".
        after(0.1, &closebtn::eight);
        if (auto* b = state.closeBtn.get())
            eng::tweenTo(b, 0.5,
                         {{eng::Prop::X, kBesidePanel.x}, {eng::Prop::Y, kBesidePanel.y}, {eng::Prop::Alpha, 1}},
                         {.ease = eng::ease::backInOut});
        send("anend1");
        send("anstart");
    } else if (code == 44) {
        // At most one of these goes out: with several flags at 1, the first in this order wins.
        // The three ids below follow in any case.
        if (c.gameovernum == 1) send("gameover");
        else if (c.watchvidnum == 1) send("videoavailable");
        else if (c.purchaselifenum == 1) send("Purchaselife");
        send("closeout");
        send("anend1");
        send("anstart");
    } else if (code == 6) {
        // When the next level isn't ready, its button and "closeout" are skipped, but the two ids
        // after the block still go out.
        if (field_.nextLevelReady()) {
            field_.overlay().showNextLevelButton();
            send("closeout");
        }
        send("anend1");
        send("anstart");
    } else if (code == 5) {
        after(0.1, &closebtn::zero);
        send("levelstartandboosttrue");
        send("anend1");
    } else if (code == 33) {
        after(0.1, &closebtn::zero);
        send("anstart");
        send("animationpurchase");
        send("levelstartandboosttrue");
    } else if (code == 3) {
        // Differs from code 33 only in what follows: 3 leads to 1, while 33 leads to 0.
        after(0.1, &closebtn::one);
        send("anstart");
        send("animationpurchase");
        send("levelstartandboosttrue");
    } else if (code == 1) {
        field_.plusLeadsTo(PlusFlow::LevelStart);
        send("animationin1");
    } else if (code == 10) {
        m.tutorialcheck = 0;
        send("animationout01");
        send("home");
        worldMusic();
    } else if (code == 0) {
        // Same as code 10 except for the id: "animationout" here, "animationout01" there.
        m.tutorialcheck = 0;
        send("animationout");
        send("home");
        worldMusic();
    }
}

}  // namespace orv

namespace orv::ingame {
// A call before the button is built is logged and forgotten, not replayed later. The slide changes
// place and alpha but not visibility.
void moveCloseButton(double x, double y) {
    auto* b = closebtn::state.closeBtn.get();
    if (!b) {
        eng::log::warn("close button asked to ({}, {}) before it exists", x, y);
        return;
    }
    eng::tweenTo(b, 0.5, {{eng::Prop::X, x}, {eng::Prop::Y, y}, {eng::Prop::Alpha, 1}}, {.ease = eng::ease::backInOut});
}
}  // namespace orv::ingame
