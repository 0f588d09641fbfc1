// The overlay's tutorials: the booster-activation tutorials of levels 2, 4 and 6, the movement
// tutorial of level 1 and the block cards with their Continue button.

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/runtime/Log.h"
#include "game/Boosters.h"
#include "game/screens/overlay/OverlayParts.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/closebtn.h"

namespace orv {

using eng::Prop;
using namespace igm;

namespace {

using K = BlockKind;
using KindOrder = std::array<BlockKind, kBlockKindCount>;

// The order in which Play dims every kind.
constexpr KindOrder kDimOrder = {
    K::Blue,         K::ControlSwitch, K::Green, K::Yellow, K::Purple,      K::BlueSwitch, K::RedSwitch, K::GreenSwitch,
    K::YellowSwitch, K::PurpleSwitch,  K::Key,   K::Lock,   K::SpecialLock, K::Death,      K::Diamond,   K::Grey};
// The order in which a booster tutorial's Continue shows every kind again.
constexpr KindOrder kUndimOrder = {K::Blue,       K::Green,       K::Yellow,       K::Purple,
                                   K::BlueSwitch, K::GreenSwitch, K::YellowSwitch, K::PurpleSwitch,
                                   K::RedSwitch,  K::Key,         K::Lock,         K::SpecialLock,
                                   K::Death,      K::Diamond,     K::Grey,         K::ControlSwitch};

// Every kind once: a new kind takes its place in both orders.
constexpr bool everyKindOnce(const KindOrder& order) {
    std::array<int, kBlockKindCount> seen{};
    for (BlockKind k : order) ++seen[static_cast<std::size_t>(kindCode(k))];
    for (int n : seen)
        if (n != 1) return false;
    return true;
}
static_assert(everyKindOnce(kDimOrder) && everyKindOnce(kUndimOrder), "each order names every block kind once");

// Every kind: dimmed, or shown again where `lit` holds it (`keep` is left as it is).
void lightOnly(ingamemenuscreens* o, const std::set<BlockKind>& lit, std::optional<BlockKind> keep = std::nullopt) {
    for (const BlockKindRow& row : kBlockKinds) {
        if (row.kind == keep) continue;
        o->send(lit.count(row.kind) ? undimId(row.kind) : dimId(row.kind));
    }
}

// Whether the level is the one of booster n's unlock card while its unlock level is the highest reached.
bool onUnlockCardLevel(int n, int highest, int levelIndex) {
    const BoosterRow* r = boosterRowOf(n);
    return r && highest == r->unlockLevel && levelIndex == r->unlockLevel - 1;
}

}  // namespace

void ingamemenuscreens::dimAll() {
    for (BlockKind k : kDimOrder) send(dimId(k));
}

// ---------------------------------------------------------------- booster-activation tutorials

int ingamemenuscreens::boosterTutorialDue() const {
    const int tl = so().thelevel();
    const int lv = field_.levelIndex();
    const int done = so().tutorialdone();
    const int tapped = static_cast<int>(so().boostertapped());
    for (int n = kBoosterCount; n >= 1; --n)
        if (onUnlockCardLevel(n, tl, lv) && stockOf(n) > 0 && done == n - 1 && tapped == n) return n;
    return 0;
}

void ingamemenuscreens::boosterTutorialStart(int n) {
    // three balls, the ball blue; the field dimmed; the ball waits, hidden, at its start
    field_.playTapped(
        PlayTap::Card, [this, n] { boosterTutorialClears(n); }, [this, n] { boosterTutorialShown(n); });
}

void ingamemenuscreens::boosterTutorialClears(int n) {
    // the dimmer clears, the HUD goes and the blocks glow
    tw(parts_.square.get(), 0.5, {{Prop::Alpha, 0}});
    for (const char* id : {"anend", "menubutton", "menuout", "blockanimationadd", "glow"}) send(id);
    if (auto* b = levelstartBtn_.get()) b->setScale(1), tw(b, 0.01, {{Prop::Scale, 1}});
    // the pause button dimmed and off
    if (auto* p = parts_.pauseBtn.get()) p->setAlpha(0.5), p->setTouchable(false);
    // the panel goes
    panelExit(true);
    if (auto* b = parts_.boosterBtns[2].get(); n == 2 && b) eng::killTweensOf(b), b->setY(kBoosterParkedY);
}

void ingamemenuscreens::boosterTutorialShown(int n) {
    // the booster's in-play button pulses
    if (auto* b = parts_.inplayButtons()[n - 1]) {
        tw(b, 0.5, {{Prop::Alpha, 1}});
        tw(b, 0.5, {{Prop::ScaleX, newScaleX}, {Prop::ScaleY, newScaleY}}, {.repeat = -1, .yoyo = true});
        b->setTouchable(true);
    }
    dimAll();
    // the tutorial text
    if (auto* t = parts_.tutorialtext1.get()) {
        eng::killTweensOf(t);
        t->setFontSize(20);
        t->setText("Tap boost to activate");
        t->setWidth(256.1), t->setHeight(28.4);
        t->setPosition(530, 88);
        t->setAlpha(0);
        tw(t, 0.5, {{Prop::Alpha, 1}}, {.delay = 0.6});
    }
}

void ingamemenuscreens::boosterTutorialTap(int n) {
    if (auto* b = parts_.inplayButtons()[n - 1]) {
        eng::killTweensOf(b);
        b->setTouchable(false);
        tw(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
    }
    tw(parts_.tutorialtext1.get(), 0.5, {{Prop::Alpha, 0}});
    if (auto* t = parts_.tutorialtext2.get()) {
        eng::killTweensOf(t);
        t->setFontSize(20);
        if (const BoosterRow* r = boosterRowOf(n)) t->setText(r->tutorialLine);
        if (n == 2) t->setPosition(0, 230), t->setWidth(800), t->setHeight(28.4);
        else t->setPosition(200, 90), t->setWidth(400), t->setHeight(28.4);
        t->setAlpha(0);
        tw(t, 0.5, {{Prop::Alpha, 1}});
    }
    for (BlockKind k : {K::Blue, K::Green, K::Yellow, K::Purple}) send(undimId(k));
    if (n >= 2) send(undimId(K::Death));
    continueIn();
}

void ingamemenuscreens::boosterTutorialContinue(int n) {
    // the tutorial texts go
    for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()})
        if (t) eng::killTweensOf(t), t->setAlpha(0);
    // the booster's button stops pulsing and takes no touches
    if (auto* b = parts_.inplayButtons()[n - 1]) {
        eng::killTweensOf(b);
        b->setTouchable(false);
        tw(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
    }
    // (after the Fire Ball's, a lost ball is held by it) the card closes: the pause button back,
    // the tutorial done, the blocks back to full colour, Continue and the dimmer go
    field_.cardCloses(n == 3 ? CardClose::FireBallTried : CardClose::BoosterTried, [this, n] {
        if (auto* p = parts_.pauseBtn.get()) {
            tw(p, 0.2, {{Prop::Alpha, 1}});
            if (n == 1) p->setTouchable(true);
        }
        so().set_boostertapped(n);
        for (BlockKind k : kUndimOrder) send(undimId(k));
        if (auto* c = parts_.continueBtn.get())
            eng::killTweensOf(c), c->setScale(1), c->setAlpha(0), c->setTouchable(false);
    });
    // the ball to its start
    levelpos();
}

// ---------------------------------------------------------------- movement tutorial of level 1

void ingamemenuscreens::tutAni() {
    auto& m = state;
    // the tutorial starts from both halves untried
    m.leftside = 0;
    m.rightside = 0;
    // the movement tutorial's text
    if (auto* t = parts_.tutorialtext1.get()) {
        eng::killTweensOf(t);
        t->setFontSize(20);
        t->setText("Tap and hold to move ball left");
        t->setPosition(75.45, 144.2);
        t->setWidth(0), t->setHeight(0), t->setAlpha(0);
    }
    if (auto* t = parts_.tutorialtext2.get()) {
        eng::killTweensOf(t);
        t->setFontSize(20);
        t->setText("Tap and hold to move ball right");
        t->setPosition(470, 144.2);
        t->setWidth(0), t->setHeight(0), t->setAlpha(0);
    }
    // the lines, fingers and circles shown
    for (auto& l : lines_)
        if (l) l->setVisible(true);
    for (auto* o : {fingerleft_.get(), fingerright_.get(), leftcircle_.get(), rightcircle_.get()})
        if (o) o->setVisible(true);
    tapleftright = 0;
    // the lines grow in one after another
    const eng::TweenVars back{.ease = eng::ease::backInOut};
    for (int i = 0; i < 9; ++i) {
        eng::TweenVars v = back;
        v.delay = 1.2 + 0.05 * i;
        tw(lines_[i].get(), 0.4, {{Prop::Width, 10}, {Prop::Height, 32}, {Prop::Alpha, 1}}, v);
    }
    {
        eng::TweenVars v = back;
        v.delay = 1.65;
        tw(fingerleft_.get(), 0.4, {{Prop::X, 130.1}, {Prop::Alpha, 1}}, v);
        v.delay = 1.7;
        tw(fingerright_.get(), 0.4, {{Prop::X, 669.8}, {Prop::Alpha, 1}}, v);
        v.delay = 1.75;
        tw(parts_.tutorialtext1.get(), 0.4, {{Prop::Width, 256.1}, {Prop::Height, 28.4}, {Prop::Alpha, 1}}, v);
        v.delay = 1.8;
        v.onComplete = safe(this, [](ingamemenuscreens* o) { o->starttutorial(); });
        if (!parts_.tutorialtext2) eng::delayedCall(2.2, v.onComplete, this);
        tw(parts_.tutorialtext2.get(), 0.4, {{Prop::Width, 256.1}, {Prop::Height, 28.4}, {Prop::Alpha, 1}}, v);
    }
    tw(leftcircle_.get(), 0.4, {{Prop::X, 197.95}, {Prop::Y, 242.3}}, {.delay = 1.85});
    tw(rightcircle_.get(), 0.4, {{Prop::X, 601.4}, {Prop::Y, 242.3}}, {.delay = 1.85});
}

void ingamemenuscreens::starttutorial() {
    eng::delayedCall(0.2, safe(this, [](ingamemenuscreens* o) { o->Tutorial(); }), this);
    levelpos();
}

void ingamemenuscreens::Tutorial() {
    for (auto* c : {leftcircle_.get(), rightcircle_.get()})
        if (c) eng::killTweensOf(c), c->setWidth(0), c->setHeight(0), c->setAlpha(1);
    auto repeat = safe(this, [](ingamemenuscreens* o) { o->Tutorialrepeat(); });
    auto pulse = [&](eng::Image* c, double delayGrow, double delayFade, bool last) {
        if (!c) {
            if (last) eng::delayedCall(delayFade + 1.25, repeat, this);
            return;
        }
        tw(c, 1.05, {{Prop::Width, 103.1}, {Prop::Height, 103.1}}, {.delay = delayGrow});
        eng::TweenVars v{.delay = delayFade};
        if (last) v.onComplete = repeat;
        tw(c, 1.25, {{Prop::Alpha, 0}}, v);
    };
    if (tapleftright == 0) {
        pulse(leftcircle_.get(), 0, 0, false);
        pulse(rightcircle_.get(), 1.05, 1.25, true);
    } else if (tapleftright == 1) {
        pulse(leftcircle_.get(), 0, 0, true);
    } else {
        pulse(rightcircle_.get(), 0, 0, true);
    }
}

void ingamemenuscreens::Tutorialrepeat() {
    if (field_.levelIndex() == 0 && state.tutorialcheck < 5) Tutorial();
}

void ingamemenuscreens::removeleftsidetut() {
    auto& m = state;
    if (field_.levelIndex() != 0 || m.tutorialcheck >= 5) return;
    if (m.leftside < 1) {
        if (auto* c = leftcircle_.get())
            eng::killTweensOf(c), c->setWidth(0), c->setHeight(0), c->setAlpha(0), c->setVisible(false);
        tw(fingerleft_.get(), 0.4, {{Prop::X, -217.05}, {Prop::Alpha, 0}});
        tw(parts_.tutorialtext1.get(), 0.4, {{Prop::X, -240.45}, {Prop::Alpha, 0}});
        m.tutorialcheck = 4;
        tapleftright = 2;
        m.leftside = 1;
        // both halves held: the tutorial ends
        if (m.rightside >= 1) eng::delayedCall(0.1, safe(this, [](ingamemenuscreens* o) { o->tutpart2(); }), this);
    }
}

void ingamemenuscreens::removerightsidetut() {
    auto& m = state;
    if (field_.levelIndex() != 0 || m.tutorialcheck >= 5) return;
    if (m.rightside < 1) {
        if (auto* c = rightcircle_.get())
            eng::killTweensOf(c), c->setWidth(0), c->setHeight(0), c->setAlpha(0), c->setVisible(false);
        tw(fingerright_.get(), 0.4, {{Prop::X, 912.9}, {Prop::Alpha, 0}});
        tw(parts_.tutorialtext2.get(), 0.4, {{Prop::X, 900.7}, {Prop::Alpha, 0}});
        m.tutorialcheck = 4;
        tapleftright = 1;
        m.rightside = 1;
        if (m.leftside >= 1) eng::delayedCall(0.1, safe(this, [](ingamemenuscreens* o) { o->tutpart2(); }), this);
    }
}

void ingamemenuscreens::tutpart2() {
    auto& m = state;
    if (field_.levelIndex() != 0 || m.tutorialcheck != 4) return;
    // the offer number and the death flag for the ending, every trail and edge emitter stopped;
    // the booster buttons dimmed and off; the small trails hidden; the lines shrink away from the
    // last; the ball shrinks away
    field_.movementTutorialEnds(
        [this] {
            for (auto* b : parts_.panelBoosters())
                if (b) b->setTouchable(false), b->setAlpha(0.5);
            for (auto* b : parts_.inplayButtons())
                if (b) b->setTouchable(false), b->setAlpha(0.5);
            if (auto* p = parts_.pauseBtn.get()) p->setTouchable(false), tw(p, 0.4, {{Prop::Alpha, 0.5}});
        },
        [this] {
            for (int i = 8; i >= 0; --i) {
                eng::TweenVars v{.delay = 0.05 * (8 - i)};
                if (i == 0) v.onComplete = safe(this, [](ingamemenuscreens* o) { o->linevisible(); });
                tw(lines_[i].get(), 0.4, {{Prop::Width, 0}, {Prop::Height, 0}, {Prop::Alpha, 0}}, v);
            }
        });
    // the field stops and the level starts again
    send("removetings");
    activatelevel();
}

void ingamemenuscreens::linevisible() {
    for (auto& l : lines_)
        if (l) l->setVisible(false);
    for (auto* o : {fingerleft_.get(), fingerright_.get(), leftcircle_.get(), rightcircle_.get()})
        if (o) o->setVisible(false);
}

// ---------------------------------------------------------------- block cards

void ingamemenuscreens::cardPrelude(int row) {
    // three balls, the ball blue; the overlay's dimmer clears and the field's dims; the ball waits,
    // hidden, at its start
    field_.playTapped(
        PlayTap::Card,
        [this] {
            tw(parts_.square.get(), 0.5, {{Prop::Alpha, 0}});
        },
        [this, row] { cardComes(row); });
}

void ingamemenuscreens::cardComes(int row) {
    // the HUD goes
    for (const char* id : {"anend", "menubutton", "menuout"}) send(id);
    // Play back to its size
    if (auto* b = levelstartBtn_.get()) b->setScale(1), tw(b, 0.01, {{Prop::Scale, 1}});
    // the blocks move and glow
    send("blockanimationadd");
    send("glow");
    // the pause button dimmed (not on the movement card)
    if (row != 6)
        if (auto* p = parts_.pauseBtn.get()) p->setAlpha(0.5);
    // the panel goes
    panelExit(true);
    // the blocks dimmed
    dimAll();
    // the card of the row comes in 0.6 s
    cardStep_.kill();
    auto card = row == 4 ? &ingamemenuscreens::switchblocktut
                         : (row == 5 ? &ingamemenuscreens::redswitchblocktut : &ingamemenuscreens::colorswitchblocktut);
    cardStep_ = eng::delayedCall(0.6, safe(this, [card](ingamemenuscreens* o) { (o->*card)(); }), this);
}

namespace {

struct CardLook {
    bool popsLater = false;    // the pop texts reset 30 s after the card
    bool buttonsTween = true;  // the in-play buttons' 0.5 s tween (ends their pulse)
    bool buttonsOff = true;    // the in-play buttons untouchable at alpha 0.5
    double scoreSize = 15;
    bool pauseDim = true;
    bool halt = true;
    bool wide = false;             // the line spans the stage
    bool clocksStop = false;       // the booster clocks stop first
    bool keySignDims = false;      // the key sign dimmed last
    std::function<void()> before;  // the card's own first steps
};

}  // namespace

void ingamemenuscreens::continueIn() {
    if (auto* c = parts_.continueBtn.get()) {
        eng::killTweensOf(c);
        c->setScale(1);
        c->setWidth(128.2), c->setHeight(44.7);
        tw(c, 0.4, {{Prop::Alpha, 1}});
        tw(c, 0.5, {{Prop::Width, 133.2}, {Prop::Height, 49.7}}, {.repeat = -1, .yoyo = true});
        c->setTouchable(true);
    }
}

// The common steps of a card; `lit` are the kinds it lights (every other kind dimmed) unless
// `ids` names the ids itself.
static void runCard(ingamemenuscreens* o, eng::TextField* field, const std::string& text,
                    const std::set<BlockKind>& lit, const CardLook& look,
                    const std::vector<std::string>* ids = nullptr) {
    auto& parts = OverlayFiles::parts(*o);
    PlayField& play = o->field();
    // the score pops back, the in-play booster buttons as the card wants them, the score text
    // white at the card's size; the card's line, Continue and its blocks lit; the field stops
    const CardOpening how{.clocksStop = look.clocksStop,
                          .popsDelay = look.popsLater ? 30.0 : 0.0,
                          .scoreSize = look.scoreSize,
                          .halts = look.halt,
                          .keySignDims = look.keySignDims};
    CardSteps steps;
    steps.beforePops = look.before;
    steps.betweenPopsAndScore = [&parts, &look] {
        for (auto* b : parts.inplayButtons()) {
            if (!b) continue;
            if (look.buttonsOff) b->setTouchable(false), b->setAlpha(0.5);
            if (look.buttonsTween) eng::killTweensOf(b), tw(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
        }
    };
    steps.beforeHalt = [&] {
        // (each card places its line: the field keeps whatever place the last flow gave it)
        if (field) {
            eng::killTweensOf(field);
            const Rect& at = look.wide ? kBlockCardLineWide : kBlockCardLine;
            field->setPosition(at.x, at.y), field->setWidth(at.width), field->setHeight(at.height);
            field->setFontSize(20);
            field->setText(text);
            tw(field, 0.4, {{Prop::Alpha, 1}});
        }
        o->continueIn();
        // the pause button dimmed and off
        if (look.pauseDim)
            if (auto* p = parts.pauseBtn.get()) p->setTouchable(false), tw(p, 0.4, {{Prop::Alpha, 0.5}});
        // the card's own ids, or every kind but the card's dimmed
        if (ids) {
            for (const auto& id : *ids) o->send(id);
        } else {
            lightOnly(o, lit);
        }
    };
    if (look.halt) steps.afterHalt = [o] { o->send("removetings"); };
    play.cardOpens(how, steps);
}

void ingamemenuscreens::colorswitchblocktut() {
    runCard(this, parts_.tutorialtext1.get(), "Hit the Ball against the Star Blocks to change its color",
            {K::BlueSwitch, K::GreenSwitch, K::YellowSwitch, K::PurpleSwitch, K::RedSwitch},
            {.popsLater = true, .halt = false});
}

void ingamemenuscreens::colorblocktut() {
    auto& m = state;
    CardSteps steps;
    steps.betweenPopsAndScore = [this] {
        for (auto* b : parts_.inplayButtons())
            if (b) b->setTouchable(false), b->setAlpha(0.5);
    };
    field_.cardOpens({.popsDelay = 30, .scoreSize = 15, .halts = false}, steps);
    if (auto* t = parts_.tutorialtext2.get()) {
        eng::killTweensOf(t);
        t->setFontSize(20);
        t->setText("Match the color of the Ball with the Blocks to break them");
        t->setPosition(kBlockCardLine.x, kBlockCardLine.y), t->setWidth(kBlockCardLine.width),
            t->setHeight(kBlockCardLine.height);
        tw(t, 0.2, {{Prop::Alpha, 1}});
    }
    tw(parts_.tutorialtext1.get(), 0.4, {{Prop::Alpha, 0}}, {.delay = 0.2});
    setTouch(parts_.continueBtn.get(), true);
    if (auto* p = parts_.pauseBtn.get()) p->setTouchable(false), tw(p, 0.4, {{Prop::Alpha, 0.5}});
    // the colour blocks lit; the red switch keeps its state
    std::set<BlockKind> colours;
    for (const BlockKindRow& row : kBlockKinds)
        if (isColourBlock(row.kind)) colours.insert(row.kind);
    lightOnly(this, colours, K::RedSwitch);
    m.tutorialcheck = 5;
}

void ingamemenuscreens::deathblocktut() {
    auto& m = state;
    if (field_.levelIndex() != 0 || m.tutorialcheck != 5) return;
    m.tutorialcheck = 6;  // at once: the loop's next frame must not show the card again
    runCard(this, parts_.tutorialtext1.get(), "Watchout for the Skull Blocks!", {K::Death}, {});
    m.pauseallnum = 1;
    schedulePauseall(2);
}

void ingamemenuscreens::diamondblocktut() {
    auto& m = state;
    if (field_.levelIndex() != 0 || m.tutorialcheck != 6) return;
    m.tutorialcheck = 7;
    runCard(this, parts_.tutorialtext1.get(), "Now break the Diamond Blocks!", {K::Diamond}, {.keySignDims = true});
}

void ingamemenuscreens::redswitchblocktut() {
    auto& m = state;
    const std::vector<std::string> ids{undimId(K::RedSwitch)};
    runCard(this, parts_.tutorialtext1.get(), "Switch the Ball's color to red to...", {K::RedSwitch}, {}, &ids);
    m.tutorialcheck = 1;
}

void ingamemenuscreens::keyblocktut() {
    auto& m = state;
    tw(parts_.tutorialtext1.get(), 0.4, {{Prop::Alpha, 0}});
    runCard(this, parts_.tutorialtext2.get(), "Collect the Key Blocks...", {K::Key}, {});
    m.tutorialcheck = 2;
}

void ingamemenuscreens::lockblocktut() {
    auto& m = state;
    tw(parts_.tutorialtext2.get(), 0.4, {{Prop::Alpha, 0}});
    runCard(this, parts_.tutorialtext1.get(), "...To unlock the Lock Blocks", {K::Lock, K::SpecialLock}, {});
    m.tutorialcheck = 3;
}

void ingamemenuscreens::switchblocktut() {
    runCard(this, parts_.tutorialtext1.get(), "Watchout for Control Switch Blocks, they reverse the controls!",
            {K::ControlSwitch}, {.buttonsOff = false, .pauseDim = false, .halt = false, .wide = true});
}

void ingamemenuscreens::speciallockblocktut() {
    if (so().Speciallockblocktut() != 0) return;
    so().set_Speciallockblocktut(1);
    const bool oneDiamond = field_.diamondsLeft() <= 1, oneLock = field_.specialLocksLeft() <= 1;
    const std::string text = std::string("To break the Diamond Block") + (oneDiamond ? "" : "s") +
                             ", unlock the Lock Block" + (oneLock ? " that is" : "s that are") + " in the way!";
    runCard(this, parts_.tutorialtext1.get(), text, {K::RedSwitch, K::Diamond, K::Key, K::SpecialLock},
            {.scoreSize = 13, .wide = true, .clocksStop = true, .before = [this] {
                 tw(parts_.tutorialtext2.get(), 0.4, {{Prop::Alpha, 0}});
             }});
}

void ingamemenuscreens::deathballtut() {
    if (so().Deathblocktut() != 0) return;
    so().set_Deathblocktut(1);
    runCard(this, parts_.tutorialtext1.get(),
            "Watchout for the Skullball! Only the Multi Balls and Fire Balls can destroy it!", {},
            {.scoreSize = 13, .wide = true, .clocksStop = true, .before = [this] {
                 tw(parts_.tutorialtext2.get(), 0.4, {{Prop::Alpha, 0}});
             }});
}

void ingamemenuscreens::continueTapped() {
    auto& m = state;
    auto* c = parts_.continueBtn.get();
    if (!c || !c->touchable()) return;
    if (parts_.tutorialtext1) parts_.tutorialtext1->setFontSize(20);
    c->setTouchable(false);
    field_.cardContinued();
    send("menubutton");
    const int tl = so().thelevel();
    const int lv = field_.levelIndex();
    for (int n = kBoosterCount; n >= 1; --n)
        if (onUnlockCardLevel(n, tl, lv)) {
            boosterTutorialContinue(n);
            return;
        }
    if (lv == 0 && m.tutorialcheck == 4) {
        colorblocktut();
    } else if (lv == 4 && m.tutorialcheck == 1) {
        keyblocktut();
    } else if (lv == 4 && m.tutorialcheck == 2) {
        lockblocktut();
    } else {
        resumeFromCard();
    }
}

void ingamemenuscreens::resumeFromCard() {
    auto& m = state;
    // the card's own pending steps end with it: its freeze can never hit the resumed play
    cancelPendingFreeze();
    cardStep_.kill();
    m.pauseallnum = 0;
    // the booster timers run on; the blocks back to full colour, the tutorial texts and Continue
    // go, the pause button back; the ball and the field back in view
    field_.cardCloses(CardClose::PlayResumes, [this] {
        for (const BlockKindRow& row : kBlockKinds) send(undimId(row.kind));
        for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()})
            if (t) eng::killTweensOf(t), t->setAlpha(0);
        if (auto* c = parts_.continueBtn.get()) {
            eng::killTweensOf(c);
            c->setAlpha(0), c->setTouchable(false);
            c->setWidth(128.2), c->setHeight(44.7);
        }
        if (auto* p = parts_.pauseBtn.get()) tw(p, 0.2, {{Prop::Alpha, 1}}), p->setTouchable(true);
    });
    tw(levelstartBtn_.get(), 0.5, {{Prop::Scale, 1}});
    // every booster, one in its ending among them, can be started again
    for (eng::Button* b : parts_.inplayButtons()) {
        if (!b) continue;
        eng::killTweensOf(b);
        b->setTouchable(true);
        b->setAlpha(1);
        tw(b, 0.5, {{Prop::ScaleX, newScaleX}, {Prop::ScaleY, newScaleY}}, {.repeat = -1, .yoyo = true});
    }
    // (the bar and play; myFunction gives the arrow keys back)
    eng::resumeAll();
    if (so().thelevel() > 1 || m.tutorialcheck > 3) tutlevelpos();
    else myFunction();  // no card leaves play stopped
}

}  // namespace orv
